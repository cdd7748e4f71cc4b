#pragma once

#include "sites/records.h"

#include <QAbstractListModel>
#include <QtQmlIntegration/qqmlintegration.h>

// A site's boards, in the proxy's order.
class BoardListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a store")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        BoardIdRole = Qt::UserRole + 1, ///< board id as used in paths ("g")
        TitleRole,                      ///< display title
        NsfwRole,                       ///< the board NSFW rule's verdict
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    void setBoards(QList<Board> boards);
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<Board> m_boards;
};
