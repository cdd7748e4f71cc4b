#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <boost/json/object.hpp>
#include <optional>

// What leaves the collections view: the selection export file and the drag payload of an item.
namespace collectionfiles {

// The MIME type of a dragged collection item.
inline constexpr auto dragMimeType = "application/x-ostrivane-media-item";

// The name trimmed and lower-cased, every run of characters other than a-z, 0-9, "_" and "-"
// replaced by one "-"; "collection" when that leaves nothing.
[[nodiscard]] QString slugOf(const QString& name);
// "ostrivane-" + slug + "-selection.json"
[[nodiscard]] QString selectionFileName(const QString& name);
// {"exportedAt", "collectionId", "collectionName", "items"}: the selected items in collection
// order, every field, indented by two blanks.
[[nodiscard]] QByteArray selectionJson(const boost::json::object& collection, const QStringList& selectedIds,
                                       const QDateTime& exportedAt = QDateTime::currentDateTimeUtc());
// {"fromCollectionId", "item"} as JSON text.
[[nodiscard]] QString dragPayload(const QString& fromCollectionId, const boost::json::object& item);
// The item of a drag payload; nothing when the text is not JSON or holds no item record.
[[nodiscard]] std::optional<boost::json::object> itemOfPayload(const QString& payload);

} // namespace collectionfiles
