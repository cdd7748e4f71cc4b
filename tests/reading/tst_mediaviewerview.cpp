// The media viewer offscreen in a real UiRoot against the sample proxy's media thread (/g/200:
// JPEG, PNG, GIF, WebM, MP4, PDF), opened from a post's thumbnail and driven with keys and the
// mouse as a person would.
#include "app/decodedpictures.h"
#include "app/uiroot.h"
#include "host/host.h"
#include "ui/downloads/downloadsstore.h"
#include "ui/reading/thread/threadpage.h"
#include "ui/reading/viewer/mediaviewerstate.h"
#include "ui/reading/viewer/viewertransform.h"
#include "ui/settings/settingsstore.h"
#include "ui/shell/router.h"
#include "ui/viewstate/mediaviewerstore.h"

#include "support/viewtesthelpers.h"
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace viewtest;

namespace {

// Only the thread route has a QML file; the home route's entry is empty. The start path
// /board/g/thread/200 used by openThread matches the second pattern, with boardId g and threadNo
// 200.
QList<Route> threadRoutes() {
    return {Route{"", "HomeView", "Home", "", false, {}}, Route{"board/:boardId/thread/:threadNo",
                                                                "ThreadView",
                                                                "Thread",
                                                                "qml/reading/thread/ThreadView.qml",
                                                                false,
                                                                {}}};
}

// Positions of the thread's media list (posts with live files, in post order).
constexpr int jpegIndex = 0;
// These positions must keep step with the sample thread: openFile(204) has to land on gifIndex,
// and one press of Right from there on webmIndex.
constexpr int gifIndex = 4;
constexpr int webmIndex = 5;
constexpr int pdfIndex = 7;
// Counts from 1 where the positions count from 0: the header reads "1 / 12" at index 0, and the
// last valid index is 11.
constexpr int mediaCount = 12;

} // namespace

// One proxy process and one Host serve the whole run, while init gives every test its own window
// and UiRoot. A test then calls openFile to get from the thread to the open viewer, drives it with
// click and key, and reads the result from the stores or from the item tree. Because the Host's
// data directory is shared, settings written by one test are still there for the next.
class TstMediaViewerView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs init before and cleanup after each test function and each data row, so both
    // rows of gifKeepsLooping start with a fresh UI.
    void init();
    void cleanup();

    void pictureShowsPreviewThenFullSize();
    void zoomRotateAndInfoByKeysAndMouse();
    void navigationAndStrip();
    void memoryFollowsTheNeighbours();
    void gifHeldWithAutoplayOff();
    // Qt Test finds the rows by the _data suffix; renaming one of the pair without the other cuts
    // the link between them.
    void gifKeepsLooping_data();
    void gifKeepsLooping();
    void rotatedPictureFitsTheBox();
    void videoAndDocumentPanes();
    void compareMode();
    void comparedPicturesHaveABacking();
    void backdropAndMenus();
    void downloadGoesToTheQueue();

private:
    // QVERIFY and its kin fail by returning from the function they stand in, so these helpers
    // return void, and a failure in one ends the helper, not the test that called it.
    void openThread();
    void openFile(qint64 postNo);
    void click(QQuickItem* item);
    void key(int key, const QString& text = {});
    // Finds the viewer whether or not it is visible and gives null when there is none, so openFile
    // checks for both before it goes on.
    [[nodiscard]] QQuickItem* viewer() const { return findNamed(m_root->rootItem(), "mediaViewer"); }
    // The visible counterpart of findNamed: null means that nothing of that name can be seen,
    // which many tests use as their check.
    [[nodiscard]] QQuickItem* shown(const QString& name) const;
    // Looked up at each call because init replaces m_root, so a pointer kept from an earlier test
    // would belong to another UI.
    [[nodiscard]] MediaViewerState* state() const { return m_root->store<MediaViewerState>(); }

    // Declared first and so destroyed last: it holds endpoints.json and the Host's data directory,
    // which must outlast the Host.
    QTemporaryDir m_dir;
    QProcess m_proxy;
    std::unique_ptr<Host> m_host;
    // The UiRoot is built on a raw pointer to this window and a reference to the Host. Members are
    // destroyed in reverse order, so the root goes first, then the window, then the Host.
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<UiRoot> m_root;
};

// Starts the proxy and turns the addresses it writes into the Host's configuration. The QML types
// are registered first, before any UiRoot exists to load a view that uses them.
void TstMediaViewerView::initTestCase() {
    UiRoot::registerQmlTypes();
    const QString endpoints = m_dir.filePath("endpoints.json");
    // Port 0 lets the system choose a free port, so parallel runs do not collide. The chosen
    // address comes back through the endpoints file.
    m_proxy.start(OSTRIVANE_SAMPLE_PROXY, {"--port", "0", "--write-endpoints", endpoints});
    // The file is opened only after the "listening" line has arrived, so the proxy has to finish
    // writing it before it prints that line.
    QVERIFY(m_proxy.waitForReadyRead(20000));
    QVERIFY(m_proxy.readLine().startsWith("listening on http://127.0.0.1:"));
    QFile file(endpoints);
    QVERIFY(file.open(QIODevice::ReadOnly));
    EndpointConfig config = EndpointConfig::buildDefaults();
    // A result that tests true counts as a failure here, hence the negation.
    QVERIFY(!config.applyJson(file.readAll()));
    m_host = std::make_unique<Host>(std::move(config), m_dir.filePath("data"));
}

// The UI goes before the proxy, so no view is left asking a stopped server, and the root goes
// before the window it was built on.
void TstMediaViewerView::cleanupTestCase() {
    m_root.reset();
    m_window.reset();
    m_proxy.terminate();
    m_proxy.waitForFinished(5000);
}

void TstMediaViewerView::init() {
    // The old root has to go before m_window is assigned: the assignment destroys the previous
    // window, which that root still points to.
    m_root.reset();
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(1200, 800);
    openThread();
}

// The settings file outlives each test's UI: what a test changed goes back.
void TstMediaViewerView::cleanup() {
    if (m_root == nullptr)
        return;
    auto* settings = m_root->store<SettingsStore>();
    // gifKeepsLooping turns NSFW content on and then picks 8kun; this goes back the other way
    // round, source first.
    settings->setSelectedSource("4chan");
    settings->setShowNsfw(false);
}

// Builds the UI straight on the thread's path, without passing through the home page, and returns
// once the post list exists. The posts themselves may still be on their way, so openFile waits for
// its card separately.
void TstMediaViewerView::openThread() {
    m_root = std::make_unique<UiRoot>(*m_host, m_window.get(), "/board/g/thread/200", threadRoutes());
    QVERIFY(m_root->start());
    // The root item gets the window's 1200 x 800 by hand; the positions and sizes checked in the
    // tests are measured against it.
    m_root->rootItem()->setSize(m_window->size());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Waits longer than the default five seconds because the thread has to come from the proxy
    // first.
    QTRY_VERIFY_WITH_TIMEOUT(findNamed(m_root->rootItem(), "threadPostList") != nullptr, 10000);
}

// Goes from a post number to a fully shown viewer: scroll to the post, wait for its card, bring
// the thumbnail into the window, click it, and wait for the viewer to fade in. The post must have
// a thumbnail, and the thread must already be open.
void TstMediaViewerView::openFile(qint64 postNo) {
    auto* list = findNamed(m_root->rootItem(), "threadPostList");
    QVERIFY(list != nullptr);
    m_root->store<ThreadPage>()->scrollToPost(postNo);
    QQuickItem* card = nullptr;
    // Cards are named after their post, such as p204. The card may appear only some time after the
    // scroll, so the lookup is repeated until it succeeds, and the assignment inside the condition
    // keeps the result.
    QTRY_VERIFY((card = findNamed(list, QStringLiteral("p%1").arg(postNo))) != nullptr);
    QQuickItem* thumbnail = findNamed(card, "postThumbnail");
    QVERIFY(thumbnail != nullptr);
    // Scroll the list until the thumbnail is in the window, as a person would.
    QVERIFY(QQuickTest::qWaitForPolish(m_window.get()));
    // Measures the thumbnail's vertical middle in window coordinates. If it lies outside, the list
    // moves by the distance to the window's middle: in an 800 px window a middle at y 1000 adds
    // 600 to contentY and ends at 400, and one at -100 takes 500 away and also ends at 400.
    const qreal y = thumbnail->mapToScene(QPointF(0, thumbnail->height() / 2)).y();
    if (y < 0 || y > m_window->height()) {
        list->setProperty("contentY", list->property("contentY").toReal() + y - m_window->height() / 2);
        QVERIFY(QQuickTest::qWaitForPolish(m_window.get()));
    }
    click(thumbnail);
    QTRY_VERIFY(viewer() != nullptr && viewer()->isVisible());
    // Visible comes before opaque while the viewer fades in; waiting for full opacity keeps the
    // tests from acting in mid-transition.
    QTRY_COMPARE(viewer()->opacity(), 1.0);
}

// The item must not be null, so a test that passes shown() directly expects the item to be visible
// at that moment.
void TstMediaViewerView::click(QQuickItem* item) {
    QVERIFY(QQuickTest::qWaitForPolish(m_window.get()));
    // Two presses in a row are two clicks, never a double click.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
    // Taken after the polish and the wait, so that a layout change in the meantime does not send
    // the click to the item's old place.
    const QPoint point = centreOf(item);
    QTest::mouseMove(m_window.get(), point);
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, point);
}

// Sends the press and the release straight to the window with no modifier, whatever keyboard
// layout would be needed to type the character. sendEvent returns only after delivery, so a test
// can compare the result on the next line.
void TstMediaViewerView::key(int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QGuiApplication::sendEvent(m_window.get(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QGuiApplication::sendEvent(m_window.get(), &release);
}

// Gives the first visible match under the viewer. The viewer must exist, which holds after
// openFile.
QQuickItem* TstMediaViewerView::shown(const QString& name) const {
    const QList<QQuickItem*> found = visibleNamed(viewer(), name);
    return found.isEmpty() ? nullptr : found.first();
}

// The thumbnail at once, the decoded full-size picture over it once ready.
void TstMediaViewerView::pictureShowsPreviewThenFullSize() {
    openFile(200);
    QCOMPARE(m_root->store<MediaViewerStore>()->currentIndex(), jpegIndex);
    const QStringList texts = visibleTexts(findNamed(viewer(), "viewerHeader"));
    QVERIFY(texts.contains("hills-at-dusk.jpg"));
    QVERIFY(texts.contains("800x600"));
    QVERIFY(texts.contains("1 / 12"));
    QQuickItem* preview = findNamed(viewer(), "viewerPreview");
    QTRY_COMPARE(preview->property("status").toInt(), 1); // Ready
    // The two layers have different origins: the preview loads the site's thumbnail file, whose
    // name ends in "s.jpg", while the full size below is requested from the image provider named
    // "fullsize".
    QVERIFY(preview->property("source").toString().endsWith("s.jpg"));
    QQuickItem* full = findNamed(viewer(), "viewerFullSize");
    QTRY_COMPARE(full->property("status").toInt(), 1);
    QVERIFY(full->property("source").toString().startsWith("image://fullsize/"));
    // The picture fades in after its status turns Ready, so the opacity needs a wait of its own.
    QTRY_COMPARE(full->property("opacity").toDouble(), 1.0);
    QCOMPARE(findNamed(viewer(), "viewerHdChip")->property("text").toString(), "HD ready");
    QCOMPARE(shown("viewerZoom")->property("text").toString(), "100%");
}

// All steps act on one ViewerTransform, so each starts from what the last one left. Key 0 brings
// the zoom back to 1.0 between them, which is why the expected percentages count from 100 and not
// from the previous step.
void TstMediaViewerView::zoomRotateAndInfoByKeysAndMouse() {
    openFile(200);
    ViewerTransform* view = state()->transform();
    key(Qt::Key_Plus, "+");
    QCOMPARE(view->zoomText(), "150%");
    key(Qt::Key_0, "0");
    QCOMPARE(view->zoom(), 1.0);
    // The wheel over the picture, as a person turns it up.
    QQuickItem* box = findNamed(viewer(), "viewerPictureBox");
    // Measured once and used for every later mouse event, since zooming and panning move the
    // picture inside the box and not the box itself.
    const QPoint centre = centreOf(box);
    // An angle delta of 120 is one notch of an ordinary wheel, here worth a step from 100% to
    // 110%. The pixel delta stays empty, as with a plain mouse.
    QWheelEvent wheel(centre, m_window->mapToGlobal(centre), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(m_window.get(), &wheel);
    QCOMPARE(view->zoomText(), "110%");
    key(Qt::Key_0, "0");
    // A double click right of the centre zooms in and moves that spot towards the centre.
    QTest::mouseDClick(m_window.get(), Qt::LeftButton, {}, centre + QPoint(100, 0));
    QTRY_COMPARE(view->zoomText(), "240%");
    // Scaled by 2.4 about the centre, a spot 100 px to the right would land 240 px to the right. A
    // pan below -100 brings it back to less than 140 px.
    QVERIFY(view->panX() < -100);
    QCOMPARE(view->cursorShape(), int(Qt::OpenHandCursor));
    // Dragging pans.
    const double panX = view->panX();
    // Without this pause the press could be counted as part of the double click above and zoom
    // instead of starting a drag.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, centre);
    QTest::mouseMove(m_window.get(), centre + QPoint(30, 10));
    // The pan follows the pointer one to one: 30 px of mouse movement is 30 px of pan, even at
    // 240%.
    QTRY_COMPARE(view->panX(), panX + 30);
    QVERIFY(view->panning());
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, centre + QPoint(30, 10));
    QVERIFY(!view->panning());
    QCOMPARE(shown("viewerZoom")->property("text").toString(), "240%");
    // The button and the R key share one counter, so the turns add up: 0 to 90 by the button, then
    // 90 to 180 by the key.
    click(findNamed(viewer(), "viewerRotate"));
    QCOMPARE(view->rotation(), 90);
    key(Qt::Key_R, "r");
    QCOMPARE(view->rotation(), 180);
    click(findNamed(viewer(), "viewerFitButton"));
    QCOMPARE(view->fitMode(), "fill");
    QCOMPARE(findNamed(viewer(), "viewerPreview")->property("fillMode").toInt(), 2); // PreserveAspectCrop
    key(Qt::Key_I, "i");
    QQuickItem* info = shown("viewerInfoPanel");
    QVERIFY(info != nullptr);
    const QStringList rows = visibleTexts(info);
    // Each entry has to equal a whole text in the panel, not a part of one. The panel writes the
    // size with a multiplication sign and spaces, unlike the header's "800x600".
    for (const char* text : {"File Info", "Filename", "hills-at-dusk.jpg", "Dimensions", "800 × 600",
                             "Format", "JPG", "Post No.", "200", "Board", "/g/", "Thread"})
        QVERIFY2(rows.contains(text), text);
    click(findNamed(info, "viewerInfoClose"));
    QVERIFY(!state()->menus()->infoOpen());
}

// The index is compared directly after each key because the store moves at once. The arrows are
// looked up anew for each click, since they come and go with the position.
void TstMediaViewerView::navigationAndStrip() {
    openFile(200);
    auto* store = m_root->store<MediaViewerStore>();
    // The first item has no previous arrow and the last no next one: the list does not wrap round.
    QVERIFY(shown("viewerPrevious") == nullptr);
    key(Qt::Key_Right);
    QCOMPARE(store->currentIndex(), 1);
    click(shown("viewerNext"));
    QCOMPARE(store->currentIndex(), 2);
    click(shown("viewerPrevious"));
    QCOMPARE(store->currentIndex(), 1);
    key(Qt::Key_End);
    QCOMPARE(store->currentIndex(), mediaCount - 1);
    QVERIFY(shown("viewerNext") == nullptr);
    // A step past the end changes nothing; the index stays at 11.
    key(Qt::Key_PageDown);
    QCOMPARE(store->currentIndex(), mediaCount - 1);
    key(Qt::Key_Home);
    QCOMPARE(store->currentIndex(), 0);
    QList<QQuickItem*> cells = visibleNamed(viewer(), "viewerStripItem");
    // After Home the strip begins with the first item, so the fourth visible cell stands for index
    // 3, which the header shows as "4 / 12".
    QVERIFY(cells.size() >= 4);
    click(cells.at(3));
    QCOMPARE(store->currentIndex(), 3);
    QVERIFY(visibleTexts(findNamed(viewer(), "viewerHeader")).contains("4 / 12"));
    key(Qt::Key_Escape);
    // The store closes at once, but the item stays visible while it fades out, so only the second
    // check waits.
    QVERIFY(!store->isOpen());
    QTRY_VERIFY(!viewer()->isVisible());
}

// Only the current item and its neighbours stay decoded; closing frees them.
void TstMediaViewerView::memoryFollowsTheNeighbours() {
    openFile(200);
    auto* pictures = m_root->store<DecodedPictures>();
    auto* store = m_root->store<MediaViewerStore>();
    QTRY_VERIFY(!pictures->sourceOf(store->items().at(1).url).isEmpty()); // the next one, preloaded
    // Waiting for each picture to be ready means it really was decoded before the next step.
    // Without that, the empty entries checked below could simply be pictures that never got
    // loaded.
    for (int i = 1; i < 4; ++i) {
        key(Qt::Key_Right);
        QTRY_VERIFY(state()->fullSize()->ready());
    }
    // On the PNG (3): the JPEG before it and the GIF after it; nothing further back.
    QTRY_VERIFY(!pictures->sourceOf(store->items().at(4).url).isEmpty());
    QVERIFY(pictures->sourceOf(store->items().at(0).url).isEmpty());
    QVERIFY(pictures->sourceOf(store->items().at(1).url).isEmpty());
    // Three is the previous item, the current one and the next, here indexes 2, 3 and 4.
    QVERIFY(pictures->keptCount() <= 3);
    key(Qt::Key_Escape);
    // Compared without a wait: the pictures are released during the key press that closes the
    // viewer.
    QCOMPARE(pictures->keptCount(), 0);
}

void TstMediaViewerView::gifHeldWithAutoplayOff() {
    // Set before the file is opened, so the viewer meets the GIF with autoplay already off.
    m_root->store<SettingsStore>()->setAutoplayGifs(false);
    openFile(204);
    QCOMPARE(m_root->store<MediaViewerStore>()->currentIndex(), gifIndex);
    QQuickItem* play = shown("viewerPlayGif");
    QVERIFY(play != nullptr);
    QVERIFY(visibleTexts(play).contains("Play GIF"));
    QVERIFY(shown("viewerAnimation") == nullptr);
    QCOMPARE(findNamed(viewer(), "viewerGifButton")->property("tooltip").toString(), "Play GIF (G)");
    click(play);
    QTRY_VERIFY(shown("viewerAnimation") != nullptr);
    QTRY_VERIFY(shown("viewerAnimation")->property("playing").toBool());
    // G is a toggle: it takes the running animation away again and brings back the Play button,
    // the state the test began with.
    key(Qt::Key_G, "g");
    QTRY_VERIFY(shown("viewerPlayGif") != nullptr);
    QVERIFY(shown("viewerAnimation") == nullptr);
}

void TstMediaViewerView::gifKeepsLooping_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("thread");
    // 4chan's files come straight from its media host, the others' through the proxy.
    QTest::newRow("direct") << "4chan"
                            << "/board/g/thread/200";
    // The other site's thread has the same number on another board. Its GIF is also in post 204,
    // so both rows share the rest of the test.
    QTest::newRow("proxied") << "8kun"
                             << "/board/tech/thread/200";
}

// The sample GIF has eight frames and a loop count of 0 (for ever): it must pass its last frame
// again and again.
void TstMediaViewerView::gifKeepsLooping() {
    QFETCH(QString, site);
    QFETCH(QString, thread);
    // The 4chan row needs nothing here, as init has already opened its thread.
    if (site != "4chan") {
        auto* settings = m_root->store<SettingsStore>();
        // The saved settings must be loaded before the changes below are made, so that the load
        // cannot come after them.
        QTRY_VERIFY(settings->hasHydrated());
        settings->setShowNsfw(true);
        // The order matters: NSFW content goes on first because safe mode offers 4chan only, and
        // the navigation comes last because a change of source leaves the open thread.
        settings->setSelectedSource(site);
        m_root->store<Router>()->navigate(thread);
        QTRY_VERIFY_WITH_TIMEOUT(findNamed(m_root->rootItem(), "p204") != nullptr, 10000);
    }
    // Each GIF test sets autoplay itself and does not depend on the value another one saved.
    m_root->store<SettingsStore>()->setAutoplayGifs(true);
    openFile(204);
    QCOMPARE(state()->kind(), "gif");
    QQuickItem* animation = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((animation = shown("viewerAnimation")) != nullptr, 10000);
    QTRY_COMPARE(animation->property("status").toInt(), 1); // Ready
    // The frame count means something only once the animation is Ready, so this follows the wait.
    QCOMPARE(animation->property("frameCount").toInt(), 8);
    // Polled faster than the frames change (125 ms each); a lower frame than the last one seen
    // is a new pass.
    int wraps = 0;
    int last = animation->property("currentFrame").toInt();
    // Compares the current frame with the last one seen. The sequence 6, 7, 0 adds one wrap, at
    // the step from 7 to 0; the same frame seen twice adds none.
    const auto onFrame = [&] {
        const int frame = animation->property("currentFrame").toInt();
        if (frame < last)
            ++wraps;
        last = frame;
    };
    // The macro evaluates its expression anew at every poll, so the comma runs onFrame each time
    // and then tests the count. One pass takes 8 x 125 ms, or one second, so two wraps need about
    // two seconds and the rest is slack.
    QTRY_VERIFY_WITH_TIMEOUT((onFrame(), wraps >= 2), 15000);
    QVERIFY(animation->property("playing").toBool());
}

// A quarter turn lays the picture out in the turned frame: its drawn bounding box stays inside the
// picture box and fills one of its sides.
void TstMediaViewerView::rotatedPictureFitsTheBox() {
    openFile(200); // 800 x 600
    QQuickItem* box = findNamed(viewer(), "viewerPictureBox");
    QQuickItem* full = findNamed(viewer(), "viewerFullSize");
    QTRY_COMPARE(full->property("status").toInt(), 1);
    // The painted size leaves out the item's own rotation and may be smaller than the item. The
    // lambda centres that rectangle in the item and maps it into the box, which yields the upright
    // bounding box of the turned picture. It is called again at each check because the turn is
    // animated.
    const auto drawn = [&] {
        const qreal width = full->property("paintedWidth").toReal();
        const qreal height = full->property("paintedHeight").toReal();
        const QRectF painted((full->width() - width) / 2, (full->height() - height) / 2, width, height);
        return full->mapRectToItem(box, painted);
    };
    // Half a pixel of slack on each side absorbs rounding: the rectangle starts at -0.5 and is one
    // pixel wider and higher than the box.
    const QRectF inBox(-0.5, -0.5, box->width() + 1, box->height() + 1);
    QVERIFY(inBox.contains(drawn()));
    key(Qt::Key_R, "r");
    QCOMPARE(state()->transform()->rotation(), 90);
    // After the 200 ms turn: taller than wide, inside the box, as tall as the box.
    QTRY_VERIFY(drawn().height() > drawn().width());
    QTRY_VERIFY2(inBox.contains(drawn()), qPrintable(QStringLiteral("%1 x %2 in %3 x %4")
                                                         .arg(drawn().width())
                                                         .arg(drawn().height())
                                                         .arg(box->width())
                                                         .arg(box->height())));
    // Turned, the 4:3 picture is 3:4 and narrower than the box, so the height is the side it
    // fills. A box 700 px high would hold it at 525 x 700.
    QCOMPARE(qRound(drawn().height()), qRound(box->height()));
    QCOMPARE(qRound(drawn().center().x()), qRound(box->width() / 2));
}

void TstMediaViewerView::videoAndDocumentPanes() {
    openFile(204);
    key(Qt::Key_Right);
    QCOMPARE(m_root->store<MediaViewerStore>()->currentIndex(), webmIndex);
    QTRY_VERIFY(findNamed(viewer(), "viewerVideoControls") != nullptr);
    // The toolbar follows the kind of file: a video has no rotate, fit or zoom controls but gains
    // picture in picture.
    QVERIFY(shown("viewerRotate") == nullptr);
    QVERIFY(shown("viewerFitButton") == nullptr);
    QVERIFY(shown("viewerPipButton") != nullptr);
    QVERIFY(shown("viewerZoom") == nullptr);
    // Autoplay and audio are off by default: the player waits, muted, on the first frame until Space.
    auto* player = viewer()->findChild<QObject*>("viewerVideoPlayer");
    QVERIFY(player != nullptr);
    QTRY_VERIFY(!player->property("source").toUrl().isEmpty());
    QVERIFY(player->property("audioOutput").value<QObject*>()->property("muted").toBool());
    QTRY_COMPARE(player->property("playbackState").toInt(), 2); // PausedState
    // The sink has a video size only once a frame has reached it. Together with position 0 below,
    // this shows that the first frame is on screen and that playback has not moved on.
    auto* sink = player->property("videoOutput").value<QObject*>()->property("videoSink").value<QObject*>();
    QVERIFY(sink != nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!sink->property("videoSize").toSize().isEmpty(), 10000);
    QCOMPARE(player->property("position").toLongLong(), 0);
    key(Qt::Key_Space);
    QTRY_COMPARE(player->property("playbackState").toInt(), 1); // PlayingState
    key(Qt::Key_Space);
    QTRY_COMPARE(player->property("playbackState").toInt(), 2); // PausedState
    click(findNamed(viewer(), "viewerPipButton"));
    QVERIFY(state()->pictureInPicture());
    auto* output = qobject_cast<QQuickItem*>(player->property("videoOutput").value<QObject*>());
    // Picture in picture moves the video output into a window of its own, so the item's window
    // differs from the viewer's while the player stays the same.
    QVERIFY(output != nullptr && output->window() != m_window.get());
    QCOMPARE(output->window()->title(), "Picture in Picture");
    // The next item gets its own player, in the viewer.
    click(shown("viewerNext"));
    // Moving on ends picture in picture. The player and output pointers above belong to the item
    // just left and are not used after this point.
    QVERIFY(!state()->pictureInPicture());
    m_root->store<MediaViewerStore>()->goTo(pdfIndex);
    QTRY_VERIFY(shown("viewerPdf") != nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(shown("viewerPdfPage") != nullptr, 10000);
    QTRY_COMPARE(findNamed(shown("viewerPdfPage"), "viewerPdfPageImage")->property("status").toInt(), 1);
    // The document keeps to its frame (90 % by 85 %, centred), so the dark backdrop, the header's
    // texts and the arrows around it stay visible; its pages stand apart.
    QQuickItem* pdf = shown("viewerPdf");
    const QRectF frame = pdf->mapRectToScene(pdf->boundingRect());
    // In the 1200 x 800 window this is 1080 x 680, centred on (600, 400). The frame's top edge is
    // then at y 60, and the header has to end by there.
    QCOMPARE(frame.size(), QSizeF(m_window->width() * 0.9, m_window->height() * 0.85));
    QCOMPARE(frame.center(), QPointF(m_window->width() / 2.0, m_window->height() / 2.0));
    QQuickItem* header = findNamed(viewer(), "viewerHeader");
    QVERIFY(frame.top() >= header->mapRectToScene(header->boundingRect()).bottom());
    QVERIFY(!frame.contains(centreOf(shown("viewerPrevious"))));
    // Scrolled to where the first page ends and the second begins.
    pdf->setProperty("contentY", shown("viewerPdfPage")->height() - pdf->height() / 2);
    QTRY_COMPARE(visibleNamed(viewer(), "viewerPdfPage").size(), 2);
    const QList<QQuickItem*> pages = visibleNamed(viewer(), "viewerPdfPage");
    // The distance from the bottom of the first page to the top of the second, both in window
    // coordinates so that the scroll position cancels out.
    const qreal gap = pages.at(1)->mapToScene(QPointF()).y() -
                      pages.at(0)->mapToScene(QPointF(0, pages.at(0)->height())).y();
    QVERIFY2(gap >= 8, qPrintable(QString::number(gap)));
    for (QQuickItem* page : pages)
        QTRY_COMPARE(findNamed(page, "viewerPdfPageImage")->property("status").toInt(), 1);
    QVERIFY(shown("viewerFitButton") == nullptr);
    QVERIFY(shown("viewerRotate") != nullptr);
}

// The current item starts at index 0. A second press of C moves the compare target to 2, then two
// presses of Right bring the current item to 2 as well. An item is not compared with itself, so
// the single picture view returns.
void TstMediaViewerView::compareMode() {
    openFile(200);
    click(findNamed(viewer(), "viewerCompare"));
    QTRY_VERIFY(shown("viewerCompareCurrent") != nullptr);
    QVERIFY(visibleTexts(viewer()).contains("Current"));
    QVERIFY(visibleTexts(viewer()).contains("Compare"));
    QVERIFY(visibleTexts(viewer()).contains("Compare mode"));
    QVERIFY(shown("viewerZoom") == nullptr);
    QCOMPARE(findNamed(viewer(), "viewerCompare")->property("tooltip").toString(),
             "Cycle compare target (C)");
    key(Qt::Key_C, "c");
    QCOMPARE(state()->compare()->index(), 2);
    key(Qt::Key_Right);
    key(Qt::Key_Right); // onto the compared item
    QTRY_VERIFY(shown("viewerCompareCurrent") == nullptr);
    QVERIFY(shown("viewerPictureBox") != nullptr);
}

// The PNG (post 203) is half transparent: in compare mode a checkerboard under its drawn area
// shows through, not the translucent backdrop and the program behind it.
void TstMediaViewerView::comparedPicturesHaveABacking() {
    openFile(203);
    QCOMPARE(state()->kind(), "image");
    key(Qt::Key_C, "c");
    QTRY_VERIFY(shown("viewerCompareCurrent") != nullptr);
    for (const char* side : {"viewerCompareCurrent", "viewerCompareOther"}) {
        QQuickItem* panel = shown(side);
        QQuickItem* picture = findNamed(panel, "viewerComparePicture");
        // The painted size is valid only after the picture has loaded, so each side waits for it
        // before its backing is measured.
        QTRY_COMPARE(picture->property("status").toInt(), 1);
        QQuickItem* backing = findNamed(panel, "viewerCompareBacking");
        QTRY_VERIFY(backing->isVisible());
        // An alpha of 255 is fully opaque, which keeps whatever lies behind the viewer from
        // showing through.
        QCOMPARE(backing->property("color").value<QColor>().alpha(), 255);
        // The backing is measured against the painted size and not the item's size, so it does not
        // spill into the empty bands beside or above a picture that does not fill its panel.
        QCOMPARE(backing->width(), picture->property("paintedWidth").toReal());
        QCOMPARE(backing->height(), picture->property("paintedHeight").toReal());
        QCOMPARE(backing->mapToScene(backing->boundingRect().center()),
                 picture->mapToScene(picture->boundingRect().center()));
    }
}

void TstMediaViewerView::backdropAndMenus() {
    openFile(200);
    click(findNamed(viewer(), "viewerReverseSearch"));
    QQuickItem* menu = shown("viewerReverseMenu");
    QVERIFY(menu != nullptr);
    // The comparison covers order and blanks: each entry contributes its label followed by an
    // empty text.
    QCOMPARE(visibleTexts(menu),
             (QStringList{"Google Lens", "", "SauceNAO", "", "Yandex Images", "", "IQDB", ""}));
    // A press on the backdrop closes only the menu.
    const QPoint corner(20, m_window->height() / 2 + 200);
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, corner);
    QVERIFY(!state()->menus()->reverseMenuOpen());
    QVERIFY(viewer()->isVisible());
    click(findNamed(viewer(), "viewerSaveButton"));
    QVERIFY(visibleTexts(shown("viewerCollectionMenu"))
                .contains("No collections yet. Create one from the Collections page."));
    // These presses do not go through click(), so they wait out the double click interval
    // themselves.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, corner);
    QVERIFY(!state()->menus()->collectionMenuOpen());
    // A press on the picture does not close the viewer; one on the backdrop does.
    click(findNamed(viewer(), "viewerPictureBox"));
    QVERIFY(m_root->store<MediaViewerStore>()->isOpen());
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
    // With no menu open, the press that earlier closed only a menu now closes the viewer.
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, corner);
    QVERIFY(!m_root->store<MediaViewerStore>()->isOpen());
}

void TstMediaViewerView::downloadGoesToTheQueue() {
    openFile(200);
    key(Qt::Key_Right);
    QQuickItem* button = findNamed(viewer(), "viewerDownload");
    click(button);
    auto* queue = m_root->store<DownloadsStore>();
    QTRY_COMPARE(queue->count(), 1);
    // The saved name is put together from the board g, the thread 200, the post 201 and the file's
    // own name, so files of the same name from different posts stay apart.
    QCOMPARE(queue->items().first().filename, "ostrivane_g_200_201_tall-window.jpg");
    QCOMPARE(button->property("tooltip").toString(), "Added to Downloads");
    // The confirmation is temporary: the button goes back to its usual tooltip within the three
    // seconds allowed here.
    QTRY_COMPARE_WITH_TIMEOUT(button->property("tooltip").toString(), QString("Download"), 3000);
}

// The macro supplies main() with a GUI application. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstMediaViewerView)
#include "tst_mediaviewerview.moc"
