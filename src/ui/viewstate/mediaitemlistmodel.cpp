/*
 * Presents a list of media items to Qt views, one row per item, and converts single items to
 * script maps. setItems swaps the whole list inside a model reset, and rowCount and data read from
 * it afterwards. itemMap is static and uses no model state.
 */
#include "ui/viewstate/mediaitemlistmodel.h"

#include <QJsonDocument>
#include <boost/json/serialize.hpp>

void MediaItemListModel::setItems(QList<MediaItem> items) {
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

// The list is flat: only the root has rows, so a valid parent reports 0.
int MediaItemListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant MediaItemListModel::data(const QModelIndex& index, int role) const {
    // Indexes that are out of range, nested or from another model stop here, which keeps the list
    // access below within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MediaItem& item = m_items.at(index.row());
    switch (role) {
    case UrlRole:
        return item.url;
    case ThumbnailUrlRole:
        return item.thumbnailUrl;
    case TypeRole:
        return item.type;
    case PostNoRole:
        return item.post.no();
    case BoardIdRole:
        return item.boardId;
    case FilenameRole:
        return item.filename;
    case WidthRole:
        return item.width;
    case HeightRole:
        return item.height;
    case FileSizeRole:
        return item.fileSize;
    default:
        return {};
    }
}

QHash<int, QByteArray> MediaItemListModel::roleNames() const {
    // Delegates see mediaWidth and mediaHeight, while itemMap says width and height; bindings must
    // use the names of the form they read.
    return {{UrlRole, "url"},          {ThumbnailUrlRole, "thumbnailUrl"}, {TypeRole, "type"},
            {PostNoRole, "postNo"},    {BoardIdRole, "boardId"},           {FilenameRole, "filename"},
            {WidthRole, "mediaWidth"}, {HeightRole, "mediaHeight"},        {FileSizeRole, "fileSize"}};
}

QVariantMap MediaItemListModel::itemMap(const MediaItem& item) {
    // The record holds Boost.JSON, so it passes through JSON text to become Qt values.
    const std::string post = boost::json::serialize(item.post.json());
    return {{QStringLiteral("url"), item.url},
            {QStringLiteral("thumbnailUrl"), item.thumbnailUrl},
            {QStringLiteral("type"), item.type},
            {QStringLiteral("post"), QJsonDocument::fromJson(QByteArray::fromStdString(post)).toVariant()},
            {QStringLiteral("boardId"), item.boardId},
            {QStringLiteral("filename"), item.filename},
            {QStringLiteral("width"), item.width},
            {QStringLiteral("height"), item.height},
            {QStringLiteral("fileSize"), item.fileSize}};
}
