/*
 * Turns the store's JSON collection records into two list models, tiles for the collections and
 * rows for the open one, and carries out the view's actions. Edits go to the store, and its
 * collectionsChanged signal comes back to storeEdited, which syncs the tiles, leaves an open
 * collection that has vanished and prunes the selection. Changes to the modes or the selection
 * touch no record, so they call rebuildItems themselves and then emit detailChanged. That order
 * matters, because the duplicate count and the empty panel texts read what rebuildItems left
 * behind. The open collection is held as an id and looked up again through openRecord, so no
 * record pointer outlives a call.
 */
#include "ui/library/collections/collectionsbrowser.h"

#include "ui/export/textfilesaver.h"
#include "ui/library/collections/collectionfiles.h"
#include "ui/library/collections/collectionitemlistmodel.h"
#include "ui/library/collections/collectionsstore.h"
#include "ui/library/collections/collectiontilelistmodel.h"
#include "ui/library/records/librarytext.h"
#include "ui/viewstate/mediaviewerstore.h"
#include "ui/viewstate/rowsync.h"

#include <QHash>
#include <algorithm>

namespace {

// An entry that is not an object gives an empty hash, which duplicateHashesOf skips, so items with
// an empty hash never count as duplicates of each other.
QString hashOf(const boost::json::value& item) {
    return item.is_object() ? scalarTextAt(item.get_object(), "imageHash") : QString();
}

QString idOf(const boost::json::value& item) {
    return item.is_object() ? scalarTextAt(item.get_object(), "id") : QString();
}

// The imageHash values carried by more than one item.
QSet<QString> duplicateHashesOf(const boost::json::array& items) {
    // Hashes a, b, a and an empty one give the counts a = 2 and b = 1, so the result is {a}.
    QHash<QString, int> counts;
    for (const auto& item : items)
        if (const QString hash = hashOf(item); !hash.isEmpty())
            ++counts[hash];
    QSet<QString> duplicates;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > 1)
            duplicates.insert(it.key());
    return duplicates;
}

// The viewer's item for a collection item: a post with only its number and thread.
MediaItem mediaItemOf(const boost::json::object& item) {
    // The JSON values are copied unconverted, so a number stays a number and text stays text. A
    // field the item lacks is left out of the post.
    boost::json::object post;
    if (const auto* postNo = item.if_contains("postNo"))
        post["no"] = *postNo;
    if (const auto* threadNo = item.if_contains("threadNo"))
        post["resto"] = *threadNo;
    MediaItem media;
    media.url = scalarTextAt(item, "url");
    media.thumbnailUrl = scalarTextAt(item, "thumbnailUrl");
    media.type = scalarTextAt(item, "type");
    media.post = Post(std::move(post));
    media.boardId = scalarTextAt(item, "boardId");
    media.filename = scalarTextAt(item, "filename");
    return media;
}

} // namespace

// Both models are children of this object and are freed with it. They are never replaced, which
// the CONSTANT properties rely on.
CollectionsBrowser::CollectionsBrowser(QObject* parent)
    : QObject(parent)
    , m_tiles(new CollectionTileListModel(this))
    , m_items(new CollectionItemListModel(this)) {}

CollectionsBrowser::~CollectionsBrowser() = default;

// The services are held in QPointers, which turn null when the object is destroyed elsewhere, so
// null must be expected here even after setStore.
CollectionsStore* CollectionsBrowser::store() const {
    return m_store;
}

MediaViewerStore* CollectionsBrowser::viewer() const {
    return m_viewer;
}

TextFileSaver* CollectionsBrowser::files() const {
    return m_files;
}

void CollectionsBrowser::setStore(CollectionsStore* store) {
    if (m_store == store)
        return;
    // Without this, edits in the previous store would go on refreshing this view.
    if (m_store != nullptr)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store != nullptr) {
        // Connected before loading starts, so that a change signalled during ensureLoaded is heard
        // too.
        connect(m_store, &CollectionsStore::collectionsChanged, this, &CollectionsBrowser::storeEdited);
        m_store->ensureLoaded();
    }
    // The open id and the selection belong to the previous store. With the id cleared first, the
    // storeEdited call below finds no open record and empties the item rows.
    resetViewState();
    m_openId.clear();
    storeEdited();
    emit openChanged();
    emit storeChanged();
}

void CollectionsBrowser::setViewer(MediaViewerStore* viewer) {
    if (m_viewer == viewer)
        return;
    m_viewer = viewer;
    emit servicesChanged();
}

void CollectionsBrowser::setFiles(TextFileSaver* files) {
    if (m_files == files)
        return;
    m_files = files;
    emit servicesChanged();
}

bool CollectionsBrowser::hasCollections() const {
    return m_store != nullptr && m_store->count() > 0;
}

const boost::json::object* CollectionsBrowser::openRecord() const {
    // Null in list mode, without a store, or when the id is no longer in the store. The pointer
    // leads into the store's own list, so finish with it before calling anything that edits the
    // store.
    return m_store != nullptr && !m_openId.isEmpty() ? m_store->collection(m_openId) : nullptr;
}

QString CollectionsBrowser::openName() const {
    const auto* open = openRecord();
    return open != nullptr ? scalarTextAt(*open, "name") : QString();
}

QString CollectionsBrowser::openCountText() const {
    const auto* open = openRecord();
    // Counts the stored items, so the number does not shrink while duplicate-only mode hides some
    // of them.
    return itemCountText(open != nullptr ? qsizetype(CollectionsStore::itemsOf(*open).size()) : 0);
}

QString CollectionsBrowser::duplicatesChipText() const {
    // The number is of distinct hashes, not of items: three items sharing one hash give
    // "Duplicates 1".
    return m_duplicatesOnly ? QStringLiteral("Duplicates On")
                            : QStringLiteral("Duplicates %1").arg(m_duplicateHashes.size());
}

QString CollectionsBrowser::selectChipText() const {
    return m_selectionMode ? QStringLiteral("Done") : QStringLiteral("Select");
}

QString CollectionsBrowser::exportText() const {
    return m_selected.isEmpty() ? QStringLiteral("Export")
                                : QStringLiteral("Export (%1)").arg(m_selected.size());
}

QString CollectionsBrowser::removeText() const {
    return m_selected.isEmpty() ? QStringLiteral("Remove")
                                : QStringLiteral("Remove (%1)").arg(m_selected.size());
}

QString CollectionsBrowser::emptyTitle() const {
    const auto* open = openRecord();
    if (open == nullptr || m_items->rowCount() > 0)
        return {};
    // The filter works on the rows and not on the record, so a record with items but no rows gets
    // the second text.
    return CollectionsStore::itemsOf(*open).empty() ? QStringLiteral("Empty collection")
                                                    : QStringLiteral("No duplicates found");
}

QString CollectionsBrowser::emptyDescription() const {
    const auto* open = openRecord();
    if (open == nullptr || m_items->rowCount() > 0)
        return {};
    return CollectionsStore::itemsOf(*open).empty()
               ? QStringLiteral("Add media from the media viewer using the collection button.")
               : QStringLiteral("Try turning off duplicate-only mode to see all items.");
}

QVariantList CollectionsBrowser::dropTargets() const {
    // Stays empty in list mode. storeEdited ends in detailChanged on both of its paths, so a view
    // bound to this list also follows renames and new item counts.
    QVariantList targets;
    if (m_store == nullptr || m_openId.isEmpty())
        return targets;
    for (const auto& collection : m_store->collectionRecords()) {
        const QString id = scalarTextAt(collection, "id");
        if (id == m_openId)
            continue;
        const QString name = scalarTextAt(collection, "name");
        const auto count = qsizetype(CollectionsStore::itemsOf(collection).size());
        targets.append(QVariantMap{{"collectionId", id},
                                   {"label", QStringLiteral("%1 (%2)").arg(name).arg(count)},
                                   {"title", QStringLiteral("Drop media here to copy into ") + name}});
    }
    return targets;
}

void CollectionsBrowser::createCollection(const QString& text) {
    if (m_store == nullptr)
        return;
    const QString trimmed = text.trimmed();
    // With two collections, blank text gives "Collection 3". The number follows the current count;
    // ids, not names, tell collections apart.
    const QString name =
        trimmed.isEmpty() ? QStringLiteral("Collection %1").arg(m_store->count() + 1) : trimmed;
    // The store has emitted collectionsChanged before it returns the id, so the new tile is in
    // place when the collection opens.
    openCollection(m_store->createCollection(name));
}

void CollectionsBrowser::openCollection(const QString& collectionId) {
    // An unknown id leaves the present view as it is, including its selection.
    if (m_store == nullptr || m_store->collection(collectionId) == nullptr)
        return;
    // The modes, the selection and the id must be set before rebuildItems, which reads them all
    // for the rows. The signals come last so that their handlers see the finished state.
    resetViewState();
    m_openId = collectionId;
    rebuildItems();
    emit openChanged();
    emit detailChanged();
}

void CollectionsBrowser::back() {
    resetViewState();
    // Without an open id openRecord gives null, so rebuildItems clears both the rows and the
    // duplicate hashes.
    m_openId.clear();
    rebuildItems();
    emit openChanged();
    emit detailChanged();
}

void CollectionsBrowser::deleteCollection(const QString& collectionId) {
    // Nothing is closed here: if this was the open collection, storeEdited finds its record gone
    // and calls back().
    if (m_store != nullptr)
        m_store->deleteCollection(collectionId);
}

void CollectionsBrowser::toggleDuplicatesOnly() {
    // The selection is kept, so a selected item that the filter hides still counts for export and
    // removal.
    m_duplicatesOnly = !m_duplicatesOnly;
    rebuildItems();
    emit detailChanged();
}

void CollectionsBrowser::toggleSelectionMode() {
    m_selectionMode = !m_selectionMode;
    if (!m_selectionMode)
        m_selected.clear();
    rebuildItems();
    emit detailChanged();
}

void CollectionsBrowser::selectAll() {
    // Replaces the selection instead of adding to it, so items chosen earlier but now hidden by
    // the filter drop out.
    m_selected.clear();
    for (const CollectionItemRow& row : m_items->rows())
        m_selected.insert(row.itemId);
    rebuildItems();
    emit detailChanged();
}

void CollectionsBrowser::clearSelection() {
    m_selected.clear();
    rebuildItems();
    emit detailChanged();
}

void CollectionsBrowser::exportSelection() {
    const auto* open = openRecord();
    if (open == nullptr || m_selected.isEmpty() || m_files == nullptr)
        return;
    const QByteArray json = collectionfiles::selectionJson(*open, m_selected.values());
    m_files->saveFile(json, collectionfiles::selectionFileName(scalarTextAt(*open, "name")));
}

void CollectionsBrowser::removeSelection() {
    if (m_store == nullptr || m_selected.isEmpty())
        return;
    // The ids are copied out and the selection emptied before the store is called, because
    // storeEdited runs inside that call and would otherwise publish the old selection.
    const QStringList ids = m_selected.values();
    m_selected.clear();
    m_store->removeItems(m_openId, ids);
    // The store reports the removal (storeEdited); the cleared selection needs its own refresh when
    // none of the ids was left to remove.
    rebuildItems();
    emit detailChanged();
}

void CollectionsBrowser::removeItem(const QString& itemId) {
    // The selection needs no care here, since storeEdited drops ids that are no longer in the
    // record.
    if (m_store != nullptr)
        m_store->removeItem(m_openId, itemId);
}

void CollectionsBrowser::activateItem(const QString& itemId) {
    const auto* open = openRecord();
    if (open == nullptr)
        return;
    if (m_selectionMode) {
        // QSet::remove returns false when the id was not selected, which makes these two lines a
        // toggle.
        if (!m_selected.remove(itemId))
            m_selected.insert(itemId);
        rebuildItems();
        emit detailChanged();
        return;
    }
    if (m_viewer == nullptr)
        return;
    QList<MediaItem> media;
    int index = -1;
    for (const auto& item : CollectionsStore::itemsOf(*open)) {
        if (!item.is_object())
            continue;
        // The index is the position in the media list, not in the stored array, because entries
        // that are not objects are skipped. For object A, null, object B, a click on B gives 1.
        if (idOf(item) == itemId)
            index = int(media.size());
        media.append(mediaItemOf(item.get_object()));
    }
    // Still -1 when the id is not in the collection, and then the viewer stays closed.
    if (index >= 0)
        m_viewer->openMedia(std::move(media), index);
}

void CollectionsBrowser::dropPayload(const QString& targetCollectionId, const QString& payload) {
    const auto item = collectionfiles::itemOfPayload(payload);
    if (!item || m_store == nullptr)
        return;
    // Only the item's own fields travel; the target gives it a new id and time.
    static constexpr std::array<std::string_view, 8> fields = {
        "boardId", "threadNo", "postNo", "url", "thumbnailUrl", "filename", "imageHash", "type"};
    boost::json::object copy;
    for (std::string_view field : fields)
        if (const auto* value = item->if_contains(field))
            copy[field] = *value;
    // The store refuses a post the target already holds, but makes the target the last used
    // collection even then.
    m_store->addItem(targetCollectionId, std::move(copy));
}

// The division is truncated and then held in range: 50 rem gives 4, 20 rem gives 1 and is raised
// to 3, 100 rem gives 9 and is cut to 6.
int CollectionsBrowser::columnsFor(qreal widthInRem) const {
    // Tiles of about 11 rem.
    return std::clamp(int(widthInRem / 11), 3, 6);
}

// For example, 60 rem gives 4, while 10 rem gives 0 and is raised to 2.
int CollectionsBrowser::tileColumnsFor(qreal widthInRem) const {
    // Tiles of about 14 rem.
    return std::clamp(int(widthInRem / 14), 2, 5);
}

// Runs on each change signalled by the store and directly from setStore, where the store may be
// null; the tiles are then emptied.
void CollectionsBrowser::storeEdited() {
    QList<CollectionTile> tiles;
    if (m_store != nullptr)
        for (const auto& collection : m_store->collectionRecords())
            tiles.append(CollectionTile::of(collection));
    syncKeyedRows(*m_tiles, tiles, [](const CollectionTile& tile) { return tile.collectionId; });
    emit collectionsChanged();

    // back() rebuilds the rows and emits detailChanged itself, so the rest is skipped.
    if (!m_openId.isEmpty() && openRecord() == nullptr) {
        back(); // the open collection was deleted
        return;
    }
    if (const auto* open = openRecord()) {
        // Items removed elsewhere leave the selection too.
        QSet<QString> present;
        for (const auto& item : CollectionsStore::itemsOf(*open))
            present.insert(idOf(item));
        // Done before rebuildItems so that the row flags and the selected count agree. A selection
        // {a, b} with only b and c present becomes {b}.
        m_selected.intersect(present);
    }
    rebuildItems();
    emit detailChanged();
}

// Changes the fields only; the callers must rebuild the rows and emit the signals afterwards.
void CollectionsBrowser::resetViewState() {
    m_duplicatesOnly = false;
    m_selectionMode = false;
    m_selected.clear();
}

void CollectionsBrowser::rebuildItems() {
    QList<CollectionItemRow> rows;
    const auto* open = openRecord();
    // Worked out over the whole collection before any filtering, since each row's flag and the
    // filter itself depend on it.
    m_duplicateHashes =
        open != nullptr ? duplicateHashesOf(CollectionsStore::itemsOf(*open)) : QSet<QString>();
    if (open != nullptr) {
        for (const auto& item : CollectionsStore::itemsOf(*open)) {
            if (!item.is_object())
                continue;
            const bool duplicate = m_duplicateHashes.contains(hashOf(item));
            if (m_duplicatesOnly && !duplicate)
                continue;
            const auto& record = item.get_object();
            // The values are matched by position, so they must keep the order CollectionItemRow
            // expects.
            rows.append({idOf(item), scalarTextAt(record, "thumbnailUrl"), scalarTextAt(record, "filename"),
                         duplicate, m_selected.contains(idOf(item)),
                         collectionfiles::dragPayload(m_openId, record)});
        }
    }
    syncKeyedRows(*m_items, rows, [](const CollectionItemRow& row) { return row.itemId; });
}
