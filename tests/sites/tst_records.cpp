/*
 * Checks how a post's JSON object is read into typed values, with odd or absent members turning
 * into 0, false, an empty string or no time instead of an error. A check that takes data has a
 * twin ending in _data, which Qt Test runs first to fill a table; the check then runs once per
 * row. Rows go from JSON text through postFromJson to the accessors, except for the media kind,
 * which depends on an extension alone. The checks share no state, so their order is free.
 */
#include "sitesfixture.h"

#include "sites/records.h"

#include <QTest>

class TestRecords : public QObject {
    Q_OBJECT

private slots:
    void integers_data();
    void integers();
    void mediaId_data();
    void mediaId();
    void flags_data();
    void flags();
    void liveMedia_data();
    void liveMedia();
    void mediaKind_data();
    void mediaKind();
    void keepsReceivedObject();
    void defaultRecordIsEmpty();
};

void TestRecords::integers_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<qint64>("no");
    QTest::addColumn<qint64>("replies");
    QTest::addColumn<bool>("hasTime");

    // The LL suffixes matter: Qt Test compares the type of each streamed value with its column,
    // and a plain int does not match qint64.
    QTest::newRow("numbers") << R"({"no": 123, "replies": 7, "time": 1700000000})" << 123LL << 7LL << true;
    QTest::newRow("numbers as text") << R"({"no": "123", "replies": " 7 ", "time": "1700000000"})" << 123LL
                                     << 7LL << true;
    QTest::newRow("absent counts read 0") << R"({"no": 5})" << 5LL << 0LL << false;
    // Text has to be a number as a whole: "12a" gives 0, not 12, and "soon" leaves the time
    // absent.
    QTest::newRow("unreadable text reads 0")
        << R"({"no": "12a", "replies": null, "time": "soon"})" << 0LL << 0LL << false;
    QTest::newRow("numbers outside the integer range read 0")
        << R"({"no": 1e19, "replies": 1e999, "time": -1e300})" << 0LL << 0LL << false;
    // The first value fits an unsigned 64-bit integer but not a signed one, so it must read 0 and
    // not wrap to a negative number. The second is the signed maximum itself and must survive
    // exactly, which a detour through double would not allow.
    QTest::newRow("unsigned above the integer range reads 0")
        << R"({"no": 10000000000000000000, "replies": 9223372036854775807})" << 0LL << 9223372036854775807LL
        << false;
}

void TestRecords::integers() {
    QFETCH(QString, json);
    QFETCH(qint64, no);
    QFETCH(qint64, replies);
    QFETCH(bool, hasTime);
    const Post post = postFromJson(json.toStdString());
    QCOMPARE(post.no(), no);
    QCOMPARE(post.replies(), replies);
    // Unreadable and absent times both give an empty optional, so a time of 0 stays distinct from
    // no time.
    QCOMPARE(post.time().has_value(), hasTime);
}

void TestRecords::mediaId_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("tim");

    QTest::newRow("number") << R"({"tim": 1700000000123})"
                            << "1700000000123";
    QTest::newRow("text") << R"({"tim": "a1b2c3"})"
                          << "a1b2c3";
    // The id is text for use in URLs, so 1.7e12 has to come out in plain digits, without an
    // exponent.
    QTest::newRow("number with exponent") << R"({"tim": 1.7e12})"
                                          << "1700000000000";
    QTest::newRow("absent") << R"({"no": 1})"
                            << "";
    QTest::newRow("not a number or text") << R"({"tim": [1]})"
                                          << "";
}

void TestRecords::mediaId() {
    QFETCH(QString, json);
    QFETCH(QString, tim);
    QCOMPARE(postFromJson(json.toStdString()).tim(), tim);
}

void TestRecords::flags_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("set");

    QTest::newRow("1") << "1" << true;
    QTest::newRow("1.0") << "1.0" << true;
    QTest::newRow("text 1") << R"("1")" << true;
    QTest::newRow("0") << "0" << false;
    // A flag is set when its value equals 1; being nonzero is not enough.
    QTest::newRow("2") << "2" << false;
    QTest::newRow("true is not 1") << "true" << false;
    QTest::newRow("text yes") << R"("yes")" << false;
    QTest::newRow("null") << "null" << false;
}

void TestRecords::flags() {
    QFETCH(QString, value);
    QFETCH(bool, set);
    // One arg call fills both %1 markers, so the two flags get the same raw JSON value, quotes
    // included.
    const Post post =
        postFromJson(QStringLiteral(R"({"sticky": %1, "spoiler": %1})").arg(value).toStdString());
    QCOMPARE(post.sticky(), set);
    QCOMPARE(post.spoiler(), set);
    // This member is not in the JSON, so it shows that an absent flag reads false.
    QVERIFY(!post.closed());
}

void TestRecords::liveMedia_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("live");

    // Live media needs a non-empty tim, a non-empty ext and a filedeleted flag that is not set;
    // the rows below break one condition at a time.
    QTest::newRow("tim and ext") << R"({"tim": 1, "ext": ".png"})" << true;
    QTest::newRow("file deleted") << R"({"tim": 1, "ext": ".png", "filedeleted": 1})" << false;
    QTest::newRow("file deleted as text") << R"({"tim": 1, "ext": ".png", "filedeleted": "1"})" << false;
    QTest::newRow("filedeleted 0") << R"({"tim": 1, "ext": ".png", "filedeleted": 0})" << true;
    QTest::newRow("empty ext") << R"({"tim": 1, "ext": ""})" << false;
    QTest::newRow("no tim") << R"({"ext": ".png"})" << false;
    QTest::newRow("empty tim") << R"({"tim": "", "ext": ".png"})" << false;
}

void TestRecords::liveMedia() {
    QFETCH(QString, json);
    QFETCH(bool, live);
    QCOMPARE(postFromJson(json.toStdString()).hasLiveMedia(), live);
}

void TestRecords::mediaKind_data() {
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("kind");

    QTest::newRow("webm") << ".webm"
                          << "video";
    QTest::newRow("mp4") << ".mp4"
                         << "video";
    QTest::newRow("mov") << ".mov"
                         << "video";
    QTest::newRow("gif") << ".gif"
                         << "gif";
    QTest::newRow("pdf") << ".pdf"
                         << "pdf";
    QTest::newRow("jpg") << ".jpg"
                         << "image";
    QTest::newRow("none counts as jpg") << ""
                                        << "image";
    // Extensions are compared with their dot and letter case, so ".WEBM" matches no video type and
    // falls back to "image".
    QTest::newRow("exact comparison") << ".WEBM"
                                      << "image";
}

void TestRecords::mediaKind() {
    QFETCH(QString, ext);
    QFETCH(QString, kind);
    QCOMPARE(mediaKindOf(ext), kind);
}

void TestRecords::keepsReceivedObject() {
    // Exports write back what came in: every member, in the order received, unknown ones too.
    const std::string_view text = R"({"no":"9","zeta":1,"com":"a &amp; b","alpha":[true,null]})";
    const Post post = postFromJson(text);
    const Post copy = post;
    // Serialising a copy shows that the object travels with the record. "no" stays the text "9",
    // and "zeta" stays ahead of "alpha", so nothing is converted or sorted.
    QCOMPARE(json::serialize(copy.json()), QByteArray(text.data(), qsizetype(text.size())));
    QCOMPARE(copy.com(), QStringLiteral("a &amp; b"));
}

void TestRecords::defaultRecordIsEmpty() {
    const Post post;
    QVERIFY(post.json().empty());
    QCOMPARE(post.no(), 0);
    QVERIFY(!post.hasLiveMedia());
}

// The class lives in this source file, so the moc output included next must come after its
// definition.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
