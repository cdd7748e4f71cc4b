// Post cards offscreen with the real QML against the sample proxy, driven as a person would: the
// markup, media and header threads of board g shown by the thread route's plain post list.
#include "../sitesnet/proxyfixture.h"
#include "threadtesthelpers.h"

#include "app/uiroot.h"
#include "host/host.h"
#include "ui/library/blocked/blockedusersstore.h"
#include "ui/library/bookmarks/bookmarksstore.h"
#include "ui/library/filters/filtersstore.h"
#include "ui/library/hidden/hiddenpostsstore.h"
#include "ui/reading/post/postcardlistmodel.h"
#include "ui/reading/post/postcards.h"
#include "ui/reading/post/postview.h"
#include "ui/reading/thread/threadcards.h"
#include "ui/reading/thread/threadpage.h"
#include "ui/settings/settingsstore.h"
#include "ui/shell/notices.h"
#include "ui/shell/router.h"
#include "ui/viewstate/mediaviewerstore.h"
#include "ui/viewstate/overlaystore.h"

#include "support/viewtesthelpers.h"
#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace viewtest;

namespace {

// The thread route on its own, so the post list fills the pane without the board page.
QList<Route> threadRoutes() {
    return {Route{"", "HomeView", "Home", "", false, {}}, Route{"board/:boardId/thread/:threadNo",
                                                                "ThreadView",
                                                                "Thread",
                                                                "qml/reading/thread/ThreadView.qml",
                                                                false,
                                                                {}}};
}

} // namespace

class TstPostCardView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void headerLine();
    void spoilerClicksToggle();
    void deadQuoteStillPresses();
    void crossLinkWithoutPost();
    void linkPreviewsOnAndOff();
    void contextMenuAsAPerson();
    void deletedFileHasNoMedia();
    void spoileredThumbnailNeedsTwoPresses();
    void textOnlyModeOpensWithoutOrigin();
    void bookmarkToggle();
    void replyTreeEndsAtItsDepthOnACycle();
    void cardModelFollowsTheThread();
    void commentTextSelectsAndCopies();
    void menuCopiesAndSaysSo();
    void paragraphsAlignByTheirDirection();

private:
    // host: a stand-in server's host instead of the sample proxy's.
    void open(const QString& path, Host* host = nullptr);
    QQuickItem* card(qint64 no);
    QQuickItem* cardText(qint64 no);
    void click(const QPoint& point, Qt::MouseButton button = Qt::LeftButton);
    void click(QQuickItem* item);
    QPoint linkPoint(QQuickItem* text, const QString& target);
    [[nodiscard]] QStringList menuLabels() const;
    void chooseMenuItem(const QString& label);

    QTemporaryDir m_dir;
    QProcess m_proxy;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<UiRoot> m_root;
};

void TstPostCardView::initTestCase() {
    UiRoot::registerQmlTypes();
    const QString endpoints = m_dir.filePath("endpoints.json");
    m_proxy.start(OSTRIVANE_SAMPLE_PROXY, {"--port", "0", "--write-endpoints", endpoints});
    QVERIFY(m_proxy.waitForReadyRead(20000));
    QVERIFY(m_proxy.readLine().startsWith("listening on http://127.0.0.1:"));
    QFile file(endpoints);
    QVERIFY(file.open(QIODevice::ReadOnly));
    EndpointConfig config = EndpointConfig::buildDefaults();
    QVERIFY(!config.applyJson(file.readAll()));
    m_host = std::make_unique<Host>(std::move(config), m_dir.filePath("data"));
}

void TstPostCardView::cleanupTestCase() {
    m_root.reset();
    m_window.reset();
    m_proxy.terminate();
    m_proxy.waitForFinished(5000);
}

void TstPostCardView::init() {
    // Each case starts with a fresh UI layer (fresh stores, default settings).
    m_root.reset();
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(1000, 900);
}

void TstPostCardView::open(const QString& path, Host* host) {
    m_root.reset();
    m_root =
        std::make_unique<UiRoot>(host != nullptr ? *host : *m_host, m_window.get(), path, threadRoutes());
    QVERIFY(m_root->start());
    m_root->rootItem()->setSize(m_window->size());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(findNamed(m_root->rootItem(), "threadPostList") != nullptr, 10000);
}

QQuickItem* TstPostCardView::card(qint64 no) {
    auto* list = findNamed(m_root->rootItem(), "threadPostList");
    if (list == nullptr)
        return nullptr;
    const QString name = QStringLiteral("p%1").arg(no);
    // Rows may just have come or gone (a blocked poster's posts leave the list): lay out first.
    QQuickTest::qWaitForPolish(m_window.get());
    const auto inView = [list](QQuickItem* item) {
        const QRectF box = item->mapRectToItem(list, item->boundingRect());
        return box.top() >= 0 && box.bottom() <= list->height();
    };
    if (QQuickItem* found = findNamed(list, name); found != nullptr && inView(found))
        return found;
    // Bring it into view (cards near it exist already, below the window), as a person would.
    m_root->store<ThreadPage>()->scrollToPost(no);
    // Wait until the list stands still (the short scroll animation and the settling pass).
    double last = -1;
    for (int i = 0; i < 40; ++i) {
        QTest::qWait(60);
        const double y = list->property("contentY").toDouble();
        if (y == last)
            break;
        last = y;
    }
    return findNamed(list, name);
}

QQuickItem* TstPostCardView::cardText(qint64 no) {
    QQuickItem* post = card(no);
    return post != nullptr ? findNamed(post, "commentText") : nullptr;
}

void TstPostCardView::click(const QPoint& point, Qt::MouseButton button) {
    QVERIFY(QQuickTest::qWaitForPolish(m_window.get()));
    // Two presses in a row are two clicks, never a double click.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
    QTest::mouseMove(m_window.get(), point);
    QTest::mouseClick(m_window.get(), button, {}, point);
}

void TstPostCardView::click(QQuickItem* item) {
    // Positions are final once the window has laid out.
    QVERIFY(QQuickTest::qWaitForPolish(m_window.get()));
    // Scroll the post list until the item is in the window, as a person would.
    auto* list = findNamed(m_root->rootItem(), "threadPostList");
    const qreal y = item->mapToScene(QPointF(0, item->height() / 2)).y();
    if (list != nullptr && (y < 0 || y > m_window->height())) {
        list->setProperty("contentY", list->property("contentY").toReal() + y - m_window->height() / 2);
        QVERIFY(QQuickTest::qWaitForPolish(m_window.get()));
    }
    click(centreOf(item));
}

QPoint TstPostCardView::linkPoint(QQuickItem* text, const QString& target) {
    // Where a link is depends on the laid-out text.
    QQuickTest::qWaitForPolish(m_window.get());
    QTest::qWait(20);
    const auto linkAt = [text](qreal x, qreal y) {
        QString link;
        QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x),
                                  Q_ARG(qreal, y));
        return link;
    };
    for (qreal y = 2; y < text->height(); y += 3) {
        for (qreal x = 1; x < text->width(); x += 2) {
            if (linkAt(x, y) != target)
                continue;
            // The middle of the link's first piece, where a press lands on its letters.
            qreal right = x;
            while (right + 2 < text->width() && linkAt(right + 2, y) == target)
                right += 2;
            const qreal middle = (x + right) / 2;
            qreal bottom = y;
            while (bottom + 1 < text->height() && linkAt(middle, bottom + 1) == target)
                bottom += 1;
            return text->mapToScene(QPointF(middle, (y + bottom) / 2)).toPoint();
        }
    }
    return {};
}

QStringList TstPostCardView::menuLabels() const {
    QStringList labels;
    for (QQuickItem* item : visibleNamed(m_root->rootItem(), "contextMenuItem"))
        labels += visibleTexts(item).first();
    return labels;
}

void TstPostCardView::chooseMenuItem(const QString& label) {
    for (QQuickItem* item : visibleNamed(m_root->rootItem(), "contextMenuItem")) {
        if (visibleTexts(item).first() == label) {
            click(item);
            return;
        }
    }
    QFAIL(qPrintable("no menu item " + label));
}

// Subjects only on opening posts; names in their colours; GET numbers only when asked for.
void TstPostCardView::headerLine() {
    open("/board/g/thread/300");
    QTRY_VERIFY(card(300) != nullptr);
    QVERIFY(visibleTexts(card(300)).contains("OP"));
    QVERIFY(visibleTexts(card(300)).contains("ID:Ab3dEf9X"));
    QQuickItem* mod = card(303);
    QVERIFY(mod != nullptr);
    auto* name = findNamed(mod, "postName");
    QCOMPARE(name->property("text").toString(), QStringLiteral("Anonymous"));
    QCOMPARE(name->property("color").value<QColor>(), QColor("#af52de"));
    QVERIFY(visibleTexts(mod).contains("mod"));
    // A name sent with an entity reads as written.
    QVERIFY(visibleTexts(card(312)).contains("Tom & Jerry"));
    // No.311 is a GET (dubs) only while GETs are highlighted.
    auto* number = findNamed(card(311), "postNumber");
    QCOMPARE(number->property("text").toString(), QStringLiteral("No.311"));
    const QColor muted = number->property("color").value<QColor>();
    m_root->store<SettingsStore>()->setHighlightGets(true);
    QTRY_VERIFY(number->property("color").value<QColor>() != muted);

    open("/board/g/thread/100");
    QTRY_VERIFY(card(100) != nullptr);
    QVERIFY(visibleTexts(card(100)).contains("Markup sampler & friends"));
    QVERIFY(!visibleTexts(card(101)).contains("OP"));
}

void TstPostCardView::spoilerClicksToggle() {
    open("/board/g/thread/100");
    QTRY_VERIFY(cardText(105) != nullptr);
    QQuickItem* text = cardText(105);
    const QString hidden = "color:#636366\">the lantern";
    const QString shown = "color:#f2f2f7\">the lantern";
    QVERIFY(text->property("drawnText").toString().contains(hidden));
    const QPoint spoiler = linkPoint(text, "s:0");
    QVERIFY(!spoiler.isNull());
    click(spoiler);
    QTRY_VERIFY2(text->property("drawnText").toString().contains(shown),
                 qPrintable(text->property("drawnText").toString()));
    QVERIFY(text->property("drawnText").toString().contains("color:#636366\">5 &lt; 7")); // the other stays
    // The pointer leaves and comes back: a second press without moving is not taken by the text yet.
    QTest::mouseMove(m_window.get(), QPoint(3, 3));
    click(spoiler);
    QTRY_VERIFY(text->property("drawnText").toString().contains(hidden));
}

void TstPostCardView::deadQuoteStillPresses() {
    open("/board/g/thread/100");
    QTRY_VERIFY(cardText(103) != nullptr);
    QQuickItem* text = cardText(103);
    QVERIFY(text->property("text").toString().contains("line-through"));
    QSignalSpy pressed(card(103), SIGNAL(quoteLinkPressed(QVariant)));
    click(linkPoint(text, "q:789"));
    QTRY_COMPARE(pressed.count(), 1);
    QCOMPARE(pressed.first().first().toLongLong(), 789);
}

// ">>300" into the header thread: a cross-link with a thread and no post number.
void TstPostCardView::crossLinkWithoutPost() {
    open("/board/g/thread/100");
    QTRY_VERIFY(cardText(104) != nullptr);
    QQuickItem* text = cardText(104);
    QSignalSpy pressed(card(104), SIGNAL(boardLinkPressed(QString, QVariant, QVariant)));
    const QString html = text->property("text").toString();
    QVERIFY(html.contains("&gt;&gt;&gt;/g/300</span>"));
    // The anchor whose label is the cross-link; earlier links of the comment come first in the table.
    const QString before = html.left(html.indexOf("&gt;&gt;&gt;/g/300"));
    const qsizetype at = before.lastIndexOf("href=\"x:");
    QVERIFY(at >= 0);
    click(linkPoint(text, before.mid(at + 6, before.indexOf(u'"', at + 6) - at - 6)));
    // The list moves to the linked thread; the card goes with the old one.
    QTRY_COMPARE(pressed.count(), 1);
    QCOMPARE(pressed.first().at(0).toString(), QStringLiteral("g"));
    QCOMPARE(pressed.first().at(1).toLongLong(), 300);
    QVERIFY(pressed.first().at(2).isNull());
    QTRY_COMPARE(m_root->store<Router>()->path(), QStringLiteral("/board/g/thread/300"));
}

void TstPostCardView::linkPreviewsOnAndOff() {
    open("/board/g/thread/100");
    QTRY_VERIFY(cardText(108) != nullptr);
    // Watch, short link and shorts get cards; the live link and the watch link whose v is not first
    // only chips.
    QTRY_COMPARE(visibleNamed(card(108), "youTubeCard").size(), 3);
    QVERIFY(cardText(108)->property("text").toString().contains("YouTube →"));
    m_root->store<SettingsStore>()->setShowLinkPreviews(false);
    QTRY_COMPARE(visibleNamed(card(108), "youTubeCard").size(), 0);
    const QString plain = cardText(108)->property("text").toString();
    QVERIFY(!plain.contains("YouTube →"));
    QVERIFY(plain.contains("https://www.youtube.com/watch?v="));
}

void TstPostCardView::contextMenuAsAPerson() {
    open("/board/g/thread/300");
    QTRY_VERIFY(card(300) != nullptr);
    auto* overlays = m_root->store<OverlayStore>();
    click(centreOf(card(300)), Qt::RightButton);
    QTRY_VERIFY(overlays->isContextMenuOpen());
    QCOMPARE(findNamed(m_root->rootItem(), "contextMenuTitle")->property("text").toString(),
             QStringLiteral("/g/ No.300"));
    QStringList expected{"Copy Link", "Open in Browser", "Copy Text"};
    if (!visibleNamed(card(300), "postThumbnail").isEmpty())
        expected << "Copy Media Link"
                 << "Download Media";
    expected << "Hide Post"
             << "Block Poster (Ab3dEf9X)"
             << "Hide ID: Ab3dEf9X"
             << "Highlight ID: Ab3dEf9X"
             << "Hide Country: US"
             << "Highlight Country: US";
    QStringList labels = menuLabels();
    // The image hash items close the list when the post has a file.
    labels.removeAll("Hide Image Hash (md5)");
    labels.removeAll("Highlight Image Hash (md5)");
    QCOMPARE(labels, expected);
    QCOMPARE(overlays->contextMenu()->items.at(expected.indexOf("Hide Country: US")).id,
             QStringLiteral("hide-country-us"));

    chooseMenuItem("Block Poster (Ab3dEf9X)");
    QVERIFY(!overlays->isContextMenuOpen());
    QVERIFY(m_root->store<BlockedUsersStore>()->isBlocked("Ab3dEf9X"));

    click(centreOf(card(301)), Qt::RightButton);
    QTRY_VERIFY(overlays->isContextMenuOpen());
    chooseMenuItem("Highlight Trip: !Q3vT8xKp2w");
    QTRY_COMPARE(m_root->store<FiltersStore>()->property("filters").toList().size(), 1);

    click(centreOf(card(302)), Qt::RightButton);
    QTRY_VERIFY(overlays->isContextMenuOpen());
    chooseMenuItem("Hide Post");
    QVERIFY(m_root->store<HiddenPostsStore>()->isHidden("g", 302));

    // A press outside the menu closes it and does nothing else.
    click(centreOf(card(301)), Qt::RightButton);
    QTRY_VERIFY(overlays->isContextMenuOpen());
    click(QPoint(5, 5));
    QTRY_VERIFY(!overlays->isContextMenuOpen());
}

void TstPostCardView::deletedFileHasNoMedia() {
    open("/board/g/thread/200");
    QTRY_VERIFY(card(209) != nullptr);
    QVERIFY(visibleNamed(card(209), "postThumbnail").isEmpty());
    QVERIFY(visibleNamed(card(209), "fileLine").isEmpty());
    click(centreOf(card(209)), Qt::RightButton);
    auto* overlays = m_root->store<OverlayStore>();
    QTRY_VERIFY(overlays->isContextMenuOpen());
    QVERIFY(!menuLabels().contains("Copy Media Link"));
    QVERIFY(!menuLabels().contains("Download Media"));
    OverlayStore* store = overlays;
    store->closeContextMenu();

    // A live file: the file line and both media items, the download through the one call point.
    QVERIFY(findNamed(card(201), "fileLine")->property("text").toString().startsWith("tall-window.jpg ("));
    click(centreOf(card(201)), Qt::RightButton);
    QTRY_VERIFY(store->isContextMenuOpen());
    QVERIFY(menuLabels().contains("Copy Media Link"));
    QSignalSpy downloads(m_root->store<PostCards>(), SIGNAL(downloadRequested(QString, QString, QString)));
    chooseMenuItem("Download Media");
    QCOMPARE(downloads.count(), 1);
    QVERIFY(downloads.first().at(0).toString().endsWith(".jpg"));
    // The name the viewer gives the same file.
    QCOMPARE(downloads.first().at(1).toString(), QStringLiteral("ostrivane_g_200_201_tall-window.jpg"));
    QCOMPARE(downloads.first().at(2).toString(), QStringLiteral("image"));
}

void TstPostCardView::spoileredThumbnailNeedsTwoPresses() {
    open("/board/g/thread/200");
    QTRY_VERIFY(card(208) != nullptr);
    QQuickItem* thumbnail = findNamed(card(208), "postThumbnail");
    QTRY_VERIFY(!visibleNamed(thumbnail, "thumbnailVeil").isEmpty());
    QVERIFY(visibleTexts(thumbnail).contains("SPOILER"));
    auto* viewer = m_root->store<MediaViewerStore>();
    click(thumbnail);
    QTRY_VERIFY(visibleNamed(thumbnail, "thumbnailVeil").isEmpty());
    QVERIFY(!viewer->isOpen());
    click(thumbnail);
    QTRY_VERIFY(viewer->isOpen());
    // The thread's media (every live file, the deleted one left out), at this post's file.
    QCOMPARE(viewer->count(), 12);
    QCOMPARE(viewer->currentIndex(), 8);
    QVERIFY(viewer->openOrigin().has_value());
    QCOMPARE(viewer->openOrigin()->rect.size(), thumbnail->size());
}

void TstPostCardView::textOnlyModeOpensWithoutOrigin() {
    open("/board/g/thread/200");
    QTRY_VERIFY(card(201) != nullptr);
    QTRY_VERIFY(findNamed(card(201), "thumbnailPicture")->property("status").toInt() == 1); // Ready
    m_root->store<SettingsStore>()->setTextOnlyMode(true);
    QTRY_VERIFY(visibleNamed(card(201), "postThumbnail").isEmpty());
    QTRY_VERIFY(findNamed(card(201), "openMedia") != nullptr);
    QQuickItem* button = findNamed(card(201), "openMedia");
    QVERIFY(button->isVisible());
    QVERIFY(visibleTexts(button).contains("tall-window.jpg"));
    click(button);
    auto* viewer = m_root->store<MediaViewerStore>();
    QTRY_VERIFY(viewer->isOpen());
    QCOMPARE(viewer->currentIndex(), 1);
    QVERIFY(!viewer->openOrigin().has_value());
}

void TstPostCardView::bookmarkToggle() {
    open("/board/g/thread/200");
    QTRY_VERIFY(card(203) != nullptr);
    QVERIFY(visibleNamed(card(203), "bookmarkToggle").isEmpty());
    QTest::mouseMove(m_window.get(), centreOf(card(203)));
    QTRY_VERIFY(findNamed(card(203), "bookmarkToggle") != nullptr);
    QQuickItem* star = findNamed(card(203), "bookmarkToggle");
    click(star);
    auto* bookmarks = m_root->store<BookmarksStore>();
    QTRY_VERIFY(bookmarks->isBookmarked(203, "g"));
    const QVariantMap record = bookmarks->bookmarks().first().toMap();
    QCOMPARE(record.value("id").toString(), QStringLiteral("g/203"));
    QCOMPARE(record.value("threadNo").toLongLong(), 200);
    QVERIFY(record.value("thumbnailUrl").toString().endsWith("s.jpg"));
    QCOMPARE(record.value("postSnippet").toString(), QStringLiteral("A PNG with transparent parts."));
    // Shown without the pointer while bookmarked.
    QTest::mouseMove(m_window.get(), QPoint(2, 2));
    QTest::qWait(50);
    QCOMPARE(visibleNamed(card(203), "bookmarkToggle").size(), 1);
    QCOMPARE(findNamed(card(203), "bookmarkToggle")->property("text").toString(), QStringLiteral("★"));
}

// No.112 quotes itself: its reply tree repeats it level after level until the maximum depth (6):
// levels 0-3 open (the fourth with "[collapse]"), levels 4 and 5 behind their hidden-count buttons.
void TstPostCardView::replyTreeEndsAtItsDepthOnACycle() {
    // 901 quotes itself; 902 to 908 each quote the one before; 901 also quotes 904, a cycle.
    using threadtest::post;
    using threadtest::quoteOf;
    QStringList posts{post(900, 900, "opening post"),
                      post(901, 900, quoteOf(900) + " and " + quoteOf(901) + " myself, and " + quoteOf(904))};
    for (qint64 no = 902; no <= 908; ++no)
        posts << post(no, 900, quoteOf(no - 1));
    ProxyFixture proxy;
    proxy.setAnswer(threadtest::threadPath("g", 900), {200, threadtest::thread(posts)});
    // The UI goes before the server it was built on.
    const auto closeFirst = qScopeGuard([this] { m_root.reset(); });
    open("/board/g/thread/900", &proxy.host());
    QTRY_VERIFY(card(901) != nullptr);
    QQuickItem* post901 = card(901);
    QQuickItem* toggle = findNamed(post901, "replyTreeToggle");
    QVERIFY(toggle->isVisible());
    // Its own quote is no reply. The chip holds its sign and its count side by side.
    QVERIFY2(visibleTexts(toggle).contains("1"), qPrintable(visibleTexts(toggle).join('|')));
    QVERIFY(toggle->width() > 1.5 * toggle->height());
    click(toggle);
    const auto shownTree = [post901] {
        QList<qint64> numbers;
        for (qint64 no = 900; no <= 908; ++no)
            numbers += QList<qint64>(visibleNamed(post901, QStringLiteral("p%1").arg(no)).size(), no);
        return numbers;
    };
    // Four levels open, the fourth with "[collapse]"; 901 never shows inside its own tree.
    QTRY_COMPARE(shownTree(), (QList<qint64>{901, 902, 903, 904, 905}));
    QCOMPARE(visibleNamed(post901, "replyTreeCollapse").size(), 1);
    QList<QQuickItem*> expand = visibleNamed(post901, "replyTreeExpand");
    QCOMPARE(expand.size(), 1);
    QVERIFY(visibleTexts(expand.first()).contains("[1 reply hidden]"));
    click(expand.first());
    QTRY_COMPARE(shownTree(), (QList<qint64>{901, 902, 903, 904, 905, 906}));
    expand = visibleNamed(post901, "replyTreeExpand");
    QCOMPARE(expand.size(), 1);
    click(expand.first());
    // Six levels at most: 908 is past the depth.
    QTRY_COMPARE(shownTree(), (QList<qint64>{901, 902, 903, 904, 905, 906, 907}));
    QVERIFY(visibleNamed(post901, "replyTreeExpand").isEmpty());
    // "[collapse]" on the fourth level folds it and everything under it.
    click(visibleNamed(post901, "replyTreeCollapse").first());
    QTRY_COMPARE(shownTree(), (QList<qint64>{901, 902, 903, 904}));
}

// The card roles over the thread store's posts, as another thread replaces the shown one.
void TstPostCardView::cardModelFollowsTheThread() {
    open("/board/g/thread/200");
    auto* cards = m_root->store<ThreadCards>();
    QAbstractItemModelTester tester(cards->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTRY_COMPARE(cards->model()->rowCount(), 14);
    const auto role = [&](int row, int which) { return cards->model()->index(row, 0).data(which); };
    auto* first = qobject_cast<PostView*>(role(0, PostCardListModel::ViewRole).value<QObject*>());
    QVERIFY(first != nullptr);
    QCOMPARE(first->no(), 200);
    QCOMPARE(role(3, PostCardListModel::FirstReplyRole).toLongLong(), 210); // 210 quotes 203
    QVERIFY(role(0, PostCardListModel::FirstReplyRole).isNull());
    QCOMPARE(role(9, PostCardListModel::MediaIndexRole).toInt(), -1); // the deleted file
    QCOMPARE(role(10, PostCardListModel::MediaIndexRole).toInt(), -1);
    QCOMPARE(role(11, PostCardListModel::MediaIndexRole).toInt(), 9);
    m_root->store<Router>()->navigate("/board/g/thread/300");
    QTRY_COMPARE(cards->model()->rowCount(), 16);
    QCOMPARE(qobject_cast<PostView*>(role(0, PostCardListModel::ViewRole).value<QObject*>())->no(), 300);
}

// A comment is text a person can select and copy; its links still press.
void TstPostCardView::commentTextSelectsAndCopies() {
    open("/board/g/thread/100");
    QTRY_VERIFY(cardText(101) != nullptr);
    QQuickItem* text = cardText(101);
    QGuiApplication::clipboard()->clear();
    // A double click on a word selects it.
    const QPoint word = text->mapToScene(QPointF(40, text->height() * 0.75)).toPoint();
    QVERIFY(QQuickTest::qWaitForPolish(m_window.get()));
    QTest::mouseDClick(m_window.get(), Qt::LeftButton, {}, word);
    QTRY_VERIFY(!text->property("selectedText").toString().isEmpty());
    QVERIFY(!text->property("selectedText").toString().contains(' '));
    // Ctrl+A takes the whole comment, Ctrl+C copies it as plain text.
    QTest::keyClick(m_window.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_window.get(), Qt::Key_C, Qt::ControlModifier);
    const QString plain = m_root->store<ThreadCards>()->view(101)->plainText();
    QVERIFY(plain.startsWith(">>100"));
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), plain);
    // A press on the quote link is still a quote-link press.
    QSignalSpy pressed(card(101), SIGNAL(quoteLinkPressed(QVariant)));
    click(linkPoint(text, "q:100"));
    QTRY_COMPARE(pressed.count(), 1);
    QCOMPARE(pressed.first().first().toLongLong(), 100);
}

// Copying and downloading from the post menu say that they happened.
void TstPostCardView::menuCopiesAndSaysSo() {
    open("/board/g/thread/200");
    QTRY_VERIFY(card(201) != nullptr);
    auto* notices = m_root->store<Notices>();
    auto* overlays = m_root->store<OverlayStore>();
    const struct {
        QString item;
        QString notice;
        QString clipboard; // empty: not a copy
    } cases[] = {{"Copy Text", "Text copied", "A tall JPEG."},
                 {"Copy Link", "Link copied", "/g/thread/200#p201"},
                 {"Download Media", "Added to Downloads", {}}};
    for (const auto& each : cases) {
        notices->dismiss();
        QGuiApplication::clipboard()->clear();
        click(centreOf(card(201)), Qt::RightButton);
        QTRY_VERIFY(overlays->isContextMenuOpen());
        chooseMenuItem(each.item);
        QTRY_COMPARE(notices->text(), each.notice);
        QVERIFY(notices->shown());
        if (!each.clipboard.isEmpty())
            QVERIFY2(QGuiApplication::clipboard()->text().endsWith(each.clipboard),
                     qPrintable(QGuiApplication::clipboard()->text()));
    }
}

// A right-to-left line aligns right on its own; the lines around it stay left-aligned, and its
// quote link stays a left-to-right run.
void TstPostCardView::paragraphsAlignByTheirDirection() {
    using threadtest::post;
    const QString hebrew = QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd");
    ProxyFixture proxy;
    proxy.setAnswer(
        threadtest::threadPath("g", 700),
        {200,
         threadtest::thread(
             {post(700, 700, "opening post"),
              post(701, 700, "Hello there<br>" + hebrew + " " + threadtest::quoteOf(700) + "<br>Goodbye")})});
    const auto closeFirst = qScopeGuard([this] { m_root.reset(); });
    open("/board/g/thread/700", &proxy.host());
    QTRY_VERIFY(cardText(701) != nullptr);
    QQuickItem* text = cardText(701);
    QVERIFY(QQuickTest::qWaitForPolish(m_window.get()));
    const int length = text->property("length").toInt();
    QString plain;
    QMetaObject::invokeMethod(text, "getText", Q_RETURN_ARG(QString, plain), Q_ARG(int, 0),
                              Q_ARG(int, length));
    QVERIFY2(plain.contains(QChar(0x2066) + QStringLiteral(">>700") + QChar(0x2069)), qPrintable(plain));
    const auto xAt = [text](qsizetype position) {
        QRectF box;
        QMetaObject::invokeMethod(text, "positionToRectangle", Q_RETURN_ARG(QRectF, box),
                                  Q_ARG(int, int(position)));
        return box.x();
    };
    // Each line's first letter: English at the left edge, Hebrew at the right.
    QVERIFY(xAt(plain.indexOf("Hello")) < text->width() / 4);
    QVERIFY(xAt(plain.indexOf("Goodbye")) < text->width() / 4);
    QVERIFY2(xAt(plain.indexOf(hebrew)) > text->width() * 3 / 4,
             qPrintable(QString::number(xAt(plain.indexOf(hebrew)))));
}

QTEST_MAIN(TstPostCardView)
#include "tst_postcardview.moc"
