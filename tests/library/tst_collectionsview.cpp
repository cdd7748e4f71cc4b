// The collections view offscreen over a real app-data file: the list and its create field, a
// collection open as a grid with duplicates, selection, export into a temporary Downloads folder
// and removal, the media viewer, and items dragged onto another collection.
#include "../storage/filetesthelpers.h"

#include "app/uiroot.h"
#include "host/host.h"
#include "host/json.h"
#include "host/keyvaluefile.h"
#include "ui/library/collections/collectionsstore.h"
#include "ui/settings/theme.h"
#include "ui/shell/notices.h"
#include "ui/viewstate/mediaviewerstore.h"

#include "support/offlineendpoints.h"
#include "support/viewtesthelpers.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace viewtest;

namespace {

// Builds one stored item as JSON. Each arg() call fills the lowest numbered marker left, and the
// second fills every %2, so 104 becomes the post number, the file in the address and the name
// "pic104".
QString item(const char* id, int postNo, const char* hash) {
    // An item without a hash leaves out the whole field, and the trailing comma belongs to the
    // field, so the JSON stays valid either way.
    const QString hashField = *hash != 0 ? QStringLiteral(R"("imageHash":"%1",)").arg(hash) : QString();
    return QStringLiteral(
               R"({"id":"%1","boardId":"g","threadNo":100,"postNo":%2,)"
               R"("url":"http://127.0.0.1:9/media/g/%2.jpg","thumbnailUrl":"","filename":"pic%2",%3)"
               R"("type":"image","addedAt":1})")
        .arg(id)
        .arg(postNo)
        .arg(hashField);
}

// Walls: three items of one hash, two of another, one without; Memes: empty.
const QString kCollections =
    QStringLiteral(
        R"({"collections":[{"id":"walls","name":"Walls","createdAt":1,"updatedAt":1,"items":[%1]},)"
        R"({"id":"memes","name":"Memes","createdAt":2,"updatedAt":2,"items":[]}],)"
        R"("lastUsedCollectionId":null})")
        .arg(QStringList{item("i1", 101, "AAA"), item("i2", 102, "AAA"), item("i3", 103, "BBB"),
                         item("i4", 104, "AAA"), item("i5", 105, "BBB"), item("i6", 106, "")}
                 .join(','));

} // namespace

// Each test builds its own Ui with its own data directory, so no collections carry over between
// tests. Only the home folder is shared. Checks that follow an action mostly use the QTRY macros,
// because the view updates through the event loop.
class TestCollectionsView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The Downloads folder resolves under this home, never the real one.
        QVERIFY(m_home.isValid());
        // Both variables must be set before the first Ui creates its Host, since paths resolved
        // earlier would still point at the user's own folders.
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(".config").toUtf8());
        // The QML types are registered once for the process, before any test loads the view.
        UiRoot::registerQmlTypes();
    }
    // Any warning fails, except a picture that cannot load: the items point at a closed port.
    void init() { QTest::failOnWarning(QRegularExpression("^(?!.*QML \\w+: Connection refused).*")); }

    // Starts without a data file, so the list shows its empty state. Also covers trimming: the
    // name is typed with two spaces on each side and saved as "Walls".
    void creatingFromTheEmptyList() {
        Ui ui;
        QTRY_VERIFY(ui.texts().contains("No collections"));
        QVERIFY(ui.texts().contains("Create a collection to organize your favorite media across threads."));
        QVERIFY(ui.texts().contains("Collections"));

        // The pointer is kept because the field is read again below, when the opened collection
        // has taken the place of the list.
        QQuickItem* field = ui.named("newCollectionNameInput");
        ui.click(field);
        // The click above gives the field the keyboard focus, so the characters go through real
        // key events.
        for (const QChar c : QStringLiteral("  Walls  "))
            QTest::keyClick(&ui.window, c.toLatin1());
        QTest::keyClick(&ui.window, Qt::Key_Return);
        // The new collection opens at once, and the field is emptied.
        QTRY_VERIFY(ui.texts().contains("Empty collection"));
        QVERIFY(ui.texts().contains("Walls"));
        QVERIFY(ui.texts().contains("0 items"));
        QVERIFY(ui.texts().contains("Add media from the media viewer using the collection button."));
        QCOMPARE(field->property("text").toString(), QString());

        ui.click(ui.visible("backToCollections"));
        QTRY_COMPARE(visibleNamed(ui.root.rootItem(), "collectionTile").size(), 1);
        ui.click(ui.visible("createCollection")); // an empty name gives a numbered one
        QTRY_VERIFY(ui.texts().contains("Collection 2"));
        // Reads the names back from the file, which proves that both collections were stored in
        // order of creation.
        QCOMPARE(ui.savedNames(), (QStringList{"Walls", "Collection 2"}));
    }

    // Covers the tiles, then deletion followed by its undo.
    void tilesAndDeletion() {
        Ui ui(kCollections);
        QTRY_COMPARE(visibleNamed(ui.root.rootItem(), "collectionTile").size(), 2);
        QVERIFY(ui.texts().contains("6 items"));
        QVERIFY(ui.texts().contains("0 items"));
        // Buttons come in tile order, so index 1 belongs to Memes.
        ui.click(visibleNamed(ui.root.rootItem(), "deleteCollection").at(1));
        QTRY_COMPARE(visibleNamed(ui.root.rootItem(), "collectionTile").size(), 1);
        QCOMPARE(ui.savedNames(), QStringList{"Walls"});

        // The notice at the bottom offers the way back.
        QTRY_VERIFY(ui.texts().contains(QStringLiteral("Deleted collection \u201cMemes\u201d")));
        ui.click(ui.visible("noticeAction"));
        QTRY_COMPARE(visibleNamed(ui.root.rootItem(), "collectionTile").size(), 2);
        // The undo must restore the old position as well as the collection, since the comparison
        // depends on order.
        QCOMPARE(ui.savedNames(), (QStringList{"Walls", "Memes"}));
    }

    void duplicatesOfAnOpenCollection() {
        Ui ui(kCollections);
        ui.open(0);
        // The chip counts hashes that occur more than once, AAA and BBB, which makes 2. It does
        // not count the items that carry them.
        QCOMPARE(ui.visible("duplicatesChip")->property("text").toString(), QStringLiteral("Duplicates 2"));
        QCOMPARE(visibleNamed(ui.root.rootItem(), "collectionItem").size(), 6);
        // Three AAA items and two BBB items carry the tag. The sixth has no hash and counts as no
        // duplicate.
        QCOMPARE(visibleNamed(ui.root.rootItem(), "duplicateTag").size(), 5);
        QVERIFY(ui.texts().contains("Drag Items To Another Collection"));
        QVERIFY(ui.texts().contains("Memes (0)"));

        ui.click(ui.visible("duplicatesChip"));
        // With the filter on, only i6 drops out, because every other item shares its hash with at
        // least one more.
        QTRY_COMPARE(visibleNamed(ui.root.rootItem(), "collectionItem").size(), 5);
        QCOMPARE(ui.visible("duplicatesChip")->property("text").toString(), QStringLiteral("Duplicates On"));
    }

    // Walks one selection through export and then removal; the removal relies on the selection
    // surviving the export.
    void selectExportAndRemove() {
        Ui ui(kCollections);
        ui.open(0);
        ui.click(ui.visible("selectChip"));
        QTRY_COMPARE(ui.visible("selectChip")->property("text").toString(), QStringLiteral("Done"));
        QVERIFY(!ui.visible("exportSelection")->isEnabled());
        QCOMPARE(ui.visible("exportSelection")->property("text").toString(), QStringLiteral("Export"));
        // The remove buttons of the single items disappear while selecting, so a click on an item
        // can only toggle it.
        QVERIFY(visibleNamed(ui.root.rootItem(), "removeItem").isEmpty());

        const auto items = visibleNamed(ui.root.rootItem(), "collectionItem");
        // Indexes 1 and 3 are i2 and i4. They are not neighbours, which shows that each click adds
        // to the selection and does not replace it.
        ui.click(items.at(1));
        ui.click(items.at(3));
        QTRY_COMPARE(ui.visible("exportSelection")->property("text").toString(),
                     QStringLiteral("Export (2)"));
        QCOMPARE(ui.visible("removeSelection")->property("text").toString(), QStringLiteral("Remove (2)"));

        ui.click(ui.visible("exportSelection"));
        const QString file = QDir(m_home.filePath("Downloads")).filePath("ostrivane-walls-selection.json");
        // The notice comes once the file is complete (its name is claimed before it is written).
        QTRY_VERIFY(ui.texts().contains("Saved ostrivane-walls-selection.json"));
        const auto exported = filetest::parseObject(filetest::readAll(file));
        QCOMPARE(json::stringAt(exported, "collectionName"), QStringLiteral("Walls"));
        QCOMPARE(json::stringAt(exported, "collectionId"), QStringLiteral("walls"));
        QCOMPARE(exported.at("items").as_array().size(), size_t(2));
        // i4 comes second, so the exported items keep the order of the collection.
        QCOMPARE(json::stringAt(exported.at("items").as_array().at(1).as_object(), "id"),
                 QStringLiteral("i4"));
        QTRY_VERIFY(ui.texts().contains("Saved ostrivane-walls-selection.json"));
        QVERIFY(ui.texts().contains("Show in folder"));

        ui.click(ui.visible("removeSelection"));
        QTRY_COMPARE(visibleNamed(ui.root.rootItem(), "collectionItem").size(), 4);
        // The label without a count shows that removal also cleared the selection.
        QCOMPARE(ui.visible("exportSelection")->property("text").toString(), QStringLiteral("Export"));
        QCOMPARE(ui.savedItemIds(0), (QStringList{"i1", "i3", "i5", "i6"}));
        // The home folder lives as long as the test object, so the export is deleted here to leave
        // nothing for later tests.
        QFile::remove(file);
    }

    void anItemOpensTheViewerWithTheWholeCollection() {
        Ui ui(kCollections);
        ui.open(0);
        ui.click(ui.visible("duplicatesChip")); // the viewer still gets every item
        QTRY_COMPARE(visibleNamed(ui.root.rootItem(), "collectionItem").size(), 5);
        ui.click(visibleNamed(ui.root.rootItem(), "collectionItem").at(4)); // i5, sixth but fifth shown
        auto* viewer = ui.root.store<MediaViewerStore>();
        QTRY_VERIFY(viewer->isOpen());
        QCOMPARE(viewer->count(), 6);
        // The index refers to the whole collection. Only the last item, i6, is filtered out, so i5
        // is at 4 in both the grid and the full list.
        QCOMPARE(viewer->currentIndex(), 4);
        const MediaItem& shown = viewer->items().at(4);
        QCOMPARE(shown.url, QStringLiteral("http://127.0.0.1:9/media/g/105.jpg"));
        QCOMPARE(shown.post.no(), 105);
        // The stored thread number 100 comes back as the post's resto, and postNo 105 as its
        // number.
        QCOMPARE(shown.post.resto(), 100);
        QCOMPARE(shown.boardId, QStringLiteral("g"));
        QCOMPARE(shown.filename, QStringLiteral("pic105"));
        QCOMPARE(shown.type, QStringLiteral("image"));
    }

    void draggingAnItemCopiesItIntoAnotherCollection() {
        Ui ui(kCollections);
        ui.open(0);
        // Index 2 is i3, post 103 with hash BBB; the checks at the end look for exactly these
        // values.
        QQuickItem* source = visibleNamed(ui.root.rootItem(), "collectionItem").at(2);
        QQuickItem* target = ui.visible("dropTarget");
        // Both centres are computed once, so the layout must have settled before they are taken.
        QVERIFY(QQuickTest::qWaitForPolish(&ui.window));
        const QPoint from = centreOf(source);
        const QPoint to = centreOf(target);
        QTest::mousePress(&ui.window, Qt::LeftButton, {}, from);
        // Moves in ten steps so that the view sees a drag under way and not one jump. Multiplying
        // before dividing makes step 10 land exactly on the target.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(&ui.window, from + (to - from) * step / 10);
        // The button is released only after the target has taken its highlight colour, which shows
        // that it has noticed the item above it.
        QTRY_COMPARE(target->property("color").value<QColor>(), ui.theme("accentTint"));
        QTest::mouseRelease(&ui.window, Qt::LeftButton, {}, to);
        QTRY_VERIFY(ui.texts().contains("Memes (1)"));
        QCOMPARE(ui.savedItemIds(0).size(), 6); // the source keeps its item
        auto* store = ui.root.store<CollectionsStore>();
        QVERIFY(store->isInCollection("memes", 103, "g"));
        QCOMPARE(store->lastUsedCollectionId(), QStringLiteral("memes"));
        const auto copied = CollectionsStore::itemsOf(*store->collection("memes")).at(0).as_object();
        QVERIFY(json::stringAt(copied, "id") != QStringLiteral("i3")); // a new id
        QCOMPARE(json::stringAt(copied, "imageHash"), QStringLiteral("BBB"));
    }

private:
    // One running view over a temporary directory. Members are built in declaration order and
    // destroyed in reverse, so the directory exists before the host and outlives it.
    struct Ui {
        QTemporaryDir dir;
        // Must stay declared before host: its initializer writes the data file, which has to be on
        // disk when the Host is constructed.
        bool seeded;
        Host host{offlineEndpoints(), dir.path()};
        QQuickWindow window;
        UiRoot root;

        // An empty state writes no file and counts as seeded. Otherwise the state is wrapped with
        // a version and stored under the store's name, the same layering that savedCollections()
        // undoes.
        explicit Ui(const QString& state = {})
            : seeded(state.isEmpty() ||
                     filetest::writeAll(
                         dir.filePath("app-data.json"),
                         filetest::appData({{CollectionsStore::storeName,
                                             QStringLiteral(R"({"state":%1,"version":0})").arg(state)}})))
            , root(host, &window, QStringLiteral("/collections")) {
            window.resize(1200, 900);
            QVERIFY(seeded);
            QVERIFY(root.start());
            // The root item is used only after start() has succeeded, and it is given the window's
            // size by hand.
            root.rootItem()->setSize(window.size());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        [[nodiscard]] QStringList texts() const { return visibleTexts(root.rootItem()); }
        // Also finds items that are not shown, unlike visible(). A missing item logs a warning,
        // which init() turns into a test failure.
        [[nodiscard]] QQuickItem* named(const char* name) const {
            QQuickItem* found = waitForNamed(root.rootItem(), name);
            if (found == nullptr)
                qWarning("no item %s", name);
            return found;
        }
        [[nodiscard]] QQuickItem* visible(const char* name) const {
            return waitForNamed(root.rootItem(), name, true);
        }
        [[nodiscard]] QColor theme(const char* role) const {
            return root.store<Theme>()->property(role).value<QColor>();
        }
        // Waits for pending layout first, because the centre of an item that is still moving would
        // miss it. The move before the click lets hover state settle as with a real mouse.
        void click(QQuickItem* item) {
            QVERIFY(item != nullptr);
            QVERIFY(QQuickTest::qWaitForPolish(&window));
            QTest::mouseMove(&window, centreOf(item));
            QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(item));
        }
        // Opens the tile at a zero-based index, waiting until that many tiles exist and afterwards
        // until the back button shows that the collection is open.
        void open(int tile) {
            QVERIFY(QTest::qWaitFor(
                [&] { return visibleNamed(root.rootItem(), "collectionTile").size() > tile; }));
            click(visibleNamed(root.rootItem(), "collectionTile").at(tile));
            QVERIFY(QTest::qWaitFor(
                [&] { return !visibleNamed(root.rootItem(), "backToCollections").isEmpty(); }));
        }
        // Reads what is on disk, not what the store holds in memory. Gives an empty array if the
        // store has no entry or the entry is not a string.
        boost::json::array savedCollections() {
            // Forces out a write that may still be pending; without it the file could show an
            // older state.
            host.keyValueFile(QStringLiteral("app-data.json"))->flush();
            const auto file = filetest::parseObject(filetest::readAll(dir.filePath("app-data.json")));
            const auto* entry = file.if_contains(CollectionsStore::storeName.toStdString());
            if (entry == nullptr || !entry->is_string())
                return {};
            // The entry's value is itself JSON text, so it takes a second parse to reach the
            // state.
            const auto saved =
                filetest::parseObject(QByteArray::fromStdString(std::string(entry->get_string())));
            return saved.at("state").at("collections").as_array();
        }
        QStringList savedNames() {
            QStringList names;
            for (const auto& collection : savedCollections())
                names << json::stringAt(collection.as_object(), "name");
            return names;
        }
        QStringList savedItemIds(int collection) {
            QStringList ids;
            // The array is held in a local because the loop below walks a reference inside it,
            // which would dangle if it pointed into a temporary.
            const boost::json::array collections = savedCollections();
            for (const auto& each : collections.at(size_t(collection)).at("items").as_array())
                ids << json::stringAt(each.as_object(), "id");
            return ids;
        }
    };

    // Shared by all tests and deleted with the test object.
    QTemporaryDir m_home;
};

// Creates an application with GUI support, which the windows of these tests need.
QTEST_MAIN(TestCollectionsView)
#include "tst_collectionsview.moc"
