#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// A route of the shell: a path pattern relative to its parent, the view it shows and its children.
struct Route {
    QString pattern;   // "board/:boardId"; "" is the parent's index
    QString viewName;  // the view's component name, e.g. "ThreadView"
    QString title;     // what a person calls the view
    QString component; // the view's QML file in the module ("qml/library/BookmarksView.qml") or a URL;
                       // empty while the view is not built yet
    bool lazy = false; // loaded on first use (the idle prefetch warms these)
    QList<Route> children;

    [[nodiscard]] bool built() const { return !component.isEmpty(); }
    // The component's URL, or the "not built yet" placeholder.
    [[nodiscard]] QUrl source() const;
};

struct RouteMatch {
    bool found = false;
    QList<Route> chain; // the matched route and its matched descendants, outermost first
    QString boardId;
    QString threadNo;
};

// The program's routes; every route names its view explicitly.
[[nodiscard]] const QList<Route>& routeTable();
[[nodiscard]] RouteMatch matchRoute(const QList<Route>& routes, const QString& path);
// The views the shell warms while idle, by name.
[[nodiscard]] QStringList idlePrefetchViews();
// Every route of a table with its descendants, depth first.
[[nodiscard]] QList<Route> flattenRoutes(const QList<Route>& routes);
