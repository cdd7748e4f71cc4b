/*
 * Table-driven tests for finding which posts quote which. buildQuoteGraph() yields two maps:
 * replyMap leads from a quoted post to those quoting it, and quoteMap from a post to the numbers
 * it quotes. The maps are compared as short strings, while quotedPostNumbers(), which reads a
 * single comment, is compared as a list.
 */
#include "sitesfixture.h"

#include "sites/quotegraph.h"

#include <QTest>

namespace {

// "3:10,12;5:10" with keys ascending: compact expected maps for the table.
QString describe(const QHash<qint64, QList<qint64>>& map) {
    // QHash has no fixed key order, so keys are sorted to give a stable string. The values are
    // deliberately left as they come, so the rows also check their order.
    QList<qint64> keys = map.keys();
    std::sort(keys.begin(), keys.end());
    QStringList entries;
    for (qint64 key : keys) {
        QStringList values;
        for (qint64 value : map.value(key))
            values.append(QString::number(value));
        entries.append(QStringLiteral("%1:%2").arg(key).arg(values.join(u',')));
    }
    return entries.join(u';');
}

} // namespace

class TestQuoteGraph : public QObject {
    Q_OBJECT

private slots:
    void maps_data();
    void maps();
    void quotedNumbers_data();
    void quotedNumbers();
};

void TestQuoteGraph::maps_data() {
    QTest::addColumn<QString>("posts");
    QTest::addColumn<QString>("replies");
    QTest::addColumn<QString>("quotes");

    // Post 10 quotes 5, 3 and 5 again. Each target lists post 10 once, and the quote list comes
    // out sorted as 3,5.
    QTest::newRow("repeats counted once, lists ascending")
        << R"([{"no": 10, "com": "&gt;&gt;5 &gt;&gt;3<br>&gt;&gt;5"}])"
        << "3:10;5:10"
        << "10:3,5";
    QTest::newRow("self quote and quotes outside the thread")
        << R"([{"no": 7, "com": "&gt;&gt;7 &gt;&gt;1"}])"
        << "1:7;7:7"
        << "7:1,7";
    QTest::newRow("raw, entity and blank forms") << R"([{"no": 20, "com": ">>1 &gt;&gt; 2 >>\t3"}])"
                                                 << "1:20;2:20;3:20"
                                                 << "20:1,2,3";
    QTest::newRow("reply lists ascending whatever the thread order")
        << R"([{"no": 30, "com": "&gt;&gt;1"}, {"no": 25, "com": "&gt;&gt;1"}, {"no": 26, "com": "&gt;&gt;30"}])"
        << "1:25,30;30:26"
        << "25:1;26:30;30:1";
    // Markup does not hide a quote, and 456 appears once although the href holds it too. Before
    // the 9, the bracket ending the pre tag makes three signs in a row, and the number is still
    // found.
    QTest::newRow("quote inside link, spoiler and code markup")
        << R"([{"no": 40, "com": "<a href=\"/g/thread/1#p456\" class=\"quotelink\">&gt;&gt;456</a><s>&gt;&gt;8</s><pre class=\"prettyprint\">>>9</pre>"}])"
        << "8:40;9:40;456:40"
        << "40:8,9,456";
    QTest::newRow("board links and no digits give nothing")
        << R"([{"no": 50, "com": "&gt;&gt;&gt;/g/ &gt;&gt; x >> &gt;&gt;"}])"
        << ""
        << "";
    QTest::newRow("posts without a comment")
        << R"([{"no": 60}, {"no": 61, "com": ""}, {"no": 62, "com": "hi"}])"
        << ""
        << "";
    // Twenty digits do not fit in a qint64. That number is skipped and reading goes on to the 4.
    QTest::newRow("number too large is skipped")
        << R"([{"no": 70, "com": "&gt;&gt;99999999999999999999 &gt;&gt;4"}])"
        << "4:70"
        << "70:4";
}

void TestQuoteGraph::maps() {
    QFETCH(QString, posts);
    QFETCH(QString, replies);
    QFETCH(QString, quotes);
    const QList<Post> thread = postsFromJson(posts.toStdString());

    const QuoteGraph graph = buildQuoteGraph(thread);
    QCOMPARE(describe(graph.replyMap), replies);
    QCOMPARE(describe(graph.quoteMap), quotes);
    // The single-map builders must agree with the combined graph for the same thread.
    QCOMPARE(buildReplyMap(thread), graph.replyMap);
    QCOMPARE(buildQuoteMap(thread), graph.quoteMap);
}

void TestQuoteGraph::quotedNumbers_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QList<qint64>>("numbers");

    // Here order and repeats are kept; sorting and removing duplicates belong to the maps.
    QTest::newRow("in order with repeats") << ">>5 >>3 &gt;&gt;5" << QList<qint64>{5, 3, 5};
    QTest::newRow("digits run to the end") << "&gt;&gt;123abc>>4" << QList<qint64>{123, 4};
    // The two signs must be written alike: one entity followed by one raw sign is not a quote.
    QTest::newRow("half an entity") << "&gt;>1 &gt;&g;2" << QList<qint64>{};
    QTest::newRow("case of the entity matters") << "&GT;&GT;1" << QList<qint64>{};
    QTest::newRow("ends after the signs") << "text >>" << QList<qint64>{};
}

void TestQuoteGraph::quotedNumbers() {
    QFETCH(QString, html);
    QFETCH(QList<qint64>, numbers);
    QCOMPARE(quotedPostNumbers(html), numbers);
}

QTEST_GUILESS_MAIN(TestQuoteGraph)
#include "tst_quotegraph.moc"
