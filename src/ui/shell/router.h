#pragma once

#include "ui/shell/routetable.h"

#include <QObject>
#include <QStringList>

// Client-side router: the current location, its matched routes and a back/forward history.
// A change of location announces itself with aboutToLeave before anything changes, so state kept
// per location (scroll offsets) is settled before the views swap.
class Router : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString path READ path NOTIFY locationChanged)
    Q_PROPERTY(QString query READ query NOTIFY locationChanged)
    // The fragment with its "#" ("#p123"), or empty.
    Q_PROPERTY(QString hash READ hash NOTIFY locationChanged)
    Q_PROPERTY(QString locationKey READ locationKey NOTIFY locationChanged)
    Q_PROPERTY(bool notFound READ notFound NOTIFY locationChanged)
    Q_PROPERTY(QString viewName READ viewName NOTIFY locationChanged)
    Q_PROPERTY(QString viewTitle READ viewTitle NOTIFY locationChanged)
    Q_PROPERTY(QString childViewName READ childViewName NOTIFY locationChanged)
    Q_PROPERTY(bool boardPage READ boardPage NOTIFY locationChanged)
    Q_PROPERTY(QString boardId READ boardId NOTIFY locationChanged)
    Q_PROPERTY(QString threadNo READ threadNo NOTIFY locationChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY locationChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY locationChanged)
public:
    explicit Router(const QString& initialLocation = QStringLiteral("/"), QList<Route> routes = routeTable(),
                    QObject* parent = nullptr);

    [[nodiscard]] QString path() const { return m_path; }
    [[nodiscard]] QString query() const { return m_query; }
    [[nodiscard]] QString hash() const { return m_hash; }
    [[nodiscard]] QString locationKey() const { return m_path + m_query + m_hash; }
    [[nodiscard]] bool notFound() const { return !m_match.found; }
    [[nodiscard]] const RouteMatch& match() const { return m_match; }
    [[nodiscard]] const QList<Route>& routes() const { return m_routes; }
    // The view of the app layout's main pane.
    [[nodiscard]] QString viewName() const {
        return m_match.found ? m_match.chain.first().viewName : QString();
    }
    // The title of the innermost matched view.
    [[nodiscard]] QString viewTitle() const { return m_match.found ? m_match.chain.last().title : QString(); }
    // The view shown inside the main pane's view (the board page's catalog or thread).
    [[nodiscard]] QString childViewName() const {
        return m_match.chain.size() > 1 ? m_match.chain.at(1).viewName : QString();
    }
    // On board paths the board page arranges its own scrolling panes.
    [[nodiscard]] bool boardPage() const { return m_path.startsWith(QLatin1String("/board/")); }
    [[nodiscard]] QString boardId() const { return m_match.boardId; }
    [[nodiscard]] QString threadNo() const { return m_match.threadNo; }
    [[nodiscard]] bool canGoBack() const { return !m_back.isEmpty(); }
    [[nodiscard]] bool canGoForward() const { return !m_forward.isEmpty(); }

    // Whether a link to `to` is active at `path`: the same path, or with `end` unset a path below it.
    [[nodiscard]] Q_INVOKABLE static bool isActivePath(const QString& path, const QString& to, bool end);
    Q_INVOKABLE void navigate(const QString& location);
    Q_INVOKABLE void replace(const QString& location);
    Q_INVOKABLE void back();
    Q_INVOKABLE void forward();
    // Back when there is history, else to the index.
    Q_INVOKABLE void backOrHome();
    // A window key press: Alt+Left and the Back key go back, Alt+Right and the Forward key
    // forward, Backspace goes back unless a text input has the focus (typing). Whether the key
    // is one of these (it is taken even when there is no history to move in).
    Q_INVOKABLE bool handleNavigationKey(int key, int modifiers, bool typing);
    // A mouse button pressed anywhere in the window: the back and forward buttons move in the
    // history. Whether the button is one of them.
    Q_INVOKABLE bool handleNavigationButton(int button);

    // A route path ("/board/g") or a thread link ("https://host/g/thread/123#p4") as a location
    // (a post anchor "#p4" is kept); empty when the argument is neither.
    [[nodiscard]] static QString locationFromArgument(const QString& argument);

signals:
    // Emitted with the current key before the location changes.
    void aboutToLeave(const QString& key);
    void locationChanged();

private:
    void setLocation(const QString& location);

    QList<Route> m_routes;
    QString m_path;
    QString m_query;
    QString m_hash;
    RouteMatch m_match;
    QStringList m_back;
    QStringList m_forward;
};
