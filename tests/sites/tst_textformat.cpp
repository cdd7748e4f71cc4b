/*
 * Checks the conversions from raw post values to text for display: comment HTML to plain text,
 * entity decoding, shortening, file sizes and relative times. Tables of input and expected output
 * drive the checks, and one further check compares the entity decoder with a simple reference over
 * many generated strings. Plain text removes tags before it decodes entities, so the tag and
 * entity tables depend on the same order of steps. The current time is passed in, which keeps the
 * results independent of the clock.
 */
#include "sites/textformat.h"

#include <QDateTime>
#include <QTest>

class TestTextFormat : public QObject {
    Q_OBJECT

private slots:
    void plainText_data();
    void plainText();
    void entities_data();
    void entities();
    void entitiesMatchRuleByRuleReplacement();
    void truncate_data();
    void truncate();
    void fileSize_data();
    void fileSize();
    void relativeTime_data();
    void relativeTime();
};

void TestTextFormat::plainText_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");

    // The result of decoding is not decoded again: &amp;lt; becomes &lt; and stops there.
    QTest::newRow("escaped escape is decoded once") << "&gt;&gt;123<br>&amp;lt;b"
                                                    << ">>123\n&lt;b";
    QTest::newRow("br forms") << "a<BR>b<br/>c<br  />d<br\t>e"
                              << "a\nb\nc\nd\ne";
    // A wbr leaves nothing behind, not even a space, so "long" and "word" join.
    QTest::newRow("wbr removed, other tags removed")
        << "<span class=\"quote\">long<wbr>word</span> <a href=\"#p1\">x</a>"
        << "longword x";
    QTest::newRow("br with attributes is just a tag") << "a<br class=\"x\">b"
                                                      << "ab";
    QTest::newRow("lone < stays") << "1 < 2"
                                  << "1 < 2";
    // Tags have to be removed before entities are decoded; the other way round, the decoded <b>
    // would be taken for a tag and vanish.
    QTest::newRow("decoded < never makes a tag") << "&lt;b&gt;bold&lt;/b&gt;"
                                                 << "<b>bold</b>";
    // Trimming comes after br has become a newline, so line breaks at the ends go as well.
    QTest::newRow("trimmed") << " <br> text <br> "
                             << "text";
    QTest::newRow("null") << QString() << "";
}

void TestTextFormat::plainText() {
    QFETCH(QString, html);
    QFETCH(QString, text);
    QCOMPARE(plainTextOf(html), text);
}

void TestTextFormat::entities_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");

    QTest::newRow("each entity") << "&gt;&lt;&quot;&amp;&#39;&#039;&apos;"
                                 << "><\"&'''";
    // The order of the rules shows here: lt and gt are handled before amp, so what amp uncovers
    // stays encoded.
    QTest::newRow("amp after lt and gt") << "&amp;lt;&amp;gt;"
                                         << "&lt;&gt;";
    // The apostrophe rules follow amp, so &amp;#039; turns into &#039; and then into an
    // apostrophe.
    QTest::newRow("amp before apostrophe") << "&amp;#039;&amp;apos;"
                                           << "''";
    QTest::newRow("case matters") << "&GT;&Amp;"
                                  << "&GT;&Amp;";
    QTest::newRow("no tags removed, no trimming") << " <b>&quot;</b> "
                                                  << " <b>\"</b> ";
    QTest::newRow("null") << QString() << "";
}

void TestTextFormat::entities() {
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QCOMPARE(decodeEntities(text), decoded);
}

// Every mix of up to four entity fragments decodes as the rules applied one after another would.
void TestTextFormat::entitiesMatchRuleByRuleReplacement() {
    // The ampersand is a fragment of its own, so joining pieces also forms nested entities: "&",
    // "amp;" and "#39;" give &amp;#39;, which must end as an apostrophe.
    const QStringList fragments = {"&", "amp;", "gt;", "lt;", "quot;", "#39;", "#039;", "apos;", "x"};
    const auto ruleByRule = [](QString text) {
        // The order of this list is the expected behaviour: moving amp to the front would also
        // decode &amp;lt; completely.
        const std::pair<const char*, const char*> rules[] = {{"&gt;", ">"},  {"&lt;", "<"},  {"&quot;", "\""},
                                                             {"&amp;", "&"}, {"&#39;", "'"}, {"&#039;", "'"},
                                                             {"&apos;", "'"}};
        for (const auto& [from, to] : rules)
            text.replace(QLatin1String(from), QLatin1String(to));
        return text;
    };
    // The empty string is the seed that the first pass extends.
    QStringList texts = {QString()};
    // Each pass appends every fragment to every string of the pass before, giving 9, 81, 729 and
    // 6561 strings, 7380 in all.
    for (int length = 1; length <= 4; ++length) {
        QStringList longer;
        for (const QString& text : std::as_const(texts))
            for (const QString& fragment : fragments)
                longer << text + fragment;
        for (const QString& text : std::as_const(longer))
            QCOMPARE(decodeEntities(text), ruleByRule(text));
        texts = longer;
    }
}

void TestTextFormat::truncate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("truncated");

    const QString sixtyOne(61, u'x');
    // The ellipsis counts towards the limit: 59 letters plus one sign make 60.
    QTest::newRow("61 to 60") << sixtyOne << 60 << QString(59, u'x') + u'…';
    QTest::newRow("fits exactly") << sixtyOne << 61 << sixtyOne;
    QTest::newRow("shorter") << "abc" << 10 << "abc";
    // The emoji takes two UTF-16 units. A limit of 4 leaves 3 units for text, which would cut the
    // pair in half, so the cut moves back to "ab".
    QTest::newRow("keeps surrogate pairs whole")
        << QStringLiteral("ab\U0001F600cd") << 4 << QStringLiteral("ab…");
    // The ellipsis appears even at a limit of 0, so here the result is longer than n.
    QTest::newRow("zero") << "abc" << 0 << "…";
}

void TestTextFormat::truncate() {
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, truncated);
    QCOMPARE(truncateText(text, n), truncated);
}

void TestTextFormat::fileSize_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << 0LL << "0 B";
    QTest::newRow("1023") << 1023LL << "1023 B";
    QTest::newRow("1024") << 1024LL << "1.0 KB";
    QTest::newRow("1536") << 1536LL << "1.5 KB";
    // The unit is chosen from the byte count before rounding: 1048575 is below 1 MB, and 1023.999
    // KB then rounds to 1024.0.
    QTest::newRow("just under 1 MB") << 1048575LL << "1024.0 KB";
    QTest::newRow("1048576") << 1048576LL << "1.0 MB";
    QTest::newRow("3.3 MB") << 3460300LL << "3.3 MB";
}

void TestTextFormat::fileSize() {
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(formatFileSize(bytes), text);
}

void TestTextFormat::relativeTime_data() {
    QTest::addColumn<qint64>("secondsAgo");
    QTest::addColumn<QString>("text");

    QTest::newRow("59 s") << 59LL << "just now";
    // A negative age, as from a clock that differs, is treated like a fresh post.
    QTest::newRow("in the future") << -3600LL << "just now";
    QTest::newRow("60 s") << 60LL << "1m ago";
    // Units are cut off, not rounded: 3599 seconds are 59 whole minutes.
    QTest::newRow("59 min 59 s") << 3599LL << "59m ago";
    QTest::newRow("90 min") << 5400LL << "1h ago";
    QTest::newRow("23 h 59 min") << 86399LL << "23h ago";
    QTest::newRow("6 d 23 h") << 601199LL << "6d ago";
    QTest::newRow("8 d, same year: no year") << 8 * 86400LL << "Jun 7";
    // 173 days before 15 June 2024 is 25 December 2023; the year is shown since it differs from
    // the current one.
    QTest::newRow("last year") << 173 * 86400LL << "Dec 25, 2023";
}

void TestTextFormat::relativeTime() {
    QFETCH(qint64, secondsAgo);
    QFETCH(QString, text);
    // Local noon, so whole days back stay on the same local time whatever the time zone.
    const qint64 nowMs = QDateTime(QDate(2024, 6, 15), QTime(12, 0)).toMSecsSinceEpoch();
    // The post time is in seconds but the current time in milliseconds, hence the division for the
    // first argument alone.
    QCOMPARE(formatRelativeTime(nowMs / 1000 - secondsAgo, nowMs), text);
}

QTEST_GUILESS_MAIN(TestTextFormat)
#include "tst_textformat.moc"
