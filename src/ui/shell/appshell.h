#pragma once

#include "host/qmlinstances.h"
#include "ui/shell/reloadonce.h"

#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

class Router;

// The shell's own state for QML: navigation entries, the routed views' sources, the route error
// page, failed-view recovery and the idle prefetch of lazily loaded views.
//
// A view can fail in two ways. Its file fails to load (the component reports an error): the UI
// layer reloads once. It fails while it runs (it cannot be created, or it reports an error): the
// route error page shows the message; nothing reloads.
class AppShell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString productName READ productName CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    // The sidebar's destinations: {to, label, icon, end (exact match only), badge ("watchlist",
    // "filterWatcher" or empty)}.
    Q_PROPERTY(QVariantList primaryNavigation READ primaryNavigation CONSTANT)
    Q_PROPERTY(QVariantList libraryNavigation READ libraryNavigation CONSTANT)
    Q_PROPERTY(QVariantList footerNavigation READ footerNavigation CONSTANT)
    Q_PROPERTY(QUrl viewSource READ viewSource NOTIFY viewChanged)
    Q_PROPERTY(QUrl childViewSource READ childViewSource NOTIFY viewChanged)
    Q_PROPERTY(bool viewBuilt READ viewBuilt NOTIFY viewChanged)
    Q_PROPERTY(bool routeError READ routeError NOTIFY routeErrorChanged)
    Q_PROPERTY(QString routeErrorMessage READ routeErrorMessage NOTIFY routeErrorChanged)
    Q_PROPERTY(QString routeErrorStack READ routeErrorStack NOTIFY routeErrorChanged)
public:
    static AppShell* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<AppShell>(engine);
    }
    static constexpr int idlePrefetchDelayMs = 1200;

    AppShell(Router& router, SessionStorage& session, QObject* parent = nullptr);

    [[nodiscard]] QString productName() const;
    [[nodiscard]] QString version() const;
    [[nodiscard]] static QVariantList primaryNavigation();
    [[nodiscard]] static QVariantList libraryNavigation();
    [[nodiscard]] static QVariantList footerNavigation();
    // The main pane's view and the view inside it (empty when there is none).
    [[nodiscard]] QUrl viewSource() const;
    [[nodiscard]] QUrl childViewSource() const;
    // Whether every matched view is built (else a placeholder says it is not).
    [[nodiscard]] bool viewBuilt() const;
    [[nodiscard]] bool routeError() const;
    [[nodiscard]] QString routeErrorMessage() const;
    [[nodiscard]] QString routeErrorStack() const { return m_errorStack; }

    // The view's file could not be loaded; errorText is the component's.
    Q_INVOKABLE void reportViewLoadFailure(const QUrl& source, const QString& errorText);
    // The view failed while it was created or while it ran.
    Q_INVOKABLE void reportViewError(const QString& message, const QString& stack);
    void startIdlePrefetch();
    void stopIdlePrefetch() { m_idleTimer.stop(); }

signals:
    void viewChanged();
    void routeErrorChanged();
    void prefetchViews(const QList<QUrl>& sources);
    void reloadRequested(const QString& location);

private:
    void showError(const QString& message, const QString& stack);

    Router& m_router;
    ReloadOnce m_reloadOnce;
    QString m_errorMessage;
    QString m_errorStack;
    QTimer m_idleTimer;
};
