/*
 * Turns a complete new list into row changes a view can follow. setItems() maps the new keys to
 * rows and checks that surviving rows keep their relative order; if so, missing rows are removed
 * first and new ones inserted after, otherwise the model resets. Both paths rebuild the key index
 * that rowOfPost() reads. data() takes the marks from the item itself and asks ThreadCards for
 * what depends on the post's content or replies.
 */
#include "ui/reading/thread/threaditemlistmodel.h"

#include "sites/textformat.h"
#include "ui/reading/post/postview.h"
#include "ui/reading/thread/threadcards.h"

namespace {

constexpr qsizetype compactTextLength = 200;

} // namespace

ThreadItemListModel::ThreadItemListModel(const ThreadCards& cards, QObject* parent)
    : QAbstractListModel(parent)
    , m_cards(cards) {}

void ThreadItemListModel::setItems(QList<ThreadItem> items) {
    QHash<qint64, int> toRows;
    toRows.reserve(items.size());
    for (int row = 0; row < items.size(); ++row)
        toRows.insert(items.at(row).key(), row);
    if (!keepsOrder(m_items, toRows)) {
        beginResetModel();
        m_items = std::move(items);
        reindex();
        // Raised before endResetModel(), so whoever reacts to the reset already reads the new
        // count and the new index.
        ++m_resetCount;
        endResetModel();
        return;
    }
    removeRowsMissingFrom(toRows);
    insertAndUpdate(std::move(items));
}

// The row must exist and hold the same key; the assertion checks the key in debug builds only. As
// the key stays, the index needs no update.
void ThreadItemListModel::updateItem(int row, const ThreadItem& item) {
    Q_ASSERT(m_items.at(row).key() == item.key());
    if (m_items.at(row).sameMarks(item))
        return;
    m_items[row] = item;
    emit dataChanged(index(row), index(row));
}

// Rows missing from the new list are skipped, since they will be removed anyway. Going from 1, 2,
// 3 to 2, 3, 4 gives rows 0 and 1, which rise, so the order holds. Going to 3, 2, 1 gives 2 and
// then 1, which fails.
bool ThreadItemListModel::keepsOrder(const QList<ThreadItem>& from, const QHash<qint64, int>& toRows) {
    int last = -1;
    for (const ThreadItem& item : from) {
        const auto row = toRows.constFind(item.key());
        if (row == toRows.cend())
            continue;
        if (*row < last)
            return false;
        last = *row;
    }
    return true;
}

void ThreadItemListModel::removeRowsMissingFrom(const QHash<qint64, int>& toRows) {
    // From the end, so the rows of runs still to remove do not move.
    int row = int(m_items.size()) - 1;
    while (row >= 0) {
        if (toRows.contains(m_items.at(row).key())) {
            --row;
            continue;
        }
        // Joins neighbouring missing rows into one removal. If rows 1 and 2 of four are gone,
        // `last` is 2 and `row` stops at 0, so rows 1 to 2 are removed, two items in all.
        const int last = row;
        while (row >= 0 && !toRows.contains(m_items.at(row).key()))
            --row;
        beginRemoveRows({}, row + 1, last);
        m_items.remove(row + 1, last - row);
        endRemoveRows();
    }
}

void ThreadItemListModel::insertAndUpdate(QList<ThreadItem> items) {
    // The kept rows are now in the new order, so row `at` of the new list is either a kept row
    // already at `at`, or the start of a run to insert there.
    QSet<qint64> kept;
    kept.reserve(m_items.size());
    for (const ThreadItem& item : std::as_const(m_items))
        kept.insert(item.key());
    // These row numbers stay valid although rows are still being inserted, because later
    // insertions happen only further down.
    QList<int> changedRows;
    int at = 0;
    while (at < items.size()) {
        // With 1 and 3 kept and 1, 2, 3 wanted, row 0 matches, 2 is inserted at row 1, and the old
        // 3 has then moved to row 2, where the loop meets it. This works only after
        // removeRowsMissingFrom() and a passed keepsOrder().
        if (kept.contains(items.at(at).key())) {
            if (!m_items.at(at).sameMarks(items.at(at))) {
                m_items[at] = items.at(at);
                changedRows.append(at);
            }
            ++at;
            continue;
        }
        int end = at;
        while (end < items.size() && !kept.contains(items.at(end).key()))
            ++end;
        // The last row is inclusive here, while `end` is one past the run.
        beginInsertRows({}, at, end - 1);
        // Opens the whole gap with blank items and then fills it, so the rows behind it shift once
        // per run and not once per item.
        m_items.insert(at, end - at, ThreadItem{});
        std::move(items.begin() + at, items.begin() + end, m_items.begin() + at);
        endInsertRows();
        at = end;
    }
    // Comes before the dataChanged signals, so their receivers can already use rowOfPost().
    reindex();
    // Joins neighbouring changed rows into one signal: rows 2, 3, 4 and 7 are announced as 2 to 4
    // and 7 to 7.
    for (qsizetype first = 0; first < changedRows.size();) {
        qsizetype last = first;
        while (last + 1 < changedRows.size() && changedRows.at(last + 1) == changedRows.at(last) + 1)
            ++last;
        emit dataChanged(index(changedRows.at(first)), index(changedRows.at(last)));
        first = last + 1;
    }
}

void ThreadItemListModel::reindex() {
    m_rows.clear();
    m_rows.reserve(m_items.size());
    for (int row = 0; row < m_items.size(); ++row)
        m_rows.insert(m_items.at(row).key(), row);
}

int ThreadItemListModel::rowOfPost(qint64 postNo) const {
    // Dividers are indexed under negated numbers, so a post number finds the post's row and not
    // the divider before it.
    return m_rows.value(postNo, -1);
}

int ThreadItemListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant ThreadItemListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ThreadItem& item = m_items.at(index.row());
    const bool post = item.kind == ThreadItem::Kind::Post;
    // Roles answered here need no view. They are kept apart from the second switch because
    // fetching a view may build one and counts as a use in ThreadCards.
    switch (role) {
    case KindRole:
        return post ? QStringLiteral("post") : QStringLiteral("divider");
    case ItemIdRole:
        return item.id();
    case PostNoRole:
        return item.postNo;
    case CollapsedRole:
        return item.collapsed;
    case IsNewRole:
        return item.isNew;
    case HighlightedRole:
        return item.highlighted;
    case FocusedRole:
        return item.focused;
    case FlashedRole:
        return item.flashed;
    case ReasonsRole:
        return item.reasons;
    case ReplyCountRole:
        // This role and the next two do not look at the kind: a divider answers them for the post
        // it precedes.
        return m_cards.replyCount(item.postNo);
    case FirstReplyRole:
        return m_cards.firstReply(item.postNo);
    case MediaIndexRole:
        return m_cards.mediaIndex(item.postNo);
    default:
        break;
    }
    // Null for a divider, and for a post the cards no longer know, so the roles below must each
    // cope with null.
    PostView* view = post ? m_cards.view(item.postNo) : nullptr;
    switch (role) {
    case ViewRole:
        return QVariant::fromValue<QObject*>(view);
    case IsOpRole:
        return view != nullptr && view->isOpeningPost();
    case CompactNameRole:
        return view == nullptr || view->name() == u"Anonymous" ? QString() : view->name();
    case CompactTextRole:
        // One line: the text's line breaks become spaces, so the row elides rather than cuts.
        return view != nullptr ? truncateText(view->plainText(), compactTextLength)
                                     .replace(QLatin1Char('\n'), QLatin1Char(' '))
                               : QString();
    case HasFileRole:
        return view != nullptr && !view->post().tim().isEmpty();
    default:
        return {};
    }
}

QHash<int, QByteArray> ThreadItemListModel::roleNames() const {
    return {{KindRole, "kind"},
            {ItemIdRole, "itemId"},
            {PostNoRole, "postNo"},
            {ViewRole, "view"},
            {IsOpRole, "isOp"},
            {CollapsedRole, "collapsed"},
            {IsNewRole, "isNew"},
            {HighlightedRole, "highlighted"},
            {FocusedRole, "focused"},
            {FlashedRole, "flashed"},
            {ReasonsRole, "reasons"},
            {ReplyCountRole, "replyCount"},
            {FirstReplyRole, "firstReply"},
            {MediaIndexRole, "mediaIndex"},
            {CompactNameRole, "compactName"},
            {CompactTextRole, "compactText"},
            {HasFileRole, "hasFile"}};
}
