#pragma once

#include "ui/viewstate/rowlistmodel.h"

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// What a post of an open archive shows, prepared once per post when the archive is read.
struct ArchivePostRow {
    QString postNo;   // decimal text
    QString posterId; // may be empty
    QString subject;  // decoded, as drawn; may be empty
    QString comment;  // the comment as plain text, as drawn; empty when it has none

    friend bool operator==(const ArchivePostRow&, const ArchivePostRow&) = default;
};

// The posts of the open archive that match the post search (at most the first 220).
class ArchivePostListModel : public RowListModel<ArchivePostRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the archives page")
public:
    enum Role {
        NumberTextRole = Qt::UserRole + 1, ///< "No.123"
        PosterIdTextRole,                  ///< "ID:Ab3fG7kQ", or empty without a poster ID
        SubjectRole,                       ///< the subject; may be empty
        CommentRole,                       ///< the comment's plain text, or "(no comment)"
        HasCommentRole,                    ///< false when CommentRole is the "(no comment)" stand-in
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
};
