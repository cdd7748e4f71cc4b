#pragma once

#include "host/qmlinstances.h"
#include "storage/persistedstore.h"
#include "ui/library/records/storedrecords.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>
#include <boost/json/array.hpp>
#include <optional>

// The collections store "ostrivane-collections-v1": named sets of media files the user gathered
// across threads, in creation order, each with its items in the order added. Loaded on first use
// (ensureLoaded, or any action). Saved: `collections` and `lastUsedCollectionId`, whole.
//
// A collection: {id, name, createdAt, updatedAt, items}. An item: {id, boardId, threadNo, postNo,
// url, thumbnailUrl, filename?, imageHash?, type, addedAt}. Within one collection an item is
// identified by its board id and post number (compared as text). Records are kept as stored.
class CollectionsStore : public PersistedStore {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList collections READ collections NOTIFY collectionsChanged)
    Q_PROPERTY(int count READ count NOTIFY collectionsChanged)
    // Empty while none was used (null in the saved state).
    Q_PROPERTY(QString lastUsedCollectionId READ lastUsedCollectionId NOTIFY lastUsedCollectionIdChanged)
public:
    static CollectionsStore* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<CollectionsStore>(engine);
    }
    static const QString storeName; // "ostrivane-collections-v1"

    explicit CollectionsStore(PersistenceAdapter* storage, QObject* parent = nullptr,
                              EpochClock clock = systemClock());

    [[nodiscard]] QVariantList collections() const;
    [[nodiscard]] const RecordList& collectionRecords() const { return m_collections; }
    [[nodiscard]] int count() const { return int(m_collections.size()); }
    [[nodiscard]] QString lastUsedCollectionId() const { return m_lastUsedCollectionId.value_or(QString()); }

    // Starts loading the saved state unless that has started; every action calls it first.
    Q_INVOKABLE void ensureLoaded();

    // Appends an empty collection with that name; returns its id.
    Q_INVOKABLE QString createCollection(const QString& name);
    Q_INVOKABLE void renameCollection(const QString& collectionId, const QString& name);
    // When it was the last used collection, none is last used any more. The collection is kept
    // for undoDeleteCollection until the next delete.
    Q_INVOKABLE void deleteCollection(const QString& collectionId);
    // Puts the last deleted collection back at its place, and as the last used one when it was;
    // once.
    Q_INVOKABLE void undoDeleteCollection();
    // Appends the item (its fields boardId, threadNo, postNo, url, thumbnailUrl, filename,
    // imageHash, type; a given id or addedAt is replaced) with a new id and the time, unless the
    // collection holds that post already or does not exist. In every case the collection becomes
    // the last used one. True when the item was appended.
    Q_INVOKABLE bool addItem(const QString& collectionId, const QVariantMap& item);
    bool addItem(const QString& collectionId, boost::json::object item);
    Q_INVOKABLE void removeItem(const QString& collectionId, const QString& itemId);
    // Removes these items of one collection in one change.
    void removeItems(const QString& collectionId, const QStringList& itemIds);
    // Post number first; it compares as text (123 and "123" are the same post).
    Q_INVOKABLE bool isInCollection(const QString& collectionId, const QVariant& postNo,
                                    const QString& boardId) const;
    // The collection record, or null.
    Q_INVOKABLE QVariant getCollection(const QString& collectionId) const;
    [[nodiscard]] const boost::json::object* collection(const QString& collectionId) const;
    Q_INVOKABLE void setLastUsedCollection(const QString& collectionId);
    // Where quick save goes: the last used collection, else the first; empty without collections.
    Q_INVOKABLE QString quickSaveCollectionId() const;

    // {"collections": [...], "lastUsedCollectionId": text or null}
    [[nodiscard]] boost::json::object state() const override;

    // The items of a collection record; empty when it holds no list.
    [[nodiscard]] static const boost::json::array& itemsOf(const boost::json::object& collection);
    // The time in milliseconds in base 36, then 6 random base-36 characters.
    [[nodiscard]] static QString newCollectionId(qint64 epochMs);

signals:
    void collectionsChanged();
    void lastUsedCollectionIdChanged();
    // deleteCollection removed the collection of that name.
    void collectionDeleted(const QString& name);

protected:
    void setState(boost::json::object next) override;
    // The saved state, plus the collections and the last used one set before it was read.
    [[nodiscard]] boost::json::object merge(const boost::json::object* saved,
                                            boost::json::object current) const override;

private:
    [[nodiscard]] qsizetype indexOf(const QString& collectionId) const;
    void setLastUsed(std::optional<QString> collectionId);
    void collectionsEdited();

    EpochClock m_clock;
    RecordList m_collections;
    std::optional<QString> m_lastUsedCollectionId;
    // The last deleted collection, its place and whether it was the last used one.
    struct Deleted {
        boost::json::object collection;
        qsizetype at = 0;
        bool wasLastUsed = false;
    };
    std::optional<Deleted> m_deleted;
    mutable std::optional<QVariantList> m_collectionsValue;
};
