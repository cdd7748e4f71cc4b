// A comment drawn from its parsed segments: what each segment kind becomes, that received text can
// never add markup, how anchors map back to actions, spoilers, and where link previews apply.
#include "ui/reading/renderedcomment.h"

#include <QTest>

namespace {

const QColor kAccent("#0a84ff");

struct Drawn {
    CommentParser parser{EndpointConfig::buildDefaults()};
    RenderedComment comment;
    Drawn(const QString& html, bool previews = true)
        : comment(parser.parse(html), parser, {kAccent, previews}) {}
    [[nodiscard]] QString text(int block = 0) const { return comment.textOf(block); }
};

QString kindsOf(const RenderedComment& comment) {
    QStringList kinds;
    for (const QVariant& block : comment.blockList())
        kinds << block.toMap().value("kind").toString();
    return kinds.join(QLatin1Char(','));
}

} // namespace

class TstRenderedComment : public QObject {
    Q_OBJECT

private slots:
    void receivedTextNeverBecomesMarkup_data();
    void receivedTextNeverBecomesMarkup();
    void styledText();
    void quoteLinks();
    void crossLinks_data();
    void crossLinks();
    void webLinksGoThroughTheLinkTable();
    void linkPreviews_data();
    void linkPreviews();
    void spoilersToggle();
    void codeBlocksStandAlone();
    void unknownTargetsDoNothing_data();
    void unknownTargetsDoNothing();
    void emptyComment();
    void hostileCommentsStayBounded_data();
    void hostileCommentsStayBounded();
};

void TstRenderedComment::receivedTextNeverBecomesMarkup_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("visible");
    QTest::newRow("escaped tag") << "&lt;img src=x&gt; &amp;lt;b&amp;gt;"
                                 << "&lt;img src=x&gt; &amp;lt;b&amp;gt;";
    QTest::newRow("greentext with a tag") << R"(<span class="quote">&gt;<a href="#p1">x</a></span>)"
                                          << "&gt;&lt;a href=&quot;#p1&quot;&gt;x&lt;/a&gt;";
    QTest::newRow("spoiler") << "<s>&lt;i&gt;hidden</s>"
                             << "&lt;i&gt;hidden";
}

void TstRenderedComment::receivedTextNeverBecomesMarkup() {
    QFETCH(QString, html);
    QFETCH(QString, visible);
    const Drawn drawn(html);
    QVERIFY2(drawn.text().contains(visible), qPrintable(drawn.text()));
    QVERIFY(!drawn.text().contains("<img"));
    QVERIFY(!drawn.text().contains("<a href=\"#p1"));
}

void TstRenderedComment::styledText() {
    const Drawn drawn(R"(<span class="quote">&gt;green</span><br>plain<br><b>bold</b> <i>it</i>)");
    QCOMPARE(drawn.text(), QStringLiteral("<span style=\"color:#34c759\">&gt;green</span><br>plain<br>"
                                          "<b>bold</b> <i>it</i>"));
}

void TstRenderedComment::quoteLinks() {
    const Drawn drawn(
        R"(<a href="#p123" class="quotelink">&gt;&gt;123</a> <span class="deadlink">&gt;&gt;789</span>)");
    const QString text = drawn.text();
    QVERIFY(text.contains("<a href=\"q:123\""));
    QVERIFY(text.contains("&gt;&gt;123"));
    // The dead quote: struck through at 45 % and still a link.
    QVERIFY(text.contains("text-decoration:line-through"));
    QVERIFY(text.contains("rgba(10,132,255,45%)"));
    QVERIFY(text.contains("<a href=\"q:789\""));
    QCOMPARE(drawn.comment.linkAction("q:789").value("kind").toString(), QStringLiteral("quote"));
    QCOMPARE(drawn.comment.linkAction("q:789").value("postNo").toLongLong(), 789);
}

void TstRenderedComment::crossLinks_data() {
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QVariant>("threadNo");
    QTest::addColumn<QVariant>("postNo");
    QTest::newRow("board only") << "/tv"
                                << "&gt;&gt;&gt;/tv/<" << QVariant() << QVariant();
    QTest::newRow("thread and post") << "/v/thread/123#p456"
                                     << "&gt;&gt;&gt;/v/123" << QVariant(qint64(123))
                                     << QVariant(qint64(456));
}

void TstRenderedComment::crossLinks() {
    QFETCH(QString, href);
    QFETCH(QString, label);
    const Drawn drawn(QStringLiteral(R"(<a href="%1" class="quotelink">x</a>)").arg(href));
    QVERIFY2(drawn.text().contains(label), qPrintable(drawn.text()));
    const QVariantMap action = drawn.comment.linkAction("x:0");
    QCOMPARE(action.value("kind").toString(), QStringLiteral("crosslink"));
    QTEST(action.value("threadNo"), "threadNo");
    QTEST(action.value("postNo"), "postNo");
}

void TstRenderedComment::webLinksGoThroughTheLinkTable() {
    const Drawn drawn(R"(<a href="https://example.org/a?b=1&amp;c=&quot;2">see &lt;this&gt;</a>)");
    QVERIFY(drawn.text().contains("<a href=\"u:0\""));
    QVERIFY(drawn.text().contains("see &lt;this&gt;"));
    QVERIFY(!drawn.text().contains("example.org"));
    QCOMPARE(drawn.comment.linkAction("u:0").value("url").toString(),
             QStringLiteral("https://example.org/a?b=1&c=\"2"));
}

void TstRenderedComment::linkPreviews_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("previews");
    QTest::addColumn<QString>("shows");
    QTest::addColumn<QString>("kinds");
    const QString watch = "https://www.youtube.com/watch?v=dQw4w9WgXcQ";
    QTest::newRow("youtube, previews on") << watch << true << "YouTube →"
                                          << "text,youtube,text";
    QTest::newRow("youtube, previews off") << watch << false << watch << "text";
    QTest::newRow("live link: chip only") << "https://www.youtube.com/live/dQw4w9WgXcQ" << true << "YouTube →"
                                          << "text";
    QTest::newRow("v not first: chip only")
        << "https://www.youtube.com/watch?t=1&v=dQw4w9WgXcQ" << true << "YouTube →"
        << "text";
    QTest::newRow("micro-blog") << "https://x.com/user/status/123" << true << "Twitter/X →"
                                << "text";
    QTest::newRow("service") << "https://t.me/channel" << true << "Telegram →"
                             << "text";
}

void TstRenderedComment::linkPreviews() {
    QFETCH(QString, url);
    QFETCH(bool, previews);
    QFETCH(QString, shows);
    const Drawn drawn(QStringLiteral("before<br><a href=\"%1\">%1</a><br>after").arg(url), previews);
    QVERIFY2(drawn.text().contains(shows.toHtmlEscaped()), qPrintable(drawn.text()));
    QTEST(kindsOf(drawn.comment), "kinds");
}

void TstRenderedComment::spoilersToggle() {
    const Drawn drawn("a <s>one</s> b <s>two</s>");
    QCOMPARE(drawn.comment.spoilerCount(), 2);
    const QString hidden = "background-color:#636366;color:#636366\">one";
    const QString shown = "background-color:#636366;color:#f2f2f7\">one";
    QVERIFY(drawn.text().contains(hidden));
    QVERIFY(drawn.comment.textOf(0, {0}).contains(shown));
    QVERIFY(drawn.comment.textOf(0, {0}).contains("color:#636366\">two"));
    QCOMPARE(drawn.comment.linkAction("s:1").value("spoiler").toInt(), 1);
}

void TstRenderedComment::codeBlocksStandAlone() {
    const Drawn drawn(R"(intro<br><pre class="prettyprint">int a = 1;<br>  &lt;b&gt;</pre><br>outro)");
    QCOMPARE(kindsOf(drawn.comment), QStringLiteral("text,code,text"));
    QCOMPARE(drawn.text(0), QStringLiteral("intro"));
    QCOMPARE(drawn.text(1), QStringLiteral("int a = 1;\n  <b>")); // drawn as plain text
    QCOMPARE(drawn.text(2), QStringLiteral("outro"));
}

void TstRenderedComment::hostileCommentsStayBounded_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("codeItems");
    QTest::addColumn<int>("videoItems");
    QTest::addColumn<bool>("shortened");
    const QString code = R"(<pre class="prettyprint">x = 1;</pre>)";
    const QString video = R"(<a href="https://www.youtube.com/watch?v=dQw4w9WgXcQ">v</a><br>)";
    const QString longLine = QString(RenderedComment::maxDrawnCharacters + 500, QLatin1Char('a'));
    QTest::newRow("a few code blocks") << code.repeated(3) << 3 << 0 << false;
    QTest::newRow("10,000 code blocks")
        << code.repeated(10000) << RenderedComment::maxCodeBlocks << 0 << true;
    QTest::newRow("20,000 video links")
        << video.repeated(20000) << 0 << RenderedComment::maxVideoCards << true;
    QTest::newRow("50,000 quote links") << QString("&gt;&gt;1<br>").repeated(50000) << 0 << 0 << true;
    QTest::newRow("one long line") << longLine << 0 << 0 << true;
    QTest::newRow("one huge code block")
        << R"(<pre class="prettyprint">)" + longLine + "</pre>" << 1 << 0 << true;
    QTest::newRow("a huge spoiler") << "<s>" + longLine + "</s>" << 0 << 0 << true;
}

void TstRenderedComment::hostileCommentsStayBounded() {
    QFETCH(QString, html);
    QFETCH(int, codeItems);
    QFETCH(int, videoItems);
    QFETCH(bool, shortened);
    const Drawn drawn(html);
    const QStringList kinds = kindsOf(drawn.comment).split(QLatin1Char(','));
    QCOMPARE(kinds.count("code"), codeItems);
    QCOMPARE(kinds.count("youtube"), videoItems);
    // Text runs only sit between separate items.
    QVERIFY(kinds.count("text") <= codeItems + videoItems + 1);
    QCOMPARE(drawn.comment.omittedCharacters() > 0, shortened);
    qsizetype drawnLength = 0;
    for (int block = 0; block < kinds.size(); ++block)
        drawnLength += drawn.comment.textOf(block).size();
    // Markup and escapes add to the received characters, never by orders of magnitude.
    QVERIFY2(drawnLength < 40 * RenderedComment::maxDrawnCharacters,
             qPrintable(QString::number(drawnLength)));
    if (shortened)
        QVERIFY(drawn.comment.textOf(int(kinds.size()) - 1).contains("more characters not shown"));
}

void TstRenderedComment::unknownTargetsDoNothing_data() {
    QTest::addColumn<QString>("target");
    for (const char* target : {"", "u:9", "x:0", "s:5", "u:", "javascript:alert(1)", "https://x.org"})
        QTest::newRow(target) << QString::fromLatin1(target);
}

void TstRenderedComment::unknownTargetsDoNothing() {
    QFETCH(QString, target);
    const Drawn drawn(R"(<a href="https://example.org">x</a>)");
    QVERIFY(drawn.comment.linkAction(target).isEmpty() || target == "u:0");
}

void TstRenderedComment::emptyComment() {
    QVERIFY(Drawn("").comment.blocks().isEmpty());
    QVERIFY(Drawn("<br><wbr>").comment.blocks().size() <= 1);
}

QTEST_GUILESS_MAIN(TstRenderedComment)
#include "tst_renderedcomment.moc"
