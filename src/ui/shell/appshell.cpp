#include "ui/shell/appshell.h"

#include "host/appinfo.h"
#include "ui/shell/router.h"

#include <QDateTime>
#include <QFile>

AppShell::AppShell(Router& router, SessionStorage& session, QObject* parent)
    : QObject(parent)
    , m_router(router)
    , m_reloadOnce(session) {
    // A new location leaves any view failure behind.
    connect(&m_router, &Router::locationChanged, this, [this] {
        m_errorMessage.clear();
        m_errorStack.clear();
        emit viewChanged();
        emit routeErrorChanged();
    });
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(idlePrefetchDelayMs);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] {
        QList<QUrl> sources;
        for (const QString& view : idlePrefetchViews())
            sources.append(sourceOfView(view));
        emit prefetchViews(sources);
    });
}

QString AppShell::productName() const {
    return QString::fromLatin1(appinfo::productName);
}

QString AppShell::version() const {
    return QString::fromLatin1(appinfo::version);
}

QVariantList AppShell::navigationItems() const {
    // The sidebar's destinations until the full sidebar arrives.
    QVariantList items;
    for (const Route& route : routeTable()) {
        if (route.pattern.contains(QLatin1Char(':')))
            continue;
        items.append(QVariantMap{{QStringLiteral("title"), route.title},
                                 {QStringLiteral("path"), QLatin1Char('/') + route.pattern}});
    }
    return items;
}

QUrl AppShell::sourceOfView(const QString& viewName) {
    const QString own = QStringLiteral(":/Ostrivane/qml/views/%1.qml").arg(viewName);
    if (QFile::exists(own))
        return QUrl(QStringLiteral("qrc") + own);
    return QUrl(QStringLiteral("qrc:/Ostrivane/qml/ViewPlaceholder.qml"));
}

QUrl AppShell::viewSource() const {
    return m_router.notFound() ? QUrl() : sourceOfView(m_router.viewName());
}

bool AppShell::viewIsLazy() const {
    return matchRoute(m_router.path()).route.lazy;
}

bool AppShell::routeError() const {
    return m_router.notFound() || !m_errorMessage.isEmpty();
}

QString AppShell::routeErrorMessage() const {
    return m_router.notFound() ? QStringLiteral("404 Not Found") : m_errorMessage;
}

void AppShell::reportViewFailure(const QString& message, const QString& stack) {
    // A view that could not be loaded is recovered by one reload; anything else shows the error page.
    const QString lazyLoadMessage = QStringLiteral("Failed to fetch dynamically imported module: ") + message;
    const QString reloadAt = m_reloadOnce.handleFailure(lazyLoadMessage, m_router.locationKey(),
                                                        QDateTime::currentMSecsSinceEpoch());
    if (!reloadAt.isEmpty()) {
        emit reloadRequested(reloadAt);
        return;
    }
    m_errorMessage = message;
    m_errorStack = stack;
    emit routeErrorChanged();
}

void AppShell::startIdlePrefetch() {
    m_idleTimer.start();
}
