// The thread export files over the sample threads (markup sampler 100, media sampler 200) and over
// hand-made records with missing fields: every comment form of the Markdown conversion, the header
// line, the picture line, and the JSON file holding every record as received.
#include "host/endpointconfig.h"
#include "host/json.h"
#include "sampledata/sampledata.h"
#include "sampledata/samplethreadplanner.h"
#include "sites/documents.h"
#include "sites/siteconfig.h"
#include "ui/export/prettyjson.h"
#include "ui/export/threadexport.h"

#include <QTest>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

using namespace threadexport;

namespace {

// The static is built on the first call and then shared, so the reference stays valid for the
// whole run and all rows see the same default endpoints.
const SiteConfig& sites() {
    static const SiteConfig config(EndpointConfig::buildDefaults());
    return config;
}

// Posts come back in thread order, so a caller may use an index as a position. A thread the
// planner lacks ends the program through qFatal, because QVERIFY returns without a value and can't
// be used in a function that has to return one.
QList<Post> sampleThread(const QString& site, const QString& board, qint64 no) {
    SampleData data(SampleMediaHosts({{"8kun", {"media.eightk.test"}}}));
    const auto document = data.threadJson(site, board, no);
    if (!document)
        qFatal("no sample thread");
    return documents::decodeThreadPosts(*document).value;
}

// The text has to be a valid JSON object: boost's parse throws on bad JSON and as_object throws on
// any other kind of value, which fails the calling test.
Post post(const char* json) {
    return Post(boost::json::parse(json).as_object());
}

// Goes through the same isoTimestamp as the export, so a comparison with it shows which time was
// printed and not how it is spelled. The spelling is pinned by the literal rows of missingFields
// and by the JSON test.
QString isoOf(qint64 seconds) {
    return isoTimestamp(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC));
}

} // namespace

// A slot ending in _data fills the table for its partner, which then runs once per row and fetches
// the columns by name.
class TestThreadExport : public QObject {
    Q_OBJECT

private slots:
    void markupThreadHeadAndHeaders() {
        const QList<Post> posts = sampleThread("4chan", "g", SampleThreadPlanner::markupThread);
        const QStringList lines = threadToMarkdown(posts, "g", 100, sites()).split('\n');
        // "&amp;" in the subject is decoded.
        QCOMPARE(lines.at(0), QStringLiteral("# Markup sampler & friends"));
        QCOMPARE(lines.at(1),
                 QStringLiteral("**Board:** /g/ | **Thread:** 100 | **Posts:** %1").arg(posts.size()));
        QCOMPARE(lines.at(2), QString());
        QCOMPARE(lines.at(3), QStringLiteral("---"));
        // The time is dereferenced below without a check, so the sampler's opening post must carry
        // one.
        const Post& op = posts.first();
        QCOMPARE(lines.at(4),
                 QStringLiteral("**%1** %2 No.100 %3").arg(op.name(), op.trip(), isoOf(*op.time())));
        QVERIFY(lines.at(4).endsWith(u'Z'));
    }

    // The index is a position in the thread and not a post number. The two run in step from 100,
    // so index 12 is post 112, the one whose text quotes itself.
    void markupThreadComments_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("markdown");
        QTest::newRow("entities and tags")
            << 0
            << "Every way a comment can be written has a post in this thread.\n"
               "Bold words, italic words, strong words and emphasised words.\n"
               "Entities: fish & chips, \"quoted\", it's, 3 < 4 > 2.";
        QTest::newRow("quote link") << 1 << ">>100\nA plain quote link to the opening post.";
        // Green text gains a blank after its ">" and so becomes a Markdown quote, while the
        // ">>101" inside it stays whole. A quote link alone on a line gets no blank either.
        QTest::newRow("greentext holding a quote link")
            << 2 << "> a greentext line\n> implying >>101 was right\nPlain text after the green lines.";
        QTest::newRow("spoilers")
            << 5
            << "Spoiler ahead: ||the lantern was empty all along||.\nAnother one with an entity: ||5 < 7||";
        // Line breaks already in the comment pass through untouched, the "\r\n" included; a br of
        // whatever spelling turns into a plain "\n".
        QTest::newRow("every br spelling")
            << 10
            << "First raw line\nSecond raw line\r\nThird raw line\nAfter a self-closing br\n"
               "After a spaced br\nAfter an upper-case br";
        // A second decoding pass would turn "&lt;b&gt;" into a real looking tag, so text that is
        // still escaped after one pass has to remain so.
        QTest::newRow("entities decoded once, word breaks")
            << 11
            << "Escaped markup stays text: &lt;b&gt;not bold&lt;/b&gt;\n"
               "Apostrophes: 'single', &apos;named&apos;, 'padded'\n"
               "Word breaks: Supercalifragilisticexpialidocious";
        QTest::newRow("several quote links") << 12
                                             << "Several quotes: >>101 >>101 >>102\n"
                                                "An unlinked quote with a blank: >> 105\n"
                                                "A raw quote: >>104\nThis post quotes itself: >>112";
        QTest::newRow("spoiler around a quote link")
            << 15 << "||>>100 quoted in secret||\nbold with italic inside\nan italic line";
        // A "<" that no ">" follows is text. Tag removal that ran on to the end of the comment
        // would lose it.
        QTest::newRow("stray bracket stays") << 16
                                             << "Unlinked address: https://example.com/plain-text-link\nThis "
                                                "comment ends with a stray bracket <";
    }
    void markupThreadComments() {
        QFETCH(int, index);
        QFETCH(QString, markdown);
        const QList<Post> posts = sampleThread("4chan", "g", SampleThreadPlanner::markupThread);
        QCOMPARE(commentToMarkdown(posts.at(index).com()), markdown);
        // And the comment stands in the file between the post's empty lines.
        QVERIFY(threadToMarkdown(posts, "g", 100, sites()).contains("\n\n" + markdown + "\n"));
    }

    void mediaThreadPictureLines_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("board");
        QTest::newRow("4chan") << "4chan"
                               << "g";
        QTest::newRow("proxied site") << "8kun"
                                      << "tech";
    }
    void mediaThreadPictureLines() {
        QFETCH(QString, site);
        QFETCH(QString, board);
        const QList<Post> posts = sampleThread(site, board, SampleThreadPlanner::mediaThread);
        const QString markdown = threadToMarkdown(posts, board, 200, sites());
        int pictures = 0;
        for (const Post& each : posts) {
            // A picture needs both its stored name and its extension; a post with just one of them
            // gets no line.
            if (each.tim().isEmpty() || each.ext().isEmpty())
                continue;
            ++pictures;
            const QString line =
                QStringLiteral("\n\n![%1](%2)\n")
                    .arg(each.filename().isEmpty() ? each.tim() : each.filename(),
                         sites().fullMediaUrl(board, each.tim(), each.ext(), each.archiveFileUrl()));
            QVERIFY2(markdown.contains(line), qPrintable(line));
        }
        // Without a lower bound the loop above would pass on a thread that has no pictures.
        QVERIFY(pictures >= 10);
        // No tag may be left over. The markup sampler can't be held to this, as one of its
        // comments ends with a bare "<".
        QVERIFY(!markdown.contains("<"));
    }

    void missingFields_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("postLines");
        // An empty trip and a missing time still leave their blanks in the header line, hence two
        // blanks before "No.123" and one after it.
        QTest::newRow("no name, trip or time") << "{\"no\":123}"
                                               << "---\n**Anonymous**  No.123 \n\n";
        // Only an absent name becomes "Anonymous". A present but empty one prints as nothing
        // between the asterisks, and a time of 0 counts as no time.
        QTest::newRow("empty name stays empty") << "{\"no\":5,\"name\":\"\",\"time\":0}"
                                                << "---\n****  No.5 \n\n";
        // 1706702400 seconds is noon UTC on 31 January 2024. The id takes a line of its own
        // directly under the header, before the empty line.
        QTest::newRow("trip, id and time")
            << "{\"no\":7,\"name\":\"Anon\",\"trip\":\"!Ab1\",\"id\":\"x9Y\",\"time\":1706702400}"
            << "---\n**Anon** !Ab1 No.7 2024-01-31T12:00:00.000Z\nID: x9Y\n\n";
        QTest::newRow("quote link, break, quote")
            << "{\"no\":8,\"com\":\"<a href=\\\"#p123\\\" class=\\\"quotelink\\\">&gt;&gt;123</a><br><span "
               "class=\\\"quote\\\">&gt;implying</span>\"}"
            << "---\n**Anonymous**  No.8 \n\n>>123\n> implying\n";
        // The missing comment still takes up its empty line, so two empty lines precede the
        // picture. A numeric tim is written as plain digits, both as alternative text and in the
        // address.
        QTest::newRow("file without comment or filename")
            << "{\"no\":9,\"tim\":1717200000123,\"ext\":\".png\"}"
            << "---\n**Anonymous**  No.9 \n\n\n![1717200000123](https://i.4cdn.org/g/1717200000123.png)\n";
    }
    void missingFields() {
        QFETCH(QString, record);
        QFETCH(QString, postLines);
        // The 42 in the head comes from the argument and not from the record's own number; with no
        // subject it also makes up the title.
        const QString markdown = threadToMarkdown({post(record.toUtf8().constData())}, "g", 42, sites());
        QCOMPARE(markdown,
                 QStringLiteral("# Thread No.42\n**Board:** /g/ | **Thread:** 42 | **Posts:** 1\n\n") +
                     postLines);
    }

    // "&amp;amp;" must end as "&amp;" and not as "&", which shows a single decoding pass. Both
    // numeric spellings of the apostrophe, with and without the leading zero, are understood.
    void subjectEntitiesDecodeOnce() {
        const QString markdown = threadToMarkdown(
            {post("{\"no\":1,\"sub\":\"Fish &amp;amp; chips &#039;n&#39; &quot;peas&quot; &lt;3\"}")}, "g", 1,
            sites());
        QCOMPARE(markdown.section('\n', 0, 0), QStringLiteral("# Fish &amp; chips 'n' \"peas\" <3"));
    }

    // With no posts the rule and the empty line before it are missing too, and no first post may
    // be read for the title.
    void emptyThreadHasOnlyItsHead() {
        QCOMPARE(threadToMarkdown({}, "g", 5, sites()),
                 QStringLiteral("# Thread No.5\n**Board:** /g/ | **Thread:** 5 | **Posts:** 0\n"));
    }

    void jsonKeepsEveryRecordAsReceived() {
        const QList<Post> posts = sampleThread("8kun", "tech", SampleThreadPlanner::mediaThread);
        // The last three digits are milliseconds, which must survive as ".123" in the exported
        // time.
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(1717243200123, Qt::UTC);
        const QByteArray text = threadToJson(posts, "tech", 200, at);
        const auto parsed = json::parse(std::string_view(text.constData(), size_t(text.size())));
        QVERIFY(parsed && parsed->is_object());
        const auto& document = parsed->as_object();
        QStringList keys;
        // A boost JSON object iterates in the order of insertion, so this list checks the order of
        // the keys as well as their names.
        for (const auto& member : document)
            keys << QString::fromUtf8(member.key().data(), qsizetype(member.key().size()));
        QCOMPARE(keys, (QStringList{"boardId", "threadNo", "exportedAt", "posts"}));
        QCOMPARE(document.at("threadNo").as_int64(), 200);
        QCOMPARE(json::stringAt(document, "exportedAt"), QStringLiteral("2024-06-01T12:00:00.123Z"));
        const auto& written = document.at("posts").as_array();
        QCOMPARE(qsizetype(written.size()), posts.size());
        for (qsizetype i = 0; i < posts.size(); ++i) // members, their order and values as received
            QCOMPARE(boost::json::serialize(written.at(size_t(i))),
                     boost::json::serialize(posts.at(i).json()));
        // Parsing ignores white space, so the indentation of two blanks per level is checked on
        // the raw text.
        QVERIFY(text.startsWith("{\n  \"boardId\": \"tech\",\n  \"threadNo\": 200,\n"));
        QVERIFY(text.contains("\n  \"posts\": [\n    {\n      \"no\": 200,"));
        QVERIFY(!text.endsWith('\n'));
    }

    void prettyJsonForms_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty containers") << "{\"a\":{},\"b\":[]}"
                                          << "{\n  \"a\": {},\n  \"b\": []\n}";
        QTest::newRow("nested list") << "[1,[true,null]]"
                                     << "[\n  1,\n  [\n    true,\n    null\n  ]\n]";
        // A whole double loses its fraction, 3.0 becoming 3, so reading the text back yields an
        // integer.
        QTest::newRow("doubles in their shortest form") << "[1.5,0.1,-2e-7,3.0]"
                                                        << "[\n  1.5,\n  0.1,\n  -2e-7,\n  3\n]";
        QTest::newRow("escapes") << "{\"q\\\"k\":\"line\\nbreak \\u00e9\"}"
                                 << "{\n  \"q\\\"k\": \"line\\nbreak é\"\n}";
    }
    void prettyJsonForms() {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromUtf8(prettyJson(boost::json::parse(value.toStdString()))), text);
    }
};

QTEST_GUILESS_MAIN(TestThreadExport)
#include "tst_threadexport.moc"
