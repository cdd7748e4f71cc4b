#pragma once

#include "ui/shell/reloadonce.h"

#include <QObject>
#include <QTimer>
#include <QVariantList>

class Router;

// The shell's own state for QML: navigation entries, the routed view's source, the route error
// page, failed-view recovery and the idle prefetch of lazily loaded views.
class AppShell : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString productName READ productName CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QVariantList navigationItems READ navigationItems CONSTANT)
    Q_PROPERTY(QUrl viewSource READ viewSource NOTIFY viewChanged)
    Q_PROPERTY(bool viewIsLazy READ viewIsLazy NOTIFY viewChanged)
    Q_PROPERTY(bool routeError READ routeError NOTIFY routeErrorChanged)
    Q_PROPERTY(QString routeErrorMessage READ routeErrorMessage NOTIFY routeErrorChanged)
    Q_PROPERTY(QString routeErrorStack READ routeErrorStack NOTIFY routeErrorChanged)
public:
    static constexpr int idlePrefetchDelayMs = 1200;

    AppShell(Router& router, SessionStorage& session, QObject* parent = nullptr);

    [[nodiscard]] QString productName() const;
    [[nodiscard]] QString version() const;
    [[nodiscard]] QVariantList navigationItems() const;
    [[nodiscard]] QUrl viewSource() const;
    [[nodiscard]] bool viewIsLazy() const;
    [[nodiscard]] bool routeError() const;
    [[nodiscard]] QString routeErrorMessage() const;
    [[nodiscard]] QString routeErrorStack() const { return m_errorStack; }

    // The QML file of a view: its own file once it exists, else the placeholder naming it.
    [[nodiscard]] static QUrl sourceOfView(const QString& viewName);

    // A routed view failed to load or threw while being created.
    Q_INVOKABLE void reportViewFailure(const QString& message, const QString& stack);
    void startIdlePrefetch();
    void stopIdlePrefetch() { m_idleTimer.stop(); }

signals:
    void viewChanged();
    void routeErrorChanged();
    void prefetchViews(const QList<QUrl>& sources);
    void reloadRequested(const QString& location);

private:
    Router& m_router;
    ReloadOnce m_reloadOnce;
    QString m_errorMessage;
    QString m_errorStack;
    QTimer m_idleTimer;
};
