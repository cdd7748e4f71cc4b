// "/filter-watcher" loaded offscreen in the real UI layer, against a loopback proxy that serves the
// board list and catalogs, driven with the mouse and keyboard as a person would: the empty state, the
// add box and its board chips, scanning from "Scan Now", the inbox rows and their actions, the
// Patterns tab's rows and their actions, and "Enable Alerts".
#include "filterwatchertesthelpers.h"

#include "app/uiroot.h"
#include "sites/catalogstore.h"
#include "ui/library/filters/filterregexcache.h"
#include "ui/settings/settingsstore.h"
#include "ui/shell/filterwatchertimer.h"
#include "ui/shell/router.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace watchtest;

namespace {

bool shown(QQuickItem* item) {
    for (QQuickItem* each = item; each != nullptr; each = each->parentItem())
        if (!each->isVisible() || each->opacity() == 0)
            return false;
    return true;
}

// Every shown text of an item tree, in tree order.
QStringList visibleTexts(QQuickItem* item) {
    QStringList texts;
    if (item == nullptr || !item->isVisible())
        return texts;
    if (item->inherits("QQuickText"))
        texts << item->property("text").toString();
    for (QQuickItem* child : item->childItems())
        texts += visibleTexts(child);
    return texts;
}

QList<QQuickItem*> findAllNamed(QQuickItem* item, const QString& name, bool onlyShown = true) {
    QList<QQuickItem*> found;
    if (item == nullptr)
        return found;
    if (item->objectName() == name && (!onlyShown || shown(item)))
        found.append(item);
    for (QQuickItem* child : item->childItems())
        found += findAllNamed(child, name, onlyShown);
    return found;
}

QQuickItem* findNamed(QQuickItem* item, const QString& name) {
    const QList<QQuickItem*> found = findAllNamed(item, name);
    return found.isEmpty() ? nullptr : found.first();
}

QQuickItem* findText(QQuickItem* item, const QString& text) {
    if (item == nullptr)
        return nullptr;
    if (item->inherits("QQuickText") && item->property("text").toString() == text && shown(item))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findText(child, text))
            return found;
    return nullptr;
}

// A board of the list: work-safe unless told.
QByteArray board(const QByteArray& id, int workSafe = 1) {
    return "{\"board\":\"" + id + "\",\"title\":\"" + id + "\",\"ws_board\":" + QByteArray::number(workSafe) +
           "}";
}

QByteArray boardList(const QByteArrayList& boards) {
    return "{\"boards\":[" + boards.join(',') + "]}";
}

} // namespace

class TstFilterWatcherView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UiRoot::registerQmlTypes(); }
    void emptyState();
    void boardChoice();
    void addScanAndReadTheInbox();
    void patternsTab();
    void switchedOffSearchSaysSo();
    void enableAlerts();

private:
    // The program at "/filter-watcher" with every endpoint on the loopback proxy.
    struct Ui {
        ProxyFixture proxy;
        QTemporaryDir dir;
        std::unique_ptr<Host> host;
        QQuickWindow window;
        std::unique_ptr<UiRoot> root;
        FakeNotifier notifier;

        explicit Ui(const QByteArray& boards = boardList({board("g"), board("v"), board("b", 0),
                                                          board("sci")})) {
            proxy.setAnswer("/api/boards.json", {200, boards});
            EndpointConfig config = EndpointConfig::buildDefaults();
            const QByteArray endpoints = QStringLiteral(R"({"proxyOrigin":"%1","imageBaseUrl":"%1/img"})")
                                             .arg(proxy.origin())
                                             .toUtf8();
            if (config.applyJson(endpoints))
                qFatal("bad endpoints");
            host = std::make_unique<Host>(std::move(config), dir.path());
            root = std::make_unique<UiRoot>(*host, &window, "/filter-watcher");
            store().setNotifier(&notifier);
            window.resize(1200, 2400);
            if (!root->start())
                qFatal("the UI layer did not start");
            root->rootItem()->setSize(window.size());
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                qFatal("the window was not exposed");
            if (!librarytest::waitLoaded(store()))
                qFatal("the store did not load");
        }
        ~Ui() {
            root.reset();
            host.reset();
        }
        [[nodiscard]] QQuickItem* item() const { return root->rootItem(); }
        [[nodiscard]] FilterWatcherStore& store() const { return *root->store<FilterWatcherStore>(); }
        // The routed view, without the sidebar (which lists boards too).
        [[nodiscard]] QQuickItem* view() const { return findNamed(item(), QStringLiteral("scrolledOutlet")); }
        [[nodiscard]] QStringList texts() const { return visibleTexts(view()); }
        [[nodiscard]] QQuickItem* named(const QString& name) const { return findNamed(item(), name); }
        [[nodiscard]] QList<QQuickItem*> all(const QString& name) const { return findAllNamed(item(), name); }

        void click(QQuickItem* target) {
            // Positioners place new rows when the window polishes: click where things are drawn.
            QVERIFY(QQuickTest::qWaitForPolish(&window));
            QVERIFY(target != nullptr);
            QVERIFY(shown(target));
            const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
            QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
        }
        void clickText(const QString& text) { click(findText(view(), text)); }
        void type(QQuickItem* input, const QString& text) {
            click(input);
            QTRY_VERIFY(input->hasActiveFocus());
            for (const QChar c : text)
                QTest::keyClick(&window, c.toLatin1());
        }
        void enter() { QTest::keyClick(&window, Qt::Key_Return); }
        [[nodiscard]] bool available(const QString& name) const {
            QQuickItem* button = named(name + "Button");
            return button != nullptr && button->isEnabled();
        }
    };
};

void TstFilterWatcherView::emptyState() {
    Ui ui;
    QTRY_VERIFY(ui.named("filterWatcherView") != nullptr);
    QTRY_VERIFY(ui.texts().contains("/g/"));
    const QStringList texts = ui.texts();
    for (const char* text :
         {"Filter Watcher", "Scan Now", "Add Saved Search", "Name (optional)",
          "Regex pattern (e.g. react|nextjs)", "Add",
          "Matches trigger live alerts and appear in the inbox below.",
          "Boards to watch (0 selected):", "/g/", "/v/", "/sci/", "Matches (0 new)", "Patterns (0)",
          "No matches yet", "Add patterns and scan boards to find matching threads"})
        QVERIFY2(texts.contains(text), text);
    // Not shown: a last scan, the not-work-safe board, alerts (already allowed), inbox actions.
    QVERIFY(ui.named("lastScan") == nullptr);
    QVERIFY(!texts.contains("/b/"));
    QVERIFY(!texts.contains("Enable Alerts"));
    QVERIFY(!texts.contains("Mark all read"));
    QVERIFY(!texts.contains("Clear all"));
    QVERIFY(!ui.available("scanNow"));
    QVERIFY(!ui.available("addWatch"));
    QVERIFY(ui.all("watchMatch").isEmpty());

    ui.click(ui.named("patternsTab"));
    QTRY_VERIFY(ui.texts().contains("No patterns"));
    QVERIFY(ui.texts().contains("Add a regex pattern above to start watching"));
    QVERIFY(!ui.texts().contains("No matches yet"));
    QVERIFY(ui.all("watchRule").isEmpty());
}

// Chips toggle the choice, an 11th is ignored, at most 40 are offered, and NSFW boards only with the
// setting on.
void TstFilterWatcherView::boardChoice() {
    QByteArrayList boards{board("nsfw", 0)};
    for (int i = 0; i < 45; ++i)
        boards.append(board("b" + QByteArray::number(i)));
    Ui ui(boardList(boards));
    QTRY_COMPARE(ui.all("boardChip").size(), 40);
    QVERIFY(!ui.texts().contains("/nsfw/"));
    QVERIFY(ui.texts().contains("/b39/"));
    QVERIFY(!ui.texts().contains("/b40/"));

    for (int i = 0; i < 11; ++i)
        ui.clickText(QStringLiteral("/b%1/").arg(i));
    QTRY_VERIFY(ui.texts().contains("Boards to watch (10 selected):"));
    QQuickItem* chosen = ui.all("boardChip").at(0);
    QQuickItem* ignored = ui.all("boardChip").at(10);
    QVERIFY(chosen->property("color").value<QColor>() != ignored->property("color").value<QColor>());
    ui.clickText("/b3/");
    QTRY_VERIFY(ui.texts().contains("Boards to watch (9 selected):"));
    // Boards chosen but no pattern: still nothing to add.
    QVERIFY(!ui.available("addWatch"));

    ui.root->store<SettingsStore>()->setShowNsfw(true);
    QTRY_VERIFY(ui.texts().contains("/nsfw/"));
}

void TstFilterWatcherView::addScanAndReadTheInbox() {
    Ui ui;
    ui.proxy.setAnswer(catalogPath("g"),
                       {200, catalog({op(101, "Rust 2.0 released", "changelog"),
                                      op(102, {}, "learning rust &amp; go"), op(103, "weather", "sunny")})});
    QTRY_VERIFY(ui.texts().contains("/g/"));

    // Enter with a blank pattern, or with no board, adds nothing.
    ui.click(ui.named("watchPatternInput"));
    ui.enter();
    ui.type(ui.named("watchPatternInput"), " rust ");
    ui.enter();
    QCOMPARE(ui.store().patternCount(), 0);
    QVERIFY(!ui.available("addWatch"));
    ui.clickText("/g/");
    QTRY_VERIFY(ui.available("addWatch"));
    // A pattern the engine refuses shows its message and is not added, by Enter or the button.
    ui.type(ui.named("watchPatternInput"), "(");
    QTRY_VERIFY(ui.texts().contains("missing ) at offset 6"));
    QVERIFY(!ui.available("addWatch"));
    ui.enter();
    QCOMPARE(ui.store().patternCount(), 0);
    QTest::keyClick(&ui.window, Qt::Key_Backspace);
    QTRY_VERIFY(ui.available("addWatch"));
    QVERIFY(!ui.texts().contains("missing ) at offset 6"));
    ui.type(ui.named("watchNameInput"), " Rusty ");
    ui.click(ui.named("addWatchButton"));
    QTRY_COMPARE(ui.store().patternCount(), 1);
    const WatchRule rule = ui.store().rules().first();
    QCOMPARE(rule.pattern, QStringLiteral("rust"));
    QCOMPARE(rule.name, std::optional<QString>("Rusty"));
    QCOMPARE(rule.boards, QStringList{"g"});
    // The box empties.
    QCOMPARE(ui.named("watchPatternInput")->property("text").toString(), QString());
    QCOMPARE(ui.named("watchNameInput")->property("text").toString(), QString());
    QTRY_VERIFY(ui.texts().contains("Boards to watch (0 selected):"));
    QVERIFY(ui.texts().contains("Patterns (1)"));

    // Scan Now: the button reads "Scanning..." while it runs, then the hits are rows.
    QTRY_VERIFY(ui.available("scanNow"));
    ui.proxy.holdAnswers(true);
    ui.click(ui.named("scanNowButton"));
    QTRY_VERIFY(ui.texts().contains("Scanning..."));
    QVERIFY(!ui.available("scanNow"));
    ui.proxy.release();
    QTRY_COMPARE(ui.all("watchMatch").size(), 2);
    QTRY_VERIFY(ui.texts().contains("Scan Now"));
    const QStringList texts = ui.texts();
    for (const char* text :
         {"Matches (2 new)", "Last scan: just now", "Mark all read", "Clear all", "/g/", "No.101", "No.102",
          "Rusty", "NEW", "Rust 2.0 released", "learning rust & go", "just now"})
        QVERIFY2(texts.contains(text), text);
    QCOMPARE(ui.all("newTag").size(), 2);
    QVERIFY(!texts.contains("No matches yet"));
    QVERIFY(!texts.contains("No.103"));

    // Mark all read: the NEW tags go.
    ui.click(ui.named("markAllRead"));
    QTRY_VERIFY(ui.texts().contains("Matches (0 new)"));
    QVERIFY(ui.all("newTag").isEmpty());

    // A new hit; opening a row marks it seen and goes to its thread.
    ui.proxy.setAnswer(catalogPath("g"), {200, catalog({op(104, "rust in the kernel", {})})});
    ui.click(ui.named("scanNowButton"));
    QTRY_VERIFY(ui.texts().contains("Matches (1 new)"));
    QTRY_COMPARE(ui.all("watchMatch").size(), 3);
    QCOMPARE(ui.all("newTag").size(), 1);
    ui.click(ui.all("watchMatch").first());
    QTRY_COMPARE(ui.root->store<Router>()->locationKey(), QStringLiteral("/board/g/thread/104"));
    QCOMPARE(ui.store().unseenCount(), 0);
    QVERIFY(ui.store().matchList().first().seen);

    // Back in the view: "Clear all" empties the inbox without asking.
    ui.root->store<Router>()->navigate("/filter-watcher");
    QTRY_COMPARE(ui.all("watchMatch").size(), 3);
    ui.click(ui.named("clearMatches"));
    QTRY_VERIFY(ui.texts().contains("No matches yet"));
    QCOMPARE(ui.store().matchCount(), 0);
}

void TstFilterWatcherView::patternsTab() {
    Ui ui;
    ui.proxy.setAnswer(catalogPath("g"), {200, catalog({op(7, "rust", {})})});
    ui.store().addPattern("rust", {"g", "v"}, "Langs");
    ui.store().addPattern("linux", {"sci"});
    QCoro::waitFor(ui.store().scanAllTask());
    ui.click(ui.named("patternsTab"));
    QTRY_COMPARE(ui.all("watchRule").size(), 2);
    const QStringList texts = ui.texts();
    for (const char* text : {"Patterns (2)", "/rust/i", "/g/, /v/ · 1 matches", "/linux/i",
                             "/sci/ · 0 matches", "Active", "Untitled search", "Remove"})
        QVERIFY2(texts.contains(text), text);
    QVERIFY(ui.all("watchMatch").isEmpty()); // the other tab
    QCOMPARE(ui.all("ruleNameInput").at(0)->property("text").toString(), QStringLiteral("Langs"));

    // Typing renames at once; the field keeps what was typed, the store the trimmed name.
    QQuickItem* name = ui.all("ruleNameInput").at(1);
    ui.type(name, "Kernel ");
    QTRY_COMPARE(ui.store().rules().at(1).name, std::optional<QString>("Kernel"));
    QCOMPARE(name->property("text").toString(), QStringLiteral("Kernel "));
    QTest::keyClick(&ui.window, Qt::Key_X);
    QTRY_COMPARE(ui.store().rules().at(1).name, std::optional<QString>("Kernel x"));

    // The status switch and removal.
    ui.click(ui.all("ruleStatus").at(0));
    QTRY_VERIFY(!ui.store().rules().at(0).enabled);
    QTRY_VERIFY(ui.texts().contains("Paused"));
    ui.click(ui.all("removeRule").at(0));
    QTRY_COMPARE(ui.all("watchRule").size(), 1);
    QVERIFY(ui.texts().contains("Patterns (1)"));

    // The removed rule's hit stays in the inbox, without a rule tag.
    ui.click(ui.named("matchesTab"));
    QTRY_COMPARE(ui.all("watchMatch").size(), 1);
    QVERIFY(ui.all("ruleTag").isEmpty());
    QVERIFY(!ui.texts().contains("Langs"));

    ui.click(ui.named("patternsTab"));
    QTRY_VERIFY(ui.all("removeRule").size() == 1);
    ui.click(ui.all("removeRule").at(0));
    QTRY_VERIFY(ui.texts().contains("No patterns"));
    QVERIFY(!ui.available("scanNow"));
}

// A search whose expression went off for being too slow says so on its row until switched on.
void TstFilterWatcherView::switchedOffSearchSaysSo() {
    Ui ui;
    ui.store().addPattern("(a+)+$", {"g"}, "Slow");
    const QString id = ui.store().rules().first().id;
    ui.click(ui.named("patternsTab"));
    QTRY_COMPARE(ui.all("watchRule").size(), 1);
    QQuickItem* row = ui.all("watchRule").first();
    QVERIFY(findNamed(row, "ruleSwitchedOff") == nullptr);

    // What a scan does with a post that takes the expression past its bound.
    const auto regex = FilterRegexCache::instance().lookup(id, "(a+)+$", false);
    QVERIFY(!regex->matches(QString(40, u'a') + u'!'));
    QTRY_VERIFY(findNamed(row, "ruleSwitchedOff") != nullptr);
    QVERIFY(
        ui.texts().contains("Switched off: too slow on a post. It matches nothing until switched on again."));
    ui.click(findNamed(row, "resumeRuleButton"));
    QTRY_VERIFY(findNamed(row, "ruleSwitchedOff") == nullptr);
    QVERIFY(!regex->exceeded());
}

void TstFilterWatcherView::enableAlerts() {
    Ui ui;
    ui.notifier.isPermitted = false;
    emit ui.notifier.changed();
    QTRY_VERIFY(ui.texts().contains("Enable Alerts"));
    ui.click(ui.named("enableAlerts"));
    QCOMPARE(ui.notifier.permissionRequests, 1);
    QTRY_VERIFY(!ui.texts().contains("Enable Alerts"));

    // No notification service: no button either.
    ui.notifier.isAvailable = false;
    ui.notifier.isPermitted = false;
    emit ui.notifier.changed();
    QTest::qWait(20);
    QVERIFY(!ui.texts().contains("Enable Alerts"));

    // The shell's timer follows the window: hidden, its ticks do not scan.
    auto* timer = ui.root->store<FilterWatcherTimer>();
    QVERIFY(timer->isActive());
    QVERIFY(timer->windowVisible());
    ui.window.hide();
    QTRY_VERIFY(!timer->windowVisible());
    ui.store().addPattern("rust", {"g"});
    QVERIFY(!timer->tick());
    ui.window.show();
    QTRY_VERIFY(timer->windowVisible());
    ui.proxy.setAnswer(catalogPath("g"), {200, catalog({op(1, "rust", {})})});
    QVERIFY(timer->tick());
    QTRY_COMPARE(ui.store().matchCount(), 1);
}

QTEST_MAIN(TstFilterWatcherView)
#include "tst_filterwatcherview.moc"
