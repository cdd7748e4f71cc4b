// The catalog page's state over the real stores and a loopback proxy: board changes, text-only
// mode, the shown states, the user's filters, concealment, the thread menu and the pane width.
#include "../sitesnet/proxyfixture.h"
#include "catalogtesthelpers.h"

#include "app/uiroot.h"
#include "sites/catalogstore.h"
#include "sites/siteconfig.h"
#include "ui/library/filters/filtersstore.h"
#include "ui/reading/catalog/boardlayout.h"
#include "ui/reading/catalog/catalogcardlistmodel.h"
#include "ui/reading/catalog/catalogpage.h"
#include "ui/reading/catalog/gallerylayoutmodel.h"
#include "ui/reading/catalog/threadmenu.h"
#include "ui/settings/settingsstore.h"
#include "ui/shell/notices.h"
#include "ui/viewstate/overlaystore.h"
#include "ui/viewstate/viewbuttonlistmodel.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace catalogtest;

namespace {

// A UI layer without a window over a proxy answering the given catalogs.
struct Page {
    // Members are destroyed in reverse order, so the tester goes before the card model it watches,
    // and the UiRoot before the proxy whose host it was given. Reordering these lines would leave
    // one of them holding on to a dead object.
    ProxyFixture proxy;
    std::unique_ptr<UiRoot> root;
    std::unique_ptr<QAbstractItemModelTester> tester;

    // The answers are registered before the UiRoot exists, so no request can reach the proxy ahead
    // of them. The constructor then waits up to five seconds for the settings to be read, so that
    // a test's own setting calls start from loaded values.
    explicit Page(const QHash<QString, QByteArray>& catalogs) {
        for (auto it = catalogs.cbegin(); it != catalogs.cend(); ++it)
            proxy.setAnswer(catalogPath(it.key()), {200, it.value()});
        root = std::make_unique<UiRoot>(proxy.host(), nullptr, QStringLiteral("/"));
        // Watches the card model through the whole test and reports any breach of the
        // QAbstractItemModel contract as a test failure, so even tests that never look at a row
        // check its signals.
        tester = std::make_unique<QAbstractItemModelTester>(
            page()->cards(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(QTest::qWaitFor([this] { return settings()->hasHydrated(); }, 5000));
    }
    [[nodiscard]] CatalogPage* page() const { return root->store<CatalogPage>(); }
    [[nodiscard]] CatalogStore* catalog() const { return root->store<CatalogStore>(); }
    [[nodiscard]] SettingsStore* settings() const { return root->store<SettingsStore>(); }
    [[nodiscard]] FiltersStore* filters() const { return root->store<FiltersStore>(); }
    [[nodiscard]] CatalogCardListModel* cards() const { return page()->cards(); }
    // Runs the event loop until the store is neither loading nor refreshing. False means that five
    // seconds passed first; the condition does not look at how the load ended, so callers check
    // the result themselves.
    bool open(const QString& boardId) {
        page()->open(boardId);
        return QTest::qWaitFor([this] { return !catalog()->isLoading() && !catalog()->isRefreshing(); },
                               5000);
    }
    [[nodiscard]] QVariant role(int row, int role) const { return cards()->index(row).data(role); }
    // Numbers come back in row order, so comparing them with a list checks both which threads are
    // left and how they are sorted.
    [[nodiscard]] QList<qint64> shownThreads() const {
        QList<qint64> numbers;
        for (int row = 0; row < cards()->rowCount(); ++row)
            numbers << role(row, CatalogCardListModel::ThreadNoRole).toLongLong();
        return numbers;
    }
};

// Each filter or search below relies on singling out one thread: only thread 1 has a poster ID and
// only thread 2 has "keyboards" in its text. Changed texts must keep both unique.
const QByteArray kThreeThreads = catalog({op(1, "First", "one", R"(,"id":"Ab12")"),
                                          op(2, "Second", "two about keyboards"), op(3, "Third", "three")});

} // namespace

class TestCatalogPage : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this once before the first test function, so the types are registered ahead of
    // every UiRoot built here.
    void initTestCase() { UiRoot::registerQmlTypes(); }

    void boardChangeResetsOnlyTheViewMode();
    void textOnlyMode_data();
    void textOnlyMode();
    void states_data();
    void states();
    void failedLoadShowsTheErrorUntilRetried();
    void hideAndHighlightFilters();
    void concealment_data();
    void concealment();
    void cardTexts();
    void threadMenuItems_data();
    void threadMenuItems();
    void choosingMenuItemsActs();
    void menuCopiesAndDownloadsSaySo();
    void paneDragClamps_data();
    void paneDragClamps();
    void columnCounts_data();
    void columnCounts();
    void galleryHoldsOnlyTilesNearTheViewport();
};

void TestCatalogPage::boardChangeResetsOnlyTheViewMode() {
    Page page({{"g", kThreeThreads}, {"a", catalog({op(7, "Other", "board")})}});
    // The setting holds a display name, "Large Card", and the catalog turns it into its own mode
    // name, "large". It is set before the first open, which applies it.
    page.settings()->setDefaultBoardViewMode(QStringLiteral("Large Card"));
    QVERIFY(page.open("g"));
    QCOMPARE(page.catalog()->viewMode(), QStringLiteral("large"));
    // Leaves the store in compact mode, which differs from the default, so that the switch to /a/
    // has something to reset.
    page.page()->pickViewMode(QStringLiteral("compact"));
    // This search stays set across the switch, so it has to match thread 7 on /a/ as well. It
    // does, through the "o" in "Other" and in "board"; otherwise the last list would be empty.
    page.catalog()->setSearchText(QStringLiteral("o"));
    page.catalog()->setSortOption(QStringLiteral("newest"));
    QCOMPARE(page.page()->effectiveViewMode(), QStringLiteral("compact"));

    QVERIFY(page.open("a"));
    // The picked compact mode lasted only as long as the board: opening /a/ goes back to the
    // default, while search and sort order carry over.
    QCOMPARE(page.catalog()->viewMode(), QStringLiteral("large"));
    QCOMPARE(page.catalog()->searchText(), QStringLiteral("o"));
    QCOMPARE(page.catalog()->sortOption(), QStringLiteral("newest"));
    QCOMPARE(page.shownThreads(), QList<qint64>{7});

    // A changed default applies at once.
    page.settings()->setDefaultBoardViewMode(QStringLiteral("nonsense"));
    // A default that names no known mode falls back to the grid, whose mode name is "catalog". The
    // board is not opened again in between.
    QCOMPARE(page.catalog()->viewMode(), QStringLiteral("catalog"));
}

// "shownBefore" is what the page displays once text-only mode is on, and "storedAfter" is what the
// catalog store holds after the press. Modes built around pictures end as list in both, while list
// and compact pass through unchanged.
void TestCatalogPage::textOnlyMode_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("shownBefore");
    QTest::addColumn<QString>("storedAfter");
    QTest::newRow("gallery shows the list; pressing Gallery keeps list") << "gallery"
                                                                         << "gallery"
                                                                         << "list"
                                                                         << "list";
    QTest::newRow("grid shows the list; pressing Large keeps list") << "catalog"
                                                                    << "large"
                                                                    << "list"
                                                                    << "list";
    QTest::newRow("compact stays; pressing Compact") << "compact"
                                                     << "compact"
                                                     << "compact"
                                                     << "compact";
    QTest::newRow("list stays; pressing List") << "list"
                                               << "list"
                                               << "list"
                                               << "list";
}

void TestCatalogPage::textOnlyMode() {
    QFETCH(QString, stored);
    QFETCH(QString, pressed);
    QFETCH(QString, shownBefore);
    QFETCH(QString, storedAfter);
    Page page({{"g", kThreeThreads}});
    QVERIFY(page.open("g"));
    // Written after the board is open, because opening one sets the mode back to the default.
    page.catalog()->setViewMode(stored);
    page.settings()->setTextOnlyMode(true);
    // The effective mode can differ from the mode last chosen: a gallery choice is displayed as
    // "list" here.
    QCOMPARE(page.page()->effectiveViewMode(), shownBefore);

    const QList<ViewButton>& buttons = page.page()->modeButtons()->rows();
    // The size is checked before any row is indexed, so a shorter list fails here instead of being
    // read past its end. The titles then pin Gallery to position 1 and List to position 3.
    QCOMPARE(buttons.size(), 5);
    QCOMPARE(buttons[1].title, QStringLiteral("Gallery (Disabled in text-only mode)"));
    QVERIFY(buttons[1].disabled);
    QCOMPARE(buttons[3].title, QStringLiteral("List"));
    QVERIFY(!buttons[4].disabled);

    // Pressing a picture mode must not bring it in by the back way: with "catalog" stored and
    // "large" pressed, the store ends at "list".
    page.page()->pickViewMode(pressed);
    QCOMPARE(page.catalog()->viewMode(), storedAfter);

    page.settings()->setTextOnlyMode(false);
    // With text-only mode off again the same pick is honoured, so the refusal belongs to that mode
    // and leaves nothing behind.
    page.page()->pickViewMode(QStringLiteral("gallery"));
    QCOMPARE(page.page()->effectiveViewMode(), QStringLiteral("gallery"));
}

void TestCatalogPage::states_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("search");
    QTest::addColumn<CatalogPage::ViewState>("state");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("count");
    QTest::newRow("threads") << kThreeThreads << "" << CatalogPage::ViewState::Content << ""
                             << "3 threads";
    // Only thread 2 matches, which also checks the singular "1 thread". The description already
    // holds the search hint although a card is shown, so it follows the search text and not the
    // view state.
    QTest::newRow("search narrows") << kThreeThreads << "keyboards" << CatalogPage::ViewState::Content
                                    << "Try a different search"
                                    << "1 thread";
    QTest::newRow("search matching nothing")
        << kThreeThreads << "zebra" << CatalogPage::ViewState::Empty << "Try a different search"
        << "0 threads";
    // A valid answer without threads counts as Empty, not as an error, and without a search there
    // is no hint to give.
    QTest::newRow("board without threads") << catalog({}) << "" << CatalogPage::ViewState::Empty << ""
                                           << "0 threads";
}

void TestCatalogPage::states() {
    QFETCH(QByteArray, document);
    QFETCH(QString, search);
    QFETCH(CatalogPage::ViewState, state);
    QFETCH(QString, description);
    QFETCH(QString, count);
    Page page({{"g", document}});
    // Set before the board opens, so each row also shows that opening keeps the search and applies
    // it to the threads that arrive.
    page.catalog()->setSearchText(search);
    QVERIFY(page.open("g"));
    QCOMPARE(page.page()->viewState(), state);
    QCOMPARE(page.page()->emptyDescription(), description);
    QCOMPARE(page.page()->threadCountText(), count);
}

void TestCatalogPage::failedLoadShowsTheErrorUntilRetried() {
    Page page({});
    page.proxy.setAnswer(catalogPath("g"), {503, "{}"});
    // Calls the page directly and not the waiting helper. The event loop has not run since, so the
    // answer cannot have arrived and the skeleton is still there to be checked.
    page.page()->open(QStringLiteral("g"));
    QCOMPARE(page.page()->viewState(), CatalogPage::ViewState::Skeleton);
    QCOMPARE(page.page()->skeletonCount(), 24);
    QTRY_COMPARE(page.page()->viewState(), CatalogPage::ViewState::Error);
    // Only the presence of a message is checked, so its wording can change freely.
    QVERIFY(!page.page()->errorText().isEmpty());

    // The good answer has to be in place before the refresh, which would otherwise fetch the 503
    // again.
    page.proxy.setAnswer(catalogPath("g"), {200, kThreeThreads});
    page.page()->refresh();
    QTRY_COMPARE(page.page()->viewState(), CatalogPage::ViewState::Content);
    // One request for opening and one for the refresh. A store that repeated failed loads by
    // itself would push this number up.
    QCOMPARE(page.proxy.hits(catalogPath("g")), 2);
}

void TestCatalogPage::hideAndHighlightFilters() {
    Page page({{"g", kThreeThreads}});
    QVERIFY(page.open("g"));
    // No waiting follows, so a new filter has to reach the cards within this call. The word is in
    // the comment of thread 2 and not in its subject, which makes the keyword rule look at
    // comments too.
    page.filters()->addFilter(
        QVariantMap{{"enabled", true}, {"type", "keyword"}, {"action", "hide"}, {"pattern", "keyboards"}});
    QCOMPARE(page.shownThreads(), (QList<qint64>{1, 3}));
    // The count is of the threads left after filtering, not of those the board sent.
    QCOMPARE(page.page()->threadCountText(), QStringLiteral("2 threads"));
    page.filters()->addFilter(
        QVariantMap{{"enabled", true}, {"type", "userId"}, {"action", "highlight"}, {"pattern", "Ab12"}});
    // With thread 2 hidden, row 0 is thread 1 and row 1 is thread 3, so only the card with the
    // matching poster ID may be highlighted.
    QVERIFY(page.role(0, CatalogCardListModel::HighlightedRole).toBool());
    QVERIFY(!page.role(1, CatalogCardListModel::HighlightedRole).toBool());
    // Hide wins over highlight.
    page.filters()->addFilter(
        QVariantMap{{"enabled", true}, {"type", "userId"}, {"action", "hide"}, {"pattern", "Ab12"}});
    // Thread 1 now matches a highlight rule and a hide rule that are both enabled, and it
    // disappears.
    QCOMPARE(page.shownThreads(), QList<qint64>{3});
}

// /g/ is the safe board here and /b/ the NSFW one. A spoiler gives "SPOILER" on either, ahead of
// "NSFW"; the blur setting matters only for a picture without a spoiler on /b/.
void TestCatalogPage::concealment_data() {
    QTest::addColumn<QString>("board");
    QTest::addColumn<bool>("blurNsfw");
    QTest::addColumn<bool>("spoiler");
    QTest::addColumn<QString>("conceal");
    QTest::newRow("spoiler on a safe board") << "g" << true << true << "SPOILER";
    QTest::newRow("plain picture on a safe board") << "g" << true << false << "";
    QTest::newRow("spoiler on an NSFW board") << "b" << true << true << "SPOILER";
    QTest::newRow("NSFW board with blurring") << "b" << true << false << "NSFW";
    QTest::newRow("NSFW board without blurring") << "b" << false << false << "";
    // Turning blurring off lifts the NSFW cover but not a spoiler's.
    QTest::newRow("spoiler without blurring") << "b" << false << true << "SPOILER";
}

void TestCatalogPage::concealment() {
    QFETCH(QString, board);
    QFETCH(bool, blurNsfw);
    QFETCH(bool, spoiler);
    QFETCH(QString, conceal);
    // A picture without a spoiler gets no spoiler field at all, as opposed to one set to 0.
    const QString more = file("1717200000123") + (spoiler ? R"(,"spoiler":1)" : "");
    Page page({{board, catalog({op(1, "Picture", "text", more)})}});
    page.settings()->setBlurNsfw(blurNsfw);
    QVERIFY(page.open(board));
    QCOMPARE(page.role(0, CatalogCardListModel::ConcealRole).toString(), conceal);
    // Concealing puts a cover over the picture and does not remove it, so the card still has a
    // picture to show in every row.
    QVERIFY(page.role(0, CatalogCardListModel::ShowPictureRole).toBool());
}

void TestCatalogPage::cardTexts() {
    // 90 characters are over both subject limits, 80 for the grid and 40 for compact rows, and 160
    // are over the excerpt limit of 150, so every one of these texts has to be cut.
    const QString longSubject = QString(90, QLatin1Char('s'));
    const QString longComment = QString(160, QLatin1Char('c'));
    Page page({{"g", catalog({op(1, longSubject, longComment,
                                 R"(,"tim":1717200000125,"ext":".webm","filedeleted":0,"sticky":1)"),
                              op(2, "", "&gt; quoted &amp; more",
                                 R"(,"tim":1717200000126,"ext":".jpg","filedeleted":1)")})}});
    QVERIFY(page.open("g"));
    const QString subject80 = page.role(0, CatalogCardListModel::GridSubjectRole).toString();
    // The ellipsis counts towards the limit: 90 characters become 79 of the subject plus "…".
    QCOMPARE(subject80.size(), 80);
    QVERIFY(subject80.endsWith(QStringLiteral("…")));
    QCOMPARE(page.role(0, CatalogCardListModel::GridExcerptRole).toString().size(), 150);
    QCOMPARE(page.role(0, CatalogCardListModel::CompactSubjectRole).toString().size(), 40);
    QCOMPARE(page.role(0, CatalogCardListModel::BadgeRole).toString(), QStringLiteral("WEBM"));
    QVERIFY(page.role(0, CatalogCardListModel::VideoRole).toBool());
    QVERIFY(page.role(0, CatalogCardListModel::StickyRole).toBool());
    // Without a subject the large card shows the name; a deleted file shows no picture.
    QCOMPARE(page.role(1, CatalogCardListModel::LargeHeadingRole).toString(), QStringLiteral("Anonymous"));
    // The comment arrives as HTML, so "&gt;" and "&amp;" have to be decoded to single characters
    // before the card shows them.
    QCOMPARE(page.role(1, CatalogCardListModel::GridExcerptRole).toString(),
             QStringLiteral("> quoted & more"));
    QVERIFY(!page.role(1, CatalogCardListModel::ShowPictureRole).toBool());
    // A deleted file still counts as media. The two roles let a card tell a thread that lost its
    // picture from one that never had any.
    QVERIFY(page.role(1, CatalogCardListModel::HasMediaRole).toBool());
    page.settings()->setTextOnlyMode(true);
    QVERIFY(page.role(1, CatalogCardListModel::MediaHiddenRole).toBool());
}

// The IDs are compared as a list, so their order belongs to the expectation: the two links first,
// then media, then the filter pairs.
void TestCatalogPage::threadMenuItems_data() {
    QTest::addColumn<QString>("more");
    QTest::addColumn<bool>("reduced");
    QTest::addColumn<QStringList>("ids");
    const QStringList base{"copy-link", "open-browser"};
    const QStringList media{"copy-media-link", "download-media"};
    QTest::newRow("no optional items") << "" << false << base;
    // The file's fields are still present, but the deleted flag alone is enough to drop both media
    // entries.
    QTest::newRow("deleted file") << R"(,"tim":1,"ext":".jpg","filedeleted":1)" << false << base;
    // The helper's file brings an md5 with it, which is cut out here; left in, it would add the
    // two hash entries at the end.
    QTest::newRow("media only") << file("1717200000123").replace(R"(,"md5":"bWQ1")", "") << false
                                << base + media;
    // Country and board flag each bring a pair of their own. The values " us" and "KP" appear in
    // the IDs as "us" and "kp", trimmed and in lower case.
    QTest::newRow("everything") << file("1717200000123") +
                                       R"(,"id":"Ab12","trip":"!Trip","country":" us","board_flag":"KP")"
                                << false
                                << base + media + QStringList{"hide-id",         "highlight-id",
                                                              "hide-trip",       "highlight-trip",
                                                              "hide-country-us", "highlight-country-us",
                                                              "hide-country-kp", "highlight-country-kp",
                                                              "hide-md5",        "highlight-md5"};
    // Trip, country and md5 are all set on this thread, so their entries are missing because of
    // the reduced flag alone. The poster ID keeps its pair.
    QTest::newRow("compact rows: no trip, country or hash")
        << file("1717200000123") + R"(,"id":"Ab12","trip":"!Trip","country":"US")" << true
        << base + media + QStringList{"hide-id", "highlight-id"};
}

void TestCatalogPage::threadMenuItems() {
    QFETCH(QString, more);
    QFETCH(bool, reduced);
    QFETCH(QStringList, ids);
    Page page({{"g", catalog({op(42, "Sub", "com", more)})}});
    QVERIFY(page.open("g"));
    const CatalogThread* thread = page.cards()->threadAt(0);
    QVERIFY(thread != nullptr);
    QCOMPARE(threadMenuTitle(*thread), QStringLiteral("/g/ Thread No.42"));
    // The entries are built by a direct call with the proxy's own endpoint configuration; no menu
    // is opened for this.
    SiteConfig sites(page.proxy.host().config());
    QStringList got;
    for (const ThreadMenuEntry& entry : threadMenuEntries(*thread, sites, reduced))
        got << entry.id;
    QCOMPARE(got, ids);
}

void TestCatalogPage::choosingMenuItemsActs() {
    Page page({{"g", catalog({op(42, "Sub", "com",
                                 file("1717200000123", ".webm") +
                                     R"(,"id":"Ab12","trip":"!Trip","country":"us")")})}});
    QVERIFY(page.open("g"));
    auto* overlays = page.root->store<OverlayStore>();
    // Opens the menu on the first card and returns its labels, so it needs at least one card to be
    // shown.
    const auto itemsOpen = [&] {
        page.page()->openThreadMenu(0, 10, 20);
        QVariantList labels;
        for (const auto& item : overlays->contextMenu()->items)
            labels << item.label;
        return labels;
    };
    const QVariantList labels = itemsOpen();
    QCOMPARE(overlays->contextMenu()->title, QStringLiteral("/g/ Thread No.42"));
    QCOMPARE(labels.mid(0, 4),
             (QVariantList{"Copy Link", "Open in Browser", "Copy Media Link", "Download OP Media"}));
    QVERIFY(labels.contains("Hide ID: Ab12"));
    QVERIFY(labels.contains("Highlight Trip: !Trip"));
    // The country is sent as "us" and is shown, and later stored in the rule, as "US".
    QVERIFY(labels.contains("Hide Country: US"));
    QVERIFY(labels.contains("Highlight Image Hash (md5)"));

    // Reopens the menu each time, because choosing an item closes it. Items are found by label and
    // not by position, and a label that is not there fails the test with its own text as the
    // message.
    const auto choose = [&](const QString& label) {
        itemsOpen();
        const auto& items = overlays->contextMenu()->items;
        for (int i = 0; i < items.size(); ++i)
            if (items[i].label == label)
                return overlays->chooseContextMenuItem(i);
        QFAIL(qPrintable(label));
    };
    struct Expected {
        QString label, type, action, pattern;
    };
    // The order matters: hiding by trip removes the only card, and the menu always opens on row 0,
    // so that entry has to come last. The highlights before it leave the card in place.
    for (const Expected& expected : {Expected{"Highlight ID: Ab12", "userId", "highlight", "Ab12"},
                                     Expected{"Highlight Country: US", "country", "highlight", "US"},
                                     Expected{"Highlight Image Hash (md5)", "imageHash", "highlight", "bWQ1"},
                                     Expected{"Hide Trip: !Trip", "tripcode", "hide", "!Trip"}}) {
        choose(expected.label);
        QVERIFY(!overlays->isContextMenuOpen());
        // A rule made from the menu is expected at the end of the list, after those of the earlier
        // passes.
        const FilterRule& rule = page.filters()->rules().last();
        QCOMPARE(rule.type(), expected.type);
        QCOMPARE(rule.action(), expected.action);
        QCOMPARE(rule.pattern(), expected.pattern);
        QVERIFY(rule.enabled());
    }
    // The trip rule hid the thread.
    QCOMPARE(page.cards()->rowCount(), 0);
}

// Copying says that it happened.
void TestCatalogPage::menuCopiesAndDownloadsSaySo() {
    Page page({{"g", catalog({op(42, "Sub", "com", file("1717200000123", ".webm"))})}});
    QVERIFY(page.open("g"));
    auto* overlays = page.root->store<OverlayStore>();
    auto* notices = page.root->store<Notices>();
    const auto choose = [&](const QString& label) {
        page.page()->openThreadMenu(0, 10, 20);
        // This refers to the items of the open menu, which closes on a choice, so the loop returns
        // as soon as it has chosen.
        const auto& items = overlays->contextMenu()->items;
        for (int i = 0; i < items.size(); ++i)
            if (items[i].label == label)
                return overlays->chooseContextMenuItem(i);
        QFAIL(qPrintable(label));
    };
    for (const auto& [label, notice] :
         {std::pair{"Copy Link", "Link copied"}, std::pair{"Copy Media Link", "Media link copied"}}) {
        // Clears the notice of the pass before, so that a shown one can only come from the label
        // chosen now.
        notices->dismiss();
        choose(QString::fromLatin1(label));
        QVERIFY(notices->shown());
        QCOMPARE(notices->text(), QString::fromLatin1(notice));
        QVERIFY(!notices->isError());
    }
}

void TestCatalogPage::paneDragClamps_data() {
    QTest::addColumn<double>("startX");
    QTest::addColumn<QList<double>>("moves");
    QTest::addColumn<QList<double>>("widths");
    // The test starts from a width of 480, to which the pointer's distance from the start is
    // added: 480 + (520 - 500) = 500, then 480 + (460 - 500) = 440.
    QTest::newRow("follows the pointer") << 500.0 << QList<double>{520, 460} << QList<double>{500, 440};
    // The sums give 80 and -420, and both are raised to 360.
    QTest::newRow("far left stops at 360") << 500.0 << QList<double>{100, -400} << QList<double>{360, 360};
    // The sums give 880 and 1980, and both are cut to 720.
    QTest::newRow("far right stops at 720") << 500.0 << QList<double>{900, 2000} << QList<double>{720, 720};
}

void TestCatalogPage::paneDragClamps() {
    QFETCH(double, startX);
    QFETCH(QList<double>, moves);
    QFETCH(QList<double>, widths);
    Page page({});
    auto* layout = page.root->store<BoardLayout>();
    // Set explicitly because the expected widths are worked out from 480.
    page.settings()->setCatalogPaneWidth(480);
    layout->dragTo(600); // no drag yet: nothing changes
    QCOMPARE(page.settings()->catalogPaneWidth(), 480.0);
    layout->beginDrag(startX);
    QVERIFY(layout->dragging());
    for (qsizetype i = 0; i < moves.size(); ++i) {
        layout->dragTo(moves[i]);
        // The width is written to the settings during the drag, not only when it ends.
        QCOMPARE(page.settings()->catalogPaneWidth(), widths[i]);
    }
    layout->endDrag();
    QVERIFY(!layout->dragging());
    // A drag still in progress would give 480 + 100 = 580, which differs from the last width in
    // every row, so an ignored move can be told apart.
    layout->dragTo(startX + 100);
    QCOMPARE(page.settings()->catalogPaneWidth(), widths.last());
}

// The steps are at 640, 768, 1024 and 1280, and each belongs to the larger count. 639 and 1023
// check the last pixel before a step, and 2500 shows that the count stops at six.
void TestCatalogPage::columnCounts_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("narrow") << 480.0 << 2;
    QTest::newRow("639") << 639.0 << 2;
    QTest::newRow("640") << 640.0 << 3;
    QTest::newRow("768") << 768.0 << 4;
    QTest::newRow("1023") << 1023.0 << 4;
    QTest::newRow("1024") << 1024.0 << 5;
    QTest::newRow("1280") << 1280.0 << 6;
    QTest::newRow("wide") << 2500.0 << 6;
}

void TestCatalogPage::columnCounts() {
    QFETCH(double, width);
    QFETCH(int, columns);
    QCOMPARE(CatalogPage::columnCount(width), columns);
}

void TestCatalogPage::galleryHoldsOnlyTilesNearTheViewport() {
    QStringList ops;
    for (int i = 1; i <= 60; ++i)
        ops << op(i, "T", "c", file(QString::number(1717200000120 + i)));
    Page page({{"g", catalog(ops)}});
    QVERIFY(page.open("g"));
    // Declared after the page, so it is destroyed before the card model it takes as its source.
    GalleryLayoutModel gallery;
    QAbstractItemModelTester tester(&gallery, QAbstractItemModelTester::FailureReportingMode::QtTest);
    gallery.setSource(page.cards());
    gallery.setColumns(3);
    // Three columns leave two gaps of 10, so a tile is (620 - 20) / 3 = 200 px wide.
    gallery.setWidth(620);
    gallery.setSpacing(10);
    gallery.setMargin(0);
    gallery.setViewportHeight(400);
    // 200 px wide tiles at 250:200 are 160 px high: 20 rows of 3 with 10 px gaps.
    QCOMPARE(gallery.contentHeight(), 20 * 160.0 + 19 * 10);
    const auto shown = [&] {
        QList<int> rows;
        for (int i = 0; i < gallery.rowCount(); ++i)
            rows << gallery.index(i).data(CatalogCardListModel::RowRole).toInt();
        return rows;
    };
    // Rows start every 160 + 10 = 170 px. The fourth would start at 510, below the 400 px
    // viewport, so three rows of three tiles are held.
    QCOMPARE(shown().size(), 9); // rows at 0, 170 and 340
    // While the viewport is at the top, index 4 is the second tile of the second row: x is 200 +
    // 10 and y is 160 + 10.
    QCOMPARE(gallery.index(4).data(GalleryLayoutModel::TileXRole).toDouble(), 210.0);
    QCOMPARE(gallery.index(4).data(GalleryLayoutModel::TileYRole).toDouble(), 170.0);
    // Row 10 starts at exactly 1700, and row 9 ended at 1530 + 160 = 1690, so the first tile held
    // is 10 * 3 = 30.
    gallery.setViewportTop(1700);
    QCOMPARE(shown().first(), 30);
    QCOMPARE(shown().size(), 9);
    // Row 8 covers 1360 to 1520 and so still reaches 20 px into the viewport. A partly visible row
    // is held too, which makes 8 * 3 = 24 the first tile.
    gallery.setViewportTop(1500);
    QCOMPARE(shown().first(), 24);
    // The model's own index 0 is now source row 24. Threads are numbered from 1, so that is thread
    // 25; anything using an index here must go through the row role to find the card.
    QVERIFY(gallery.index(0).data(CatalogCardListModel::ThreadNoRole).toLongLong() == 25);
}

// The moc include after this is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestCatalogPage)
#include "tst_catalogpage.moc"
