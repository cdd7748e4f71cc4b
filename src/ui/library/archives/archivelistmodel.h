#pragma once

#include "ui/viewstate/rowlistmodel.h"

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>
#include <boost/json/object.hpp>

// What a row of the archive list shows, prepared once per snapshot.
struct ArchiveRow {
    QString snapshotId;
    QString label;
    QString postsText;
    QString title;
    QString snippet;
    QString savedText;
    bool selected = false;

    [[nodiscard]] static ArchiveRow of(const boost::json::object& snapshot, bool selected);
    friend bool operator==(const ArchiveRow&, const ArchiveRow&) = default;
};

// The snapshots the archives view lists (those the search keeps), newest first.
class ArchiveListModel : public RowListModel<ArchiveRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the archives page")
public:
    enum Role {
        SnapshotIdRole = Qt::UserRole + 1, ///< the snapshot's id ("g/123")
        LabelRole,                         ///< "/g/ No.123"
        PostsTextRole,                     ///< "42 posts"
        TitleRole,                         ///< the saved title, as drawn
        SnippetRole,                       ///< the first comment's text; may be empty
        SavedTextRole,                     ///< "Saved " and the local date and time
        SelectedRole,                      ///< whether the detail pane shows this snapshot
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
};
