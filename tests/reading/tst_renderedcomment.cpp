// A comment drawn from its parsed segments: what each segment kind becomes, that received text can
// never add markup, how anchors map back to actions, spoilers, and where link previews apply.
#include "ui/reading/post/renderedcomment.h"

#include <QRegularExpression>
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
    void nestedMarkupIsDrawn_data();
    void nestedMarkupIsDrawn();
    void spoilersHideNestedMarkup();
    void addressesWrittenAsText_data();
    void addressesWrittenAsText();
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
    void paragraphsKeepTheirDirection_data();
    void paragraphsKeepTheirDirection();
    void selectionCopiesAsPlainText_data();
    void selectionCopiesAsPlainText();
    void hostileCommentsStayBounded_data();
    void hostileCommentsStayBounded();
};

void TstRenderedComment::receivedTextNeverBecomesMarkup_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("visible");
    QTest::newRow("escaped tag") << "&lt;img src=x&gt; &amp;lt;b&amp;gt;"
                                 << "&lt;img src=x&gt; &amp;lt;b&amp;gt;";
    QTest::newRow("escaped tags in greentext")
        << R"(<span class="quote">&gt;&lt;script&gt;x&lt;/script&gt;&lt;img src=x&gt;</span>)"
        << "&gt;&lt;script&gt;x&lt;/script&gt;&lt;img src=x&gt;";
    QTest::newRow("escaped tag in bold in italic in greentext")
        << R"(<span class="quote"><i><b>&lt;img src=x onerror=alert(1)&gt;</b></i></span>)"
        << "<b><i>&lt;img src=x onerror=alert(1)&gt;</i></b>";
    QTest::newRow("spoiler") << "<s>&lt;i&gt;hidden</s>"
                             << "&lt;i&gt;hidden";
    QTest::newRow("address with quotes and brackets") << "https://e.org/&quot;&gt;&lt;img src=x&gt;"
                                                      << "&quot;&gt;&lt;img src=x&gt;";
}

void TstRenderedComment::receivedTextNeverBecomesMarkup() {
    QFETCH(QString, html);
    QFETCH(QString, visible);
    const Drawn drawn(html);
    const QString text = drawn.comment.textOf(0, {0});
    QVERIFY2(text.contains(visible), qPrintable(text));
    QVERIFY(!text.contains("<img"));
    QVERIFY(!text.contains("<script"));
}

// Nested markup is drawn as markup of the renderer's own; received tags are never printed.
void TstRenderedComment::nestedMarkupIsDrawn_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("drawn");
    QTest::newRow("quote link in greentext")
        << R"(<span class="quote">&gt;a <a href="#p1" class="quotelink">&gt;&gt;1</a></span>)"
        << "<span style=\"color:#34c759\">&gt;a </span><a href=\"q:1\" style=\"text-decoration:none\">"
           "<span style=\"font-family:monospace;color:#0a84ff\">&gt;&gt;1</span></a>";
    QTest::newRow("italic in bold") << "<b>b <i>i</i></b>"
                                    << "<b>b </b><b><i>i</i></b>";
    QTest::newRow("bold and italic in greentext") << R"(<span class="quote">&gt;<b><i>x</i></b></span>)"
                                                  << "<span style=\"color:#34c759\">&gt;</span>"
                                                     "<span style=\"color:#34c759\"><b><i>x</i></b></span>";
    QTest::newRow("tags in greentext go") << R"(<span class="quote">&gt;<script>x</script><img src=x></span>)"
                                          << "<span style=\"color:#34c759\">&gt;</span>"
                                             "<span style=\"color:#34c759\">x</span>";
}

void TstRenderedComment::nestedMarkupIsDrawn() {
    QFETCH(QString, html);
    QTEST(Drawn(html).text(), "drawn");
}

// A hidden spoiler shows nothing of what it holds, links and greentext included; shown, its links
// work and its text hides it again.
void TstRenderedComment::spoilersHideNestedMarkup() {
    const Drawn drawn(
        R"(<s>&gt;a <b>b</b> <a href="#p5" class="quotelink">&gt;&gt;5</a></s> <span class="quote">)"
        R"(&gt;<s>g https://e.org/</s></span>)");
    QCOMPARE(drawn.comment.spoilerCount(), 2);
    const QString hidden = drawn.text();
    QVERIFY2(!hidden.contains("q:5") && !hidden.contains("u:") && !hidden.contains("#34c759\">g"),
             qPrintable(hidden));
    QVERIFY(hidden.contains("background-color:#636366;color:#636366\">&gt;a <b>b</b> &gt;&gt;5</span>"));
    const QString shown = drawn.comment.textOf(0, {0, 1});
    QVERIFY2(shown.contains("<a href=\"q:5\"") && shown.contains("<a href=\"u:"), qPrintable(shown));
    QVERIFY(shown.contains("<a href=\"s:0\""));
    QVERIFY(shown.contains("<a href=\"s:1\""));
    QCOMPARE(drawn.comment.linkAction("u:3").value("url").toString(), QStringLiteral("https://e.org/"));
}

// Addresses written as text are links like any other: through the link table, only http(s).
void TstRenderedComment::addressesWrittenAsText_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("url"); // empty: no link
    QTest::newRow("address") << "see https://example.org/a?b=1&amp;c=2."
                             << "https://example.org/a?b=1&c=2";
    QTest::newRow("javascript") << "javascript:alert(1)"
                                << "";
    QTest::newRow("file") << "file:///etc/passwd"
                          << "";
    QTest::newRow("data") << "data:text/html,&lt;script&gt;alert(1)&lt;/script&gt;"
                          << "";
}

void TstRenderedComment::addressesWrittenAsText() {
    QFETCH(QString, html);
    QFETCH(QString, url);
    const Drawn drawn(html);
    QCOMPARE(drawn.text().contains("<a href=\"u:0\""), !url.isEmpty());
    QCOMPARE(drawn.comment.linkAction("u:0").value("url").toString(), url);
    QVERIFY(!drawn.text().contains("href=\"http"));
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
    QTest::newRow("40,000 nested elements")
        << QString("<s><b>").repeated(20000) + "x</b></s>" << 0 << 0 << false;
    QTest::newRow("50,000 addresses") << QString("https://e.org/a ").repeated(50000) << 0 << 0 << true;
    QTest::newRow("addresses that never parse") << QString("(http://%").repeated(50000) << 0 << 0 << true;
    QTest::newRow("50,000 board links") << QString(">>>/v/1#p2").repeated(50000) << 0 << 0 << true;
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

// A paragraph runs in the direction of its first strong letter; where one runs right to left,
// every paragraph says its direction and quote and cross-links are left-to-right isolates.
void TstRenderedComment::paragraphsKeepTheirDirection_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("directions"); // of the first text block; empty: plain line breaks
    QTest::addColumn<int>("isolatedLinks");
    const QString quote = R"(<a href="#p2802" class="quotelink">&gt;&gt;2802</a>)";
    QTest::newRow("English only keeps line breaks") << "one<br>two " + quote << QStringList() << 0;
    QTest::newRow("one Hebrew line among English")
        << "Hello<br>\u05e9\u05dc\u05d5\u05dd " + quote + "<br>bye" << QStringList{"ltr", "rtl", "ltr"} << 1;
    QTest::newRow("Hebrew after a leading quote link")
        << quote + " \u05e9\u05dc\u05d5\u05dd" << QStringList{"rtl"} << 1;
    QTest::newRow("numbers and quotes alone lead left to right")
        << "12 " + quote + "<br>\u05e9\u05dc\u05d5\u05dd" << QStringList{"ltr", "rtl"} << 1;
    QTest::newRow("Arabic") << "\u0645\u0631\u062d\u0628\u0627" << QStringList{"rtl"} << 0;
    QTest::newRow("cross-link in a Hebrew line")
        << "\u05e9\u05dc\u05d5\u05dd <a href=\"/v/\" class=\"quotelink\">&gt;&gt;&gt;/v/</a>"
        << QStringList{"rtl"} << 1;
    QTest::newRow("a spoiler's line break stays in its paragraph")
        << "<s>\u05e9\u05dc\u05d5\u05dd<br>x</s><br>y" << QStringList{"rtl", "ltr"} << 0;
}

void TstRenderedComment::paragraphsKeepTheirDirection() {
    QFETCH(QString, html);
    QFETCH(QStringList, directions);
    QFETCH(int, isolatedLinks);
    const Drawn drawn(html);
    const QString text = drawn.comment.textOf(0, {0});
    QStringList found;
    static const QRegularExpression paragraph(QStringLiteral(R"re(<div dir="(\w+)")re"));
    for (const auto& match : paragraph.globalMatch(text))
        found << match.captured(1);
    QCOMPARE(found, directions);
    if (directions.isEmpty())
        QCOMPARE(text.contains("<br>"), html.contains("<br>"));
    QCOMPARE(text.count(QChar(0x2066)), isolatedLinks);
    QCOMPARE(text.count(QChar(0x2069)), isolatedLinks);
    if (isolatedLinks > 0)
        QVERIFY2(text.contains(QChar(0x2066) + QStringLiteral("<a href=")), qPrintable(text));
    // The stand-ins never reach the drawn text.
    QVERIFY(!text.contains("<br/>") && !text.contains("<lri/>") && !text.contains("<pdi/>"));
}

void TstRenderedComment::selectionCopiesAsPlainText_data() {
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("plain");
    QTest::newRow("paragraphs and lines") << "a\u2029b\u2028c"
                                          << "a\nb\nc";
    QTest::newRow("isolated quote link") << "\u05e9 \u2066>>2802\u2069"
                                         << "\u05e9 >>2802";
    QTest::newRow("marks and a chip's spaces") << "\u200e\u00a0YouTube \u2192\u00a0\u200f"
                                               << " YouTube \u2192 ";
}

void TstRenderedComment::selectionCopiesAsPlainText() {
    QFETCH(QString, selected);
    QTEST(RenderedComment::plainTextOfSelection(selected), "plain");
}

QTEST_GUILESS_MAIN(TstRenderedComment)
#include "tst_renderedcomment.moc"
