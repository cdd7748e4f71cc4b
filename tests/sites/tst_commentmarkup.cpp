/*
 * Table-driven tests for turning comment HTML into a flat list of segments and for sorting link
 * addresses into kinds. Qt Test calls a slot ending in _data first to fill a table, then runs the
 * slot it is named after once per row, which fetches its columns by name. Rows about markup spell
 * out expected segments through the small builder functions. Rows about links typed as plain text
 * compare a short string from describe() instead. The slots share one const parser built from the
 * fixture's test endpoints.
 */
#include "sitesfixture.h"

#include "sites/commentmarkup.h"

#include <QTest>

// Readable failure output for segment lists.
char* toString(const Segment& segment) {
    QString text = segmentTypeName(segment.type);
    // An empty Text segment still prints its quotation marks, so a stray empty run shows up in the
    // failure output. Other types print content when they have some.
    if (!segment.content.isEmpty() || segment.type == Segment::Type::Text)
        text += QStringLiteral(" \"%1\"").arg(segment.content);
    if (segment.style != Segment::Style::None)
        text += u' ' + segmentStyleName(segment.style);
    if (segment.type == Segment::Type::QuoteLink)
        text += QStringLiteral(" %1%2").arg(segment.postId).arg(segment.isDead ? " dead" : "");
    // The link pointer is null for segments without a link. An empty SegmentLink stands in, so the
    // lines below can read its fields without checking.
    const SegmentLink link = segment.link ? *segment.link : SegmentLink();
    if (segment.type == Segment::Type::CrossLink)
        text += QStringLiteral(" /%1/ thread=%2 post=%3").arg(link.board, link.threadId, link.crossPostId);
    // Tests the address and not the type, so a URL attached to an unexpected type is printed too.
    // The six values go through one arg() call, which substitutes in a single pass; chained calls
    // could take an escape such as %20 inside a URL for a placeholder.
    if (!link.url.isEmpty())
        text += QStringLiteral(" <%1> \"%2\" %3%4%5%6")
                    .arg(link.url, link.display, link.richLink.kind, link.richLink.videoId,
                         link.richLink.tweetId, link.richLink.service);
    // Qt Test releases the returned string with delete[], which matches the allocation made by
    // qstrdup().
    return qstrdup(text.toUtf8().constData());
}

namespace {

using Segments = QList<Segment>;

// Leaves the type untouched, so the rows count on a default Segment being of type Text.
Segment text(const QString& content, Segment::Style style = Segment::Style::None) {
    Segment segment;
    segment.content = content;
    segment.style = style;
    return segment;
}

// The segment inside elements of the given styles.
Segment in(Segment::Style style, Segment segment) {
    // Replaces the style and does not add to it. Nested styles must therefore be passed together,
    // as in in(G | B, ...); wrapping a bold() segment in in(G, ...) would lose the bold.
    segment.style = style;
    return segment;
}

// Nesting is not kept as a tree: a segment carries the flags of the elements around it, joined
// with |. These short names keep such combinations readable in the rows.
constexpr auto G = Segment::Style::Greentext;
constexpr auto B = Segment::Style::Bold;
constexpr auto I = Segment::Style::Italic;
constexpr auto S = Segment::Style::Spoiler;

Segment green(const QString& content) {
    return text(content, Segment::Style::Greentext);
}

Segment bold(const QString& content) {
    return text(content, Segment::Style::Bold);
}

Segment italic(const QString& content) {
    return text(content, Segment::Style::Italic);
}

Segment spoiler(const QString& content) {
    return text(content, Segment::Style::Spoiler);
}

Segment newline() {
    Segment segment;
    segment.type = Segment::Type::Newline;
    return segment;
}

// Content stays empty, because the visible >>123 of a recognised quote is expected to survive as
// postId alone. A row that also expects the text must list it as a segment of its own.
Segment quote(qint64 postId, bool isDead = false) {
    Segment segment;
    segment.type = Segment::Type::QuoteLink;
    segment.postId = postId;
    segment.isDead = isDead;
    return segment;
}

// Pass an empty string for a part the link lacks: a board link has neither thread nor post. A new
// SegmentLink is allocated here, so comparing with parser output works only if Segment equality
// looks at the link's contents and not at the pointer.
Segment cross(const QString& board, const QString& threadId, const QString& postId) {
    Segment segment;
    segment.type = Segment::Type::CrossLink;
    segment.link = std::make_shared<SegmentLink>(SegmentLink{board, threadId, postId, {}, {}, {}});
    return segment;
}

// The type follows from the kind: "other" makes a plain Link, and any other kind makes a RichLink.
// Use this for both, so that type and kind cannot disagree in a row.
Segment rich(const QString& url, const QString& display, const LinkClass& richLink) {
    Segment segment;
    segment.type = richLink.kind == u"other" ? Segment::Type::Link : Segment::Type::RichLink;
    segment.link = std::make_shared<SegmentLink>(SegmentLink{{}, {}, {}, url, display, richLink});
    return segment;
}

// Puts the id in the field that belongs to the kind and leaves the other two empty. An id given
// with any other kind, such as "other", is dropped without notice.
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

// "t:text", "n", "q:5", "x:board/thread/post", "u:url" (with "=display" when it differs),
// "r:kind url", "c:code"; joined by " | ".
QString describe(const Segments& segments) {
    QStringList parts;
    for (const Segment& segment : segments) {
        const SegmentLink link = segment.link ? *segment.link : SegmentLink();
        // There is no default label, so a compiler that checks enum switches can warn when a
        // segment type is added and not handled here.
        switch (segment.type) {
        case Segment::Type::Text:
            parts << "t:" + segment.content;
            break;
        case Segment::Type::Newline:
            parts << "n";
            break;
        case Segment::Type::QuoteLink:
            parts << QStringLiteral("q:%1").arg(segment.postId);
            break;
        case Segment::Type::CrossLink:
            parts << QStringLiteral("x:%1/%2/%3").arg(link.board, link.threadId, link.crossPostId);
            break;
        case Segment::Type::Link:
            parts << "u:" + link.url + (link.display == link.url ? QString() : "=" + link.display);
            break;
        case Segment::Type::RichLink:
            parts << "r:" + link.richLink.kind + " " + link.url;
            break;
        case Segment::Type::Code:
            parts << "c:" + segment.content;
            break;
        }
    }
    // Text keeps its own spaces next to the separator. That is why expected strings such as "t:see
    // | x:g//" have two spaces before the bar; trimming them would break the row.
    return parts.join(" | ");
}

} // namespace

// Qt Test finds the private slots through the meta-object, so a new test needs a declaration here,
// and its table needs the same name plus _data.
class TestCommentMarkup : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void linksWrittenAsText_data();
    void linksWrittenAsText();
    void classifyLink_data();
    void classifyLink();
    void previewId_data();
    void previewId();

private:
    // Created once with the test object and used for every row. Being const, it lets the tests
    // call const methods only.
    const CommentParser m_parser{testEndpoints()};
};

void TestCommentMarkup::parse_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<Segments>("segments");

    const auto code = [](const QString& content) { return block(Segment::Type::Code, content); };

    // Null input gives an empty list, not a list holding one empty text segment.
    QTest::newRow("null") << QString() << Segments{};
    // A carriage return is swallowed only as part of a CRLF pair. The last one has no line feed
    // after it and stays in the text. The blank line shows as two Newline segments in a row.
    QTest::newRow("no tags: raw line breaks, CRLF, blank line")
        << "one\r\ntwo\n\nthree\r"
        << Segments{text("one"), newline(), text("two"), newline(), newline(), text("three\r")};
    // "&amp;lt;" must stop at "&lt;". A second decoding pass would turn it into a real angle
    // bracket and change what the poster wrote.
    QTest::newRow("entities decoded once")
        << "&quot;a&quot; &amp;lt;b&amp;gt;" << Segments{text("\"a\" &lt;b&gt;")};
    QTest::newRow("br forms") << "a<br>b<BR/>c<br />d" << Segments{text("a"), newline(), text("b"), newline(),
                                                                   text("c"), newline(), text("d")};
    // A word-break tag does not end the text run, so one segment comes out. Other dropped tags do
    // split the text, as the row on unknown tags shows.
    QTest::newRow("wbr joins the word") << "long<wbr>word" << Segments{text("longword")};
    QTest::newRow("quotelink") << R"(<a href="#p123" class="quotelink">&gt;&gt;123</a><br>yes)"
                               << Segments{quote(123), newline(), text("yes")};
    // With no closing tag the extent of the anchor is unknown. The quote is still taken from the
    // opening tag, and the text after it is kept as ordinary text.
    QTest::newRow("quotelink without closing tag")
        << R"(<a href="#p5" class="quotelink">&gt;&gt;5)" << Segments{quote(5), text(">>5")};
    // Recognition depends on the exact shape: href first, then class, and nothing else. In this
    // row and the next the anchor is dropped and its text remains.
    QTest::newRow("quotelink attributes swapped is no quote")
        << R"(<a class="quotelink" href="#p5">&gt;&gt;5</a>)" << Segments{text(">>5")};
    QTest::newRow("quotelink with a third attribute is no quote")
        << R"(<a href="#p5" class="quotelink" title="x">&gt;&gt;5</a>)" << Segments{text(">>5")};
    // The thread in the path makes this a cross link, although the visible text looks like a plain
    // quote. Board "g", thread "123" and post "456" come from the href.
    QTest::newRow("crosslink to a post")
        << R"(<a href="/g/thread/123#p456" class="quotelink">&gt;&gt;456</a>)"
        << Segments{cross("g", "123", "456")};
    QTest::newRow("crosslink to a thread")
        << R"(<a href="//boards.example.test/vg/thread/99" class="quotelink">&gt;&gt;&gt;/vg/99</a>!)"
        << Segments{cross("vg", "99", ""), text("!")};
    QTest::newRow("crosslink to a board")
        << R"(<a href="/tv" class="quotelink">&gt;&gt;&gt;/tv</a>)" << Segments{cross("tv", "", "")};
    QTest::newRow("board link ending in a slash")
        << R"(<a href="//boards.example.test/g/" class="quotelink">&gt;&gt;&gt;/g/</a>)"
        << Segments{cross("g", "", "")};
    // Entities are decoded in the href as well as in the text, and the word break vanishes from
    // the text. Address and display therefore end up equal.
    QTest::newRow("web link, wbr and entities")
        << R"(<a href="https://example.com/a?x=1&amp;y=2" target="_blank">https://example.com/<wbr>a?x=1&amp;y=2</a>)"
        << Segments{webLink("https://example.com/a?x=1&y=2", "https://example.com/a?x=1&y=2")};
    // Without a closing tag there is no text to show, so the address doubles as the display. The
    // scheme is matched in any case, but the address keeps its capitals.
    QTest::newRow("web link without closing tag shows its URL")
        << R"(see <a href="HTTP://example.com/">)"
        << Segments{text("see "), webLink("HTTP://example.com/", "HTTP://example.com/")};
    QTest::newRow("href not first is no web link")
        << R"(<a rel="x" href="https://example.com/">site</a>)" << Segments{text("site")};
    QTest::newRow("video link") << R"(<a href="https://www.youtube.com/watch?v=dQw4w9WgXcQ">clip</a>)"
                                << Segments{rich("https://www.youtube.com/watch?v=dQw4w9WgXcQ", "clip",
                                                 linkClass("youtube", "dQw4w9WgXcQ"))};
    // Host names are matched case-sensitively here, unlike tag names and schemes. The same video
    // address with capitals becomes a plain Link.
    QTest::newRow("video host with a capital is other")
        << R"(<a href="https://www.YouTube.com/watch?v=dQw4w9WgXcQ">clip</a>)"
        << Segments{webLink("https://www.YouTube.com/watch?v=dQw4w9WgXcQ", "clip")};
    QTest::newRow("greentext") << R"(<span class="quote">&gt;be me<br>text</span>)"
                               << Segments{green(">be me"), in(G, newline()), green("text")};
    // A styling element takes effect only if a matching closing tag follows somewhere. Without one
    // the tag is dropped and the text stays plain, so a forgotten closing tag cannot colour the
    // rest of the comment.
    QTest::newRow("unterminated greentext is plain text")
        << R"(<span class="quote">&gt;open)" << Segments{text(">open")};
    QTest::newRow("span with two attributes is plain text")
        << R"(<span class="quote" style="x">&gt;a</span>)" << Segments{text(">a")};
    QTest::newRow("dead quote") << R"(<span class="deadlink">&gt;&gt;789</span>)"
                                << Segments{quote(789, true)};
    // Typed outside a deadlink span, the same board reference would become a cross link. Inside
    // the span it has to stay text.
    QTest::newRow("deadlink without a number")
        << R"(<span class="deadlink">&gt;&gt;&gt;/x/</span>)" << Segments{text(">>>/x/")};
    // Line breaks inside a styled element carry its style too, so the expected Newline is wrapped
    // with in(S, ...).
    QTest::newRow("spoiler holds styles and line breaks")
        << "<s>secret &amp; <b>bold</b><br>x</s>"
        << Segments{spoiler("secret & "), in(S | B, text("bold")), in(S, newline()), spoiler("x")};
    // Code is one segment, whose line breaks are characters in the content and not Newline
    // segments. The inner span is dropped without splitting it.
    QTest::newRow("code: br kept as line breaks, tags dropped")
        << R"(<pre class="prettyprint">int a;<br>if (a &lt; 1) <span>x</span></pre>)"
        << Segments{code("int a;\nif (a < 1) x")};
    // Shows the order of steps: tags are dropped before entities are decoded. The other way round,
    // the escaped "art" would look like a tag and disappear.
    QTest::newRow("sjis drops tags, keeps escaped text")
        << R"(<span class="sjis">( ^_^)<br/>&lt;art&gt;<b>k</b></span>)" << Segments{code("( ^_^)\n<art>k")};
    QTest::newRow("bold, strong, italic, em") << "<b>B</b><strong>S</strong><i>I</i><em>E</em>"
                                              << Segments{bold("B"), bold("S"), italic("I"), italic("E")};
    QTest::newRow("styled text split at line breaks")
        << "<b>x<br>y\nz</b>"
        << Segments{bold("x"), in(B, newline()), bold("y"), in(B, newline()), bold("z")};
    QTest::newRow("first closing tag ends the element")
        << "<b>one</b>two</b>" << Segments{bold("one"), text("two")};
    QTest::newRow("bold with attributes is plain") << R"(<b class="x">t</b>)" << Segments{text("t")};
    // Dropped tags still end the text run, so three segments are expected, the single space among
    // them, although all are unstyled.
    QTest::newRow("unknown tags dropped, text kept")
        << R"(<u>under</u> <font color="red">red</font>)" << Segments{text("under"), text(" "), text("red")};
    QTest::newRow("tag names ignore case")
        << R"(<A HREF="#P7" CLASS="QuoteLink">&gt;&gt;7</A><SPAN CLASS="quote">&gt;x</SPAN>)"
        << Segments{quote(7), green(">x")};
    QTest::newRow("unterminated tag at the end") << "a < b" << Segments{text("a < b")};
    QTest::newRow("unterminated known tag")
        << "x<span class=\"quote\"" << Segments{text("x<span class=\"quote\"")};
    // Openings that never close, and closing tags met again after use.
    QTest::newRow("unclosed openings of every kind")
        << R"(<b>1<strong>2<i>3<em>4<s>5<span class="quote">6<span class="deadlink">7<pre class="prettyprint">8)"
        << Segments{text("1"), text("2"), text("3"), text("4"), text("5"), text("6"), text("7"), text("8")};
    // The first two openings have a closing tag after them, so both count. The one closing tag
    // ends the inner element and the outer stays open, which keeps "c" bold. The last opening has
    // no closing tag and adds nothing, yet "d" is still inside the outer element.
    QTest::newRow("unclosed opening inside an open element")
        << "<b>a<b>b</b>c<b>d" << Segments{bold("a"), bold("b"), bold("c"), bold("d")};
    // Closing tags match in either case. The search for an end must start after each opening, or
    // the second spoiler would be paired with the closing tag already used by the first.
    QTest::newRow("each element ends at its own closing tag")
        << "<s>a</s><s>b</S><b>c</B>" << Segments{spoiler("a"), spoiler("b"), bold("c")};
    QTest::newRow("repeated web links without closing tags")
        << R"(<a href="https://e.com/">x<a href="https://e.com/">y)"
        << Segments{webLink("https://e.com/", "https://e.com/"), text("x"),
                    webLink("https://e.com/", "https://e.com/"), text("y")};
    QTest::newRow("twitter link") << R"(<a href="https://x.com/some_user/status/12345?s=20">t</a>)"
                                  << Segments{rich("https://x.com/some_user/status/12345?s=20", "t",
                                                   linkClass("twitter", "12345"))};
    // "start.me" contains "t.me". The service domain is looked for anywhere in the address, so
    // this row yields Telegram.
    QTest::newRow("Telegram short domain inside a longer host")
        << R"(<a href="https://start.me/p/abc">start</a>)"
        << Segments{rich("https://start.me/p/abc", "start", linkClass("service", "Telegram"))};
    // The display is a single string and cannot hold segments, so the line break inside the anchor
    // becomes a space.
    QTest::newRow("web link text drops markup inside the anchor")
        << R"(<a href="https://e.com/"><b>bold</b><br>site</a>)"
        << Segments{webLink("https://e.com/", "bold site")};

    // Nesting: every segment carries the styles of all the elements around it.
    QTest::newRow("greentext with a quote link")
        << R"(<span class="quote">&gt;implying <a href="#p101" class="quotelink">&gt;&gt;101</a> was right</span>)"
        << Segments{green(">implying "), in(G, quote(101)), green(" was right")};
    QTest::newRow("greentext with bold and a spoiler")
        << R"(<span class="quote">&gt;be <b>bold</b> and <s>hidden</s></span>)"
        << Segments{green(">be "), in(G | B, text("bold")), green(" and "), in(G | S, text("hidden"))};
    QTest::newRow("bold with italic")
        << "<b>bold with <i>italic</i> inside</b>"
        << Segments{bold("bold with "), in(B | I, text("italic")), bold(" inside")};
    QTest::newRow("italic with bold with a quote link")
        << R"(<em>a <strong>b <a href="#p7" class="quotelink">&gt;&gt;7</a></strong></em>)"
        << Segments{italic("a "), in(I | B, text("b ")), in(I | B, quote(7))};
    QTest::newRow("spoiler inside greentext") << R"(<span class="quote">&gt;<s>x</s> y</span>)"
                                              << Segments{green(">"), in(G | S, text("x")), green(" y")};
    QTest::newRow("spoiler with a quote link")
        << R"(<s><a href="#p100" class="quotelink">&gt;&gt;100</a> quoted in secret</s>)"
        << Segments{in(S, quote(100)), spoiler(" quoted in secret")};
    // The unstyled span must still be tracked as an element. If it were ignored, its closing tag
    // would end the greentext span and " out" would lose its style. The strong element inside bold
    // changes nothing, since that flag is already set.
    QTest::newRow("six deep, a styling span among them")
        << R"(<span class="quote">&gt;<b><i><s><strong><span class="mu-s">deep <a href="#p9" class="quotelink">&gt;&gt;9</a></span></strong></s></i></b> out</span>)"
        << Segments{green(">"), in(G | B | I | S, text("deep ")), in(G | B | I | S, quote(9)), green(" out")};
    // Parsing that recursed once per element could exhaust the call stack at this depth. The
    // result carries a single Italic flag, because setting a flag again has no effect.
    QTest::newRow("10,000 deep") << QString("<i>").repeated(10000) + "x" + QString("</i>").repeated(10000) +
                                        "y"
                                 << Segments{italic("x"), text("y")};
    QTest::newRow("code and a dead quote keep the styles around them")
        << R"(<b><span class="deadlink">&gt;&gt;3</span><pre class="prettyprint">x</pre></b>)"
        << Segments{in(B, quote(3, true)), in(B, code("x"))};

    // Malformed markup: a tag is never shown, whatever the order of the tags.
    QTest::newRow("closing tag closes the elements opened inside it")
        << "<b>a<i>b</b>c</i>" << Segments{bold("a"), in(B | I, text("b")), text("c")};
    // The closing span ends the greentext and the bold opened inside it, so " z" is plain. The
    // later closing b finds nothing open and is dropped.
    QTest::newRow("greentext ends with its span, bold inside it too")
        << R"(<span class="quote">&gt;x <b>y</span> z</b>)"
        << Segments{green(">x "), in(G | B, text("y")), text(" z")};
    QTest::newRow("unclosed greentext inside bold")
        << R"(<b>x<span class="quote">&gt;y</b>)" << Segments{bold("x"), bold(">y")};
    QTest::newRow("stray closing tags") << "</b></span></s>text</i></a></pre>" << Segments{text("text")};
    // The tag runs from the first opening bracket to the first closing one, which swallows "b" and
    // "i" together. The second closing bracket is left over as text.
    QTest::newRow("tag inside a tag") << "<b<i>>x" << Segments{text(">x")};

    // Hostile values: what was escaped stays text, what was a tag goes.
    QTest::newRow("escaped script in greentext")
        << R"(<span class="quote">&gt;&lt;script&gt;alert(1)&lt;/script&gt;</span>)"
        << Segments{green("><script>alert(1)</script>")};
    // The content of a script element is kept as plain text; just the tags go. They also split the
    // run, so the first sign and "alert(1)" are separate segments.
    QTest::newRow("script and img tags in greentext")
        << R"(<span class="quote">&gt;<script>alert(1)</script><img src=x onerror=alert(1)></span>)"
        << Segments{green(">"), green("alert(1)")};
    QTest::newRow("escaped img in bold in greentext")
        << R"(<span class="quote"><b>&lt;img src=x&gt;</b></span>)"
        << Segments{in(G | B, text("<img src=x>"))};
    QTest::newRow("attribute quotes breaking out of a quote link")
        << R"(<a href="#p1" onclick="x" class="quotelink">&gt;&gt;1</a>)" << Segments{text(">>1")};
}

void TestCommentMarkup::parse() {
    QFETCH(QString, html);
    QFETCH(Segments, segments);
    // For lists, QCOMPARE reports the first index that differs and prints both elements through
    // toString() above.
    QCOMPARE(m_parser.parse(html), segments);
}

void TestCommentMarkup::linksWrittenAsText_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("segments");

    // Board links.
    QTest::newRow("board") << ">>>/v/"
                           << "x:v//";
    // Raw and escaped signs must give the same link, so the search for links has to work on
    // decoded text.
    QTest::newRow("board, as sites escape it") << "&gt;&gt;&gt;/v/"
                                               << "x:v//";
    QTest::newRow("thread") << ">>>/v/123"
                            << "x:v/123/";
    QTest::newRow("post in a thread") << ">>>/v/123#p5"
                                      << "x:v/123/5";
    // Punctuation after a reference goes back to the text: the comma follows the board's closing
    // slash, and the full stop follows the thread number.
    QTest::newRow("inside a sentence") << "see >>>/g/, then >>>/tv/9."
                                       << "t:see  | x:g// | t:, then  | x:tv/9/ | t:.";
    QTest::newRow("no closing slash") << ">>>/v"
                                      << "t:>>>/v";
    QTest::newRow("no board") << ">>>// >>>/ /"
                              << "t:>>>// >>>/ /";
    // "#p" counts only after a thread number. Here the link ends at the board's slash, and the
    // rest stays text.
    QTest::newRow("#p without a thread") << ">>>/v/#p5"
                                         << "x:v// | t:#p5";
    QTest::newRow("in greentext") << R"(<span class="quote">&gt;&gt;&gt;/tv/</span>)"
                                  << "x:tv//";
    QTest::newRow("dead board link stays text") << R"(<span class="deadlink">&gt;&gt;&gt;/qq/</span>)"
                                                << "t:>>>/qq/";

    // Addresses.
    QTest::newRow("address") << "https://example.com/a?b=1&amp;c=2"
                             << "u:https://example.com/a?b=1&c=2";
    QTest::newRow("full stop after it") << "see http://example.com."
                                        << "t:see  | u:http://example.com | t:.";
    // Trailing punctuation is left out of the address. The question mark goes because nothing
    // follows it; in the first address row it starts a query and is kept.
    QTest::newRow("comma, semicolon, question mark")
        << "https://e.com/a, https://e.com/b; https://e.com/c?"
        << "u:https://e.com/a | t:,  | u:https://e.com/b | t:;  | u:https://e.com/c | t:?";
    QTest::newRow("in brackets") << "(https://e.com/a) [https://e.com/b]"
                                 << "t:( | u:https://e.com/a | t:) [ | u:https://e.com/b | t:]";
    // Brackets are balanced within the address. "Foo_(bar)" opens one and closes one, so that
    // closing bracket belongs to it. The next has no partner in the address and returns to the
    // text with the full stop.
    QTest::newRow("brackets it opens") << "(https://en.wikipedia.org/wiki/Foo_(bar))."
                                       << "t:( | u:https://en.wikipedia.org/wiki/Foo_(bar) | t:).";
    QTest::newRow("in quotation marks") << "&quot;https://e.com/&quot;"
                                        << "t:\" | u:https://e.com/ | t:\"";
    QTest::newRow("scheme in capitals") << "HTTPS://EXAMPLE.COM/X!"
                                        << "u:HTTPS://EXAMPLE.COM/X | t:!";
    // Word breaks must be removed before addresses are searched for, or this one would end at
    // "exa".
    QTest::newRow("word breaks inside") << "https://exa<wbr>mple.com/long<wbr>path"
                                        << "u:https://example.com/longpath";
    // The decoded angle bracket ends the address, so the escaped tag stays beside the link as
    // text.
    QTest::newRow("escaped tag after it") << "https://e.com/&lt;script&gt;"
                                          << "u:https://e.com/ | t:<script>";
    QTest::newRow("text in another script after it") << "https://e.com/日本"
                                                     << "u:https://e.com/ | t:日本";
    QTest::newRow("video address") << "https://youtu.be/dQw4w9WgXcQ"
                                   << "r:youtube https://youtu.be/dQw4w9WgXcQ";
    QTest::newRow("address in bold in greentext") << R"(<span class="quote"><b>http://e.com/</b></span>)"
                                                  << "u:http://e.com/";
    // Anchor text is not searched for addresses, so one link comes out and not two.
    QTest::newRow("anchor text is not linked twice") << R"(<a href="https://e.com/">https://e.com/</a>)"
                                                     << "u:https://e.com/";
    QTest::newRow("code is not linked") << R"(<pre class="prettyprint">https://e.com/</pre>)"
                                        << "c:https://e.com/";

    // Not addresses.
    QTest::newRow("javascript") << "javascript:alert(1)"
                                << "t:javascript:alert(1)";
    QTest::newRow("javascript with slashes") << "javascript://e.com/%0Aalert(1)"
                                             << "t:javascript://e.com/%0Aalert(1)";
    QTest::newRow("file") << "file:///etc/passwd"
                          << "t:file:///etc/passwd";
    QTest::newRow("ftp") << "ftp://e.com/"
                         << "t:ftp://e.com/";
    // The scheme must not follow directly on a letter.
    QTest::newRow("scheme inside a word") << "xhttp://e.com/"
                                          << "t:xhttp://e.com/";
    QTest::newRow("no host") << "http:// and http:///path"
                             << "t:http:// and http:///path";
    QTest::newRow("an invalid address leaves its run") << "http://%zz/http://e.com/"
                                                       << "t:http://%zz/http://e.com/";
}

void TestCommentMarkup::linksWrittenAsText() {
    QFETCH(QString, html);
    // QTEST compares the value with the row's entry in the named column, so the expected string
    // needs no QFETCH.
    QTEST(describe(m_parser.parse(html)), "segments");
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
    // The id is found even when the watch address repeats before "v=". In the next row no id
    // follows any of them, so the result falls back to "other".
    QTest::newRow("watch host repeated in one link")
        << "https://www.youtube.com/watch?youtube.com/watch?youtube.com/watch?v=abcdefghijk"
        << linkClass("youtube", "abcdefghijk");
    QTest::newRow("repeated watch host without an id")
        << "https://www.youtube.com/watch?youtube.com/watch?youtube.com/watch?x" << linkClass("other");
    // The first watch address has no "v=" on its own line. A line break must not stop the search
    // from reaching the second.
    QTest::newRow("watch link on a later line")
        << "https://www.youtube.com/watch?a=1\nyoutube.com/watch?v=abcdefghijk"
        << linkClass("youtube", "abcdefghijk");
    // Three characters are not enough for an id; the ids accepted in this table have eleven.
    QTest::newRow("id too short") << "https://youtu.be/abc" << linkClass("other");
    QTest::newRow("capital letter in the host") << "https://youtu.BE/a-b_c123456" << linkClass("other");
    QTest::newRow("status") << "https://twitter.com/user/status/1234567890"
                            << linkClass("twitter", "1234567890");
    // The number ends at the next slash, so "/photo/1" does not become part of the id.
    QTest::newRow("status on a mirror")
        << "https://vxtwitter.com/u/status/42/photo/1" << linkClass("twitter", "42");
    QTest::newRow("profile is no status") << "https://twitter.com/user" << linkClass("other");
    QTest::newRow("service") << "https://www.reddit.com/r/x" << linkClass("service", "Reddit");
    QTest::newRow("service second domain")
        << "https://discord.com/invite/x" << linkClass("service", "Discord");
    // Both service names occur in the address. The order of the service table decides, not the
    // position in the address, so the host loses to the name in the query.
    QTest::newRow("first row wins") << "https://reddit.com/?u=instagram.com"
                                    << linkClass("service", "Instagram");
    QTest::newRow("other") << "https://example.com/" << linkClass("other");
}

void TestCommentMarkup::classifyLink() {
    QFETCH(QString, url);
    QFETCH(LinkClass, expected);
    const LinkClass actual = m_parser.classifyLink(url);
    // Fields are compared one by one so that a failure names the wrong one. The empty expected ids
    // matter too: an id stored in the wrong field fails the row.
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
    // Stricter than classifyLink(), which accepts "v=" after other parameters.
    QTest::newRow("watch with v later") << "https://www.youtube.com/watch?t=1&v=dQw4w9WgXcQ"
                                        << "";
    QTest::newRow("short link") << "https://youtu.be/dQw4w9WgXcQ"
                                << "dQw4w9WgXcQ";
    QTest::newRow("embed") << "https://www.youtube.com/embed/dQw4w9WgXcQ"
                           << "dQw4w9WgXcQ";
    QTest::newRow("shorts") << "https://www.youtube.com/shorts/dQw4w9WgXcQ"
                            << "dQw4w9WgXcQ";
    // classifyLink() recognises live addresses as videos, but no preview is expected for them.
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
    // The line above cannot tell a missing id from an empty one, since value_or() maps both to an
    // empty string. This check requires a truly empty optional when no preview is expected.
    QCOMPARE(previewId.has_value(), !id.isEmpty());
    if (previewId)
        QCOMPARE(m_parser.youtubeThumbnailUrl(*previewId),
                 QStringLiteral("https://i.ytimg.com/vi/%1/mqdefault.jpg").arg(id));
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCommentMarkup)
#include "tst_commentmarkup.moc"
