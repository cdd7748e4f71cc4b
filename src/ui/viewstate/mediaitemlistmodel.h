#pragma once

#include "sites/records.h"

#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

// The media list of the viewer, for the views that draw it (the film strip, the comparison).
class MediaItemListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a store")
public:
    enum Role {
        UrlRole = Qt::UserRole + 1, ///< full-size media URL
        ThumbnailUrlRole,           ///< thumbnail URL
        TypeRole,                   ///< "image", "gif", "video" or "pdf"
        PostNoRole,                 ///< number of the post the file belongs to
        BoardIdRole,                ///< board id
        FilenameRole,               ///< the uploader's file name with extension
        WidthRole,                  ///< width in pixels
        HeightRole,                 ///< height in pixels
        FileSizeRole,               ///< size in bytes
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    void setItems(QList<MediaItem> items);
    [[nodiscard]] const QList<MediaItem>& items() const { return m_items; }
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The item as a script value: {url, thumbnailUrl, type, post, boardId, filename, width, height,
    // fileSize}; `post` is the record's JSON object.
    [[nodiscard]] static QVariantMap itemMap(const MediaItem& item);

private:
    QList<MediaItem> m_items;
};
