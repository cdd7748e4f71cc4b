#pragma once

#include <QIdentityProxyModel>
#include <QtQmlIntegration/qqmlintegration.h>

class ThreadCards;

// The thread store's post list with what a post card needs on top of the record roles.
class PostCardListModel : public QIdentityProxyModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a store")
public:
    enum Role {
        ViewRole = Qt::UserRole + 100, ///< the post's PostView (drawn header, file and comment)
        FirstReplyRole,                ///< number of the first post quoting it, or null
        MediaIndexRole,                ///< index of its file in the thread's media list, -1 without
    };
    Q_ENUM(Role)

    explicit PostCardListModel(const ThreadCards& cards, QObject* parent = nullptr);

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    const ThreadCards& m_cards;
};
