// The Filters section on the settings page, loaded offscreen in the real UI layer and driven with the
// mouse and keyboard as a person would: adding a rule through the form (a regex the engine refuses
// is not added), editing its pattern live while the rule tester follows, profiles, and removing the
// rule.
#include "app/uiroot.h"
#include "host/endpointconfig.h"
#include "host/host.h"
#include "ui/library/filters/filtersstore.h"

#include "support/offlineendpoints.h"
#include "support/viewtesthelpers.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace viewtest;

namespace {

// Walks from the item up to the root, because an item's own opacity does not reflect a transparent
// ancestor: a label at opacity 1 inside a panel at opacity 0 is not shown. A null item skips the
// loop and counts as shown, so callers check for null first.
bool shown(QQuickItem* item) {
    for (QQuickItem* each = item; each != nullptr; each = each->parentItem())
        if (!each->isVisible() || each->opacity() == 0)
            return false;
    return true;
}

// A shown text item with exactly this text.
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

} // namespace

class TstFiltersView : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the test slots, so the QML types are registered before any Ui
    // creates its UiRoot.
    void initTestCase() { UiRoot::registerQmlTypes(); }
    void emptySection();
    void addEditAndRemoveARule();
    void profiles();

private:
    // A whole running UI, built anew by each test with its own temporary directory, so rules and
    // profiles do not carry over. Member order matters: host needs the directory's path, and root
    // needs host and window. Destruction runs in reverse, so root goes first and the directory is
    // removed last.
    struct Ui {
        QTemporaryDir dir;
        Host host{offlineEndpoints(), dir.path()};
        QQuickWindow window;
        UiRoot root;
        Ui()
            : root(host, &window, "/settings") {
            // Tall enough to show the whole section without scrolling.
            window.resize(1200, 2600);
            // QVERIFY leaves the enclosing function when it fails, which is why helpers that use
            // it return void or, as here, sit in a constructor.
            QVERIFY(root.start());
            root.rootItem()->setSize(window.size());
            window.show();
            // Mouse and key events are sent to this window, so it has to be exposed before a test
            // begins.
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        [[nodiscard]] QQuickItem* item() const { return root.rootItem(); }
        // The tests compare this store with what is on screen. The reference must not outlive the
        // Ui.
        [[nodiscard]] FiltersStore& store() const { return *root.store<FiltersStore>(); }
        [[nodiscard]] QStringList texts() const { return visibleTexts(item()); }

        void click(QQuickItem* target) {
            QVERIFY(target != nullptr);
            QVERIFY(shown(target));
            // Mouse events take window coordinates, so the centre is mapped out of the item's own
            // space. A 100 by 40 target at (200, 300) is clicked at (250, 320).
            const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
            QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
        }
        // Without replace, the text is inserted at the cursor left by the click and existing
        // content stays. With it, everything is selected first and the first typed character
        // overwrites the selection. An empty text therefore clears nothing. Characters must be
        // ones that toLatin1 can represent.
        void type(QQuickItem* input, const QString& text, bool replace = false) {
            click(input);
            // Keys go to whichever item has focus, so typing waits until the click has given it to
            // this input.
            QTRY_VERIFY(input->hasActiveFocus());
            if (replace)
                QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
            for (const QChar c : text)
                QTest::keyClick(&window, c.toLatin1());
        }
        // Opens a choice and picks the option with this label.
        void choose(QQuickItem* menu, const QString& label) {
            click(menu);
            QQuickItem* option = nullptr;
            // The assignment sits inside the condition so that every retry searches again while
            // the list opens. The search starts at the window's content item, which also covers
            // options placed outside the UI's root item. A match is accepted only when its top is
            // more than one pixel below the menu's top.
            QTRY_VERIFY((option = findText(window.contentItem(), label)) != nullptr &&
                        option->mapToScene(QPointF()).y() > menu->mapToScene(QPointF()).y() + 1);
            click(option);
        }
    };
};

void TstFiltersView::emptySection() {
    Ui ui;
    QTRY_VERIFY(findNamed(ui.item(), "filtersSection") != nullptr);
    const QStringList texts = ui.texts();
    // All labels are checked against one snapshot, and QVERIFY2 prints the missing label on
    // failure.
    for (const char* text : {"Settings",
                             "Filters",
                             "Content Filters",
                             "Hide or highlight posts and threads by keyword, regex, poster ID, tripcode, "
                             "country, or image hash.",
                             "Clear All",
                             "Filter Profiles",
                             "0 saved",
                             "Save Current",
                             "Save your current rule set as a profile to switch fast between boards/modes.",
                             "Hide",
                             "Keyword",
                             "Case sensitive",
                             "Pattern...",
                             "Add",
                             "No filters yet.",
                             "Rule Tester",
                             "Draft Rule",
                             "Subject",
                             "Name",
                             "Poster ID",
                             "Tripcode",
                             "Country (e.g. US)",
                             "Image Hash (md5)",
                             "Filename",
                             "Comment text",
                             "Add or select a rule to test.",
                             "Reset Sample"})
        QVERIFY2(texts.contains(text), text);
    // The default name is the content of an input, so it is read from the property.
    QCOMPARE(findNamed(ui.item(), "sampleNameFieldInput")->property("text").toString(),
             QStringLiteral("Anonymous"));
    QVERIFY(!findNamed(ui.item(), "clearAllButton")->isEnabled());
    QVERIFY(!findNamed(ui.item(), "addFilterButton")->isEnabled());
    QCOMPARE(findNamed(ui.item(), "clearAll")->property("tooltip").toString(),
             QStringLiteral("No filters to clear"));
}

void TstFiltersView::addEditAndRemoveARule() {
    Ui ui;
    QTRY_VERIFY(findNamed(ui.item(), "filtersSection") != nullptr);
    FiltersStore& store = ui.store();

    // A regex the engine refuses shows the engine's message and cannot be added.
    ui.choose(findNamed(ui.item(), "draftType"), "Regex");
    // The pattern has nine characters, so offset 9 is its end, where the closing bracket is still
    // missing.
    ui.type(findNamed(ui.item(), "draftPatternInput"), "(unclosed");
    QTRY_VERIFY(ui.texts().contains("missing ) at offset 9"));
    QVERIFY(!findNamed(ui.item(), "addFilterButton")->isEnabled());
    QVERIFY(ui.texts().contains("Invalid Pattern"));
    // No click is needed here: the pattern input still has focus from typing.
    QTest::keyClick(&ui.window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&ui.window, Qt::Key_Backspace);
    QTRY_VERIFY(!ui.texts().contains("missing ) at offset 9"));
    QCOMPARE(store.ruleCount(), 0);

    // The pattern's placeholder follows the type.
    ui.choose(findNamed(ui.item(), "draftType"), "Country");
    QTRY_VERIFY(ui.texts().contains("e.g. US"));
    // The checkbox stays in the item tree and is only hidden, so it can still be looked up.
    QVERIFY(!findNamed(ui.item(), "draftCaseSensitive")->isVisible());
    ui.choose(findNamed(ui.item(), "draftType"), "Keyword");
    QTRY_VERIFY(ui.texts().contains("Pattern..."));

    // The draft is tested as it is typed.
    ui.type(findNamed(ui.item(), "draftPatternInput"), "spoiler");
    QTRY_VERIFY(ui.texts().contains("No Match"));
    // The capital S matters: the keyword "spoiler" matches it because case sensitivity is off.
    ui.type(findNamed(ui.item(), "sampleCommentInput"), "a Spoiler here");
    QTRY_VERIFY(ui.texts().contains("Matches Sample"));

    // Add: one rule, the field empties, and the blank draft leaves the tester without a rule.
    ui.click(findNamed(ui.item(), "addFilterButton"));
    QTRY_COMPARE(store.ruleCount(), 1);
    const FilterRule added = store.rules().first();
    QCOMPARE(added.type(), QStringLiteral("keyword"));
    QCOMPARE(added.action(), QStringLiteral("hide"));
    QCOMPARE(added.pattern(), QStringLiteral("spoiler"));
    QVERIFY(added.enabled());
    QCOMPARE(findNamed(ui.item(), "draftPatternInput")->property("text").toString(), QString());
    QTRY_VERIFY(ui.texts().contains("Add or select a rule to test."));
    QVERIFY(!ui.texts().contains("No filters yet."));
    QCOMPARE(findAllNamed(ui.item(), "filterRule").size(), 1);
    QVERIFY(findNamed(ui.item(), "clearAllButton")->isEnabled());

    // Test the rule from the list, then edit its pattern live.
    ui.choose(findNamed(ui.item(), "testerRule"), "Hide Keyword: spoiler");
    QTRY_VERIFY(ui.texts().contains("Matches Sample"));
    // This pointer is used again after the edit, so the row's input must survive the change to its
    // rule.
    QQuickItem* pattern = findNamed(ui.item(), "rulePatternInput");
    ui.type(pattern, " other ", true);
    QTRY_COMPARE(store.rules().first().pattern(), QStringLiteral("other"));
    QCOMPARE(pattern->property("text").toString(), QStringLiteral(" other ")); // as typed
    QTRY_VERIFY(ui.texts().contains("No Match"));
    QVERIFY(ui.texts().contains("Hide Keyword: other"));
    // The comment so far has no "other", but "another" contains it. The match also relies on the
    // trimmed pattern, since " other " with its spaces does not occur in the text.
    ui.type(findNamed(ui.item(), "sampleCommentInput"), " and another");
    QTRY_VERIFY(ui.texts().contains("Matches Sample"));

    // The row's switch and choices act at once.
    ui.click(findNamed(ui.item(), "ruleEnabled"));
    QTRY_VERIFY(!store.rules().first().enabled());
    QTRY_VERIFY(ui.texts().contains("No Match"));
    ui.choose(findNamed(ui.item(), "ruleAction"), "Highlight");
    QTRY_COMPARE(store.rules().first().action(), QStringLiteral("highlight"));

    // Delete: the rule goes, and the tester is left without a rule.
    ui.click(findNamed(ui.item(), "deleteRuleButton"));
    QTRY_COMPARE(store.ruleCount(), 0);
    QTRY_VERIFY(ui.texts().contains("No filters yet."));
    QVERIFY(findAllNamed(ui.item(), "filterRule").isEmpty());
    QVERIFY(ui.texts().contains("Add or select a rule to test."));
}

void TstFiltersView::profiles() {
    Ui ui;
    QTRY_VERIFY(findNamed(ui.item(), "filtersSection") != nullptr);
    FiltersStore& store = ui.store();
    // The rule goes straight into the store, since adding through the form has its own test.
    store.addFilter(
        QVariantMap{{"enabled", true}, {"type", "userId"}, {"action", "hide"}, {"pattern", "Ab12"}});

    ui.type(findNamed(ui.item(), "profileNameInput"), "Night");
    ui.click(findNamed(ui.item(), "saveProfileButton"));
    QTRY_COMPARE(store.profileCount(), 1);
    QCOMPARE(findNamed(ui.item(), "profileNameInput")->property("text").toString(), QString());
    QTRY_VERIFY(ui.texts().contains("1 saved"));
    QVERIFY(ui.texts().contains("Night"));
    QVERIFY(ui.texts().contains("Active"));
    // Only the start of the line is matched because the time after "updated" varies.
    QVERIFY(ui.texts().filter(QRegularExpression("^1 rules · updated ")).size() == 1);
    QVERIFY(
        !ui.texts().contains("Save your current rule set as a profile to switch fast between boards/modes."));

    ui.click(findNamed(ui.item(), "clearAllButton"));
    QTRY_COMPARE(store.ruleCount(), 0);
    // The notice at the bottom offers the way back.
    QTRY_VERIFY(ui.texts().contains("Cleared 1 filter"));
    ui.click(findNamed(ui.item(), "noticeAction"));
    QTRY_COMPARE(store.ruleCount(), 1);
    // The store and the list are waited for separately, as rows may appear after the count
    // changes.
    QTRY_COMPARE(findAllNamed(ui.item(), "filterRule").size(), 1);
    // The rules are cleared again so that the one counted below can only come from loading the
    // profile.
    ui.click(findNamed(ui.item(), "clearAllButton"));
    QTRY_COMPARE(store.ruleCount(), 0);
    ui.click(findNamed(ui.item(), "loadProfileButton"));
    QTRY_COMPARE(store.ruleCount(), 1);
    QTRY_COMPARE(findAllNamed(ui.item(), "filterRule").size(), 1);

    ui.click(findNamed(ui.item(), "deleteProfileButton"));
    QTRY_COMPARE(store.profileCount(), 0);
    // Deleting the profile in use must also leave no active profile behind.
    QVERIFY(!store.activeProfile().has_value());
    QTRY_VERIFY(ui.texts().contains("0 saved"));
}

// Supplies main and runs the slots. The moc include after it is needed because the Q_OBJECT class
// is declared in a source file.
QTEST_MAIN(TstFiltersView)
#include "tst_filtersview.moc"
