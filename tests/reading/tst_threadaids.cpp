// The aids around the thread's posts: the lifetime stages and the thread map's rules as tables,
// then the thread view offscreen over a loopback proxy, used as a person would: the badge, gauge
// and archive chip near the bump limit, a poster highlighted and their timeline, the map and the
// scroll buttons, and the Markdown export.
#include "../sitesnet/proxyfixture.h"
#include "threadtesthelpers.h"

#include "app/uiroot.h"
#include "support/viewtesthelpers.h"
#include "ui/export/textfilesaver.h"
#include "ui/library/archives/archivestore.h"
#include "ui/reading/thread/postertimelinelistmodel.h"
#include "ui/reading/thread/threadaidrules.h"
#include "ui/reading/thread/threadaids.h"
#include "ui/reading/thread/threadmapmarkerlistmodel.h"
#include "ui/reading/thread/threadpage.h"
#include "ui/settings/settingsstore.h"
#include "ui/shell/router.h"
#include "ui/viewstate/mediaviewerstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace threadtest;
using namespace viewtest;

namespace {

constexpr qint64 kOp = 5000;

QSet<qint64> setOf(std::initializer_list<qint64> numbers) {
    return QSet<qint64>(numbers.begin(), numbers.end());
}

QList<qint64> range(qint64 first, qint64 count) {
    QList<qint64> numbers;
    for (qint64 i = 0; i < count; ++i)
        numbers.append(first + i);
    return numbers;
}

// The opening post and replies up to `posts` posts; the posts named in `byPoster` carry poster ID
// "abc", those in `withFiles` a picture, and post 5003 quotes 5001.
QByteArray threadOf(int posts, const QSet<qint64>& byPoster = {}, const QSet<qint64>& withFiles = {}) {
    QStringList records;
    for (qint64 no = kOp; no < kOp + posts; ++no) {
        QString more = no == kOp ? QStringLiteral(R"(,"sub":"Dying thread")") : QString();
        if (byPoster.contains(no))
            more += QStringLiteral(R"(,"id":"abc")");
        if (withFiles.contains(no))
            more += picture(1717200000000 + no);
        QString com = QStringLiteral("reply number %1 with some words in it").arg(no);
        if (no == kOp + 3)
            com = quoteOf(kOp + 1) + QStringLiteral(" answering");
        records << post(no, kOp, com, more);
    }
    return thread(records);
}

} // namespace

class TestThreadAids : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UiRoot::registerQmlTypes(); }

    void lifetimeStages_data();
    void lifetimeStages();
    void mapMarkers_data();
    void mapMarkers();
    void railGeometry_data();
    void railGeometry();

    void badgeGaugeAndArchiveNearTheBumpLimit_data();
    void badgeGaugeAndArchiveNearTheBumpLimit();
    void posterHighlightAndTimeline();
    void mapAndScrollButtonsMoveTheList();
    void markdownExportHoldsEveryPost();

private:
    struct Ui {
        ProxyFixture proxy{QStringLiteral(R"("imageBaseUrl":"%1/media")")};
        QTemporaryDir downloads;
        QQuickWindow window;
        std::unique_ptr<UiRoot> root;

        Ui(const QByteArray& thread, const QString& boardRecordExtra,
           const std::function<void(SettingsStore&)>& configure) {
            proxy.setAnswer(
                "/api/boards.json",
                {200, QStringLiteral(R"({"boards":[{"board":"g","title":"Technology","ws_board":1%1}]})")
                          .arg(boardRecordExtra)
                          .toUtf8()});
            proxy.setAnswer(threadPath("g", kOp), {200, thread});
            proxy.host().setDownloadDirectory(downloads.path());
            root = std::make_unique<UiRoot>(proxy.host(), &window,
                                            QStringLiteral("/board/g/thread/%1").arg(kOp));
            QVERIFY(QTest::qWaitFor([this] { return settings()->hasHydrated(); }, 5000));
            settings()->setUseTriPaneLayout(false);
            settings()->setReduceMotion(true);
            configure(*settings());
            window.resize(1100, 800);
            QVERIFY(root->start());
            root->rootItem()->setSize(window.size());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(
                QTest::qWaitFor([this] { return one(QStringLiteral("p%1").arg(kOp)) != nullptr; }, 10000));
        }
        [[nodiscard]] SettingsStore* settings() const { return root->store<SettingsStore>(); }
        [[nodiscard]] ThreadPage* page() const { return root->store<ThreadPage>(); }
        [[nodiscard]] ThreadAids* aids() const { return root->store<ThreadAids>(); }
        [[nodiscard]] ArchiveStore* archives() const { return root->store<ArchiveStore>(); }
        [[nodiscard]] QQuickItem* list() const { return findNamed(root->rootItem(), "threadPostList"); }
        [[nodiscard]] QQuickItem* one(const QString& name) const {
            const auto found = visibleNamed(root->rootItem(), name);
            return found.isEmpty() ? nullptr : found.first();
        }
        bool settle() { return settleLayout(window); }
        void click(QQuickItem* item, QPointF at = {}) {
            QVERIFY(item != nullptr);
            QVERIFY(settle());
            const QPoint point = at.isNull() ? centreOf(item) : item->mapToScene(at).toPoint();
            QTest::mouseMove(&window, point);
            QTest::mouseClick(&window, Qt::LeftButton, {}, point);
        }
        [[nodiscard]] qreal contentY() const { return list()->property("contentY").toReal(); }
    };
};

void TestThreadAids::lifetimeStages_data() {
    QTest::addColumn<int>("posts");
    QTest::addColumn<int>("bumpLimit");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("timeText");
    QTest::addColumn<QString>("color");
    QTest::addColumn<int>("percent");
    QTest::newRow("285 of 300") << 285 << 300 << "Critical"
                                << "~5m"
                                << "#FF453A" << 95;
    QTest::newRow("270 of 300") << 270 << 300 << "Critical"
                                << "<1h"
                                << "#FF453A" << 90;
    QTest::newRow("269 of 300") << 269 << 300 << "Danger"
                                << "~6h"
                                << "#FF9F0A" << 90;
    QTest::newRow("210 of 300") << 210 << 300 << "Danger"
                                << "~6h"
                                << "#FF9F0A" << 70;
    QTest::newRow("300 of 500") << 300 << 500 << "Warning"
                                << "~12h"
                                << "#FFD60A" << 60;
    QTest::newRow("90 of 300") << 90 << 300 << "Safe"
                               << ">1d"
                               << "#30D158" << 30;
    QTest::newRow("89 of 300") << 89 << 300 << "Safe"
                               << ">2d"
                               << "#30D158" << 30;
    QTest::newRow("1 of 300") << 1 << 300 << "Safe"
                              << ">2d"
                              << "#30D158" << 0;
    QTest::newRow("past the limit") << 450 << 300 << "Critical"
                                    << "~5m"
                                    << "#FF453A" << 100;
    QTest::newRow("limit 0 counts as 1") << 1 << 0 << "Critical"
                                         << "~5m"
                                         << "#FF453A" << 100;
}

void TestThreadAids::lifetimeStages() {
    QFETCH(int, posts);
    QFETCH(int, bumpLimit);
    const auto stage = threadaids::lifetimeStage(posts, bumpLimit);
    QTEST(stage.label, "label");
    QTEST(stage.timeText, "timeText");
    QTEST(stage.color, "color");
    QTEST(stage.percent, "percent");
}

void TestThreadAids::mapMarkers_data() {
    QTest::addColumn<QList<qint64>>("ordered");
    QTest::addColumn<QSet<qint64>>("highlighted");
    QTest::addColumn<QVariant>("flash");
    QTest::addColumn<QVariant>("focused");
    QTest::addColumn<QVariant>("firstUnread");
    QTest::addColumn<bool>("divider");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QList<double>>("positions");

    QTest::newRow("one post has no map") << QList<qint64>{1} << setOf({1}) << QVariant(1) << QVariant()
                                         << QVariant() << false << QStringList() << QList<double>();
    QTest::newRow("highlighted in list order, then unread and divider")
        << range(1, 5) << setOf({5, 2}) << QVariant(3) << QVariant(2) << QVariant(4) << true
        << QStringList{"highlight-2", "highlight-5", "highlight-3", "unread-4", "divider"}
        << QList<double>{25, 100, 50, 75, 75};
    QTest::newRow("marks outside the list are not drawn")
        << range(1, 3) << setOf({9}) << QVariant(8) << QVariant() << QVariant(7) << true << QStringList()
        << QList<double>();
    QList<double> first28;
    QStringList ids28;
    for (int i = 0; i < 28; ++i) {
        ids28 << QStringLiteral("highlight-%1").arg(i + 1);
        first28 << i / 99.0 * 100;
    }
    QSet<qint64> forty;
    for (qint64 no = 1; no <= 40; ++no)
        forty.insert(no);
    QTest::newRow("never more than 28")
        << range(1, 100) << forty << QVariant(90) << QVariant() << QVariant(95) << true << ids28 << first28;
}

void TestThreadAids::mapMarkers() {
    QFETCH(QList<qint64>, ordered);
    QFETCH(QSet<qint64>, highlighted);
    QFETCH(QVariant, flash);
    QFETCH(QVariant, focused);
    QFETCH(QVariant, firstUnread);
    QFETCH(bool, divider);
    QFETCH(QStringList, ids);
    QFETCH(QList<double>, positions);
    const auto optionalOf = [](const QVariant& value) {
        return value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    };
    threadaids::MapMarks marks;
    marks.highlighted = &highlighted;
    marks.flashPost = optionalOf(flash);
    marks.focusedPost = optionalOf(focused);
    marks.firstUnread = optionalOf(firstUnread);
    marks.dividerShown = divider;
    const auto markers = threadaids::mapMarkers(ordered, marks);
    QStringList gotIds;
    for (const auto& marker : markers)
        gotIds << marker.id;
    QCOMPARE(gotIds, ids);
    for (int i = 0; i < markers.size(); ++i)
        QVERIFY2(qAbs(markers.at(i).position - positions.at(i)) < 1e-9, qPrintable(markers.at(i).id));
    for (const auto& marker : markers) {
        if (marker.id.startsWith(u"highlight-")) {
            QVERIFY(marker.color.isEmpty());
            QCOMPARE(marker.title, QStringLiteral("Highlighted No.") + marker.id.mid(10));
        } else if (marker.id.startsWith(u"unread-")) {
            QCOMPARE(marker.color, QStringLiteral("#FF9F0A"));
            QCOMPARE(marker.title, QStringLiteral("First unread No.") + marker.id.mid(7));
        } else {
            QCOMPARE(marker.color, QStringLiteral("#30D158"));
            QCOMPARE(marker.title, QStringLiteral("New posts divider"));
        }
    }
}

void TestThreadAids::railGeometry_data() {
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("content");
    QTest::addColumn<double>("visible");
    QTest::addColumn<double>("progress");
    QTest::addColumn<double>("railY");
    QTest::addColumn<double>("pressOffset");
    QTest::newRow("top") << 0.0 << 1000.0 << 200.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("middle") << 400.0 << 1000.0 << 200.0 << 0.5 << 104.0 << 400.0;
    QTest::newRow("overscrolled below") << 900.0 << 1000.0 << 200.0 << 1.0 << 300.0 << 800.0;
    QTest::newRow("above the top") << -50.0 << 1000.0 << 200.0 << 0.0 << -10.0 << 0.0;
    QTest::newRow("shorter than the view") << 0.0 << 100.0 << 200.0 << 0.0 << 104.0 << 0.0;
}

void TestThreadAids::railGeometry() {
    QFETCH(double, offset);
    QFETCH(double, content);
    QFETCH(double, visible);
    QFETCH(double, railY);
    QFETCH(double, progress);
    QFETCH(double, pressOffset);
    QCOMPARE(ThreadAids::scrollProgress(offset, content, visible), progress);
    QCOMPARE(ThreadAids::offsetAtRail(railY, 208, content, visible), pressOffset);
}

void TestThreadAids::badgeGaugeAndArchiveNearTheBumpLimit_data() {
    QTest::addColumn<int>("posts");
    QTest::addColumn<QString>("boardExtra");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QString>("badgeTitle");
    QTest::addColumn<QString>("gaugeTitle");
    QTest::addColumn<bool>("archived");
    QTest::newRow("285 posts, no limit named") << 285 << QString() << "Critical ~5m"
                                               << "95% to bump limit (300) — est. ~5m remaining"
                                               << "95% to bump limit (285/300)" << true;
    QTest::newRow("270 posts") << 270 << QString() << "Critical <1h"
                               << "90% to bump limit (300) — est. <1h remaining"
                               << "90% to bump limit (270/300)" << true;
    QTest::newRow("300 posts of 500") << 300 << QStringLiteral(R"(,"bump_limit":500)") << "Warning ~12h"
                                      << "60% to bump limit (500) — est. ~12h remaining"
                                      << "60% to bump limit (300/500)" << false;
}

void TestThreadAids::badgeGaugeAndArchiveNearTheBumpLimit() {
    QFETCH(int, posts);
    QFETCH(QString, boardExtra);
    QFETCH(QString, badge);
    QFETCH(QString, badgeTitle);
    QFETCH(QString, gaugeTitle);
    QFETCH(bool, archived);
    Ui ui(threadOf(posts), boardExtra, [](SettingsStore& settings) {
        settings.setShowThreadLifetime(true);
        settings.setAutoSaveDyingThreads(true);
    });
    // The board list arrives on its own: the badge follows the board's limit once it has.
    QTRY_COMPARE_WITH_TIMEOUT(ui.aids()->bumpLimit(), boardExtra.isEmpty() ? 300 : 500, 5000);
    QQuickItem* shownBadge = ui.one(QStringLiteral("lifetimeBadge"));
    QVERIFY(shownBadge != nullptr);
    QTRY_COMPARE(shownBadge->property("text").toString(), badge);
    QCOMPARE(shownBadge->property("title").toString(), badgeTitle);
    QCOMPARE(ui.aids()->gaugeTitle(), gaugeTitle);
    QVERIFY(ui.one(QStringLiteral("bumpGauge")) != nullptr);

    // Switched off, neither badge nor gauge shows.
    ui.settings()->setShowThreadLifetime(false);
    QTRY_VERIFY(ui.one(QStringLiteral("lifetimeBadge")) == nullptr);
    QVERIFY(ui.one(QStringLiteral("bumpGauge")) == nullptr);

    QCOMPARE(ui.one(QStringLiteral("archiveChip")) != nullptr, archived);
    if (!archived) {
        QTest::qWait(100);
        QCOMPARE(ui.archives()->count(), 0);
        return;
    }
    const QString id = QStringLiteral("g/%1").arg(kOp);
    QTRY_VERIFY_WITH_TIMEOUT(ui.archives()->snapshot(id) != nullptr, 5000);
    QCOMPARE(ui.archives()->snapshot(id)->at("postCount").to_number<int>(), posts);
    ui.click(ui.one(QStringLiteral("archiveChip")));
    QTRY_COMPARE(ui.root->store<Router>()->path(), QStringLiteral("/archives"));
}

void TestThreadAids::posterHighlightAndTimeline() {
    // Posts 5001, 5004 and 5030 are one poster's; 5003 quotes 5001.
    Ui ui(threadOf(40, setOf({kOp + 1, kOp + 4, kOp + 30}), setOf({kOp + 1, kOp + 2, kOp + 30})), {},
          [](SettingsStore&) {});
    QQuickItem* card = ui.one(QStringLiteral("p%1").arg(kOp + 1));
    QVERIFY(card != nullptr);
    ui.click(findNamed(card, "posterIdChip"));
    QTRY_COMPARE(ui.aids()->highlightedId(), QStringLiteral("abc"));
    QQuickItem* chip = ui.one(QStringLiteral("highlightChip"));
    QVERIFY(chip != nullptr);
    QCOMPARE(chip->property("text").toString(), QStringLiteral("ID:abc · 3 posts  ×"));
    QTRY_VERIFY(card->property("ringed").toBool());
    QVERIFY(!ui.one(QStringLiteral("p%1").arg(kOp + 2))->property("ringed").toBool());

    ui.click(ui.one(QStringLiteral("timelineButton")));
    QTRY_VERIFY(ui.one(QStringLiteral("posterTimeline")) != nullptr);
    const auto& rows = ui.aids()->timeline()->rows();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).postNo, kOp + 1);
    QCOMPARE(rows.at(2).position, 3);
    QCOMPARE(ui.aids()->timelineCountText(), QStringLiteral("3 posts"));

    // A thumbnail of the timeline shows that poster's files only.
    ui.aids()->openTimelineMedia(kOp + 30);
    auto* viewer = ui.root->store<MediaViewerStore>();
    QVERIFY(viewer->isOpen());
    QCOMPARE(viewer->items().size(), 2);
    QCOMPARE(viewer->currentIndex(), 1);
    viewer->closeMedia();

    // A quote link inside the timeline jumps in the thread behind it and leaves it open.
    ui.page()->scrollToPost(kOp + 39);
    QVERIFY(ui.settle());
    ui.page()->followLink(QStringLiteral("g"), kOp, kOp + 1);
    QTRY_COMPARE(ui.page()->focusedPostNo(), std::optional<qint64>(kOp + 1));
    QVERIFY(ui.aids()->timelineOpen());

    // The backdrop closes it; pressing the highlighted ID again clears the highlight.
    ui.click(ui.one(QStringLiteral("posterTimeline")), QPointF(5, 5));
    QTRY_VERIFY(!ui.aids()->timelineOpen());
    ui.click(ui.one(QStringLiteral("highlightChip")));
    QTRY_COMPARE(ui.aids()->highlightedId(), QString());
    QVERIFY(ui.one(QStringLiteral("highlightChip")) == nullptr);
}

void TestThreadAids::mapAndScrollButtonsMoveTheList() {
    Ui ui(threadOf(200), {}, [](SettingsStore& settings) {
        settings.setShowThreadMinimap(true);
        settings.setShowThreadScrollButtons(true);
    });
    QQuickItem* map = ui.one(QStringLiteral("threadMap"));
    QVERIFY(map != nullptr);
    QVERIFY(ui.one(QStringLiteral("threadMapBand")) != nullptr);

    // A press three quarters down the rail scrolls three quarters down the posts.
    ui.click(map, QPointF(map->width() / 2, map->height() * 0.75));
    QTRY_VERIFY(ui.contentY() > 0);
    QVERIFY(ui.settle());
    const qreal railTarget = ui.contentY();
    QVERIFY(railTarget > 0);

    ui.click(ui.one(QStringLiteral("scrollToBottom")));
    QTRY_VERIFY_WITH_TIMEOUT(ui.one(QStringLiteral("p%1").arg(kOp + 199)) != nullptr, 5000);
    ui.click(ui.one(QStringLiteral("scrollToTop")));
    QTRY_VERIFY_WITH_TIMEOUT(ui.one(QStringLiteral("p%1").arg(kOp)) != nullptr, 5000);

    // The focused post is marked on the map.
    ui.page()->scrollToPost(kOp + 100);
    QTRY_COMPARE(ui.aids()->markers()->rowCount(), 1);
    QCOMPARE(ui.aids()->markers()->rows().first().id, QStringLiteral("highlight-%1").arg(kOp + 100));

    // A narrow window has no map.
    ui.window.resize(700, 800);
    ui.root->rootItem()->setSize(ui.window.size());
    QTRY_VERIFY(ui.one(QStringLiteral("threadMap")) == nullptr);
}

void TestThreadAids::markdownExportHoldsEveryPost() {
    Ui ui(threadOf(30), {}, [](SettingsStore&) {});
    // The view's search narrows the list, never the export.
    ui.page()->setQuickFilter(QStringLiteral("opOnly"));
    QSignalSpy saved(ui.root->store<TextFileSaver>(), &TextFileSaver::fileSaved);
    ui.click(ui.one(QStringLiteral("exportMarkdown")));
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 5000);
    const QString path = saved.first().first().toString();
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("g-%1.md").arg(kOp));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.contains(QStringLiteral("Dying thread")), qPrintable(text.left(300)));
    for (qint64 no = kOp; no < kOp + 30; ++no)
        QVERIFY2(text.contains(QString::number(no)), qPrintable(QString::number(no)));
}

QTEST_MAIN(TestThreadAids)
#include "tst_threadaids.moc"
