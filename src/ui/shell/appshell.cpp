/*
 * Turns the router's current match into the sources QML loads, and keeps the error text shown when
 * a view fails. The view properties are computed from the router on each read, so a location
 * change only has to clear the error text and emit the signals. Load failures go through the
 * reload-once flag and reach the error page only when that flag was already set, while errors of a
 * running view go there directly. A separate timer announces views worth loading ahead.
 */
#include "ui/shell/appshell.h"

#include "host/appinfo.h"
#include "host/logging.h"
#include "ui/shell/router.h"

#include <QDateTime>

AppShell::AppShell(Router& router, SessionStorage& session, QObject* parent)
    : QObject(parent)
    , m_router(router)
    , m_reloadOnce(session) {
    // A new location leaves any view failure behind.
    connect(&m_router, &Router::locationChanged, this, [this] {
        // Both fields are cleared before either signal goes out, so a handler that reads the route
        // error sees no leftover text from the previous location.
        m_errorMessage.clear();
        m_errorStack.clear();
        emit viewChanged();
        emit routeErrorChanged();
    });
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(idlePrefetchDelayMs);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] {
        const QList<Route> routes = flattenRoutes(m_router.routes());
        QList<QUrl> sources;
        // The outer loop runs over the preferred view names, so the sources come out in that order
        // and not in route order. A name without a built route adds nothing.
        for (const QString& view : idlePrefetchViews())
            for (const Route& route : routes)
                if (route.viewName == view && route.built())
                    sources.append(route.source());
        emit prefetchViews(sources);
    });
}

QString AppShell::productName() const {
    return QString::fromLatin1(appinfo::productName);
}

QString AppShell::version() const {
    return QString::fromLatin1(appinfo::version);
}

namespace {

QVariantMap navigationEntry(const char* to, const char* label, const char* icon, bool end = false,
                            const char* badge = "") {
    return {{QStringLiteral("to"), QString::fromLatin1(to)},
            {QStringLiteral("label"), QString::fromLatin1(label)},
            {QStringLiteral("icon"), QString::fromLatin1(icon)},
            {QStringLiteral("end"), end},
            {QStringLiteral("badge"), QString::fromLatin1(badge)}};
}

} // namespace

QVariantList AppShell::primaryNavigation() {
    // Home needs an exact match: under the prefix rule of Router::isActivePath, "/" would be
    // active on every path.
    return {navigationEntry("/", "Home", "home", true),
            navigationEntry("/foryou", "For You", "sparkles"),
            navigationEntry("/video", "Video Feed", "play"),
            navigationEntry("/bookmarks", "Bookmarks", "bookmark"),
            navigationEntry("/watchlist", "Watchlist", "eye", false, "watchlist"),
            navigationEntry("/stats", "Stats", "chart")};
}

QVariantList AppShell::libraryNavigation() {
    return {navigationEntry("/collections", "Collections", "folder"),
            navigationEntry("/archives", "Archives", "archive"),
            navigationEntry("/history", "History", "clock"),
            navigationEntry("/downloads", "Downloads", "download"),
            navigationEntry("/hidden", "Hidden Posts", "eyeOff"),
            navigationEntry("/filter-watcher", "Filter Watcher", "bell", false, "filterWatcher"),
            navigationEntry("/blocked", "Blocked Users", "ban")};
}

QVariantList AppShell::footerNavigation() {
    return {navigationEntry("/settings", "Settings", "settings")};
}

QUrl AppShell::viewSource() const {
    // The not-found test has to come before first(), which must not be called on an empty list.
    return m_router.notFound() ? QUrl() : m_router.match().chain.first().source();
}

QUrl AppShell::childViewSource() const {
    const auto& chain = m_router.match().chain;
    return chain.size() > 1 ? chain.at(1).source() : QUrl();
}

bool AppShell::viewBuilt() const {
    const auto& chain = m_router.match().chain;
    // An empty chain counts as built, because all_of is true for an empty range.
    return std::all_of(chain.begin(), chain.end(), [](const Route& route) { return route.built(); });
}

bool AppShell::routeError() const {
    return m_router.notFound() || !m_errorMessage.isEmpty();
}

QString AppShell::routeErrorMessage() const {
    // Not found wins over a stored message, in the same order as routeError() tests them.
    return m_router.notFound() ? QStringLiteral("404 Not Found") : m_errorMessage;
}

void AppShell::reportViewLoadFailure(const QUrl& source, const QString& errorText) {
    qCWarning(lcShell).noquote() << "view failed to load:" << source.toString() << errorText;
    // This call also changes the stored flag, so it must run exactly once per failure. The first
    // failure yields a location and skips the error page; a second one in a row yields an empty
    // string and falls through to it.
    const QString reloadAt =
        m_reloadOnce.handleLoadFailure(m_router.locationKey(), QDateTime::currentMSecsSinceEpoch());
    if (!reloadAt.isEmpty()) {
        emit reloadRequested(reloadAt);
        return;
    }
    // The reload did not cure it.
    showError(errorText.isEmpty() ? QStringLiteral("Failed to load %1").arg(source.toString()) : errorText,
              {});
}

void AppShell::reportViewError(const QString& message, const QString& stack) {
    qCWarning(lcShell).noquote() << "view error:" << message;
    showError(message, stack);
}

void AppShell::showError(const QString& message, const QString& stack) {
    // routeError() detects a failure by a non-empty message, so an empty one is replaced here or
    // the error page would not appear.
    m_errorMessage = message.isEmpty() ? QStringLiteral("Unknown error") : message;
    m_errorStack = stack;
    emit routeErrorChanged();
}

void AppShell::startIdlePrefetch() {
    // Starting again while the timer is pending begins the 1200 ms anew; each completed wait emits
    // one prefetch.
    m_idleTimer.start();
}
