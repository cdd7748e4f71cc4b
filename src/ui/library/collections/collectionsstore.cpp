/*
 * Holds the collections as JSON records in memory and gives them to the PersistedStore base
 * through state, merge and setState. An edit to the collections starts loading if needed, changes
 * the records and finishes in collectionsEdited, which drops the cached QVariant list, signals the
 * change and saves. An edit need not wait for loading to end, because merge joins what was made
 * meanwhile with the saved state. The last used id is tracked separately through setLastUsed,
 * which signals but leaves saving to its callers.
 */
#include "ui/library/collections/collectionsstore.h"

#include "host/logging.h"
#include "ui/library/records/jsonvariant.h"
#include "ui/library/records/librarytext.h"

#include <QRandomGenerator>
#include <algorithm>
#include <array>

const QString CollectionsStore::storeName = QStringLiteral("ostrivane-collections-v1");

namespace {

// The item fields in the order they are saved; any further fields the caller gave follow them.
constexpr std::array<std::string_view, 8> givenItemFields = {"boardId",      "threadNo", "postNo",    "url",
                                                             "thumbnailUrl", "filename", "imageHash", "type"};

QString textOf(const boost::json::object& record, std::string_view key) {
    return scalarTextAt(record, key);
}

// Builds a fresh object because Boost.JSON keeps members in insertion order, so the order of the
// assignments here is the order saved.
boost::json::object newItem(boost::json::object given, const QString& id, qint64 addedAt) {
    boost::json::object item;
    item["id"] = id.toStdString();
    for (std::string_view field : givenItemFields) {
        const auto* value = given.if_contains(field);
        if (value != nullptr && !value->is_null())
            item[field] = *value;
    }
    item["addedAt"] = addedAt;
    for (const auto& member : given) {
        // Members already set are not overwritten, so an id or addedAt from the caller cannot
        // displace the new ones.
        if (!item.contains(member.key()) && member.key() != "id" && member.key() != "addedAt")
            item[member.key()] = member.value();
    }
    return item;
}

} // namespace

// With OnFirstUse the saved state is not read at construction, so ensureLoaded has to come before
// any edit. The clock is passed in, which lets a caller supply its own time.
CollectionsStore::CollectionsStore(PersistenceAdapter* storage, QObject* parent, EpochClock clock)
    : PersistedStore(storeName, storage, parent, 0, LoadStart::OnFirstUse)
    , m_clock(std::move(clock)) {}

QVariantList CollectionsStore::collections() const {
    // The conversion is made on the first read after a change and then reused. Code that changes
    // m_collections must reset this cache, or readers get the old list.
    if (!m_collectionsValue)
        m_collectionsValue = jsonvariant::toVariantList(m_collections);
    return *m_collectionsValue;
}

void CollectionsStore::ensureLoaded() {
    startLoading();
}

QString CollectionsStore::newCollectionId(qint64 epochMs) {
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Time 1000 gives "rs" (27 * 36 + 28), followed by the six random characters. Those keep apart
    // ids made in the same millisecond, such as a batch of added items.
    QString id = QString::number(epochMs, 36);
    for (int i = 0; i < 6; ++i)
        id += QLatin1Char(digits[QRandomGenerator::global()->bounded(36)]);
    return id;
}

const boost::json::array& CollectionsStore::itemsOf(const boost::json::object& collection) {
    // One shared empty array stands in for a missing or malformed list, so the returned reference
    // stays valid. Callers that edit take a copy first.
    static const boost::json::array none;
    const auto* items = collection.if_contains("items");
    return items != nullptr && items->is_array() ? items->get_array() : none;
}

QString CollectionsStore::createCollection(const QString& name) {
    ensureLoaded();
    const qint64 now = m_clock();
    const QString id = newCollectionId(now);
    // Appending keeps the list in creation order. The last used collection does not change here.
    m_collections.append(boost::json::object{{"id", id.toStdString()},
                                             {"name", name.toStdString()},
                                             {"createdAt", now},
                                             {"updatedAt", now},
                                             {"items", boost::json::array()}});
    collectionsEdited();
    return id;
}

void CollectionsStore::renameCollection(const QString& collectionId, const QString& name) {
    ensureLoaded();
    const qsizetype at = indexOf(collectionId);
    // An unknown id changes nothing, so nothing is signalled or saved either.
    if (at < 0)
        return;
    auto& collection = m_collections[at];
    collection["name"] = name.toStdString();
    collection["updatedAt"] = m_clock();
    collectionsEdited();
}

void CollectionsStore::deleteCollection(const QString& collectionId) {
    ensureLoaded();
    const qsizetype at = indexOf(collectionId);
    if (at < 0)
        return;
    // Noted before setLastUsed clears the id, since undo needs it. Storing the record in m_deleted
    // overwrites the one deleted before, which can then no longer be restored.
    const bool wasLastUsed = m_lastUsedCollectionId == collectionId;
    m_deleted = Deleted{m_collections.takeAt(at), at, wasLastUsed};
    if (wasLastUsed)
        setLastUsed(std::nullopt);
    collectionsEdited();
    emit collectionDeleted(textOf(m_deleted->collection, "name"));
}

void CollectionsStore::undoDeleteCollection() {
    ensureLoaded();
    if (!m_deleted)
        return;
    // Emptied at once, so a second undo does nothing, even when this one stops at the check below.
    Deleted deleted = std::exchange(m_deleted, std::nullopt).value();
    const QString id = textOf(deleted.collection, "id");
    // Another with its id may have come meanwhile (a sync import): that one stays.
    if (indexOf(id) >= 0)
        return;
    // The list may have become shorter since: a collection taken from place 4 goes to the end,
    // place 2, when only two are left.
    m_collections.insert(std::min(deleted.at, m_collections.size()), std::move(deleted.collection));
    // A collection used since the deletion keeps its role as the last used one.
    if (deleted.wasLastUsed && !m_lastUsedCollectionId)
        setLastUsed(id);
    collectionsEdited();
}

bool CollectionsStore::addItem(const QString& collectionId, const QVariantMap& item) {
    auto record = jsonvariant::objectOf(QVariant(item));
    // A map that yields no record is passed on as an empty object, so the other overload still
    // updates the last used collection.
    return addItem(collectionId, record ? std::move(*record) : boost::json::object());
}

bool CollectionsStore::addItem(const QString& collectionId, boost::json::object item) {
    ensureLoaded();
    const qsizetype at = indexOf(collectionId);
    // The post number and board are read here, before the item is moved into newItem.
    const bool added =
        at >= 0 && !isInCollection(collectionId, textOf(item, "postNo"), textOf(item, "boardId"));
    if (added) {
        const qint64 now = m_clock();
        auto& collection = m_collections[at];
        // Works on a copy because itemsOf may return the shared empty array. Writing the copy back
        // also gives a list to a record that had none.
        boost::json::array items = itemsOf(collection);
        items.push_back(newItem(std::move(item), newCollectionId(now), now));
        collection["items"] = std::move(items);
        collection["updatedAt"] = now;
    }
    // The last used collection changes even for a duplicate or an unknown id.
    const bool lastUsedChanges = m_lastUsedCollectionId != collectionId;
    if (lastUsedChanges)
        setLastUsed(collectionId);
    // collectionsEdited saves as well, so one save covers both the item and the last used id. The
    // separate save is for a changed id alone, and with neither changed nothing is written.
    if (added)
        collectionsEdited();
    else if (lastUsedChanges)
        saveState();
    return added;
}

void CollectionsStore::removeItem(const QString& collectionId, const QString& itemId) {
    removeItems(collectionId, {itemId});
}

void CollectionsStore::removeItems(const QString& collectionId, const QStringList& itemIds) {
    ensureLoaded();
    const qsizetype at = indexOf(collectionId);
    if (at < 0)
        return;
    auto& collection = m_collections[at];
    boost::json::array items = itemsOf(collection);
    // remove_if moves the kept items to the front of the copy and the erase below cuts off the
    // rest. Entries that are not objects are kept.
    const auto removed = std::remove_if(items.begin(), items.end(), [&](const boost::json::value& item) {
        return item.is_object() && itemIds.contains(textOf(item.get_object(), "id"));
    });
    // With no match the copy is dropped and there is no new updatedAt, signal or save, so a caller
    // waiting for collectionsChanged hears nothing.
    if (removed == items.end())
        return;
    items.erase(removed, items.end());
    collection["items"] = std::move(items);
    collection["updatedAt"] = m_clock();
    collectionsEdited();
}

bool CollectionsStore::isInCollection(const QString& collectionId, const QVariant& postNo,
                                      const QString& boardId) const {
    // Being const, this does not start loading, so before the saved state has arrived it sees only
    // the collections made so far.
    const boost::json::object* found = collection(collectionId);
    if (found == nullptr)
        return false;
    const QString post = scalarText(postNo);
    for (const auto& item : itemsOf(*found)) {
        // Both fields must match: the same post number on another board is a different item.
        if (item.is_object() && textOf(item.get_object(), "postNo") == post &&
            textOf(item.get_object(), "boardId") == boardId)
            return true;
    }
    return false;
}

QVariant CollectionsStore::getCollection(const QString& collectionId) const {
    const boost::json::object* found = collection(collectionId);
    // A null pointer value reaches QML as null, whereas an invalid QVariant would arrive as
    // undefined.
    return found != nullptr ? jsonvariant::toVariant(*found) : QVariant::fromValue(nullptr);
}

const boost::json::object* CollectionsStore::collection(const QString& collectionId) const {
    // The pointer leads into m_collections and holds only until that list is next changed.
    const qsizetype at = indexOf(collectionId);
    return at >= 0 ? &m_collections.at(at) : nullptr;
}

void CollectionsStore::setLastUsedCollection(const QString& collectionId) {
    ensureLoaded();
    if (m_lastUsedCollectionId == collectionId)
        return;
    setLastUsed(collectionId);
    saveState();
}

QString CollectionsStore::quickSaveCollectionId() const {
    // Checked first, so a remembered id is not returned when there are no collections.
    if (m_collections.isEmpty())
        return {};
    if (m_lastUsedCollectionId)
        return *m_lastUsedCollectionId;
    return textOf(m_collections.first(), "id");
}

boost::json::object CollectionsStore::state() const {
    boost::json::value lastUsed = nullptr;
    if (m_lastUsedCollectionId)
        lastUsed = m_lastUsedCollectionId->toStdString();
    return {{"collections", recordArray(m_collections)}, {"lastUsedCollectionId", std::move(lastUsed)}};
}

// Replaces the whole state and signals it without going through collectionsEdited, which would
// save what was just handed in.
void CollectionsStore::setState(boost::json::object next) {
    m_collections = recordsAt(next, "collections", storeName);
    m_collectionsValue.reset();
    const auto* lastUsed = next.if_contains("lastUsedCollectionId");
    if (lastUsed != nullptr && lastUsed->is_string())
        setLastUsed(
            QString::fromUtf8(lastUsed->get_string().data(), qsizetype(lastUsed->get_string().size())));
    else
        setLastUsed(std::nullopt);
    emit collectionsChanged();
}

boost::json::object CollectionsStore::merge(const boost::json::object* saved,
                                            boost::json::object current) const {
    // Loading starts with the first use, which may be an action: what it made meanwhile (new
    // collections, the last used one) stays on top of the saved state instead of being replaced.
    if (saved == nullptr)
        return current;
    boost::json::object merged = plainMerge(saved, {});
    RecordList collections = recordsAt(merged, "collections", storeName);
    // A saved record wins over one in memory with the same id: saved A, B and current B, C give A,
    // B, C with the saved B.
    for (const auto& made : recordsAt(current, "collections", storeName)) {
        const QString id = textOf(made, "id");
        const bool known =
            std::any_of(collections.cbegin(), collections.cend(),
                        [&](const boost::json::object& each) { return textOf(each, "id") == id; });
        if (!known)
            collections.append(made);
    }
    merged["collections"] = recordArray(collections);
    const auto* lastUsed = current.if_contains("lastUsedCollectionId");
    // Only a string replaces the saved choice; null means none was used meanwhile, so the saved
    // one stays.
    if (lastUsed != nullptr && lastUsed->is_string())
        merged["lastUsedCollectionId"] = *lastUsed;
    return merged;
}

// Searches in list order and compares ids as text; the first match counts, and -1 means none.
qsizetype CollectionsStore::indexOf(const QString& collectionId) const {
    for (qsizetype i = 0; i < m_collections.size(); ++i)
        if (textOf(m_collections.at(i), "id") == collectionId)
            return i;
    return -1;
}

void CollectionsStore::setLastUsed(std::optional<QString> collectionId) {
    // Stops here when the value is the same, so the signal marks real changes only.
    if (m_lastUsedCollectionId == collectionId)
        return;
    m_lastUsedCollectionId = std::move(collectionId);
    emit lastUsedCollectionIdChanged();
}

void CollectionsStore::collectionsEdited() {
    // The cache must go before the signal, or a handler reading collections() would get the list
    // from before the edit.
    m_collectionsValue.reset();
    emit collectionsChanged();
    saveState();
}
