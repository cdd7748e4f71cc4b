/*
 * Adds three roles to a source list of posts and passes lower role numbers through to it. The
 * added values are looked up in the thread's cards by row number, so cards and source must list
 * the posts in the same order.
 */
#include "ui/reading/post/postcardlistmodel.h"

#include "ui/reading/thread/threadcards.h"

// Only a reference is kept, so the cards must outlive the model.
PostCardListModel::PostCardListModel(const ThreadCards& cards, QObject* parent)
    : QIdentityProxyModel(parent)
    , m_cards(cards) {}

QVariant PostCardListModel::data(const QModelIndex& index, int role) const {
    // Source roles have to stay below ViewRole, or they would be answered by the switch instead of
    // the source.
    if (role < ViewRole)
        return QIdentityProxyModel::data(index, role);
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    PostView* view = m_cards.viewAt(index.row());
    if (view == nullptr)
        return {};
    switch (role) {
    case ViewRole:
        return QVariant::fromValue<QObject*>(view);
    case FirstReplyRole:
        return m_cards.firstReply(view->no());
    case MediaIndexRole:
        return m_cards.mediaIndex(view->no());
    default:
        return {};
    }
}

QHash<int, QByteArray> PostCardListModel::roleNames() const {
    QHash<int, QByteArray> names = QIdentityProxyModel::roleNames();
    names.insert(ViewRole, "view");
    names.insert(FirstReplyRole, "firstReplyNo");
    names.insert(MediaIndexRole, "mediaIndex");
    return names;
}
