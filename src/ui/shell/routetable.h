#pragma once

#include <QList>
#include <QString>

// A route of the shell: a path pattern under "/" and the view it shows.
struct Route {
    QString pattern;   // "board/:boardId/thread/:threadNo"; "" is the index
    QString viewName;  // QML component name, e.g. "ThreadView"
    QString title;     // what a person calls the view
    bool lazy = false; // loaded on first use (the idle prefetch warms these)
};

struct RouteMatch {
    bool found = false;
    Route route;
    QString boardId;
    QString threadNo;
};

[[nodiscard]] const QList<Route>& routeTable();
[[nodiscard]] RouteMatch matchRoute(const QString& path);
// Views the shell warms while idle.
[[nodiscard]] QStringList idlePrefetchViews();
