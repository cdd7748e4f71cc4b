#include "sitesfixture.h"

#include "ui/sites/commentmarkup.h"

#include <QTest>

// Readable failure output for segment lists.
char* toString(const Segment& segment) {
    QString text = segmentTypeName(segment.type);
    if (!segment.content.isEmpty() || segment.type == Segment::Type::Text)
        text += QStringLiteral(" \"%1\"").arg(segment.content);
    if (segment.style != Segment::Style::None)
        text += u' ' + segmentStyleName(segment.style);
    if (segment.type == Segment::Type::QuoteLink)
        text += QStringLiteral(" %1%2").arg(segment.postId).arg(segment.isDead ? " dead" : "");
    const SegmentLink link = segment.link ? *segment.link : SegmentLink();
    if (segment.type == Segment::Type::CrossLink)
        text += QStringLiteral(" /%1/ thread=%2 post=%3").arg(link.board, link.threadId, link.crossPostId);
    if (!link.url.isEmpty())
        text += QStringLiteral(" <%1> \"%2\" %3%4%5%6")
                    .arg(link.url, link.display, link.richLink.kind, link.richLink.videoId,
                         link.richLink.tweetId, link.richLink.service);
    return qstrdup(text.toUtf8().constData());
}

namespace {

using Segments = QList<Segment>;

Segment text(const QString& content, Segment::Style style = Segment::Style::None) {
    Segment segment;
    segment.content = content;
    segment.style = style;
    return segment;
}

Segment green(const QString& content) {
    return text(content, Segment::Style::Greentext);
}

Segment bold(const QString& content) {
    return text(content, Segment::Style::Bold);
}

Segment italic(const QString& content) {
    return text(content, Segment::Style::Italic);
}

Segment newline() {
    Segment segment;
    segment.type = Segment::Type::Newline;
    return segment;
}

Segment quote(qint64 postId, bool isDead = false) {
    Segment segment;
    segment.type = Segment::Type::QuoteLink;
    segment.postId = postId;
    segment.isDead = isDead;
    return segment;
}

Segment cross(const QString& board, const QString& threadId, const QString& postId) {
    Segment segment;
    segment.type = Segment::Type::CrossLink;
    segment.link = std::make_shared<SegmentLink>(SegmentLink{board, threadId, postId, {}, {}, {}});
    return segment;
}

Segment rich(const QString& url, const QString& display, const LinkClass& richLink) {
    Segment segment;
    segment.type = richLink.kind == u"other" ? Segment::Type::Link : Segment::Type::RichLink;
    segment.link = std::make_shared<SegmentLink>(SegmentLink{{}, {}, {}, url, display, richLink});
    return segment;
}

LinkClass linkClass(const QString& kind, const QString& id = {}) {
    LinkClass result;
    result.kind = kind;
    if (kind == u"youtube")
        result.videoId = id;
    else if (kind == u"twitter")
        result.tweetId = id;
    else if (kind == u"service")
        result.service = id;
    return result;
}

Segment webLink(const QString& url, const QString& display) {
    return rich(url, display, linkClass("other"));
}

Segment block(Segment::Type type, const QString& content) {
    Segment segment;
    segment.type = type;
    segment.content = content;
    return segment;
}

} // namespace

class TestCommentMarkup : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void classifyLink_data();
    void classifyLink();
    void previewId_data();
    void previewId();

private:
    const CommentParser m_parser{testEndpoints()};
};

void TestCommentMarkup::parse_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<Segments>("segments");

    const auto code = [](const QString& content) { return block(Segment::Type::Code, content); };
    const auto spoiler = [](const QString& content) { return block(Segment::Type::Spoiler, content); };

    QTest::newRow("null") << QString() << Segments{};
    QTest::newRow("no tags: raw line breaks, CRLF, blank line")
        << "one\r\ntwo\n\nthree\r"
        << Segments{text("one"), newline(), text("two"), newline(), newline(), text("three\r")};
    QTest::newRow("entities decoded once")
        << "&quot;a&quot; &amp;lt;b&amp;gt;" << Segments{text("\"a\" &lt;b&gt;")};
    QTest::newRow("br forms") << "a<br>b<BR/>c<br />d" << Segments{text("a"), newline(), text("b"), newline(),
                                                                   text("c"), newline(), text("d")};
    QTest::newRow("wbr") << "long<wbr>word" << Segments{text("long"), text("word")};
    QTest::newRow("quotelink") << R"(<a href="#p123" class="quotelink">&gt;&gt;123</a><br>yes)"
                               << Segments{quote(123), newline(), text("yes")};
    QTest::newRow("quotelink without closing tag")
        << R"(<a href="#p5" class="quotelink">&gt;&gt;5)" << Segments{quote(5), text(">>5")};
    QTest::newRow("quotelink attributes swapped is no quote")
        << R"(<a class="quotelink" href="#p5">&gt;&gt;5</a>)" << Segments{text(">>5")};
    QTest::newRow("quotelink with a third attribute is no quote")
        << R"(<a href="#p5" class="quotelink" title="x">&gt;&gt;5</a>)" << Segments{text(">>5")};
    QTest::newRow("crosslink to a post")
        << R"(<a href="/g/thread/123#p456" class="quotelink">&gt;&gt;456</a>)"
        << Segments{cross("g", "123", "456")};
    QTest::newRow("crosslink to a thread")
        << R"(<a href="//boards.example.test/vg/thread/99" class="quotelink">&gt;&gt;&gt;/vg/99</a>!)"
        << Segments{cross("vg", "99", ""), text("!")};
    QTest::newRow("crosslink to a board")
        << R"(<a href="/tv" class="quotelink">&gt;&gt;&gt;/tv</a>)" << Segments{cross("tv", "", "")};
    QTest::newRow("board link ending in a slash is its text")
        << R"(<a href="/g/" class="quotelink">&gt;&gt;&gt;/g/</a>)" << Segments{text(">>>/g/")};
    QTest::newRow("web link, wbr and entities")
        << R"(<a href="https://example.com/a?x=1&amp;y=2" target="_blank">https://example.com/<wbr>a?x=1&amp;y=2</a>)"
        << Segments{webLink("https://example.com/a?x=1&y=2", "https://example.com/a?x=1&y=2")};
    QTest::newRow("web link without closing tag shows its URL")
        << R"(see <a href="HTTP://example.com/">)"
        << Segments{text("see "), webLink("HTTP://example.com/", "HTTP://example.com/")};
    QTest::newRow("href not first is no web link")
        << R"(<a rel="x" href="https://example.com/">site</a>)" << Segments{text("site")};
    QTest::newRow("video link") << R"(<a href="https://www.youtube.com/watch?v=dQw4w9WgXcQ">clip</a>)"
                                << Segments{rich("https://www.youtube.com/watch?v=dQw4w9WgXcQ", "clip",
                                                 linkClass("youtube", "dQw4w9WgXcQ"))};
    QTest::newRow("video host with a capital is other")
        << R"(<a href="https://www.YouTube.com/watch?v=dQw4w9WgXcQ">clip</a>)"
        << Segments{webLink("https://www.YouTube.com/watch?v=dQw4w9WgXcQ", "clip")};
    QTest::newRow("greentext") << R"(<span class="quote">&gt;be me<br>text</span>)"
                               << Segments{green(">be me<br>text")};
    QTest::newRow("greentext keeps a link tag unparsed")
        << R"(<span class="quote"><a href="#p1" class="quotelink">&gt;&gt;1</a> lol</span>)"
        << Segments{green(R"(<a href="#p1" class="quotelink">>>1</a> lol)")};
    QTest::newRow("unterminated greentext is plain text")
        << R"(<span class="quote">&gt;open)" << Segments{text(">open")};
    QTest::newRow("span with two attributes is plain text")
        << R"(<span class="quote" style="x">&gt;a</span>)" << Segments{text(">a")};
    QTest::newRow("dead quote") << R"(<span class="deadlink">&gt;&gt;789</span>)"
                                << Segments{quote(789, true)};
    QTest::newRow("deadlink without a number")
        << R"(<span class="deadlink">&gt;&gt;&gt;/x/</span>)" << Segments{text(">>>/x/")};
    QTest::newRow("spoiler is raw up to the first closing tag")
        << "<s>secret &amp; <b>bold</b><br>x</s>" << Segments{spoiler("secret & <b>bold</b><br>x")};
    QTest::newRow("code: br kept as line breaks, tags dropped")
        << R"(<pre class="prettyprint">int a;<br>if (a &lt; 1) <span>x</span></pre>)"
        << Segments{code("int a;\nif (a < 1) x")};
    QTest::newRow("sjis keeps other tags") << R"(<span class="sjis">( ^_^)<br/>&lt;art&gt;<b>k</b></span>)"
                                           << Segments{code("( ^_^)\n<art><b>k</b>")};
    QTest::newRow("bold, strong, italic, em") << "<b>B</b><strong>S</strong><i>I</i><em>E</em>"
                                              << Segments{bold("B"), bold("S"), italic("I"), italic("E")};
    QTest::newRow("styled text is raw and split at line breaks")
        << "<b>x<br>y\nz</b>" << Segments{bold("x<br>y"), newline(), bold("z")};
    QTest::newRow("first closing tag ends the element")
        << "<b>one</b>two</b>" << Segments{bold("one"), text("two")};
    QTest::newRow("bold with attributes is plain") << R"(<b class="x">t</b>)" << Segments{text("t")};
    QTest::newRow("unknown tags dropped, text kept")
        << R"(<u>under</u> <font color="red">red</font>)" << Segments{text("under"), text(" "), text("red")};
    QTest::newRow("tag names ignore case")
        << R"(<A HREF="#P7" CLASS="QuoteLink">&gt;&gt;7</A><SPAN CLASS="quote">&gt;x</SPAN>)"
        << Segments{quote(7), green(">x")};
    QTest::newRow("unterminated tag at the end") << "a < b" << Segments{text("a "), text("< b")};
    QTest::newRow("unterminated known tag")
        << "x<span class=\"quote\"" << Segments{text("x"), text("<span class=\"quote\"")};
    // Openings that never close, and closing tags met again after use.
    QTest::newRow("unclosed openings of every kind")
        << R"(<b>1<strong>2<i>3<em>4<s>5<span class="quote">6<span class="deadlink">7<pre class="prettyprint">8)"
        << Segments{text("1"), text("2"), text("3"), text("4"), text("5"), text("6"), text("7"), text("8")};
    QTest::newRow("unclosed opening after a closed one")
        << "<b>a<b>b</b>c<b>d" << Segments{bold("a<b>b"), text("c"), text("d")};
    QTest::newRow("each element ends at its own closing tag")
        << "<s>a</s><s>b</S><b>c</B>" << Segments{spoiler("a"), spoiler("b"), bold("c")};
    QTest::newRow("repeated web links without closing tags")
        << R"(<a href="https://e.com/">x<a href="https://e.com/">y)"
        << Segments{webLink("https://e.com/", "https://e.com/"), text("x"),
                    webLink("https://e.com/", "https://e.com/"), text("y")};
    QTest::newRow("twitter link") << R"(<a href="https://x.com/some_user/status/12345?s=20">t</a>)"
                                  << Segments{rich("https://x.com/some_user/status/12345?s=20", "t",
                                                   linkClass("twitter", "12345"))};
    QTest::newRow("Telegram short domain inside a longer host")
        << R"(<a href="https://start.me/p/abc">start</a>)"
        << Segments{rich("https://start.me/p/abc", "start", linkClass("service", "Telegram"))};
}

void TestCommentMarkup::parse() {
    QFETCH(QString, html);
    QFETCH(Segments, segments);
    QCOMPARE(m_parser.parse(html), segments);
}

void TestCommentMarkup::classifyLink_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<LinkClass>("expected");

    QTest::newRow("watch") << "https://www.youtube.com/watch?v=dQw4w9WgXcQ"
                           << linkClass("youtube", "dQw4w9WgXcQ");
    QTest::newRow("watch, v not first: last v= wins")
        << "https://youtube.com/watch?v=short&list=x&v=abcdefghijk&t=1"
        << linkClass("youtube", "abcdefghijk");
    QTest::newRow("short link") << "https://youtu.be/a-b_c123456?t=5" << linkClass("youtube", "a-b_c123456");
    QTest::newRow("shorts") << "https://youtube.com/shorts/AAAAAAAAAAA"
                            << linkClass("youtube", "AAAAAAAAAAA");
    QTest::newRow("embed") << "https://www.youtube.com/embed/BBBBBBBBBBB"
                           << linkClass("youtube", "BBBBBBBBBBB");
    QTest::newRow("live") << "https://www.youtube.com/live/CCCCCCCCCCC"
                          << linkClass("youtube", "CCCCCCCCCCC");
    QTest::newRow("watch host repeated in one link")
        << "https://www.youtube.com/watch?youtube.com/watch?youtube.com/watch?v=abcdefghijk"
        << linkClass("youtube", "abcdefghijk");
    QTest::newRow("repeated watch host without an id")
        << "https://www.youtube.com/watch?youtube.com/watch?youtube.com/watch?x" << linkClass("other");
    QTest::newRow("watch link on a later line")
        << "https://www.youtube.com/watch?a=1\nyoutube.com/watch?v=abcdefghijk"
        << linkClass("youtube", "abcdefghijk");
    QTest::newRow("id too short") << "https://youtu.be/abc" << linkClass("other");
    QTest::newRow("capital letter in the host") << "https://youtu.BE/a-b_c123456" << linkClass("other");
    QTest::newRow("status") << "https://twitter.com/user/status/1234567890"
                            << linkClass("twitter", "1234567890");
    QTest::newRow("status on a mirror")
        << "https://vxtwitter.com/u/status/42/photo/1" << linkClass("twitter", "42");
    QTest::newRow("profile is no status") << "https://twitter.com/user" << linkClass("other");
    QTest::newRow("service") << "https://www.reddit.com/r/x" << linkClass("service", "Reddit");
    QTest::newRow("service second domain")
        << "https://discord.com/invite/x" << linkClass("service", "Discord");
    QTest::newRow("first row wins") << "https://reddit.com/?u=instagram.com"
                                    << linkClass("service", "Instagram");
    QTest::newRow("other") << "https://example.com/" << linkClass("other");
}

void TestCommentMarkup::classifyLink() {
    QFETCH(QString, url);
    QFETCH(LinkClass, expected);
    const LinkClass actual = m_parser.classifyLink(url);
    QCOMPARE(actual.kind, expected.kind);
    QCOMPARE(actual.videoId, expected.videoId);
    QCOMPARE(actual.tweetId, expected.tweetId);
    QCOMPARE(actual.service, expected.service);
}

void TestCommentMarkup::previewId_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("id"); // empty = no preview

    QTest::newRow("watch with v first") << "https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=1"
                                        << "dQw4w9WgXcQ";
    QTest::newRow("watch with v later") << "https://www.youtube.com/watch?t=1&v=dQw4w9WgXcQ"
                                        << "";
    QTest::newRow("short link") << "https://youtu.be/dQw4w9WgXcQ"
                                << "dQw4w9WgXcQ";
    QTest::newRow("embed") << "https://www.youtube.com/embed/dQw4w9WgXcQ"
                           << "dQw4w9WgXcQ";
    QTest::newRow("shorts") << "https://www.youtube.com/shorts/dQw4w9WgXcQ"
                            << "dQw4w9WgXcQ";
    QTest::newRow("live") << "https://www.youtube.com/live/dQw4w9WgXcQ"
                          << "";
    QTest::newRow("other site") << "https://example.com/watch?v=dQw4w9WgXcQ"
                                << "";
}

void TestCommentMarkup::previewId() {
    QFETCH(QString, url);
    QFETCH(QString, id);
    const auto previewId = m_parser.youtubePreviewId(url);
    QCOMPARE(previewId.value_or(QString()), id);
    QCOMPARE(previewId.has_value(), !id.isEmpty());
    if (previewId)
        QCOMPARE(m_parser.youtubeThumbnailUrl(*previewId),
                 QStringLiteral("https://i.ytimg.com/vi/%1/mqdefault.jpg").arg(id));
}

QTEST_GUILESS_MAIN(TestCommentMarkup)
#include "tst_commentmarkup.moc"
