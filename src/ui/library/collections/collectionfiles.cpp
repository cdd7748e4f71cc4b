/*
 * Makes the texts by which collection items leave the view, and reads one of them back. An export
 * pairs a file name derived from the collection's name with a JSON document of the selected items.
 * A drag carries a whole item as JSON text from dragPayload(), which itemOfPayload() takes apart
 * again.
 */
#include "ui/library/collections/collectionfiles.h"

#include "host/json.h"
#include "ui/export/prettyjson.h"
#include "ui/export/threadexport.h"
#include "ui/library/collections/collectionsstore.h"
#include "ui/library/records/librarytext.h"

#include <QRegularExpression>
#include <boost/json/array.hpp>

namespace collectionfiles {

QString slugOf(const QString& name) {
    static const QRegularExpression disallowed(QStringLiteral("[^a-z0-9_-]+"));
    QString slug = name.trimmed().toLower();
    slug.replace(disallowed, QStringLiteral("-"));
    // Disallowed characters leave a dash, so the fallback applies only to empty or blank names.
    // "My Pics! (2024)" gives "my-pics-2024-", and a name made only of other characters gives "-".
    return slug.isEmpty() ? QStringLiteral("collection") : slug;
}

QString selectionFileName(const QString& name) {
    return QStringLiteral("ostrivane-%1-selection.json").arg(slugOf(name));
}

QByteArray selectionJson(const boost::json::object& collection, const QStringList& selectedIds,
                         const QDateTime& exportedAt) {
    boost::json::array items;
    // Walking the collection instead of the selection gives collection order; selected IDs that
    // match no item are ignored, and no match gives an empty array.
    for (const auto& item : CollectionsStore::itemsOf(collection))
        if (item.is_object() && selectedIds.contains(scalarTextAt(item.get_object(), "id")))
            items.push_back(item);
    const boost::json::object document{{"exportedAt", threadexport::isoTimestamp(exportedAt).toStdString()},
                                       {"collectionId", scalarTextAt(collection, "id").toStdString()},
                                       {"collectionName", scalarTextAt(collection, "name").toStdString()},
                                       {"items", std::move(items)}};
    return prettyJson(document);
}

QString dragPayload(const QString& fromCollectionId, const boost::json::object& item) {
    const boost::json::object payload{{"fromCollectionId", fromCollectionId.toStdString()}, {"item", item}};
    return QString::fromStdString(json::serializeText(payload));
}

std::optional<boost::json::object> itemOfPayload(const QString& payload) {
    const std::string text = payload.toStdString();
    const auto parsed = json::parse(text);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    // Only "item" is required; a payload without "fromCollectionId" is accepted too. The item is
    // returned as a copy, since the parsed document ends with this call.
    const auto* item = parsed->get_object().if_contains("item");
    if (item == nullptr || !item->is_object())
        return std::nullopt;
    return item->get_object();
}

} // namespace collectionfiles
