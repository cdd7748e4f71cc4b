#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QSet>
#include <QtQmlIntegration/qqmlintegration.h>

class BoardNavigation;

// The board rows of the expanded sidebar: the favourites (while nothing is typed in the filter),
// then the current site's boards; 4chan's boards stand under their collapsible category groups.
// The filter text and the collapsed groups live as long as the sidebar that owns this list.
class SidebarBoardList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("ui/reading/navigation/boardnavigation.h")
    Q_PROPERTY(BoardNavigation* navigation READ navigation WRITE setNavigation NOTIFY navigationChanged)
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterTextChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        KindRole = Qt::UserRole + 1, ///< "heading" (the favourites' title), "group" (a category) or "board"
        BoardIdRole,                 ///< board id of a board row
        TitleRole,                   ///< board title, or the heading or group name
        NsfwRole,                    ///< whether the board NSFW rule marks the board
        CollapsedRole,               ///< whether a group row's boards are folded away
    };
    Q_ENUM(Role)

    explicit SidebarBoardList(QObject* parent = nullptr);

    [[nodiscard]] BoardNavigation* navigation() const;
    [[nodiscard]] QString filterText() const { return m_filterText; }
    void setNavigation(BoardNavigation* navigation);
    void setFilterText(const QString& text);

    // Folds or unfolds a category group.
    Q_INVOKABLE void toggleGroup(const QString& name);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void navigationChanged();
    void filterTextChanged();
    void countChanged();

private:
    struct Row {
        QString kind;
        QString boardId;
        QString title;
        bool nsfw = false;
        bool collapsed = false;
    };
    void rebuild();
    [[nodiscard]] bool passes(const QString& boardId, const QString& title) const;

    QPointer<BoardNavigation> m_navigation;
    QString m_filterText;
    QSet<QString> m_collapsed;
    QList<Row> m_rows;
};
