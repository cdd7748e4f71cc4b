#pragma once

#include "ui/reading/thread/threaditem.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQmlIntegration/qqmlintegration.h>

class ThreadCards;

// The thread view's post list. A new list is applied as row removals, row insertions and changed
// rows, so a refresh that adds posts never resets the view (its scroll position, focus and open
// reply trees stay); only a change of order (newest first) resets it.
class ThreadItemListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a store")
public:
    enum Role {
        KindRole = Qt::UserRole + 1, ///< "post" or "divider"
        ItemIdRole,                  ///< "post-" / "divider-" + number
        PostNoRole,
        ViewRole,        ///< the post's PostView
        IsOpRole,        ///< drawn in the opening-post form (resto 0)
        CollapsedRole,   ///< drawn as a slim low-signal row
        IsNewRole,       ///< numbered above the last-read post
        HighlightedRole, ///< flash post, focused post or matched by a highlight rule
        FocusedRole,
        FlashedRole,
        ReasonsRole,     ///< [{type, pattern}] of the highlight rules that matched
        ReplyCountRole,  ///< posts quoting it
        FirstReplyRole,  ///< the first of them, or null
        MediaIndexRole,  ///< its file's index in the thread's media list, -1 without
        CompactNameRole, ///< the poster's name unless it is "Anonymous"
        CompactTextRole, ///< plain text cut to 200 characters
        HasFileRole,     ///< the post has a file (tim)
    };
    Q_ENUM(Role)

    explicit ThreadItemListModel(const ThreadCards& cards, QObject* parent = nullptr);

    [[nodiscard]] const QList<ThreadItem>& items() const { return m_items; }
    // Rows of the list as they are: removals and insertions where the order of the kept rows
    // allows, a reset otherwise.
    void setItems(QList<ThreadItem> items);
    // The same post's item with other marks, redrawn in place.
    void updateItem(int row, const ThreadItem& item);
    // The row of the post's item; -1 when the post is not in the list.
    [[nodiscard]] int rowOfPost(qint64 postNo) const;
    [[nodiscard]] int resetCount() const { return m_resetCount; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    [[nodiscard]] static bool keepsOrder(const QList<ThreadItem>& from, const QHash<qint64, int>& toRows);
    void removeRowsMissingFrom(const QHash<qint64, int>& toRows);
    void insertAndUpdate(QList<ThreadItem> items);
    void reindex();

    const ThreadCards& m_cards;
    QList<ThreadItem> m_items;
    QHash<qint64, int> m_rows; // item key -> row
    int m_resetCount = 0;
};
