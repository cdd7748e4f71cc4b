// The collections store on a real app-data file: loading on first use, each action with what it
// saves, one item per post and collection, and the last used collection.
#include "librarytesthelpers.h"

#include "ui/library/collections/collectionsstore.h"
#include "ui/library/records/librarytext.h"

#include <QSignalSpy>

using namespace librarytest;

namespace {

// Fields as a media post would hand them over. The thread number is the same for all, so items
// differ by board and post number alone.
QVariantMap item(const QString& boardId, qint64 postNo, const QString& hash = {}) {
    QVariantMap fields{
        {"boardId", boardId},
        {"threadNo", 100},
        {"postNo", postNo},
        {"url", QStringLiteral("https://i.4cdn.org/%1/%2.jpg").arg(boardId).arg(postNo)},
        {"thumbnailUrl", QStringLiteral("https://i.4cdn.org/%1/%2s.jpg").arg(boardId).arg(postNo)},
        {"filename", QStringLiteral("file%1").arg(postNo)},
        {"type", "image"}};
    // Without a hash the field is left out rather than set to an empty text, which lets a test
    // check that the store does not add it.
    if (!hash.isEmpty())
        fields.insert("imageHash", hash);
    return fields;
}

// Collects one field of each record as text, in order, whether it is stored as a number or a text.
// Each member must be an object, since get_object does not check for it.
QStringList idsOf(const boost::json::array& records, const char* field = "postNo") {
    QStringList ids;
    for (const auto& record : records)
        ids << scalarTextAt(record.get_object(), field);
    return ids;
}

// A store over its own run in `dir`, loaded through its first use.
struct Collections {
    // The run comes first because the store is built on its adapter. The time comes from the fake
    // clock, which the caller owns and must keep alive longer than this.
    explicit Collections(const QTemporaryDir& dir, FakeClock* clock)
        : run(std::make_unique<Run>(dir.path()))
        , store(std::make_unique<CollectionsStore>(run->adapter.get(), nullptr, clock->function())) {}
    // The store goes before the run whose adapter it uses. The order of the members would give the
    // same result; here it is spelled out.
    ~Collections() {
        store.reset();
        run.reset();
    }
    // Starts the load and waits for its end. Tests that leave this call out look at the store
    // before its first use.
    bool load() {
        store->ensureLoaded();
        return waitLoaded(*store);
    }
    CollectionsStore* operator->() const { return store.get(); }

    std::unique_ptr<Run> run;
    std::unique_ptr<CollectionsStore> store;
};

// One collection with one item. The item's "extra" member is one the store does not know, and it
// is there to show that loading keeps it.
const char* seededState = R"({"collections":[{"id":"a1","name":"Walls","createdAt":1,"updatedAt":2,)"
                          R"("items":[{"id":"i1","boardId":"wg","threadNo":5,"postNo":7,"url":"u",)"
                          R"("thumbnailUrl":"t","type":"image","addedAt":2,"extra":true}]}],)"
                          R"("lastUsedCollectionId":"a1"})";

} // namespace

class TestCollectionsStore : public QObject {
    Q_OBJECT

private slots:
    void loadsOnFirstUseOnly() {
        QTemporaryDir dir;
        QVERIFY(seed(dir, CollectionsStore::storeName, seededState));
        FakeClock clock;
        Collections store(dir, &clock);
        // Gives a load that started by itself time to show up. Without the wait the two checks
        // below could pass too early.
        QTest::qWait(50);
        QVERIFY(!store->isLoadStarted());
        QCOMPARE(store->count(), 0);

        QVERIFY(store.load());
        QCOMPARE(store->count(), 1);
        QCOMPARE(store->lastUsedCollectionId(), QStringLiteral("a1"));
        // The post number is asked for as text while the file holds a number, and the two must
        // still match.
        QVERIFY(store->isInCollection("a1", "7", "wg"));
        // Records come back as stored, unknown fields included.
        const QVariantMap walls = store->getCollection("a1").toMap();
        QCOMPARE(walls.value("name").toString(), QStringLiteral("Walls"));
        QCOMPARE(walls.value("items").toList().first().toMap().value("extra").toBool(), true);
        // An unknown id gives a null value, not an empty record.
        QVERIFY(store->getCollection("nope").isNull());
        store->ensureLoaded(); // harmless once loaded
        QCOMPARE(store->count(), 1);
    }

    // The first use may be an action issued before the saved state has been read: both survive.
    void anActionBeforeTheLoadKeepsTheSavedState() {
        QTemporaryDir dir;
        QVERIFY(seed(dir, CollectionsStore::storeName, seededState));
        FakeClock clock;
        {
            // load() is left out on purpose, so that creating the collection is what starts the
            // load.
            Collections store(dir, &clock);
            const QString id = store->createCollection("Later");
            QVERIFY(waitLoaded(*store.store));
            // The saved collection comes first and the new one after it. An action that wrote its
            // result at once would have replaced Walls in the file.
            QCOMPARE(
                idsOf(store.run->storedList(CollectionsStore::storeName, "collections").as_array(), "name"),
                (QStringList{"Walls", "Later"}));
            QVERIFY(!id.isEmpty());
        }
        // A new store over the same directory shows that the merged list was really saved and not
        // just held in memory.
        Collections again(dir, &clock);
        QVERIFY(again.load());
        QCOMPARE(again->count(), 2);
    }

    void createRenameDeleteAndWhatIsSaved() {
        QTemporaryDir dir;
        FakeClock clock;
        Collections store(dir, &clock);
        QVERIFY(store.load());
        QSignalSpy changed(store.store.get(), &CollectionsStore::collectionsChanged);

        const QString first = store->createCollection("Walls");
        // An id is the time in milliseconds written in base 36, followed by six more characters,
        // so it begins with the fake clock's time.
        QCOMPARE(first.left(QString::number(clock.now, 36).size()), QString::number(clock.now, 36));
        QCOMPARE(first.size(), QString::number(clock.now, 36).size() + 6);
        QVERIFY(QRegularExpression("^[0-9a-z]+$").match(first).hasMatch());
        clock.now += 1000;
        const QString second = store->createCollection("Memes");
        QVERIFY(first != second);
        // Each creation gives one signal, so the load before the spy was set up is not counted.
        QCOMPARE(changed.count(), 2);

        clock.now += 1000;
        store->renameCollection(first, "Wallpapers");
        // The clock moved on by 1000 twice, so the first collection was made at now - 2000 and the
        // second at now - 1000. The rename touches the updatedAt of its own collection only.
        // Creating a collection does not make it the last used one, which is saved as null.
        QCOMPARE(dump(store.run->storedEntry(CollectionsStore::storeName)),
                 QStringLiteral(R"({"state":{"collections":[{"id":"%1","name":"Wallpapers","createdAt":%3,)"
                                R"("updatedAt":%5,"items":[]},{"id":"%2","name":"Memes","createdAt":%4,)"
                                R"("updatedAt":%4,"items":[]}],"lastUsedCollectionId":null},"version":0})")
                     .arg(first, second)
                     .arg(clock.now - 2000)
                     .arg(clock.now - 1000)
                     .arg(clock.now)
                     .toStdString());

        store->setLastUsedCollection(second);
        QCOMPARE(store->quickSaveCollectionId(), second);
        // Undo brings a deleted collection back at its place, still the last used one, once.
        QSignalSpy deleted(store.store.get(), &CollectionsStore::collectionDeleted);
        store->deleteCollection(first);
        QCOMPARE(deleted.count(), 1);
        // The signal carries the name at the time of deletion, here the one given by the rename.
        QCOMPARE(deleted.first().first().toString(), QStringLiteral("Wallpapers"));
        store->undoDeleteCollection();
        // The second undo finds nothing to bring back. If it restored again, the count would be 3.
        store->undoDeleteCollection();
        QCOMPARE(store->count(), 2);
        // The collection returns to index 0 and is not appended.
        QCOMPARE(store->collectionRecords().first().at("id").as_string(), first.toStdString());
        store->deleteCollection(second);
        store->undoDeleteCollection();
        // Deleting the last used collection and undoing it must restore that mark together with
        // the collection.
        QCOMPARE(store->lastUsedCollectionId(), second);
        store->deleteCollection(second);
        // Without an undo the mark is cleared. The getter gives an empty text, while the file
        // holds null.
        QCOMPARE(store->lastUsedCollectionId(), QString());
        QCOMPARE(store->quickSaveCollectionId(), first); // falls back to the first collection
        QVERIFY(store.run->storedEntry(CollectionsStore::storeName)
                    .at("state")
                    .at("lastUsedCollectionId")
                    .is_null());
        store->deleteCollection(first);
        // With no collection left there is nothing to fall back to, so the id is empty.
        QCOMPARE(store->quickSaveCollectionId(), QString());
        store->deleteCollection("unknown"); // ignored
        QCOMPARE(store->count(), 0);
    }

    void onePostsFileOncePerCollection() {
        QTemporaryDir dir;
        FakeClock clock;
        Collections store(dir, &clock);
        QVERIFY(store.load());
        const QString walls = store->createCollection("Walls");
        const QString memes = store->createCollection("Memes");
        // Moves the clock on from the time of creation, so that the updatedAt checked below can
        // only come from adding an item.
        clock.now += 5000;

        QVERIFY(store->addItem(walls, item("g", 123, "abc==")));
        // Board and post number decide what counts as the same post. The missing hash makes no
        // difference.
        QVERIFY(!store->addItem(walls, item("g", 123))); // same post
        QVERIFY(store->addItem(walls, item("v", 123)));  // same number, other board
        QVERIFY(store->addItem(memes, item("g", 123)));  // other collection
        QVERIFY(store->isInCollection(walls, 123, "g"));
        QVERIFY(!store->isInCollection(walls, 124, "g"));

        // This is a copy of the items, and the reference taken from it below stays valid as long
        // as the copy does.
        const auto items = CollectionsStore::itemsOf(*store->collection(walls));
        QCOMPARE(idsOf(items, "boardId"), (QStringList{"g", "v"}));
        const auto& added = items.at(0).as_object();
        QStringList fields;
        for (const auto& member : added)
            fields << QString::fromUtf8(member.key().data(), qsizetype(member.key().size()));
        // The map handed in is sorted by name, so this order is the store's own: its id in front,
        // the caller's fields in a fixed order, and addedAt at the end.
        QCOMPARE(fields, (QStringList{"id", "boardId", "threadNo", "postNo", "url", "thumbnailUrl",
                                      "filename", "imageHash", "type", "addedAt"}));
        QCOMPARE(added.at("addedAt").as_int64(), clock.now);
        QCOMPARE(store->collection(walls)->at("updatedAt").as_int64(), clock.now);
        // Item ids are unique across the program.
        const QString otherId =
            scalarTextAt(CollectionsStore::itemsOf(*store->collection(memes)).at(0).as_object(), "id");
        // The same post filed in two collections gives two items with different ids.
        QVERIFY(scalarTextAt(added, "id") != otherId);
        // Absent fields stay absent.
        QVERIFY(!items.at(1).as_object().contains("imageHash"));
    }

    // addItem always makes the given collection the last used one, even when nothing is added.
    void addItemSetsTheLastUsedCollection_data() {
        QTest::addColumn<bool>("duplicate");
        QTest::addColumn<bool>("unknownCollection");
        QTest::newRow("added") << false << false;
        QTest::newRow("duplicate") << true << false;
        QTest::newRow("unknown collection") << false << true;
    }
    void addItemSetsTheLastUsedCollection() {
        QFETCH(bool, duplicate);
        QFETCH(bool, unknownCollection);
        QTemporaryDir dir;
        FakeClock clock;
        Collections store(dir, &clock);
        QVERIFY(store.load());
        const QString first = store->createCollection("First");
        const QString target = unknownCollection ? QStringLiteral("gone") : store->createCollection("Second");
        if (duplicate)
            QVERIFY(store->addItem(target, item("g", 1)));
        // The add above may have made the target the last used one already. Setting it back to the
        // first collection makes the change below visible.
        store->setLastUsedCollection(first);
        // For the unknown id there is no collection to read, so 0 stands in and is not used later.
        const qint64 updatedBefore =
            unknownCollection ? 0 : store->collection(target)->at("updatedAt").as_int64();
        // A small step of the clock is enough to tell a new updatedAt from the old one.
        clock.now += 10;

        // True only when an item was really added; both a duplicate and an unknown collection give
        // false.
        QCOMPARE(store->addItem(target, item("g", 1)), !duplicate && !unknownCollection);
        QCOMPARE(store->lastUsedCollectionId(), target);
        QCOMPARE(
            dump(store.run->storedEntry(CollectionsStore::storeName).at("state").at("lastUsedCollectionId")),
            dump(boost::json::string(target.toStdString())));
        // A duplicate changes the last used collection but not the time of the collection itself.
        if (!unknownCollection)
            QCOMPARE(store->collection(target)->at("updatedAt").as_int64(),
                     duplicate ? updatedBefore : clock.now);
        // An unknown id must not create a collection, so only First exists in that case.
        QCOMPARE(store->count(), unknownCollection ? 1 : 2);
    }

    void removeItemKeepsTheOthersInOrder() {
        QTemporaryDir dir;
        FakeClock clock;
        Collections store(dir, &clock);
        QVERIFY(store.load());
        const QString walls = store->createCollection("Walls");
        for (qint64 post : {1, 2, 3})
            store->addItem(walls, item("g", post));
        // Item ids are made by the store, so the id of the second item is read back before it can
        // be removed.
        const QString middle =
            scalarTextAt(CollectionsStore::itemsOf(*store->collection(walls)).at(1).as_object(), "id");
        clock.now += 77;
        store->removeItem(walls, middle);
        QCOMPARE(idsOf(CollectionsStore::itemsOf(*store->collection(walls))), (QStringList{"1", "3"}));
        QCOMPARE(store->collection(walls)->at("updatedAt").as_int64(), clock.now);
        // The saved list is compared as well, since the order in memory says nothing about the
        // file.
        QCOMPARE(idsOf(store.run->storedList(CollectionsStore::storeName, "collections")
                           .as_array()
                           .at(0)
                           .at("items")
                           .as_array()),
                 (QStringList{"1", "3"}));
        QSignalSpy changed(store.store.get(), &CollectionsStore::collectionsChanged);
        // An unknown item changes nothing, so no signal may be sent.
        store->removeItem(walls, "unknown");
        QCOMPARE(changed.count(), 0);
    }

    void unusableSavedStateStartsEmpty_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("lastUsed");
        // The last used id is a number here, not a text, and is read as none.
        QTest::newRow("collections not a list")
            << R"({"collections":"x","lastUsedCollectionId":5})" << 0 << "";
        // The number is dropped and the record a is kept, although its items are a text.
        QTest::newRow("members not records")
            << R"({"collections":[1,{"id":"a","name":"A","items":"x"}]})" << 1 << "";
    }
    void unusableSavedStateStartsEmpty() {
        QFETCH(QString, state);
        QFETCH(int, count);
        QFETCH(QString, lastUsed);
        QTemporaryDir dir;
        QVERIFY(seed(dir, CollectionsStore::storeName, state));
        FakeClock clock;
        Collections store(dir, &clock);
        // Both rows must log a warning that names the store's entry, and it has to be announced
        // before load() brings it about.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*ostrivane-collections-v1.*"));
        QVERIFY(store.load());
        QCOMPARE(store->count(), count);
        QCOMPARE(store->lastUsedCollectionId(), lastUsed);
        if (count > 0) {
            // A collection whose items are not a list takes new items all the same.
            QVERIFY(store->addItem("a", item("g", 1)));
            // Exactly one item: the unusable text was replaced by a new list and left nothing
            // behind in it.
            QCOMPARE(CollectionsStore::itemsOf(*store->collection("a")).size(), size_t(1));
        }
    }
};

QTEST_GUILESS_MAIN(TestCollectionsStore)
#include "tst_collectionsstore.moc"
