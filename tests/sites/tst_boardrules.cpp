/*
 * Checks how board ids are normalized, how a board is judged NSFW and how the category lists are
 * filtered by that judgement. The first three tests are table-driven: a _data slot fills the rows
 * and the slot of the same name runs once per row. Records are written as JSON text and parsed in
 * the test, so the rules meet the same value types as real input: numbers, texts, booleans, null
 * and lists.
 */
#include "host/json.h"
#include "sites/boardrules.h"
#include "sites/records.h"

#include <QSet>
#include <QTest>

// Lets an optional bool be stored in a QVariant, which the test table needs for its column and for
// QFETCH.
Q_DECLARE_METATYPE(std::optional<bool>)

class TestBoardRules : public QObject {
    Q_OBJECT

private slots:
    void normalize_data();
    void normalize();
    void nsfwFlag_data();
    void nsfwFlag();
    void nsfwBoard_data();
    void nsfwBoard();
    void safeBoards();
    void categories();
};

void TestBoardRules::normalize_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("normalized");

    QTest::newRow("slashes and case") << "/G/"
                                      << "g";
    QTest::newRow("blanks") << "  /vg/ "
                            << "vg";
    // An inner slash is dropped and does not split the id: "r/9k" becomes "r9k", not "r" or "9k".
    QTest::newRow("inner slash") << "r/9k"
                                 << "r9k";
}

void TestBoardRules::normalize() {
    QFETCH(QString, id);
    QFETCH(QString, normalized);
    QCOMPARE(normalizeBoardId(id), normalized);
}

// The flag has three states: yes, no and no statement. A value that cannot be read must give the
// third, so that a caller can go on to another marker.
void TestBoardRules::nsfwFlag_data() {
    QTest::addColumn<QString>("value"); // JSON text; empty = absent
    QTest::addColumn<std::optional<bool>>("flag");

    const std::optional<bool> none;
    QTest::newRow("absent") << "" << none;
    QTest::newRow("true") << "true" << std::optional(true);
    QTest::newRow("false") << "false" << std::optional(false);
    QTest::newRow("1") << "1" << std::optional(true);
    QTest::newRow("0") << "0" << std::optional(false);
    // Among numbers only 1 and 0 are rows with a meaning; 2 is not treated as true.
    QTest::newRow("2") << "2" << none;
    // Texts are compared without outer blanks and regardless of case, so "Yes " counts as yes.
    QTest::newRow("text Yes and blank") << R"("Yes ")" << std::optional(true);
    QTest::newRow("text ADULT") << R"(" ADULT")" << std::optional(true);
    QTest::newRow("text y") << R"("y")" << std::optional(true);
    QTest::newRow("text off") << R"("off")" << std::optional(false);
    QTest::newRow("text worksafe") << R"("worksafe")" << std::optional(false);
    QTest::newRow("text 0") << R"("0")" << std::optional(false);
    QTest::newRow("text maybe") << R"("maybe")" << none;
    QTest::newRow("blank text") << R"("  ")" << none;
    QTest::newRow("null") << "null" << none;
    QTest::newRow("list") << "[1]" << none;
}

void TestBoardRules::nsfwFlag() {
    QFETCH(QString, value);
    QFETCH(std::optional<bool>, flag);
    if (value.isEmpty()) {
        // A missing field is passed as a null pointer, which is a different input from the JSON
        // null in the table, though both give no statement.
        QCOMPARE(parseNsfwFlag(nullptr), flag);
        return;
    }
    const auto parsed = json::parse(value.toStdString());
    QVERIFY(parsed);
    QCOMPARE(parseNsfwFlag(&*parsed), flag);
}

// The rows fix the order of the markers: ws_board beats is_nsfw, is_nsfw beats the category, and
// the category beats the fixed set. A marker with an unreadable value is passed over, as with
// is_nsfw "maybe", where nsfw 0 then decides.
void TestBoardRules::nsfwBoard_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("record"); // JSON object; empty = no record
    QTest::addColumn<bool>("nsfw");

    QTest::newRow("set member, slashes and case") << "/B/"
                                                  << "" << true;
    QTest::newRow("safe board") << "g"
                                << "" << false;
    // An empty id is never NSFW here, even though ws_board 0 makes the board "g" NSFW further
    // down.
    QTest::newRow("empty id") << ""
                              << R"({"ws_board": 0})" << false;
    // ws_board has the opposite sense of the other flags: 1 means work-safe. It therefore clears
    // "b", although both is_nsfw and the fixed set say otherwise.
    QTest::newRow("ws_board 1 beats the set") << "b"
                                              << R"({"ws_board": 1, "is_nsfw": true})" << false;
    QTest::newRow("ws_board 0") << "g"
                                << R"({"ws_board": 0})" << true;
    QTest::newRow("ws_board text 0") << "g"
                                     << R"({"ws_board": "0"})" << true;
    QTest::newRow("ws_board text 1") << "pol"
                                     << R"({"ws_board": "1"})" << false;
    QTest::newRow("ws_board 2 says nothing") << "b"
                                             << R"({"ws_board": 2})" << true;
    QTest::newRow("is_nsfw Yes beats a safe category")
        << "g"
        << R"({"is_nsfw": "Yes ", "category": "safe"})" << true;
    QTest::newRow("is_nsfw maybe, nsfw 0") << "b"
                                           << R"({"is_nsfw": "maybe", "nsfw": 0})" << false;
    QTest::newRow("nsfw true") << "g"
                               << R"({"nsfw": true})" << true;
    QTest::newRow("adult category") << "g"
                                    << R"({"category": " Adult "})" << true;
    QTest::newRow("sfw category") << "b"
                                  << R"({"category": "SFW"})" << false;
    // The category "misc" is neither adult nor safe, so the id alone decides, and "b" is in the
    // set.
    QTest::newRow("unknown category falls back to the set") << "b"
                                                            << R"({"category": "misc"})" << true;
    QTest::newRow("record without markers") << "g"
                                            << R"({"board": "g", "title": "Technology"})" << false;
}

void TestBoardRules::nsfwBoard() {
    QFETCH(QString, id);
    QFETCH(QString, record);
    QFETCH(bool, nsfw);
    // Without a record only the id is judged, against the fixed set.
    if (record.isEmpty()) {
        QCOMPARE(isNsfwBoard(id), nsfw);
        return;
    }
    const auto parsed = json::parse(record.toStdString());
    QVERIFY(parsed && parsed->is_object());
    const Board board(parsed->get_object());
    QCOMPARE(isNsfwBoard(id, &board), nsfw);
}

void TestBoardRules::safeBoards() {
    // "/POL/" shows that ids are normalized for the lookup. When NSFW boards are allowed, the list
    // must come back unchanged, slashes and capitals included.
    const QStringList ids{"g", "b", "/POL/", "v", "gif"};
    QCOMPARE(filterSafeBoards(ids, false), (QStringList{"g", "v"}));
    QCOMPARE(filterSafeBoards(ids, true), ids);
}

void TestBoardRules::categories() {
    const QList<BoardCategory>& all = boardCategories();
    QCOMPARE(all.size(), 17);
    QCOMPARE(categoriesFor(true).size(), 17);

    // The fixed NSFW set is exactly the boards of the last two categories.
    const QStringList nsfwCategoryBoards = all[15].boardIds + all[16].boardIds;
    QCOMPARE(nsfwBoardIds(), nsfwCategoryBoards);
    QCOMPARE(nsfwBoardIds().size(), 20);

    // Dropping the two NSFW categories leaves 17 - 2 = 15. The loop then shows that these are the
    // first 15 of the full list, in the same order and with their boards intact.
    const QList<BoardCategory> safe = categoriesFor(false);
    QCOMPARE(safe.size(), 15);
    for (qsizetype i = 0; i < safe.size(); ++i) {
        QCOMPARE(safe[i].name, all[i].name);
        QCOMPARE(safe[i].boardIds, all[i].boardIds);
    }
    QCOMPARE(safe.last().name, QStringLiteral("Discussion"));
    // This list is not filtered: it contains "gif", which the safe filter above removes.
    QCOMPARE(videoBoardIds(), (QStringList{"wsg", "gif", "v", "vg", "sp", "ck", "wg"}));
}

// No window is used, so a plain core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestBoardRules)
#include "tst_boardrules.moc"
