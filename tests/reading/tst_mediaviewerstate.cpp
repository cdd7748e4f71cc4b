// The media viewer's rules over the real viewer store and settings: navigation bounds, the keyboard
// map, zoom clamps and gestures, GIF play, the compare cycle, per-item reset, the backdrop's press
// order, and the download, copy, open and reverse search actions with what they hand over.
#include "storage/hostrun.h"
#include "ui/library/collections/collectionsstore.h"
#include "ui/reading/viewer/mediaviewerstate.h"
#include "ui/reading/viewer/viewerfiledetails.h"
#include "ui/reading/viewer/viewertransform.h"
#include "ui/settings/settingsstore.h"
#include "ui/viewstate/mediaviewerstore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <boost/json/parse.hpp>

namespace {

// Builds a post by way of JSON text, the form Post's constructor takes here. A resto of 0 makes an
// opening post, and tim is derived from no, so 101 gives 1717200000101 and posts with different
// numbers get different values.
Post postOf(qint64 no, qint64 resto, const QString& filename, const QString& ext) {
    // The sum is 64-bit because no is qint64. A value such as 1717200000101 would not fit in 32
    // bits.
    QJsonObject json{{"no", no},   {"resto", resto}, {"tim", 1717200000000 + no},
                     {"ext", ext}, {"md5", "abc=="}, {"time", 1717200000}};
    // Only a null QString leaves the key out. An empty but non-null name would still be written,
    // so tests that want a post without a file name must pass QString().
    if (!filename.isNull())
        json.insert("filename", filename);
    return Post(boost::json::parse(QJsonDocument(json).toJson().toStdString()).as_object());
}

// Makes a reply in thread 100 whose addresses follow from its number: 101 with .jpg gives
// /g/101.jpg and the thumbnail /g/101s.jpg. Several tests compare against these exact strings, and
// against the size of 800 by 600 and 2048 bytes.
MediaItem itemOf(qint64 no, const QString& type, const QString& ext = ".jpg") {
    MediaItem item;
    item.post = postOf(no, 100, QStringLiteral("file%1").arg(no), ext);
    item.url = QStringLiteral("https://i.example/g/%1%2").arg(no).arg(ext);
    item.thumbnailUrl = QStringLiteral("https://i.example/g/%1s.jpg").arg(no);
    item.type = type;
    item.boardId = "g";
    // Taken from the post rather than written again, so the item and its post cannot disagree
    // about the name.
    item.filename = item.post.filename();
    item.width = 800;
    item.height = 600;
    item.fileSize = 2048;
    return item;
}

// Numbers the items from 101 in list order, since the size is read before the new item is
// appended: index 0 is post 101, index 2 is post 103. A type without its own branch gets .jpg.
QList<MediaItem> itemsOf(const QStringList& types) {
    QList<MediaItem> items;
    for (const QString& type : types)
        items << itemOf(101 + items.size(), type,
                        type == "gif"     ? ".gif"
                        : type == "video" ? ".webm"
                        : type == "pdf"   ? ".pdf"
                                          : ".jpg");
    return items;
}

// The viewer over the real store and settings, with its outside calls recorded.
struct Viewer {
    // The store and settings stand before state because members are built in declaration order and
    // state's initializer takes both. They are also destroyed after it, in reverse order.
    MediaViewerStore store;
    SettingsStore settings{nullptr};
    QStringList opened;
    QStringList copied;
    QList<QStringList> queued;
    // Set by a test to make the next queue calls return no id, which is how the download action
    // learns that it was refused.
    bool queueRefuses = false;
    // The actions capture this, so a Viewer has to stay where it was built: a copy or a moved one
    // would go on recording into the first object. The tests keep it as a plain local.
    MediaViewerState state{
        store,
        settings,
        nullptr,
        nullptr,
        ReverseSearch({"https://lens.example", "https://sauce.example", "https://yandex.example",
                       "https://iqdb.example"}),
        MediaViewerState::Actions{[this](const QString& text) {
                                      copied << text;
                                      return QString();
                                  },
                                  [this](const QString& url) {
                                      opened << url;
                                      return QString();
                                  },
                                  [this](const QString& url, const QString& name, const QString& kind) {
                                      if (queueRefuses)
                                          return QString();
                                      // Recorded only when accepted, so the size of queued counts
                                      // successful requests. The fixed id tells the caller that
                                      // the download was taken.
                                      queued << QStringList{url, name, kind};
                                      return QStringLiteral("id-1");
                                  }}};

    // Opens the list through the store once state exists, so the state follows the store's opening
    // just as it does in the tests that call openMedia later.
    explicit Viewer(const QStringList& types = {"image", "image", "image"}, int index = 0) {
        store.openMedia(itemsOf(types), index);
    }
    // Sends a key and requires that the viewer claims it, even where it has no effect, such as
    // Left on the first item. A failed QVERIFY here marks the test as failed but returns only from
    // this helper. Keys that should be turned down go to handleKey directly.
    void key(int key, const QString& text = {}) { QVERIFY(state.handleKey(key, text)); }
    [[nodiscard]] ViewerTransform& view() const { return *state.transform(); }
};

} // namespace

// Qt Test pairs a slot with its _data slot by name, so the two must be renamed together. The tests
// share no members: those that need a viewer build their own, once per data row, and no state
// passes from one to the next.
class TstMediaViewerState : public QObject {
    Q_OBJECT

private slots:
    void navigationStopsAtTheEnds();
    void keyboardMap_data();
    void keyboardMap();
    void zoomClamps_data();
    void zoomClamps();
    void doubleClickZoomsTowardsTheSpot();
    void panOnlyWhenZoomedIn();
    void gifAutoplayOffOpensStill();
    void compareCycle();
    void compareWithOneItemClears();
    void compareEndsWhenTheViewerCloses_data();
    void compareEndsWhenTheViewerCloses();
    void rotatedFrameTurnsOntoTheBox_data();
    void rotatedFrameTurnsOntoTheBox();
    void indexChangeResetsTheItemState();
    void backdropPressOrder();
    void downloadNames_data();
    void downloadNames();
    void downloadFlashAndRefusal();
    void copyAndOpen();
    void reverseSearchAddresses_data();
    void reverseSearchAddresses();
    void fileInfoRows();
    void fullSizeReadyWithoutSeparateThumbnail();
    void saveToCollection();
};

// Walks a list of three, where the indexes run from 0 to 2. Moving past either end is still a
// handled key but leaves the index alone rather than wrapping round.
void TstMediaViewerState::navigationStopsAtTheEnds() {
    Viewer viewer;
    QVERIFY(!viewer.state.hasPrevious());
    viewer.key(Qt::Key_Left);
    viewer.key(Qt::Key_PageUp);
    QCOMPARE(viewer.store.currentIndex(), 0);
    viewer.key(Qt::Key_End);
    QCOMPARE(viewer.store.currentIndex(), 2);
    QCOMPARE(viewer.state.positionText(), "3 / 3");
    QVERIFY(!viewer.state.hasNext());
    viewer.key(Qt::Key_Right);
    viewer.key(Qt::Key_PageDown);
    QCOMPARE(viewer.store.currentIndex(), 2);
    viewer.key(Qt::Key_Home);
    QCOMPARE(viewer.store.currentIndex(), 0);
    viewer.key(Qt::Key_PageDown);
    QCOMPARE(viewer.store.currentIndex(), 1);
    viewer.state.goTo(7); // out of range: ignored
    QCOMPARE(viewer.store.currentIndex(), 1);
    // Closed, the keys are not the viewer's.
    viewer.key(Qt::Key_Escape);
    // Escape closes the store but keeps index 1, so the Right key sent next can be seen to change
    // nothing.
    QVERIFY(!viewer.store.isOpen());
    QVERIFY(!viewer.state.handleKey(Qt::Key_Right, {}));
    QCOMPARE(viewer.store.currentIndex(), 1);
}

// The expected string packs the whole visible state into one value, so a key that also disturbs
// something else fails its row. Before the key it would read "100% 0 0 1 -1".
void TstMediaViewerState::keyboardMap_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // "<zoom text> <rotation> <info> <gif playing> <compare>"
    // The key is cast to int because Qt Test checks the type of each value against its column when
    // the row is built, and an enum value would not match.
    QTest::newRow("plus") << "image" << int(Qt::Key_Plus) << "+"
                          << "150% 0 0 1 -1";
    QTest::newRow("equals") << "image" << int(Qt::Key_Equal) << "="
                            << "150% 0 0 1 -1";
    // The key steps multiply and divide by 1.5: one step in gives 150%, one step out gives 1 /
    // 1.5, shown as 67%.
    QTest::newRow("minus") << "image" << int(Qt::Key_Minus) << "-"
                           << "67% 0 0 1 -1";
    QTest::newRow("zero") << "image" << int(Qt::Key_0) << "0"
                          << "100% 0 0 1 -1";
    QTest::newRow("r") << "image" << int(Qt::Key_R) << "r"
                       << "100% 90 0 1 -1";
    QTest::newRow("i") << "image" << int(Qt::Key_I) << "i"
                       << "100% 0 1 1 -1";
    // The GIF starts out playing, so G pauses it and the fourth figure drops to 0. On a picture,
    // in the next row, G leaves the figure at 1.
    QTest::newRow("g on a GIF") << "gif" << int(Qt::Key_G) << "g"
                                << "100% 0 0 0 -1";
    QTest::newRow("g on a picture") << "image" << int(Qt::Key_G) << "g"
                                    << "100% 0 0 1 -1";
    QTest::newRow("c") << "image" << int(Qt::Key_C) << "c"
                       << "100% 0 0 1 1";
}

// Opens two items so that C has something to compare with: the current index is 0 and the target
// becomes 1. An index of -1 means that no comparison is chosen.
void TstMediaViewerState::keyboardMap() {
    QFETCH(QString, type);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    Viewer viewer({type, "image"});
    viewer.key(key, text);
    const QString seen = QStringLiteral("%1 %2 %3 %4 %5")
                             .arg(viewer.view().zoomText())
                             .arg(viewer.view().rotation())
                             .arg(int(viewer.state.menus()->infoOpen()))
                             .arg(int(viewer.state.gifPlaying()))
                             .arg(viewer.state.compare()->index());
    QCOMPARE(seen, expected);
}

void TstMediaViewerState::zoomClamps_data() {
    QTest::addColumn<QString>("steps"); // w = wheel up, v = wheel down, + and - keys
    QTest::addColumn<QString>("zoom");
    // Forty turns reach the limit because they multiply: 1.1 to the 40th is about 45, far above
    // 10. Adding 0.1 per turn would end at only 500%.
    QTest::newRow("wheel up stops at 1000%") << QString(40, u'w') << "1000%";
    // Downwards a turn multiplies by 0.9, and the seventh already falls below the floor: 0.9 to
    // the 7th is about 0.48.
    QTest::newRow("wheel down stops at 50%") << QString(40, u'v') << "50%";
    QTest::newRow("one turn up") << "w"
                                 << "110%";
    QTest::newRow("one turn down") << "v"
                                   << "90%";
    QTest::newRow("keys in stop at 1000%") << QString(10, u'+') << "1000%";
    QTest::newRow("keys out stop at 50%") << QString(10, u'-') << "50%";
    // Ten steps out end on the floor of 50%, and one step in gives 0.5 × 1.5 = 75%. Steps taken
    // beyond the limit are not remembered and need not be undone.
    QTest::newRow("in from the floor") << QString(10, u'-') + "+"
                                       << "75%";
}

void TstMediaViewerState::zoomClamps() {
    QFETCH(QString, steps);
    QFETCH(QString, zoom);
    Viewer viewer;
    for (QChar step : steps) {
        // A negative wheel delta zooms in and a positive one zooms out.
        if (step == u'w')
            viewer.state.wheel(-120);
        else if (step == u'v')
            viewer.state.wheel(120);
        else
            viewer.key(step == u'+' ? Qt::Key_Plus : Qt::Key_Minus, QString(step));
    }
    QCOMPARE(viewer.view().zoomText(), zoom);
    // The text is a rounded percentage and could hide a small overshoot, so the raw factor is
    // checked against the limits as well.
    QVERIFY(viewer.view().zoom() >= ViewerTransform::minZoom &&
            viewer.view().zoom() <= ViewerTransform::maxZoom);
}

// A double click at normal size jumps to 2.4 and pans against the clicked offset by 1.15 times its
// distance: 100 gives -115 and -40 gives 46. Both signs are used so that a swapped axis or a lost
// minus shows up.
void TstMediaViewerState::doubleClickZoomsTowardsTheSpot() {
    Viewer viewer;
    viewer.state.doubleClick(100, -40);
    QCOMPARE(viewer.view().zoom(), 2.4);
    QCOMPARE(viewer.view().panX(), -115.0);
    QCOMPARE(viewer.view().panY(), 46.0);
    viewer.state.doubleClick(10, 10);
    // The second click lands elsewhere, at (10, 10), but the zoom is already 2.4, so it resets the
    // zoom and the pan instead of aiming at the new spot.
    QCOMPARE(viewer.view().zoom(), 1.0);
    QCOMPARE(viewer.view().panX(), 0.0);
    // Above 105 % a double click resets.
    viewer.state.wheel(-1);
    // A delta of -1 gives the same step as -120 does elsewhere: the direction of the wheel counts,
    // not the amount.
    QCOMPARE(viewer.view().zoomText(), "110%");
    viewer.state.doubleClick(0, 0);
    // The zoom was 1.1, just above the 1.05 threshold, so this click goes back to 1.0. Below the
    // threshold it would have gone to 2.4.
    QCOMPARE(viewer.view().zoom(), 1.0);
}

// pressPicture tells whether a drag has begun. At 100% it refuses and the cursor stays an arrow;
// once zoomed in, the cursor is an open hand, and a closed one while the press lasts.
void TstMediaViewerState::panOnlyWhenZoomedIn() {
    Viewer viewer;
    QVERIFY(!viewer.state.pressPicture(10, 10));
    QCOMPARE(viewer.view().cursorShape(), int(Qt::ArrowCursor));
    viewer.key(Qt::Key_Plus, "+");
    QCOMPARE(viewer.view().cursorShape(), int(Qt::OpenHandCursor));
    QVERIFY(viewer.state.pressPicture(10, 10));
    QCOMPARE(viewer.view().cursorShape(), int(Qt::ClosedHandCursor));
    viewer.view().movePan(40, -5);
    // The pan is the pointer's travel since the press: 40 - 10 = 30 across and -5 - 10 = -15 down.
    QCOMPARE(viewer.view().panX(), 30.0);
    QCOMPARE(viewer.view().panY(), -15.0);
    viewer.view().endPan();
    viewer.view().movePan(100, 100); // released: no effect
    QCOMPARE(viewer.view().panX(), 30.0);
    // A new press starts from the current pan.
    QVERIFY(viewer.state.pressPicture(0, 0));
    viewer.view().movePan(5, 5);
    // The earlier pan of (30, -15) is the starting point, and a travel of (5, 5) from the press at
    // (0, 0) gives (35, -10).
    QCOMPARE(viewer.view().panX(), 35.0);
    QCOMPARE(viewer.view().panY(), -10.0);
}

// With autoplay off, a GIF is held as a still when the viewer arrives on it. G toggles between
// held and playing, while playGif starts it from held. The titles name what the next press will
// do.
void TstMediaViewerState::gifAutoplayOffOpensStill() {
    Viewer viewer({"image", "gif"});
    viewer.settings.setAutoplayGifs(false);
    QVERIFY(viewer.state.gifPlaying()); // a picture is never held
    viewer.key(Qt::Key_Right);
    QVERIFY(viewer.state.gifHeld());
    QVERIFY(!viewer.state.showsFullSize());
    QCOMPARE(viewer.state.gifTitle(), "Play GIF (G)");
    viewer.key(Qt::Key_G, "g");
    QVERIFY(viewer.state.gifPlaying());
    QCOMPARE(viewer.state.gifTitle(), "Pause GIF (G)");
    viewer.key(Qt::Key_G, "g");
    QVERIFY(viewer.state.gifHeld());
    viewer.state.playGif();
    QVERIFY(viewer.state.gifPlaying());
    // Turning autoplay on plays it; back on the item with autoplay off it is held again.
    viewer.key(Qt::Key_Left);
    viewer.key(Qt::Key_Right);
    // The GIF had been started by hand before the viewer left it. That choice belongs to the visit
    // and is dropped, so the setting decides again.
    QVERIFY(viewer.state.gifHeld());
    viewer.settings.setAutoplayGifs(true);
    // The setting takes effect on the item already shown, without moving away and back.
    QVERIFY(viewer.state.gifPlaying());
}

void TstMediaViewerState::compareCycle() {
    Viewer viewer({"image", "image", "video"});
    QCOMPARE(viewer.state.compare()->title(), "Compare with another item (C)");
    QList<int> targets;
    for (int i = 0; i < 3; ++i) {
        viewer.key(Qt::Key_C, "c");
        targets << viewer.state.compare()->index();
    }
    // The current item, index 0, is never offered as its own target, so the cycle wraps from 2 to
    // 1.
    QCOMPARE(targets, (QList<int>{1, 2, 1}));
    QCOMPARE(viewer.state.compare()->kind(), "image");
    // Comparison starts once the compare file has resolved.
    QVERIFY(!viewer.state.compare()->comparing());
    // Stands in for the view, which hands back the resolved file. Choosing a target only sets the
    // index and the address; comparing becomes true once a source is set.
    viewer.state.compare()->setSource(viewer.state.compare()->url());
    QVERIFY(viewer.state.compare()->comparing());
    QVERIFY(!viewer.state.showsZoom());
    QCOMPARE(viewer.state.compare()->title(), "Cycle compare target (C)");
    // Zoom gestures are off while comparing.
    viewer.state.wheel(-120);
    viewer.state.doubleClick(5, 5);
    QVERIFY(!viewer.state.pressPicture(1, 1));
    // The wheel turn and the double click would have given 110% and then a reset or 2.4 at normal
    // times; here the zoom has to stay untouched.
    QCOMPARE(viewer.view().zoom(), 1.0);
    // Moving elsewhere keeps it; moving onto the compared item ends it.
    viewer.key(Qt::Key_End);
    // End moves to index 2 while the target is 1, so both still differ. Left then lands on 1,
    // where an item would be compared with itself.
    QCOMPARE(viewer.state.compare()->index(), 1);
    viewer.key(Qt::Key_Left);
    QCOMPARE(viewer.state.compare()->index(), -1);
    QVERIFY(!viewer.state.compare()->comparing());
}

// Opening a shorter list leaves the old target, 1, beyond its end. Pressing C with a single item
// finds no candidate, so the index must read -1 and not point outside the list.
void TstMediaViewerState::compareWithOneItemClears() {
    Viewer viewer({"image", "image"});
    viewer.key(Qt::Key_C, "c");
    QCOMPARE(viewer.state.compare()->index(), 1);
    viewer.store.openMedia(itemsOf({"image"}), 0);
    QVERIFY(!viewer.state.hasSeveral());
    viewer.key(Qt::Key_C, "c");
    QCOMPARE(viewer.state.compare()->index(), -1);
}

void TstMediaViewerState::compareEndsWhenTheViewerCloses_data() {
    QTest::addColumn<bool>("throughTheStore");
    QTest::newRow("Escape") << false;
    QTest::newRow("closed by another view") << true;
}

// The comparison has to end whether the viewer closes by its own key or another part of the
// program closes the store. The second path never passes through the state's key handling, so the
// state has to follow the store.
void TstMediaViewerState::compareEndsWhenTheViewerCloses() {
    QFETCH(bool, throughTheStore);
    Viewer viewer({"image", "image", "image"});
    viewer.key(Qt::Key_C, "c");
    viewer.state.compare()->setSource(viewer.state.compare()->url());
    QVERIFY(viewer.state.compare()->comparing());
    // Attached after the comparison is set up, so that only signals caused by the closing are
    // counted.
    QSignalSpy changed(&viewer.state, &MediaViewerState::compareChanged);
    if (throughTheStore)
        viewer.store.closeMedia();
    else
        viewer.key(Qt::Key_Escape);
    QCOMPARE(viewer.state.compare()->index(), -1);
    QVERIFY(!viewer.state.compare()->comparing());
    QVERIFY(!changed.isEmpty());
    // Reopened on the same list and index: one item, no comparison.
    viewer.store.openMedia(itemsOf({"image", "image", "image"}), 0);
    // The viewer reopens at index 0, where it was before. No index change happens that could clear
    // an old target, so closing itself must have done it.
    QCOMPARE(viewer.state.compare()->index(), -1);
    QVERIFY(!viewer.state.compare()->comparing());
    QVERIFY(viewer.state.compare()->url().isEmpty());
    QCOMPARE(viewer.state.compare()->title(), "Compare with another item (C)");
}

void TstMediaViewerState::rotatedFrameTurnsOntoTheBox_data() {
    // The picture layers are laid out in the frame, then turned: a quarter turn needs the box's
    // sides swapped, or contain and cover would fit the unturned picture and overflow the box.
    QTest::addColumn<int>("turns");
    QTest::addColumn<QSizeF>("frame");
    QTest::newRow("upright") << 0 << QSizeF(900, 600);
    QTest::newRow("90 degrees") << 1 << QSizeF(600, 900);
    QTest::newRow("180 degrees") << 2 << QSizeF(900, 600);
    QTest::newRow("270 degrees") << 3 << QSizeF(600, 900);
    QTest::newRow("full turn") << 4 << QSizeF(900, 600);
}

// Checks both the frame's size and what it is for. At 90 degrees a picture of 800 by 600 scales to
// 600 by 450 inside the 600 by 900 frame, and turned it covers 450 by 600, which fits the box of
// 900 by 600.
void TstMediaViewerState::rotatedFrameTurnsOntoTheBox() {
    QFETCH(int, turns);
    QFETCH(QSizeF, frame);
    Viewer viewer;
    ViewerTransform& view = viewer.view();
    QSignalSpy changed(&view, &ViewerTransform::frameChanged);
    view.setBoxSize(QSizeF(900, 600));
    for (int i = 0; i < turns; ++i)
        viewer.key(Qt::Key_R, "r");
    // Evaluated from left to right: four turns give 360 % 360 = 0, so a full turn reads as
    // upright.
    QCOMPARE(view.rotation(), turns * 90 % 360);
    QCOMPARE(view.frameSize(), frame);
    // One signal comes from setting the box size and one from each turn, because a quarter turn
    // always swaps the unequal sides.
    QCOMPARE(changed.size(), 1 + turns); // the view rebinds on every turn
    // A landscape picture contained in the frame, then turned, fits the box.
    const QSizeF shown = QSizeF(800, 600).scaled(frame, Qt::KeepAspectRatio);
    const QSizeF turned = turns % 2 != 0 ? shown.transposed() : shown;
    QVERIFY(turned.width() <= 900 && turned.height() <= 600);
    // The next item starts upright in the unswapped frame.
    viewer.key(Qt::Key_Right);
    QCOMPARE(view.frameSize(), QSizeF(900, 600));
}

// Moving on resets what belongs to the item, namely zoom, rotation and open menus. The fit mode
// and the compare target belong to the viewer and survive.
void TstMediaViewerState::indexChangeResetsTheItemState() {
    Viewer viewer({"image", "image", "image"});
    viewer.key(Qt::Key_C, "c");
    // The second press matters: with the target still at index 1, the move to the right would land
    // on it and end the comparison.
    viewer.key(Qt::Key_C, "c"); // compares with item 3
    viewer.key(Qt::Key_Plus, "+");
    viewer.key(Qt::Key_R, "r");
    viewer.key(Qt::Key_I, "i");
    viewer.state.menus()->toggleCollectionMenu();
    viewer.view().toggleFit();
    viewer.key(Qt::Key_Right);
    QCOMPARE(viewer.view().zoom(), 1.0);
    QCOMPARE(viewer.view().rotation(), 0);
    QVERIFY(!viewer.state.menus()->infoOpen());
    QVERIFY(!viewer.state.menus()->collectionMenuOpen());
    QCOMPARE(viewer.state.compare()->index(), 2);
    QCOMPARE(viewer.view().fitMode(), "fill");
    // The title offers the other mode, so it reads "Fit to screen" while the mode is "fill".
    QCOMPARE(viewer.view().fitTitle(), "Fit to screen");
    // Closing keeps the list, the index and the rest.
    viewer.key(Qt::Key_Plus, "+");
    viewer.state.close();
    QVERIFY(!viewer.state.shown());
    QCOMPARE(viewer.store.currentIndex(), 1);
    QCOMPARE(viewer.view().zoomText(), "150%");
}

// A press on the backdrop takes away one layer at a time. An open menu absorbs it and the viewer
// stays; only a press with no menu open closes the viewer.
void TstMediaViewerState::backdropPressOrder() {
    Viewer viewer;
    viewer.state.menus()->toggleReverseMenu();
    viewer.state.pressBackdrop();
    QVERIFY(!viewer.state.menus()->reverseMenuOpen());
    QVERIFY(viewer.store.isOpen());
    viewer.state.menus()->toggleCollectionMenu();
    viewer.state.pressBackdrop();
    QVERIFY(!viewer.state.menus()->collectionMenuOpen());
    QVERIFY(viewer.store.isOpen());
    viewer.state.pressBackdrop();
    QVERIFY(!viewer.store.isOpen());
}

void TstMediaViewerState::downloadNames_data() {
    QTest::addColumn<qint64>("no");
    QTest::addColumn<qint64>("resto");
    QTest::addColumn<QString>("filename");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("name");
    // The name is built from a prefix, the board, the thread, the post, the cleaned file name and
    // the extension. The ll suffix gives the values the qint64 type of their columns, which Qt
    // Test checks.
    QTest::newRow("reserved characters") << 105ll << 100ll << "my:file?"
                                         << ".png"
                                         << "ostrivane_g_100_105_my_file_.png";
    QTest::newRow("no file name") << 105ll << 100ll << QString() << ".png"
                                  << "ostrivane_g_100_105_file_105.png";
    // An opening post has a resto of 0, so its own number serves as the thread number and 100
    // appears twice.
    QTest::newRow("opening post") << 100ll << 0ll << "op"
                                  << ".jpg"
                                  << "ostrivane_g_100_100_op.jpg";
    // The nine reserved characters between a and b turn into a single underscore, not nine.
    QTest::newRow("runs become one") << 7ll << 5ll << R"(a\/:*?"<>|b)"
                                     << ".gif"
                                     << "ostrivane_g_5_7_a_b.gif";
    // Outer white space is trimmed, and inner runs, with tabs and line breaks among them, become
    // one space.
    QTest::newRow("white space") << 7ll << 5ll << "  two   words\tand\nlines "
                                 << ".jpg"
                                 << "ostrivane_g_5_7_two words and lines.jpg";
    // The limit applies to the whole name and not just to the file name in it: the 16 characters
    // up to the last underscore leave room for 164 of the x's.
    QTest::newRow("cut to 180") << 7ll << 5ll << QString(300, u'x') << ".jpg"
                                << ("ostrivane_g_5_7_" + QString(300, u'x')).left(180);
}

void TstMediaViewerState::downloadNames() {
    QFETCH(qint64, no);
    QFETCH(qint64, resto);
    QFETCH(QString, filename);
    QFETCH(QString, ext);
    QFETCH(QString, name);
    MediaItem item;
    // The item's own filename and url stay unset, so the name must come from the board and the
    // post.
    item.boardId = "g";
    item.post = postOf(no, resto, filename, ext);
    QCOMPARE(viewerDownloadName(item), name);
}

// Follows a download through acceptance, the short flash in the title and a refusal. It also pins
// the kind handed over: a GIF counts as "image", a video as "video" and a PDF as "other".
void TstMediaViewerState::downloadFlashAndRefusal() {
    Viewer viewer({"gif", "video", "pdf"});
    QCOMPARE(viewer.state.menus()->downloadTitle(), "Download");
    viewer.state.menus()->download();
    QCOMPARE(viewer.queued.size(), 1);
    QCOMPARE(viewer.queued.at(0),
             (QStringList{"https://i.example/g/101.gif", "ostrivane_g_100_101_file101.gif", "image"}));
    QCOMPARE(viewer.state.menus()->downloadState(), "queued");
    QCOMPARE(viewer.state.menus()->downloadTitle(), "Added to Downloads");
    // The flash ends by a timer, so the check keeps the event loop running and polls for up to
    // three seconds.
    QTRY_COMPARE_WITH_TIMEOUT(viewer.state.menus()->downloadTitle(), QString("Download"), 3000);
    viewer.key(Qt::Key_Right);
    viewer.state.menus()->download();
    QCOMPARE(viewer.queued.last().last(), "video");
    viewer.key(Qt::Key_Right);
    viewer.queueRefuses = true;
    viewer.state.menus()->download();
    // A refused request must not claim success: no id came back, so the state reads "idle" and not
    // "queued". The next accepted try goes through as usual.
    QCOMPARE(viewer.state.menus()->downloadState(), "idle");
    viewer.queueRefuses = false;
    viewer.state.menus()->download();
    QCOMPARE(viewer.queued.last().last(), "other");
}

void TstMediaViewerState::copyAndOpen() {
    Viewer viewer;
    viewer.state.menus()->copyUrl();
    QCOMPARE(viewer.copied, QStringList{"https://i.example/g/101.jpg"});
    QCOMPARE(viewer.state.menus()->copyTitle(), "Copied!");
    QTRY_COMPARE_WITH_TIMEOUT(viewer.state.menus()->copyTitle(), QString("Copy URL"), 3000);
    viewer.state.menus()->openInBrowser();
    QCOMPARE(viewer.opened, QStringList{"https://i.example/g/101.jpg"});
    // Only web addresses are opened.
    MediaItem local = itemOf(9, "image");
    local.url = "file:///etc/passwd";
    viewer.store.openMedia({local}, 0);
    viewer.state.menus()->openInBrowser();
    viewer.state.menus()->reverseSearch(0);
    // The single entry is the web address opened earlier. Neither the browser action nor the
    // reverse search added the file address.
    QCOMPARE(viewer.opened.size(), 1);
}

void TstMediaViewerState::reverseSearchAddresses_data() {
    QTest::addColumn<int>("service");
    QTest::addColumn<QString>("address");
    // The whole picture address becomes one query value. Left unescaped, its & would start a new
    // parameter of the search service and its # would cut off the rest as a fragment.
    const QString encoded = "https%3A%2F%2Fi.example%2Fg%2F1.jpg%3Fa%3D1%26b%3D2%23x";
    QTest::newRow("Google Lens") << 0 << "https://lens.example/uploadbyurl?url=" + encoded;
    QTest::newRow("SauceNAO") << 1 << "https://sauce.example/search.php?url=" + encoded;
    QTest::newRow("Yandex Images") << 2
                                   << "https://yandex.example/images/search?rpt=imageview&url=" + encoded;
    QTest::newRow("IQDB") << 3 << "https://iqdb.example/?url=" + encoded;
}

// The service number indexes the base addresses given to ReverseSearch as well as the menu
// entries, so their order must stay the same. Choosing a service also closes the menu.
void TstMediaViewerState::reverseSearchAddresses() {
    QFETCH(int, service);
    QFETCH(QString, address);
    Viewer viewer({"image"});
    MediaItem item = itemOf(1, "image");
    item.url = "https://i.example/g/1.jpg?a=1&b=2#x";
    viewer.store.openMedia({item}, 0);
    viewer.state.menus()->toggleReverseMenu();
    viewer.state.menus()->reverseSearch(service);
    QVERIFY(!viewer.state.menus()->reverseMenuOpen());
    QCOMPARE(viewer.opened, QStringList{address});
    QCOMPARE(viewer.state.menus()->reverseSearchEntries().at(service).toMap().value("name").toString(),
             QStringList({"Google Lens", "SauceNAO", "Yandex Images", "IQDB"}).at(service));
}

void TstMediaViewerState::fileInfoRows() {
    Viewer viewer;
    QStringList rows;
    for (const QVariant& row : viewer.state.infoRows())
        rows << row.toMap().value("label").toString() + "=" + row.toMap().value("value").toString();
    // The first eight rows are compared in order, so a new or moved row shows up here. The size of
    // 2048 bytes reads as 2.0 KB, and the extension is shown in capitals without its dot.
    QCOMPARE(rows.mid(0, 8),
             (QStringList{"Filename=file101.jpg", "Dimensions=800 × 600", "File Size=2.0 KB", "Format=JPG",
                          "MD5=abc==", "Post No.=101", "Board=/g/", "Thread=100"}));
    QVERIFY(rows.last().startsWith("Posted="));
    QCOMPARE(viewer.state.fileName(), "file101.jpg");
    // The short text uses a plain x without spaces, unlike the Dimensions row above.
    QCOMPARE(viewer.state.dimensionsText(), "800x600");
    MediaItem bare;
    bare.post = postOf(5, 0, QString(), QString());
    bare.boardId = "g";
    const QVariantList bareRows = viewerFileInfoRows(bare);
    // Without a file name or an extension the rows show a placeholder word instead of a blank
    // value.
    QCOMPARE(bareRows.at(0).toMap().value("value").toString(), "unknown");
    QCOMPARE(bareRows.at(1).toMap().value("value").toString(), "UNKNOWN");
}

// Without a thumbnail the preview falls back to the full address. The preview then already is the
// full picture, so it counts as ready with nothing left to load.
void TstMediaViewerState::fullSizeReadyWithoutSeparateThumbnail() {
    MediaItem item = itemOf(1, "image");
    item.thumbnailUrl.clear();
    Viewer viewer;
    viewer.store.openMedia({item}, 0);
    QCOMPARE(viewer.state.previewUrl(), item.url);
    QVERIFY(viewer.state.fullSize()->ready());
    QVERIFY(!viewer.state.fullSize()->loading());
    QCOMPARE(viewer.state.fullSize()->hdText(), "HD ready");
    item.url.clear();
    viewer.store.openMedia({item}, 0);
    // Now both addresses are empty. They are equal again, but ready also needs an address to show,
    // so the label goes back to "Preview".
    QVERIFY(!viewer.state.fullSize()->ready());
    QCOMPARE(viewer.state.fullSize()->hdText(), "Preview");
}

// Saving into the collections store over a real app-data file: the menu, the item stored, the
// last used collection, quick save and the flash.
void TstMediaViewerState::saveToCollection() {
    // The order of these locals matters: they are destroyed in reverse, so the viewer goes before
    // the collections it points to, and the store's files go before the folder that holds them.
    QTemporaryDir dir;
    HostRun run(dir.path());
    CollectionsStore collections(run.adapter.get());
    Viewer viewer({"image", "gif"});
    viewer.state.setCollections(&collections);
    // Loading finishes later, through the event loop. Creating collections only after that keeps
    // the test from racing the load.
    QTRY_VERIFY(collections.isLoadFinished());
    QVERIFY(!viewer.state.menus()->hasCollections());
    viewer.key(Qt::Key_S, "s"); // nothing to save into
    QVERIFY(!viewer.state.menus()->saved());

    const QString walls = collections.createCollection("Walls");
    const QString memes = collections.createCollection("Memes");
    QVERIFY(viewer.state.menus()->hasCollections());
    // Entries keep the order of creation, so Memes, made second, is at index 1.
    QCOMPARE(viewer.state.menus()->collectionEntries().at(1).toMap().value("name").toString(), "Memes");
    QCOMPARE(viewer.state.menus()->collectionEntries().at(1).toMap().value("countText").toString(), "0");
    viewer.state.menus()->toggleCollectionMenu();
    viewer.state.menus()->saveToCollection(memes);
    QVERIFY(!viewer.state.menus()->collectionMenuOpen());
    QCOMPARE(viewer.state.menus()->saveTitle(), "Saved!");
    // Saving through the menu also records the target as last used, which the quick save further
    // down relies on.
    QCOMPARE(collections.lastUsedCollectionId(), memes);
    const QVariantList items = collections.getCollection(memes).toMap().value("items").toList();
    QCOMPARE(items.size(), 1);
    const QVariantMap saved = items.first().toMap();
    QCOMPARE(saved.value("boardId").toString(), "g");
    QCOMPARE(saved.value("threadNo").toLongLong(), 100);
    QCOMPARE(saved.value("postNo").toLongLong(), 101);
    QCOMPARE(saved.value("url").toString(), "https://i.example/g/101.jpg");
    QCOMPARE(saved.value("thumbnailUrl").toString(), "https://i.example/g/101s.jpg");
    // The stored name has no extension, unlike the one in the file details. The thread number
    // comes from the post's resto and the hash from its md5.
    QCOMPARE(saved.value("filename").toString(), "file101");
    QCOMPARE(saved.value("imageHash").toString(), "abc==");
    QCOMPARE(saved.value("type").toString(), "image");
    QCOMPARE(viewer.state.menus()->collectionEntries().at(1).toMap().value("countText").toString(), "1");
    QTRY_COMPARE_WITH_TIMEOUT(viewer.state.menus()->saveTitle(), QString("Save to collection"), 3000);
    // Quick save goes to the last used collection.
    viewer.key(Qt::Key_Right);
    viewer.key(Qt::Key_S, "s");
    QVERIFY(viewer.state.menus()->saved());
    // The GIF joins the first picture in Memes although no menu was opened, and Walls stays empty,
    // so the key followed the last used collection and not the first in the list.
    QCOMPARE(collections.getCollection(memes).toMap().value("items").toList().size(), 2);
    QCOMPARE(collections.getCollection(walls).toMap().value("items").toList().size(), 0);
    // Moving on ends the flash at once.
    viewer.key(Qt::Key_Left);
    QVERIFY(!viewer.state.menus()->saved());
}

// Runs with a core application only, which has an event loop for the timers but no windows or
// clipboard. That is enough because copying and opening go through the recorded actions.
QTEST_GUILESS_MAIN(TstMediaViewerState)
#include "tst_mediaviewerstate.moc"
