#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class Host;
class QQuickWindow;
class UiRoot;

// Owns the one main window and the current UI layer; rebuilds the UI layer on "reload".
class AppController : public QObject {
    Q_OBJECT
public:
    AppController(Host& host, const QString& initialLocation, QObject* parent = nullptr);
    ~AppController() override;

    [[nodiscard]] QQuickWindow* window() const { return m_window.get(); }
    [[nodiscard]] UiRoot* uiRoot() const { return m_uiRoot; }

    bool start();
    void reload(const QString& location);

private:
    bool buildUiRoot(const QString& location);

    Host& m_host;
    QString m_initialLocation;
    std::unique_ptr<QQuickWindow> m_window;
    QPointer<UiRoot> m_uiRoot;
};
