#pragma once

#include "ui/viewstate/rowlistmodel.h"

#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class PostView;

// One post of the poster timeline.
struct PosterTimelineRow {
    int position = 0; // among the poster's posts, from 1
    qint64 postNo = 0;
    QString timeText; // relative time, or the post's own date text
    bool isOp = false;
    QPointer<PostView> view;
    bool operator==(const PosterTimelineRow&) const = default;
};

// The posts of one poster ID, in thread order.
class PosterTimelineListModel : public RowListModel<PosterTimelineRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by ThreadAids")
public:
    enum Role {
        PositionRole = Qt::UserRole + 1, // "position"
        PostNoRole,                      // "postNo"
        TimeTextRole,                    // "timeText"
        IsOpRole,                        // "isOp"
        ViewRole,                        // "view": the post's PostView
    };

    using RowListModel::RowListModel;

    void setRows(const QList<PosterTimelineRow>& rows);

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
};
