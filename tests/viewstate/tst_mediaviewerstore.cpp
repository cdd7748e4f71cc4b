// The media viewer store: opening, closing, the origin rectangle and navigation bounds, from C++
// and from QML.
#include "ui/viewstate/mediaviewerstore.h"

#include <QAbstractItemModelTester>
#include <QJSEngine>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds one image item per name, all on board g. The name "a" gives the file a.jpg and the
// thumbnail as.jpg, so a test can tell which item is current by its filename alone.
QList<MediaItem> itemsNamed(const QStringList& names) {
    QList<MediaItem> items;
    for (const QString& name : names) {
        MediaItem item;
        item.url = QStringLiteral("https://i.example/g/") + name + QStringLiteral(".jpg");
        item.thumbnailUrl = QStringLiteral("https://i.example/g/") + name + QStringLiteral("s.jpg");
        item.type = QStringLiteral("image");
        item.boardId = QStringLiteral("g");
        item.filename = name + QStringLiteral(".jpg");
        items.append(item);
    }
    return items;
}

// Reads the current item the way a view would, through its QVariant map. With no current item the
// map is empty and so is the returned name, so tests for that case check currentItem() directly.
QString currentName(const MediaViewerStore& store) {
    return store.currentItem().toMap().value("filename").toString();
}

} // namespace

// Checks the viewer's state through its public calls: openMedia replaces the list, index and
// origin together, next and prev move within the list, and closeMedia drops the origin but leaves
// list and index alone. Each test builds its own store, so no state passes between them. The last
// test repeats the main path from a QJSEngine to cover the conversion of script objects into items
// and origin.
class TestMediaViewerStore : public QObject {
    Q_OBJECT

private slots:
    void startsClosedAndEmpty() {
        MediaViewerStore store;
        QVERIFY(!store.isOpen());
        QCOMPARE(store.currentIndex(), 0);
        QCOMPARE(store.count(), 0);
        QVERIFY(!store.openOrigin());
        QVERIFY(store.openOriginValue().isNull());
        QVERIFY(store.currentItem().isNull());
    }

    void openMediaSetsEverything() {
        MediaViewerStore store;
        // Attached while the model is still empty, so it watches the model signals of both
        // openMedia calls below and reports a broken row count or signal order as a test failure.
        QAbstractItemModelTester tester(store.itemsModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Created before the call so that the change from closed to open is counted; exactly one
        // signal is expected for the whole opening.
        QSignalSpy opened(&store, &MediaViewerStore::isOpenChanged);
        store.openMedia(itemsNamed({"a", "b", "c"}), 1,
                        MediaViewerStore::Origin{QRectF(10, 20, 120, 90), QStringLiteral("thumb")});
        QVERIFY(store.isOpen());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(store.currentIndex(), 1);
        QCOMPARE(store.count(), 3);
        QCOMPARE(store.itemsModel()->rowCount(), 3);
        QCOMPARE(currentName(store), QStringLiteral("b.jpg"));
        // The whole map is compared, so an added, missing or renamed key fails here. The rectangle
        // appears flattened into x, y, width and height beside the thumbnail URL.
        QCOMPARE(
            store.openOriginValue().toMap(),
            (QVariantMap{
                {"x", 10.0}, {"y", 20.0}, {"width", 120.0}, {"height", 90.0}, {"thumbnailUrl", "thumb"}}));

        // Index and origin default to 0 and none.
        store.openMedia(itemsNamed({"d"}));
        // The previous open left index 1 and an origin behind; both have to be reset, since index
        // 1 would lie outside this list of one.
        QCOMPARE(store.currentIndex(), 0);
        QVERIFY(!store.openOrigin());
        QCOMPARE(currentName(store), QStringLiteral("d.jpg"));
    }

    // Closing clears the open flag and the origin but not the items, so whatever still shows the
    // current item keeps its data after the close.
    void closeMediaKeepsTheListAndPosition() {
        MediaViewerStore store;
        store.openMedia(itemsNamed({"a", "b", "c"}), 2, MediaViewerStore::Origin{QRectF(1, 2, 3, 4), {}});
        store.closeMedia();
        QVERIFY(!store.isOpen());
        QVERIFY(!store.openOrigin());
        QCOMPARE(store.count(), 3);
        QCOMPARE(store.currentIndex(), 2);
        // Until the next open replaces them.
        store.openMedia(itemsNamed({"x", "y"}), 0);
        QCOMPARE(store.count(), 2);
        QCOMPARE(store.currentIndex(), 0);
    }

    void clearOpenOriginKeepsTheViewerOpen() {
        MediaViewerStore store;
        store.openMedia(itemsNamed({"a"}), 0, MediaViewerStore::Origin{QRectF(1, 2, 3, 4), {}});
        // Created after openMedia, so the signal from setting the origin is not counted and the
        // one expected signal belongs to clearOpenOrigin.
        QSignalSpy origin(&store, &MediaViewerStore::openOriginChanged);
        store.clearOpenOrigin();
        QVERIFY(store.isOpen());
        QVERIFY(!store.openOrigin());
        QCOMPARE(origin.size(), 1);
    }

    void navigationBounds_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("steps"); // n = next, p = prev
        QTest::addColumn<int>("expected");
        QTest::newRow("next from the first") << 0 << "n" << 1;
        QTest::newRow("next on the last changes nothing") << 2 << "n" << 2;
        QTest::newRow("prev on the first changes nothing") << 0 << "p" << 0;
        QTest::newRow("prev from the last") << 2 << "p" << 1;
        // The index must stop at the end, not merely be clamped when read: from 1 the steps give
        // 2, 2, 2, 1. An index that ran on to 4 would come back to 3 instead.
        QTest::newRow("past the end and back") << 1 << "nnnp" << 1;
        // The same at the start: 1 goes to 0, 0, 0 and then 1, where an unchecked index would fall
        // to -2 and end at -1.
        QTest::newRow("past the start and forward") << 1 << "pppn" << 1;
    }
    void navigationBounds() {
        QFETCH(int, start);
        QFETCH(QString, steps);
        QFETCH(int, expected);
        MediaViewerStore store;
        store.openMedia(itemsNamed({"a", "b", "c"}), start);
        // Any character other than n counts as prev, so a typing slip in the steps column goes
        // unnoticed.
        for (const QChar step : steps)
            step == u'n' ? store.next() : store.prev();
        QCOMPARE(store.currentIndex(), expected);
    }

    // With no items the last index would work out as -1, so next and prev must leave the index at
    // 0 instead of clamping to it.
    void navigationOnAnEmptyListStaysAtZero() {
        MediaViewerStore store;
        store.next();
        store.prev();
        QCOMPARE(store.currentIndex(), 0);
    }

    void boundaryStepsEmitNothing() {
        MediaViewerStore store;
        store.openMedia(itemsNamed({"a", "b"}), 1);
        // The list has two items and opens on the last. The first next is therefore a boundary
        // step, prev moves from 1 to 0 with one signal, and the second prev is a boundary step
        // again.
        QSignalSpy index(&store, &MediaViewerStore::currentIndexChanged);
        store.next();
        QCOMPARE(index.size(), 0);
        store.prev();
        QCOMPARE(index.size(), 1);
        store.prev();
        QCOMPARE(index.size(), 1);
    }

    void goToTakesAnyIndex() {
        MediaViewerStore store;
        store.openMedia(itemsNamed({"a", "b", "c"}));
        store.goTo(2);
        QCOMPARE(store.currentIndex(), 2);
        QCOMPARE(currentName(store), QStringLiteral("c.jpg"));
        store.goTo(7); // callers pass valid indexes; the store does not check
        QCOMPARE(store.currentIndex(), 7);
        // Index 7 in a list of three yields a null item, not a read past the end, so code that
        // uses the current item has to cope with null.
        QVERIFY(store.currentItem().isNull());
    }

    // Views call it with script objects.
    void openFromScript() {
        MediaViewerStore store;
        QJSEngine engine;
        // An object without a parent that is handed to newQObject would otherwise belong to the
        // engine, which could then delete this stack variable.
        QJSEngine::setObjectOwnership(&store, QJSEngine::CppOwnership);
        engine.globalObject().setProperty("viewer", engine.newQObject(&store));
        // (Two slashes inside a raw string confuse moc 6.4: the URLs are joined in the script.)
        engine.globalObject().setProperty("base", QStringLiteral("https://i.example/g/"));
        // One expression covers the conversion: a nested post object, a second item that leaves
        // out several fields, a start index and an origin given as a plain object.
        const QJSValue result = engine.evaluate(R"(
            viewer.openMedia([
                {url: base + "1.png", thumbnailUrl: base + "1s.jpg", type: "image",
                 post: {no: 123, tim: 1717171717171, ext: ".png", sub: "hi"}, boardId: "g", filename: "one.png",
                 width: 800, height: 600, fileSize: 12345},
                {url: base + "2.webm", type: "video", boardId: "g", filename: "two.webm"}
            ], 1, {x: 5, y: 6, width: 70, height: 80, thumbnailUrl: "t"})
        )");
        // A script error comes back as a value and not as a C++ exception, so without this check a
        // failed call would show up only as puzzling mismatches below.
        QVERIFY2(!result.isError(), qPrintable(result.toString()));
        QVERIFY(store.isOpen());
        QCOMPARE(store.count(), 2);
        QCOMPARE(store.currentIndex(), 1);
        const MediaItem& first = store.items().first();
        QCOMPARE(first.post.no(), 123);
        // The script gives tim as a number, yet the post hands it out as text with every digit
        // kept.
        QCOMPARE(first.post.tim(), QStringLiteral("1717171717171"));
        QCOMPARE(first.width, 800);
        QCOMPARE(first.fileSize, 12345);
        // The same number is read through the model role, which is the way a list view gets at it.
        QCOMPARE(store.itemsModel()->index(0).data(MediaItemListModel::PostNoRole).toLongLong(), 123);
        QCOMPARE(store.openOrigin()->rect, QRectF(5, 6, 70, 80));
        QCOMPARE(currentName(store), QStringLiteral("two.webm"));

        // The index is already on the last of two items, so next changes nothing, and closing
        // keeps it at 1.
        engine.evaluate("viewer.next(); viewer.closeMedia()");
        QVERIFY(!store.isOpen());
        QCOMPARE(store.currentIndex(), 1);
    }
};

QTEST_GUILESS_MAIN(TestMediaViewerStore)
#include "tst_mediaviewerstore.moc"
