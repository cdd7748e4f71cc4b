#include "ui/shell/routetable.h"

#include <QStringList>

const QList<Route>& routeTable() {
    static const QList<Route> routes = {
        {QString(), QStringLiteral("HomeView"), QStringLiteral("Home"), false},
        {QStringLiteral("foryou"), QStringLiteral("ForYouView"), QStringLiteral("For You"), true},
        {QStringLiteral("board/:boardId"), QStringLiteral("BoardPage"), QStringLiteral("Board"), false},
        {QStringLiteral("board/:boardId/thread/:threadNo"), QStringLiteral("ThreadView"),
         QStringLiteral("Thread"), true},
        {QStringLiteral("video"), QStringLiteral("VideoFeedView"), QStringLiteral("Video Feed"), true},
        {QStringLiteral("bookmarks"), QStringLiteral("BookmarksView"), QStringLiteral("Bookmarks"), true},
        {QStringLiteral("history"), QStringLiteral("HistoryView"), QStringLiteral("History"), true},
        {QStringLiteral("downloads"), QStringLiteral("DownloadsView"), QStringLiteral("Downloads"), true},
        {QStringLiteral("watchlist"), QStringLiteral("WatchlistView"), QStringLiteral("Watchlist"), true},
        {QStringLiteral("stats"), QStringLiteral("StatsView"), QStringLiteral("Statistics"), true},
        {QStringLiteral("archives"), QStringLiteral("ArchivesView"), QStringLiteral("Archives"), true},
        {QStringLiteral("collections"), QStringLiteral("CollectionsView"), QStringLiteral("Collections"),
         true},
        {QStringLiteral("hidden"), QStringLiteral("HiddenPostsView"), QStringLiteral("Hidden Posts"), true},
        {QStringLiteral("filter-watcher"), QStringLiteral("FilterWatcherView"),
         QStringLiteral("Filter Watcher"), true},
        {QStringLiteral("blocked"), QStringLiteral("BlockedUsersView"), QStringLiteral("Blocked Users"),
         true},
        {QStringLiteral("settings"), QStringLiteral("SettingsView"), QStringLiteral("Settings"), true},
    };
    return routes;
}

RouteMatch matchRoute(const QString& path) {
    // Trailing slashes and empty segments do not change the route, as in a web router.
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const Route& route : routeTable()) {
        const QStringList pattern = route.pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (pattern.size() != segments.size())
            continue;
        RouteMatch match{true, route, {}, {}};
        for (qsizetype i = 0; i < pattern.size() && match.found; ++i) {
            if (pattern[i] == QLatin1String(":boardId"))
                match.boardId = segments[i];
            else if (pattern[i] == QLatin1String(":threadNo"))
                match.threadNo = segments[i];
            else
                match.found = pattern[i] == segments[i];
        }
        if (match.found)
            return match;
    }
    return {};
}

QStringList idlePrefetchViews() {
    return {QStringLiteral("ThreadView"),      QStringLiteral("ForYouView"), QStringLiteral("VideoFeedView"),
            QStringLiteral("CollectionsView"), QStringLiteral("StatsView"),  QStringLiteral("SettingsView")};
}
