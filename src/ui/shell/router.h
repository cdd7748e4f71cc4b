#pragma once

#include "ui/shell/routetable.h"

#include <QObject>
#include <QStringList>

// Client-side router: the current location, its matched route and a back/forward history.
class Router : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString path READ path NOTIFY locationChanged)
    Q_PROPERTY(QString query READ query NOTIFY locationChanged)
    Q_PROPERTY(QString locationKey READ locationKey NOTIFY locationChanged)
    Q_PROPERTY(bool notFound READ notFound NOTIFY locationChanged)
    Q_PROPERTY(QString viewName READ viewName NOTIFY locationChanged)
    Q_PROPERTY(QString viewTitle READ viewTitle NOTIFY locationChanged)
    Q_PROPERTY(bool boardPage READ boardPage NOTIFY locationChanged)
    Q_PROPERTY(QString boardId READ boardId NOTIFY locationChanged)
    Q_PROPERTY(QString threadNo READ threadNo NOTIFY locationChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY locationChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY locationChanged)
public:
    explicit Router(const QString& initialLocation = QStringLiteral("/"), QObject* parent = nullptr);

    [[nodiscard]] QString path() const { return m_path; }
    [[nodiscard]] QString query() const { return m_query; }
    [[nodiscard]] QString locationKey() const { return m_path + m_query; }
    [[nodiscard]] bool notFound() const { return !m_match.found; }
    [[nodiscard]] QString viewName() const { return m_match.route.viewName; }
    [[nodiscard]] QString viewTitle() const { return m_match.route.title; }
    // On board paths the board page arranges its own scrolling panes.
    [[nodiscard]] bool boardPage() const { return m_path.startsWith(QLatin1String("/board/")); }
    [[nodiscard]] QString boardId() const { return m_match.boardId; }
    [[nodiscard]] QString threadNo() const { return m_match.threadNo; }
    [[nodiscard]] bool canGoBack() const { return !m_back.isEmpty(); }
    [[nodiscard]] bool canGoForward() const { return !m_forward.isEmpty(); }

    Q_INVOKABLE void navigate(const QString& location);
    Q_INVOKABLE void replace(const QString& location);
    Q_INVOKABLE void back();
    Q_INVOKABLE void forward();
    // Back when there is history, else to the index.
    Q_INVOKABLE void backOrHome();

    // A route path ("/board/g") or a thread link ("https://host/g/thread/123#p4") as a location;
    // empty when the argument is neither.
    [[nodiscard]] static QString locationFromArgument(const QString& argument);

signals:
    void locationChanged();

private:
    void setLocation(const QString& location);

    QString m_path;
    QString m_query;
    RouteMatch m_match;
    QStringList m_back;
    QStringList m_forward;
};
