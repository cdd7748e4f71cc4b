/*
 * Turns a shell path into the chain of views to show. The routes form a tree built once by
 * routeTable; matchRoute splits the path at "/" and hands the segments to matchFrom, which
 * descends the tree and collects the chain and the placeholder values. A match must use up every
 * segment, so a path with something left over is not found. The first route of a list that fits
 * wins, and Route::source turns the matched entry into a loadable URL.
 */
#include "ui/shell/routetable.h"

#include <QStringList>

namespace {

constexpr auto placeholderSource = "qrc:/Ostrivane/qml/shell/ViewPlaceholder.qml";

// component: the view's QML file in the module; empty while the view is not built yet.
Route route(const char* pattern, const char* viewName, const char* title, bool lazy,
            QList<Route> children = {}, const char* component = "") {
    return {QString::fromLatin1(pattern),
            QString::fromLatin1(viewName),
            QString::fromLatin1(title),
            QString::fromLatin1(component),
            lazy,
            std::move(children)};
}

// A route whose view is built: its QML file in the module.
Route route(const char* pattern, const char* viewName, const char* title, bool lazy, const char* component) {
    // Four arguments can only select the overload above, so this does not call itself; a string as
    // the fifth argument selects this one.
    Route built = route(pattern, viewName, title, lazy);
    built.component = QString::fromLatin1(component);
    return built;
}

// Matches the segments from `at` against a route and, below it, its children; fills `match`.
bool matchFrom(const Route& candidate, const QStringList& segments, qsizetype at, RouteMatch& match) {
    const QStringList pattern = candidate.pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A path too short for the pattern fails here, before segments is indexed: "/board" has one
    // segment and "board/:boardId" needs two.
    if (at + pattern.size() > segments.size())
        return false;
    // Work goes on in a copy, so a candidate that fails halfway leaves the caller's match without
    // its boardId or chain entry.
    RouteMatch attempt = match;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QString& segment = segments[at + i];
        if (pattern[i] == QLatin1String(":boardId"))
            attempt.boardId = segment;
        else if (pattern[i] == QLatin1String(":threadNo"))
            attempt.threadNo = segment;
        else if (pattern[i] != segment)
            return false;
    }
    attempt.chain.append(candidate);
    // The chain lists the matched routes itself, so each entry drops its copy of the subtree.
    attempt.chain.last().children.clear();
    const qsizetype next = at + pattern.size();
    // For "/board/g" the pattern takes both segments, next is 2, and the chain becomes BoardPage,
    // CatalogView.
    if (next == segments.size()) {
        // A route with children shows its index child at its own path.
        for (const Route& child : candidate.children) {
            if (child.pattern.isEmpty()) {
                attempt.chain.append(child);
                break;
            }
        }
        match = attempt;
        return true;
    }
    // Segments are left, so a child must take them: "/board/g/thread/123" goes on at 2 with
    // "thread/:threadNo", giving boardId "g" and threadNo "123". The index child is skipped
    // because it takes no segment and so could not finish the path.
    for (const Route& child : candidate.children) {
        if (child.pattern.isEmpty())
            continue;
        if (matchFrom(child, segments, next, attempt)) {
            match = attempt;
            return true;
        }
    }
    return false;
}

} // namespace

QUrl Route::source() const {
    if (component.isEmpty())
        return QUrl(QString::fromLatin1(placeholderSource));
    // A component with ":/" in it is already a URL such as "qrc:/..." and must not get the module
    // prefix.
    if (component.contains(QLatin1String(":/")))
        return QUrl(component);
    return QUrl(QStringLiteral("qrc:/Ostrivane/") + component);
}

const QList<Route>& routeTable() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<Route> routes = {
        route("", "HomeView", "Home", false, "qml/reading/navigation/HomeView.qml"),
        route("foryou", "ForYouView", "For You", true),
        route("board/:boardId", "BoardPage", "Board", false,
              {route("", "CatalogView", "Catalog", false, "qml/reading/catalog/CatalogView.qml"),
               route("thread/:threadNo", "ThreadView", "Thread", true, "qml/reading/thread/ThreadView.qml")},
              "qml/reading/catalog/BoardPage.qml"),
        route("video", "VideoFeedView", "Video Feed", true),
        route("bookmarks", "BookmarksView", "Bookmarks", true, "qml/library/BookmarksView.qml"),
        route("history", "HistoryView", "History", true, "qml/library/HistoryView.qml"),
        route("downloads", "DownloadsView", "Downloads", true, "qml/downloads/DownloadsView.qml"),
        route("watchlist", "WatchlistView", "Watchlist", true, "qml/library/WatchlistView.qml"),
        route("stats", "StatsView", "Statistics", true, "qml/library/StatsView.qml"),
        route("archives", "ArchivesView", "Archives", true, "qml/library/ArchivesView.qml"),
        route("collections", "CollectionsView", "Collections", true, "qml/library/CollectionsView.qml"),
        route("hidden", "HiddenPostsView", "Hidden Posts", true, "qml/library/HiddenPostsView.qml"),
        route("filter-watcher", "FilterWatcherView", "Filter Watcher", true,
              "qml/library/FilterWatcherView.qml"),
        route("blocked", "BlockedUsersView", "Blocked Users", true, "qml/library/BlockedUsersView.qml"),
        route("settings", "SettingsView", "Settings", true, "qml/settings/SettingsView.qml"),
    };
    return routes;
}

RouteMatch matchRoute(const QList<Route>& routes, const QString& path) {
    // Trailing slashes and empty segments do not change the route, as in a web router.
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const Route& candidate : routes) {
        // A new match for each candidate; found is set ahead of time, but the match is returned
        // only when matchFrom succeeds.
        RouteMatch match;
        match.found = true;
        if (matchFrom(candidate, segments, 0, match))
            return match;
    }
    return {};
}

// Each name must equal the viewName of a route in routeTable; these six belong to routes marked
// lazy.
QStringList idlePrefetchViews() {
    return {QStringLiteral("ThreadView"),      QStringLiteral("ForYouView"), QStringLiteral("VideoFeedView"),
            QStringLiteral("CollectionsView"), QStringLiteral("StatsView"),  QStringLiteral("SettingsView")};
}

QList<Route> flattenRoutes(const QList<Route>& routes) {
    QList<Route> all;
    // Entries keep their children, so BoardPage still holds the CatalogView and ThreadView that
    // follow it in the result.
    for (const Route& each : routes) {
        all.append(each);
        all += flattenRoutes(each.children);
    }
    return all;
}
