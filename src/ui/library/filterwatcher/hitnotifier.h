#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class QDBusServiceWatcher;

// Where the filter watcher raises its notifications: the platform's notification service, when there
// is one and the user allows it. Showing never fails towards the caller.
class HitNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a store")
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(bool permitted READ permitted NOTIFY changed)
public:
    using QObject::QObject;

    // The platform has a notification service.
    [[nodiscard]] virtual bool available() const = 0;
    // The user allows notifications.
    [[nodiscard]] virtual bool permitted() const = 0;
    // Asks the user to allow notifications; `changed` follows an answer.
    Q_INVOKABLE virtual void requestPermission() = 0;
    // Shows one notification; a failure is logged and otherwise ignored.
    virtual void show(const QString& title, const QString& body) = 0;

signals:
    void changed();
};

// The desktop's notification service on the session bus: org.freedesktop.Notifications
// (the freedesktop notification protocol), called with QtDBus.
//
// It is available while the name has an owner or the bus can start one (an activatable name); both
// are asked asynchronously at start and ownership is followed afterwards. The freedesktop service asks
// no permission of applications (people silence applications in the desktop's own settings), so an
// available service counts as permitted and requestPermission has nothing to ask. Without a session
// bus or a service nothing is shown and nothing fails.
class DesktopNotifier : public HitNotifier {
    Q_OBJECT
public:
    static constexpr const char* service = "org.freedesktop.Notifications";
    static constexpr const char* path = "/org/freedesktop/Notifications";
    static constexpr const char* interface = "org.freedesktop.Notifications";

    explicit DesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    [[nodiscard]] bool available() const override { return m_owned || m_activatable; }
    [[nodiscard]] bool permitted() const override { return available(); }
    void requestPermission() override;
    void show(const QString& title, const QString& body) override;

    // True once the bus answered whether the service exists (or there is no bus).
    [[nodiscard]] bool settled() const { return m_pendingChecks == 0; }
    // Notify calls sent and answered with an error (or not at all).
    [[nodiscard]] int sent() const { return m_sent; }
    [[nodiscard]] int failed() const { return m_failed; }

signals:
    void settledChanged();

private:
    void setOwned(bool owned);
    void checkDone();

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher = nullptr;
    bool m_owned = false;
    bool m_activatable = false;
    int m_pendingChecks = 0;
    int m_sent = 0;
    int m_failed = 0;
};
