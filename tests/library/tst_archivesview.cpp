// The archives view offscreen over a real data directory: the empty state, the list with the first
// snapshot open beside it, selecting and searching by mouse and keyboard, deleting, clearing, the
// live thread link, and the panes side by side or stacked.
#include "archivetesthelpers.h"

#include "app/uiroot.h"
#include "host/host.h"
#include "ui/settings/theme.h"
#include "ui/shell/router.h"

#include "support/offlineendpoints.h"
#include "support/viewtesthelpers.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>

using namespace viewtest;
using namespace archivetest;

namespace {

// The counts 3 and 2 agree with the posts that seedFiles writes for g/51234 and a/7, and the tests
// wait for exactly these numbers of post items. The g snapshot is expected as row 0 and the a
// snapshot as row 1, so a change of order here moves every row index below.
const QString kSnapshots = QStringLiteral(R"({"snapshots":[%1,%2],"maxSnapshots":25})")
                               .arg(snapshotJson("g", 51234, 2000, 3, "Keyboards"),
                                    snapshotJson("a", 7, 1000, 2, "Week 123 thread"));

} // namespace

class TestArchivesView : public QObject {
    Q_OBJECT

private slots:
    // The QML types must be known before the first Ui starts its root, and registering them once
    // is enough for all the tests.
    void initTestCase() { UiRoot::registerQmlTypes(); }
    // Binding errors and the like show up as warnings.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    // Ui gets no state here, so nothing is seeded and the view starts on an empty directory.
    void withoutSnapshotsOnlyTheEmptyState() {
        Ui ui;
        QTRY_VERIFY(ui.texts().contains("No saved archives yet"));
        // The wait above ends once the view has settled, so one copy of the texts serves the
        // checks that follow.
        const QStringList texts = ui.texts();
        QVERIFY(texts.contains(
            "Enable Auto-Save Dying Threads in Settings and open active threads near bump limit."));
        QVERIFY(texts.contains("Archives"));
        QVERIFY(texts.contains("0 saved threads"));
        QVERIFY(!texts.contains("Search archives..."));
        // With nothing to clear the button is still shown, only disabled.
        QVERIFY(!ui.visible("clearArchives")->isEnabled());
    }

    // One run of steps in which each builds on the state the last one left: a/7 is opened, stays
    // open through both searches, is the one deleted, and leaves g/51234 as the thread whose live
    // link is followed. Moving a step changes what the later ones act on.
    void browsingSearchingAndDeleting() {
        Ui ui(kSnapshots);
        QTRY_COMPARE(ui.rows().size(), 2);
        QVERIFY(ui.texts().contains("2 saved threads"));
        QVERIFY(ui.texts().contains("/g/ No.51234"));
        QVERIFY(ui.texts().contains("Week 123 thread"));
        // The first snapshot is open, framed in the accent colour.
        QTRY_COMPARE(ui.posts().size(), 3);
        QCOMPARE(ui.named("archiveDetailTitle")->property("text").toString(), QStringLiteral("Keyboards"));
        // Post 51236 is seeded with a number and nothing else, so it is the one that must show the
        // placeholder for a missing comment.
        QVERIFY(ui.texts().contains("No.51236"));
        QVERIFY(ui.texts().contains("(no comment)"));
        // The border is a grouped property, an object of its own, so its colour is read in two
        // steps.
        QCOMPARE(ui.rows().at(0)->property("border").value<QObject*>()->property("color").value<QColor>(),
                 ui.accent());
        for (const char* text : {"Open Live Thread", "Export Markdown", "Export JSON", "Delete",
                                 "Search archives...", "Search within this archive..."})
            QVERIFY2(ui.texts().contains(text), text);

        ui.click(ui.rows().at(1));
        QTRY_COMPARE(ui.named("archiveDetailLabel")->property("text").toString(), QStringLiteral("/a/ No.7"));
        QTRY_COMPARE(ui.posts().size(), 2);

        // The inner search filters the posts of the open archive, a/7, and leaves the list of
        // archives alone.
        ui.type("archivePostSearch", "nothing like it");
        QTRY_VERIFY(ui.texts().contains("No posts match this query."));
        QCOMPARE(ui.posts().size(), 0);

        ui.type("archiveSearch", "51234");
        QTRY_COMPARE(ui.rows().size(), 1);
        // The field still holds 51234, so this makes the query 51234x, which matches neither
        // snapshot.
        ui.type("archiveSearch", "x");
        QTRY_VERIFY(ui.texts().contains("No matches."));
        QCOMPARE(ui.rows().size(), 0);
        // The key goes to the window and reaches the search field because type() clicked into it
        // and nothing has taken the focus since.
        QTest::keyClick(&ui.window, Qt::Key_Escape); // empties the field
        QTRY_COMPARE(ui.rows().size(), 2);

        // Filtering the list did not change the selection, so this deletes a/7. The view must then
        // fall back to the remaining snapshot.
        ui.click(ui.visible("deleteArchive"));
        QTRY_COMPARE(ui.rows().size(), 1);
        QVERIFY(ui.texts().contains("1 saved threads"));
        QTRY_COMPARE(ui.named("archiveDetailLabel")->property("text").toString(),
                     QStringLiteral("/g/ No.51234"));
        // Writes may still be pending, so they are flushed before the directory is read. Deleting
        // a snapshot must remove its posts file as well as its row.
        ui.host.flushFiles();
        QCOMPARE(postsFiles(ui.dir), QStringList{archivedposts::fileName("g/51234")});

        ui.click(ui.visible("openLiveThread"));
        QTRY_COMPARE(ui.root.store<Router>()->path(), QStringLiteral("/board/g/thread/51234"));
    }

    void clearingAllLeavesTheEmptyState() {
        Ui ui(kSnapshots);
        QTRY_COMPARE(ui.rows().size(), 2);
        ui.click(ui.visible("clearArchives"));
        QTRY_VERIFY(ui.texts().contains("No saved archives yet"));
        QVERIFY(ui.rows().isEmpty());
        // The posts files have to go too, not just the rows, and the flush makes that visible on
        // disk.
        ui.host.flushFiles();
        QCOMPARE(postsFiles(ui.dir), QStringList{});
    }

    void panesSideBySideOrStacked_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("sideBySide");
        // The two widths lie on either side of the point where the layout switches.
        QTest::newRow("wide") << 1400 << true;
        QTest::newRow("narrow") << 700 << false;
    }
    void panesSideBySideOrStacked() {
        QFETCH(int, windowWidth);
        QFETCH(bool, sideBySide);
        Ui ui(kSnapshots, windowWidth);
        QTRY_COMPARE(ui.posts().size(), 3);
        // Items get their final places when the window is polished, so rectangles read earlier
        // could be out of date.
        QVERIFY(QQuickTest::qWaitForPolish(&ui.window));
        const QRectF row = ui.sceneRect(ui.rows().at(0));
        const QRectF detail = ui.sceneRect(ui.named("archiveDetailLabel"));
        // Comparing with the flag checks both directions: the label is right of the rows when wide
        // and must not be when narrow.
        QCOMPARE(detail.left() > row.right(), sideBySide);
        // The last row is used because stacked details must come below the whole list, not just
        // below its first row.
        QCOMPARE(detail.top() > ui.sceneRect(ui.rows().constLast()).bottom(), !sideBySide);
        if (sideBySide)
            QCOMPARE(row.width(), 340.0);
    }

private:
    // A running view over its own temporary directory. The member order matters: the directory
    // exists before the files are seeded, the files before the host is built on them, and the host
    // and window before the root that uses both. Destruction runs the other way, so the directory
    // goes last.
    struct Ui {
        QTemporaryDir dir;
        // Kept as a member so that seeding happens between the making of dir and host. The result
        // is checked in the constructor body, since QVERIFY cannot stand in an initialiser.
        bool seeded;
        Host host{offlineEndpoints(), dir.path()};
        QQuickWindow window;
        UiRoot root;

        explicit Ui(const QString& state = {}, int width = 1300)
            : seeded(state.isEmpty() || seedFiles(dir, state))
            , root(host, &window, QStringLiteral("/archives")) {
            window.resize(width, 1000);
            QVERIFY(seeded);
            QVERIFY(root.start());
            // The root item is given the window's size by hand, and only after start().
            root.rootItem()->setSize(window.size());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        // Stops at the first file that fails. The posts files must match the snapshots in
        // kSnapshots, three posts for g/51234 and two for a/7.
        static bool seedFiles(const QTemporaryDir& dir, const QString& state) {
            return seed(dir, ArchiveStore::storeName, state) &&
                   seedPosts(dir, "g/51234",
                             R"([{"no":51234,"sub":"Keyboards","com":"Which switches?"},)"
                             R"({"no":51235,"com":"Brown","id":"Ab12"},{"no":51236}])") &&
                   seedPosts(dir, "a/7", R"([{"no":7,"com":"op"},{"no":8,"com":"reply"}])");
        }
        [[nodiscard]] QStringList texts() const { return visibleTexts(root.rootItem()); }
        [[nodiscard]] QList<QQuickItem*> rows() const { return visibleNamed(root.rootItem(), "archiveRow"); }
        [[nodiscard]] QList<QQuickItem*> posts() const {
            return visibleNamed(root.rootItem(), "archivePost");
        }
        [[nodiscard]] QColor accent() const {
            return root.store<Theme>()->property("accent").value<QColor>();
        }
        // Finds an item whether or not it is visible. A missing item logs a warning, and since
        // init() makes warnings fail the test, the failure names the item that was sought.
        [[nodiscard]] QQuickItem* named(const char* name) const {
            QQuickItem* found = waitForNamed(root.rootItem(), name);
            if (found == nullptr)
                qWarning("no item %s", name);
            return found;
        }
        // Unlike named(), this asks for a visible item and logs nothing itself when there is none;
        // click() checks for null.
        [[nodiscard]] QQuickItem* visible(const char* name) const {
            return waitForNamed(root.rootItem(), name, true);
        }
        // Maps to scene coordinates so that items with different parents can be compared.
        [[nodiscard]] static QRectF sceneRect(QQuickItem* item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        }
        // Polishing comes first so that the centre is taken from the settled layout, and the move
        // lets hover handling run before the press.
        void click(QQuickItem* item) {
            QVERIFY(item != nullptr);
            QVERIFY(QQuickTest::qWaitForPolish(&window));
            QTest::mouseMove(&window, centreOf(item));
            QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(item));
        }
        // Clicks into a search field and types after what it holds.
        void type(const char* field, const QString& text) {
            click(visible(field));
            // Characters are sent one by one as Latin-1, and those outside it would turn into a
            // zero, so test texts must stay within plain ASCII.
            for (const QChar c : text)
                QTest::keyClick(&window, c.toLatin1());
        }
    };
};

// A Quick window needs a GUI application, hence not the guiless main that the store tests use.
QTEST_MAIN(TestArchivesView)
#include "tst_archivesview.moc"
