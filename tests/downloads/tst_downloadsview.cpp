// The downloads view offscreen with the real queue and host service, downloading from a loopback
// server into a temporary folder: the folder rules card and the item cards, driven by clicks and
// typing.
#include "downloadtestserver.h"

#include "../sitesnet/proxyfixture.h"
#include "app/uiroot.h"
#include "support/viewtesthelpers.h"
#include "ui/downloads/downloadsstore.h"
#include "ui/settings/settingsstore.h"
#include "ui/settings/theme.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace viewtest;

// Each test that runs builds a Ui of its own, puts items into the real queue through the store and
// waits with QTRY checks until the view has caught up. It then reads what is visible or clicks it,
// and compares the store, the settings and the recorded open and reveal requests. Items are found
// by object name or by the text they show, so renaming a QML object or rewording a label breaks
// these tests.
class TstDownloadsView : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, because the types must be registered before a UiRoot loads
    // QML that uses them.
    void initTestCase() { UiRoot::registerQmlTypes(); }
    // Qt Test forgets these patterns when a test function ends, so they are set again before each
    // one. The pattern matches any text, so a single QML binding warning fails the test.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void emptyViewWithTheFolderRules();
    void folderRulesWriteTheSettings();
    void itemCardsAndTheirButtons();
    void openingAFileThatCouldRunCodeShowsWhy();
    void rowsOfOneNameShowTheirFolders();
    void screenshots();

private:
    struct Ui {
        // Members are destroyed in reverse order, so root goes before the window and the host it
        // was given. Keep it declared after both.
        ProxyFixture proxy;
        DownloadTestServer files;
        QQuickWindow window;
        std::unique_ptr<UiRoot> root;
        // One entry for each request to the path opener, in order: "open " or "reveal " followed
        // by the path. Nothing is opened on the desktop.
        QStringList opened;

        explicit Ui(int height = 1400) {
            // Keeps the downloaded files inside the fixture's data directory. The folder is only
            // named here, not created, and the first test relies on that.
            proxy.host().setDownloadDirectory(QDir(proxy.host().dataDirectory()).filePath("Downloads"));
            // Answering true reports the request as handled. The lambda holds this, so the Ui must
            // stay where it was built.
            proxy.host().setPathOpener([this](const QString& path, bool reveal) {
                opened << (reveal ? "reveal " : "open ") + path;
                return true;
            });
            root = std::make_unique<UiRoot>(proxy.host(), &window, QStringLiteral("/downloads"));
            // Tall enough to show five item cards below the rules without scrolling.
            window.resize(1200, height);
            QVERIFY(root->start());
            // The root item is given the window's size by hand, so the layout has its full width
            // and height before anything is looked up.
            root->rootItem()->setSize(window.size());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Stored settings arrive after the start. Waiting for them here lets a test read or
            // change a setting straight away.
            QTRY_VERIFY(settings()->hasHydrated());
        }
        [[nodiscard]] DownloadsStore* store() const { return root->store<DownloadsStore>(); }
        [[nodiscard]] SettingsStore* settings() const { return root->store<SettingsStore>(); }
        // Looks only below the root item. The folder dialog and the notice are searched from
        // window.contentItem() instead.
        [[nodiscard]] QStringList texts() const { return visibleTexts(root->rootItem()); }
        [[nodiscard]] QList<QQuickItem*> named(const QString& name) const {
            return visibleNamed(root->rootItem(), name);
        }
        // Waits for pending layout first, so that centreOf() gives the item's final place; a click
        // worked out earlier could land beside it. The mouse moves there before pressing, as a
        // real pointer would.
        void click(QQuickItem* item) {
            QVERIFY(QQuickTest::qWaitForPolish(&window));
            QTest::mouseMove(&window, centreOf(item));
            QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(item));
        }
        // The named button of the card showing that file name.
        QQuickItem* button(const QString& filename, const QString& name) const {
            // Finds the name label with that text, climbs to the card around it, then searches
            // down for the button: "open" becomes "openButton". With several cards of one name the
            // first listed wins. The result is nullptr if there is no such card or button, so
            // check it before use where either may be absent.
            for (QQuickItem* card : named("downloadName")) {
                if (card->property("text").toString() != filename)
                    continue;
                QQuickItem* cardRoot = card;
                // A property that an object does not have reads as an invalid QVariant, so the
                // climb ends at the nearest ancestor that has an itemId.
                while (cardRoot != nullptr && !cardRoot->property("itemId").isValid())
                    cardRoot = cardRoot->parentItem();
                return cardRoot != nullptr ? findNamed(cardRoot, name + "Button") : nullptr;
            }
            return nullptr;
        }
    };
};

void TstDownloadsView::emptyViewWithTheFolderRules() {
    Ui ui;
    // Only the first text is waited for; once it is there, the rest of the page is expected to be
    // there too.
    QTRY_VERIFY(ui.texts().contains("Auto-Folder Rules"));
    for (const char* text :
         {"Downloads", "0 active · 0 queued · 0 failed", "Clear Completed", "Download Folder",
          "(Default: Downloads/Ostrivane)", "Choose…", "Use Default", "Reveal", "Sort Into Type Folders",
          "Images, videos, and everything else get their own folders.", "Enabled", "Images Folder",
          "Videos Folder", "Other Folder",
          "No downloads yet. Right-click a post or thread and choose Download."})
        QVERIFY2(ui.texts().contains(text), text);
    // The placeholder for a route without a view must not appear.
    QVERIFY(!ui.texts().contains("Not built yet\n/downloads"));
    // Nothing has completed yet, so there is nothing to clear.
    QVERIFY(!ui.named("clearCompletedButton").first()->isEnabled());
    QCOMPARE(findNamed(ui.root->rootItem(), "imagesFolderFieldInput")->property("text").toString(), "Images");

    // Reveal with nothing downloaded yet shows the nearest folder that exists.
    ui.click(ui.named("revealFolderButton").first());
    // The chosen folder is <data directory>/Downloads, which does not exist yet, so its parent,
    // the data directory, is revealed.
    QCOMPARE(ui.opened, QStringList({"reveal " + QDir(ui.proxy.host().dataDirectory()).absolutePath()}));
}

void TstDownloadsView::folderRulesWriteTheSettings() {
    Ui ui;
    // Changed in the store rather than by typing, to see that the view follows the setting.
    ui.settings()->setDownloadsDirectory(QStringLiteral("/media/pictures"));
    QTRY_VERIFY(ui.texts().contains("/media/pictures"));
    ui.click(ui.named("useDefaultFolderButton").first());
    // The default is kept as a null string, not as the default path written out.
    QVERIFY(ui.settings()->downloadsDirectory().isNull());
    QTRY_VERIFY(ui.texts().contains("(Default: Downloads/Ostrivane)"));

    // Every keystroke is stored.
    QQuickItem* input = findNamed(ui.root->rootItem(), "videosFolderFieldInput");
    ui.click(input);
    // The click gives the field focus but may put the cursor anywhere. End makes the digit land
    // last: "Videos" becomes "Videos2", and Backspace takes it off again.
    QTest::keyClick(&ui.window, Qt::Key_End);
    QTest::keyClick(&ui.window, Qt::Key_2);
    // Compared without waiting: the setting must already have changed when the key press has been
    // handled.
    QCOMPARE(ui.settings()->downloadsVideosFolder(), QStringLiteral("Videos2"));
    QTest::keyClick(&ui.window, Qt::Key_Backspace);
    QCOMPARE(ui.settings()->downloadsVideosFolder(), QStringLiteral("Videos"));

    // "Choose…" opens the folder dialog; cancelling it changes nothing.
    ui.click(ui.named("chooseFolder").first());
    QTRY_VERIFY(visibleTexts(ui.window.contentItem()).contains("Choose Downloads Folder"));
    QTest::keyClick(&ui.window, Qt::Key_Escape);
    QTRY_VERIFY(!visibleTexts(ui.window.contentItem()).contains("Choose Downloads Folder"));
    // Still null from "Use Default" above, so Escape wrote no folder.
    QVERIFY(ui.settings()->downloadsDirectory().isNull());

    // Turning sorting off hides the type folders.
    ui.click(ui.named("sortByType").first());
    QVERIFY(!ui.settings()->downloadsSortByType());
    QTRY_VERIFY(ui.named("typeFolders").isEmpty());
    QVERIFY(!ui.texts().contains("Images Folder"));
    ui.click(ui.named("sortByType").first());
    QTRY_COMPARE(ui.named("typeFolders").size(), 1);
}

void TstDownloadsView::itemCardsAndTheirButtons() {
    Ui ui;
    DownloadsStore* store = ui.store();
    // The first two items each end before the next is added. That fixes the order of the cards and
    // leaves the queue idle for the slow ones.
    const QString done = store->enqueue(ui.files.url("/file?size=3000"), "done.png");
    QTRY_COMPARE(store->item(done)->status, QStringLiteral("completed"));
    const QString failed = store->enqueue(ui.files.url("/missing"), "failed.webm");
    QTRY_COMPARE(store->item(failed)->status, QStringLiteral("failed"));
    // Two slow transfers fill the queue's active places, so waiting.gif stays queued while the
    // cards are checked. With length=0 the view learns no total size, which the progress check
    // below needs.
    store->enqueue(ui.files.url("/file?size=400000&chunk=4000&interval=30&length=0"), "running.bin");
    store->enqueue(ui.files.url("/file?size=400000&chunk=4000&interval=30"), "sized.bin");
    const QString queued = store->enqueue(ui.files.url("/file?size=10"), "waiting.gif");

    QTRY_COMPARE(ui.named("downloadName").size(), 5);
    QTRY_VERIFY(ui.texts().contains("2 active · 1 queued · 1 failed"));
    const QStringList texts = ui.texts();
    // Sizes are shown in units of 1024: 3000 / 1024 = 2.93, shown as "2.9 KB".
    for (const char* text :
         {"done.png", "COMPLETED", "2.9 KB / 2.9 KB", "100%", "failed.webm", "FAILED",
          "The file is no longer on the server.", "DOWNLOADING", "QUEUED", "waiting.gif", "0 B"})
        QVERIFY2(texts.contains(text), text);
    // Newest first.
    QCOMPARE(ui.named("downloadName").first()->property("text").toString(), QStringLiteral("waiting.gif"));

    // Buttons offered by status.
    const auto available = [&](const QString& file, const QString& name) {
        // A missing button and a disabled one count the same, so the view may either hide or
        // disable what a status does not offer.
        QQuickItem* found = ui.button(file, name);
        return found != nullptr && found->isEnabled();
    };
    QVERIFY(available("done.png", "reveal") && available("done.png", "open"));
    QVERIFY(!available("done.png", "retry") && !available("done.png", "cancel"));
    QVERIFY(available("failed.webm", "retry") && !available("failed.webm", "open"));
    QVERIFY(available("waiting.gif", "cancel") && !available("waiting.gif", "retry"));
    QVERIFY(available("running.bin", "remove"));

    // Progress bars: full and green when completed, red when failed, a fixed part while no size
    // is known.
    const Theme* theme = ui.root->store<Theme>();
    QList<QQuickItem*> fills = ui.named("progressFill");
    QCOMPARE(fills.size(), 5);
    // The fills follow the cards, newest first: 0 waiting.gif, 1 sized.bin, 2 running.bin, 3
    // failed.webm, 4 done.png.
    QQuickItem* doneFill = fills.at(4);
    QTRY_COMPARE(doneFill->width(), doneFill->parentItem()->width());
    QCOMPARE(doneFill->property("color").value<QColor>(), theme->success());
    QCOMPARE(fills.at(3)->property("color").value<QColor>(), theme->danger());
    // Without a total there is no percentage to draw, so the bar stays at 35% of its track.
    QTRY_COMPARE(fills.at(2)->width(), 0.35 * fills.at(2)->parentItem()->width());

    ui.click(ui.button("waiting.gif", "cancel"));
    QTRY_COMPARE(store->item(queued)->status, QStringLiteral("canceled"));
    QVERIFY(ui.texts().contains("CANCELED"));

    ui.click(ui.button("done.png", "open"));
    ui.click(ui.button("done.png", "reveal"));
    const QString path = store->item(done)->destPath;
    // A picture goes to the opener as an "open" request; compare the .desktop file in the next
    // test.
    QCOMPARE(ui.opened, QStringList({"open " + path, "reveal " + path}));

    ui.click(ui.button("running.bin", "cancel"));
    // waiting.gif was the first canceled item and running.bin is the second.
    QTRY_VERIFY(ui.texts().count("CANCELED") == 2);
    ui.click(ui.button("failed.webm", "remove"));
    // Removing failed.webm takes the cards from 5 to 4, and clearing done.png leaves 3. Canceled
    // items do not count as completed, so they stay.
    QTRY_COMPARE(ui.named("downloadName").size(), 4);
    ui.click(ui.named("clearCompletedButton").first());
    QTRY_COMPARE(ui.named("downloadName").size(), 3);
    QVERIFY(!ui.texts().contains("done.png"));
    ui.click(ui.button("sized.bin", "cancel"));
    // Canceled items appear in none of the three counts, and the failed one has been removed.
    QTRY_VERIFY(ui.texts().contains("0 active · 0 queued · 0 failed"));
}

// "Open" on a file the host will not open shows it in its folder, and the notice at the bottom
// of the window says why.
void TstDownloadsView::openingAFileThatCouldRunCodeShowsWhy() {
    Ui ui;
    DownloadsStore* store = ui.store();
    const QString id = store->enqueue(ui.files.url("/file?size=100"), "setup.desktop");
    QTRY_COMPARE(store->item(id)->status, QStringLiteral("completed"));
    // The store can be ahead of the view, so the button itself is waited for before it is clicked.
    QTRY_VERIFY(ui.button("setup.desktop", "open") != nullptr &&
                ui.button("setup.desktop", "open")->isEnabled());
    ui.click(ui.button("setup.desktop", "open"));
    // The single entry is a reveal, so the refusal comes before the opener is asked to open
    // anything.
    QCOMPARE(ui.opened, QStringList({"reveal " + store->item(id)->destPath}));
    QTRY_VERIFY(
        visibleTexts(ui.window.contentItem())
            .contains(QStringLiteral("Not opened: \u201csetup.desktop\u201d could run code. Shown in its "
                                     "folder instead.")));
}

// Each row names its folder, and a finished row the name its file was saved under, so rows of one
// name can be told apart.
void TstDownloadsView::rowsOfOneNameShowTheirFolders() {
    Ui ui;
    DownloadsStore* store = ui.store();
    // The first file must be saved before the second is added, so that its name is already taken
    // and the second becomes "same (1).png".
    const QString first = store->enqueue(ui.files.url("/file?size=100"), "same.png");
    QTRY_COMPARE(store->item(first)->status, QStringLiteral("completed"));
    const QString second = store->enqueue(ui.files.url("/file?size=100"), "same.png");
    // The third argument puts this picture in the Other folder instead of Images. No same.png
    // exists there, so it keeps its plain name.
    const QString other = store->enqueue(ui.files.url("/file?size=100"), "same.png", "other");
    QTRY_COMPARE(store->item(second)->status, QStringLiteral("completed"));
    QTRY_COMPARE(store->item(other)->status, QStringLiteral("completed"));

    QTRY_COMPARE(ui.named("downloadItemFolder").size(), 3);
    // The part of the path that all three rows share, cut off below so that only the type folder
    // is compared.
    const QString base = QDir(ui.proxy.host().dataDirectory()).filePath("Downloads/Ostrivane/");
    QStringList rows;
    // Names and folders are paired by position, which works because each card has one of both and
    // the two lists are in the same order.
    const QList<QQuickItem*> names = ui.named("downloadName");
    const QList<QQuickItem*> folders = ui.named("downloadItemFolder");
    for (int i = 0; i < names.size(); ++i)
        rows << names.at(i)->property("text").toString() + " in " +
                    folders.at(i)->property("text").toString().remove(base);
    QCOMPARE(rows, QStringList({"same.png in Other", "same (1).png in Images", "same.png in Images"}));
}

// Pictures for people to look at, not assertions: with OSTRIVANE_SCREENSHOT_DIR set (run under
// Xvfb), the view at 1200x800 with items in every state, in the dark and light palettes.
void TstDownloadsView::screenshots() {
    const QString out = qEnvironmentVariable("OSTRIVANE_SCREENSHOT_DIR");
    if (out.isEmpty())
        QSKIP("OSTRIVANE_SCREENSHOT_DIR not set");
    // Lower than the default, so the cards run past the bottom and the second scroll offset shows
    // something new.
    Ui ui(800);
    DownloadsStore* store = ui.store();
    const QString done = store->enqueue(ui.files.url("/file?size=2400000"), "1701234567890.png");
    QTRY_COMPARE(store->item(done)->status, QStringLiteral("completed"));
    const QString failed =
        store->enqueue(ui.files.url("/missing"), "a very long file name of a webm that someone posted.webm");
    QTRY_COMPARE(store->item(failed)->status, QStringLiteral("failed"));
    const QString canceled = store->enqueue(ui.files.url("/file?size=100"), "cancelled-before-start.gif");
    // No events are handled between adding and canceling, so the download has no chance to finish
    // first.
    store->cancel(canceled);
    store->enqueue(ui.files.url("/file?size=90000000&chunk=20000&interval=30&length=0"), "no-size.mp4");
    store->enqueue(ui.files.url("/file?size=9000000&chunk=20000&interval=30"), "halfway.jpg");
    // Gives the two slow downloads time to show some progress. They are still running when
    // waiting.jpg is added, so that one stays queued.
    QTest::qWait(1000);
    store->enqueue(ui.files.url("/file?size=100"), "waiting.jpg");
    auto* scroller = qobject_cast<QQuickItem*>(findNamed(ui.root->rootItem(), "mainScroller"));
    // Two themes at two offsets give four pictures, from downloads-dark-0.png to
    // downloads-light-500.png.
    for (const char* theme : {"dark", "light"}) {
        ui.settings()->setTheme(QString::fromLatin1(theme));
        for (const int offset : {0, 500}) {
            scroller->setProperty("contentY", offset);
            // Lets the new palette and scroll position be drawn before the window is grabbed.
            QTest::qWait(200);
            const QString file = QStringLiteral("%1/downloads-%2-%3.png").arg(out, theme).arg(offset);
            QVERIFY(ui.window.grabWindow().save(file));
        }
    }
    // Stops the long downloads before the Ui is torn down.
    for (const DownloadItem& item : store->items())
        store->cancel(item.id);
}

// The window needs a GUI application object, so this is not the guiless main.
QTEST_MAIN(TstDownloadsView)
#include "tst_downloadsview.moc"
