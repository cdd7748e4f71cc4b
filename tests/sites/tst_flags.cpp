/*
 * Table-driven tests for reading flags out of a post. A row holds the post as JSON, which
 * postFromJson() converts before the code under test sees it. flagBadgesOf() is checked for
 * complete badges with code, name, emoji and image address, and flagCodesOf() for the bare list of
 * codes.
 */
#include "sitesfixture.h"

#include "sites/flags.h"

#include <QTest>

namespace {

const QString staticBase = QStringLiteral("https://s.static.test");
// The variation selector U+FE0F after the flag asks for emoji display. This is the expected
// fallback when no emoji can be formed from the code.
const QString whiteFlag = QStringLiteral("\U0001F3F3\uFE0F");

} // namespace

class TestFlags : public QObject {
    Q_OBJECT

private slots:
    void badges_data();
    void badges();
    void codes_data();
    void codes();
};

void TestFlags::badges_data() {
    QTest::addColumn<QString>("post");
    QTest::addColumn<QList<FlagBadge>>("badges");

    QTest::newRow("none") << R"({"no": 1})" << QList<FlagBadge>{};
    // Each letter maps to a regional indicator counted from U+1F1E6 for A: U is 20 places on,
    // giving U+1F1FA, and S is 18, giving U+1F1F8. The image name uses the code in lower case.
    QTest::newRow("country with name")
        << R"({"country": "US", "country_name": "United States"})"
        << QList<FlagBadge>{{"country", "US", "United States", QStringLiteral("\U0001F1FA\U0001F1F8"),
                             staticBase + "/image/country/us.gif"}};
    QTest::newRow("country trimmed and upper-cased, name falls back to the code")
        << R"({"country": " gb "})"
        << QList<FlagBadge>{{"country", "GB", "GB", QStringLiteral("\U0001F1EC\U0001F1E7"),
                             staticBase + "/image/country/gb.gif"}};
    // One letter cannot form a pair of regional indicators, so the badge keeps its name but gets
    // the fallback flag and an empty image address.
    QTest::newRow("one-letter country: no code, white flag, no image")
        << R"({"country": " x ", "country_name": "Unknown"})"
        << QList<FlagBadge>{{"country", "X", "Unknown", whiteFlag, {}}};
    QTest::newRow("board flag from the table: rainbow sequence")
        << R"({"board_flag": "gy", "flag_name": "Gay"})"
        << QList<FlagBadge>{
               {"boardFlag", "GY", "Gay", QStringLiteral("\U0001F3F3\uFE0F\u200D\U0001F308"), {}}};
    QTest::newRow("pirate flag sequence")
        << R"({"board_flag": "PC"})"
        << QList<FlagBadge>{{"boardFlag", "PC", "PC", QStringLiteral("\U0001F3F4\u200D\u2620\uFE0F"), {}}};
    // The badge code drops the hyphen, while flagCodesOf() keeps it as "T-R".
    QTest::newRow("board flag letters only")
        << R"({"board_flag": "t-r"})"
        << QList<FlagBadge>{{"boardFlag", "TR", "TR", QStringLiteral("\U0001F333"), {}}};
    QTest::newRow("board flag outside the table uses regional indicators")
        << R"({"board_flag": "DE"})"
        << QList<FlagBadge>{{"boardFlag", "DE", "DE", QStringLiteral("\U0001F1E9\U0001F1EA"), {}}};
    QTest::newRow("board flag without letters")
        << R"({"board_flag": " 42 "})" << QList<FlagBadge>{{"boardFlag", "42", "42", whiteFlag, {}}};
    // Country comes first although the JSON lists the board flag first.
    QTest::newRow("country first, then board flag")
        << R"({"board_flag": "EU", "flag_name": "Europe", "country": "FR", "country_name": "France"})"
        << QList<FlagBadge>{{"country", "FR", "France", QStringLiteral("\U0001F1EB\U0001F1F7"),
                             staticBase + "/image/country/fr.gif"},
                            {"boardFlag", "EU", "Europe", QStringLiteral("\U0001F1EA\U0001F1FA"), {}}};
}

void TestFlags::badges() {
    QFETCH(QString, post);
    QFETCH(QList<FlagBadge>, badges);
    const QList<FlagBadge> actual = flagBadgesOf(postFromJson(post.toStdString()), staticBase);
    // A failed QCOMPARE returns from the function, so the loop below cannot index past the end of
    // a shorter result.
    QCOMPARE(actual.size(), badges.size());
    for (qsizetype i = 0; i < badges.size(); ++i) {
        QCOMPARE(actual[i].kind, badges[i].kind);
        QCOMPARE(actual[i].code, badges[i].code);
        QCOMPARE(actual[i].name, badges[i].name);
        QCOMPARE(actual[i].emoji, badges[i].emoji);
        QCOMPARE(actual[i].imageUrl, badges[i].imageUrl);
    }
}

void TestFlags::codes_data() {
    QTest::addColumn<QString>("post");
    QTest::addColumn<QStringList>("codes");

    QTest::newRow("both") << R"({"country": "us", "board_flag": " kn "})" << QStringList{"US", "KN"};
    // Duplicates are found after trimming and upper-casing, so "us" and "US" count as one code.
    QTest::newRow("duplicate dropped") << R"({"country": "us", "board_flag": "US"})" << QStringList{"US"};
    QTest::newRow("blank dropped") << R"({"country": "  ", "board_flag": "t-r"})" << QStringList{"T-R"};
    QTest::newRow("none") << R"({})" << QStringList{};
}

void TestFlags::codes() {
    QFETCH(QString, post);
    QFETCH(QStringList, codes);
    QCOMPARE(flagCodesOf(postFromJson(post.toStdString())), codes);
}

QTEST_GUILESS_MAIN(TestFlags)
#include "tst_flags.moc"
