/*
 * Parses the HTML of a post comment into a flat list of segments and recognises video, microblog
 * and service links. Scan walks the source once from left to right: text between tags goes to
 * emitText, and each tag goes to applyTag, whose rules either consume the element up to its
 * closing tag or refuse, which drops the tag alone. Web links found on the way go back to
 * CommentParser::classifyLink, which searches the URL for the configured hosts. The helpers work
 * on views into the source, and segments get strings of their own.
 */
#include "ui/sites/commentmarkup.h"

#include "ui/sites/quotegraph.h"
#include "ui/sites/textformat.h"

#include <QUrl>
#include <QVarLengthArray>

#include <algorithm>

namespace {

constexpr qsizetype videoIdLength = 11;

// ASCII only, since QChar::isDigit also accepts the digits of other scripts.
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetterOrDigit(QChar c) {
    return isAsciiDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isWordChar(QChar c) {
    return isAsciiLetterOrDigit(c) || c == u'_';
}

bool isVideoIdChar(QChar c) {
    return isWordChar(c) || c == u'-';
}

// Empty text is refused here, while isBlank accepts it.
bool isAllDigits(QStringView text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!isAsciiDigit(c))
            return false;
    return true;
}

// Empty text counts as blank: this lets a plain "<br>" pass and ends the loop of attributesOf.
bool isBlank(QStringView text) {
    for (QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

bool equalsCi(QStringView text, QLatin1StringView word) {
    return text.compare(word, Qt::CaseInsensitive) == 0;
}

// --- Tags -----------------------------------------------------------------------------------

// A tag's inside (between "<" and ">") split into its name and what follows the name.
// Closing tags and junk have an empty name.
struct TagView {
    QStringView name;
    QStringView rest;
};

TagView tagViewOf(QStringView inside) {
    // For "/a" the loop stops at once, so the name is empty, no rule in applyTag fits and the
    // closing tag is dropped.
    qsizetype i = 0;
    while (i < inside.size() && isAsciiLetterOrDigit(inside[i]))
        ++i;
    return {inside.left(i), inside.mid(i)};
}

// br and wbr: optional blanks, then an optional "/".
bool isVoidTag(const TagView& tag, QLatin1StringView name) {
    if (!equalsCi(tag.name, name))
        return false;
    QStringView rest = tag.rest;
    // The slash has to come last: "br /" leaves one blank and passes, while "br/ " keeps its slash
    // and is refused.
    if (rest.endsWith(u'/'))
        rest.chop(1);
    return isBlank(rest);
}

bool isBareTag(const TagView& tag, QLatin1StringView name) {
    return equalsCi(tag.name, name) && isBlank(tag.rest);
}

// Both are views into the comment's text and must not outlive it.
struct Attribute {
    QStringView name;
    QStringView value;
};

// A blank-led name="value" (or 'value') at pos; pos moves past it.
std::optional<Attribute> nextAttribute(QStringView rest, qsizetype& pos) {
    // Works on a copy of pos, so a refused attribute leaves the caller's position where it was.
    qsizetype i = pos;
    while (i < rest.size() && rest[i].isSpace())
        ++i;
    // No blank was skipped, or nothing follows: in href="x"class="y" the second attribute is
    // refused for its missing blank.
    if (i == pos || i == rest.size())
        return std::nullopt;
    const qsizetype nameStart = i;
    while (i < rest.size() && !rest[i].isSpace() && rest[i] != u'=' && rest[i] != u'"' && rest[i] != u'\'' &&
           rest[i] != u'/')
        ++i;
    const QStringView name = rest.mid(nameStart, i - nameStart);
    while (i < rest.size() && rest[i].isSpace())
        ++i;
    if (name.isEmpty() || i == rest.size() || rest[i] != u'=')
        return std::nullopt;
    ++i;
    while (i < rest.size() && rest[i].isSpace())
        ++i;
    if (i == rest.size() || (rest[i] != u'"' && rest[i] != u'\''))
        return std::nullopt;
    // The value ends at the next quote of the same kind, so the other kind may stand inside it.
    const qsizetype valueEnd = rest.indexOf(rest[i], i + 1);
    if (valueEnd < 0)
        return std::nullopt;
    // For the rest ` href="#p12"` the quotes are at 6 and 11, so pos becomes 12 and the value is
    // the 4 characters from 7, "#p12".
    pos = valueEnd + 1;
    return Attribute{name, rest.mid(i + 1, valueEnd - i - 1)};
}

using Attributes = QVarLengthArray<Attribute, 2>;

// Every attribute of the tag, or none when it holds more than maxCount or anything malformed.
std::optional<Attributes> attributesOf(QStringView rest, qsizetype maxCount) {
    Attributes attributes;
    qsizetype pos = 0;
    while (!isBlank(rest.mid(pos))) {
        auto attribute = nextAttribute(rest, pos);
        // The extra attribute is read before the count is checked, so one too many refuses the
        // whole tag instead of being ignored.
        if (!attribute || attributes.size() == maxCount)
            return std::nullopt;
        attributes.append(*attribute);
    }
    return attributes;
}

// The value of the tag's single class attribute.
std::optional<QStringView> onlyClassOf(const TagView& tag) {
    const auto attributes = attributesOf(tag.rest, 1);
    // A tag without attributes gives an empty list, not nullopt, so the size needs its own check.
    if (!attributes || attributes->size() != 1 ||
        !equalsCi(attributes->front().name, QLatin1StringView("class")))
        return std::nullopt;
    return attributes->front().value;
}

// href="#p<digits>"
std::optional<qint64> samePagePostOf(QStringView href) {
    if (href.size() < 3 || !equalsCi(href.left(2), QLatin1StringView("#p")) || !isAllDigits(href.mid(2)))
        return std::nullopt;
    // Digits alone do not guarantee a number: toLongLong fails beyond the range of qint64, and the
    // link is then no post link.
    bool ok = false;
    const qint64 postNo = href.mid(2).toLongLong(&ok);
    return ok ? std::optional(postNo) : std::nullopt;
}

struct CrossTarget {
    QString board;
    QString threadId;
    QString postId;
};

// href ending in "/<board>", optionally "/thread/<digits>", optionally "#p<digits>". The thread
// reading wins over taking the thread number for a board.
std::optional<CrossTarget> crossTargetOf(QStringView href) {
    // Works from the end towards the front. "/g/thread/123#p456" first gives postId "456", then
    // threadId "123" from the digits after the marker, which leaves "/g" and so board "g".
    CrossTarget target;
    if (const qsizetype hash = href.lastIndexOf(u'#'); hash >= 0) {
        const QStringView fragment = href.mid(hash);
        // Any other fragment refuses the whole link; it is not just left out.
        if (fragment.size() < 3 || !equalsCi(fragment.left(2), QLatin1StringView("#p")) ||
            !isAllDigits(fragment.mid(2)))
            return std::nullopt;
        target.postId = fragment.mid(2).toString();
        href = href.left(hash);
    }
    const QLatin1StringView threadMarker("/thread/");
    qsizetype digits = href.size();
    while (digits > 0 && isAsciiDigit(href[digits - 1]))
        --digits;
    if (digits < href.size() && digits >= threadMarker.size() &&
        equalsCi(href.mid(digits - threadMarker.size(), threadMarker.size()), threadMarker)) {
        target.threadId = href.mid(digits).toString();
        href = href.left(digits - threadMarker.size());
    }
    qsizetype boardStart = href.size();
    while (boardStart > 0 && isAsciiLetterOrDigit(href[boardStart - 1]))
        --boardStart;
    // Refused when nothing is left for the board, as in a path ending in "/", or when no "/"
    // stands before it.
    if (boardStart == href.size() || boardStart == 0 || href[boardStart - 1] != u'/')
        return std::nullopt;
    target.board = href.mid(boardStart).toString();
    return target;
}

bool isWebUrl(QStringView href) {
    return href.startsWith(QLatin1StringView("http://"), Qt::CaseInsensitive) ||
           href.startsWith(QLatin1StringView("https://"), Qt::CaseInsensitive);
}

// --- The scan -------------------------------------------------------------------------------

// The closing tags that rules look ahead for.
enum class Closing { A, Span, S, Pre, B, Strong, I, Em, Count };

constexpr QStringView closingText(Closing tag) {
    // In the order of Closing, which indexes it; a new enumerator needs its text at the same place
    // and must come before Count.
    constexpr QStringView texts[] = {u"</a>", u"</span>",   u"</s>", u"</pre>",
                                     u"</b>", u"</strong>", u"</i>", u"</em>"};
    return texts[int(tag)];
}

// Where the next closing tag of each kind is. The scan only moves forward, so the last answer for
// a kind still holds for any later start up to the tag it found, and "none" holds for every later
// start: each kind's text is read at most once per comment, however many openings never close.
class ClosingTags {
public:
    explicit ClosingTags(QStringView source)
        : m_source(source) {}

    qsizetype next(Closing tag, qsizetype from) {
        Search& last = m_last[int(tag)];
        // With "</b>" at 40 found from 10, a question from 25 is answered from memory and one from
        // 44 searches again. A start before the remembered one also searches, since an earlier tag
        // could lie between.
        if (last.done && from >= last.from && (last.found < 0 || last.found >= from))
            return last.found;
        last = {true, from, m_source.indexOf(closingText(tag), from, Qt::CaseInsensitive)};
        return last.found;
    }

private:
    struct Search {
        // Tells "not searched yet" from "searched, none found", as found is -1 in both.
        bool done = false;
        qsizetype from = 0;
        qsizetype found = -1;
    };
    QStringView m_source;
    Search m_last[int(Closing::Count)];
};

// One parse: the source, the output, and the rules that need to look past the current tag.
class Scan {
public:
    Scan(const CommentParser& parser, QStringView source, QList<Segment>& out)
        : m_parser(parser)
        , m_source(source)
        , m_closing(source)
        , m_out(out) {}

    // Ends for any input: applyTag returns a position at or beyond the end of the tag, so pos
    // grows with each round.
    void run() {
        qsizetype pos = 0;
        while (pos < m_source.size()) {
            const qsizetype open = m_source.indexOf(u'<', pos);
            if (open < 0) {
                emitText(m_source.mid(pos));
                return;
            }
            emitText(m_source.mid(pos, open - pos));
            const qsizetype close = m_source.indexOf(u'>', open + 1);
            if (close < 0) {
                // A "<" with no ">" after it is text: "a < b" gives "a " and then "< b".
                emitText(m_source.mid(open));
                return;
            }
            pos = applyTag(tagViewOf(m_source.mid(open + 1, close - open - 1)), close + 1);
        }
    }

private:
    // Returns where scanning continues; `after` is just past the tag.
    qsizetype applyTag(const TagView& tag, qsizetype after) {
        if (isVoidTag(tag, QLatin1StringView("br"))) {
            emitNewline();
            return after;
        }
        if (isVoidTag(tag, QLatin1StringView("wbr")))
            return after;
        // Stays empty when no rule applies or a rule refuses. Scanning then goes on just after the
        // opening tag, so tags inside the element still get their turn.
        std::optional<qsizetype> next;
        if (equalsCi(tag.name, QLatin1StringView("a")))
            next = anchor(tag, after);
        else if (equalsCi(tag.name, QLatin1StringView("span")))
            next = span(tag, after);
        else if (isBareTag(tag, QLatin1StringView("s")))
            next = spoiler(after);
        else if (equalsCi(tag.name, QLatin1StringView("pre")))
            next = prettyPrint(tag, after);
        else if (isBareTag(tag, QLatin1StringView("b")))
            next = styled(after, Closing::B, Segment::Style::Bold);
        else if (isBareTag(tag, QLatin1StringView("strong")))
            next = styled(after, Closing::Strong, Segment::Style::Bold);
        else if (isBareTag(tag, QLatin1StringView("i")))
            next = styled(after, Closing::I, Segment::Style::Italic);
        else if (isBareTag(tag, QLatin1StringView("em")))
            next = styled(after, Closing::Em, Segment::Style::Italic);
        // Any other tag is dropped and the text inside its element stays.
        return next.value_or(after);
    }

    std::optional<qsizetype> anchor(const TagView& tag, qsizetype after) {
        // A quote link needs exactly href and then class, in this order; any other anchor can
        // still be a web link below.
        const auto attributes = attributesOf(tag.rest, 2);
        if (attributes && attributes->size() == 2 &&
            equalsCi((*attributes)[0].name, QLatin1StringView("href")) &&
            equalsCi((*attributes)[1].name, QLatin1StringView("class")) &&
            equalsCi((*attributes)[1].value, QLatin1StringView("quotelink"))) {
            const QStringView href = (*attributes)[0].value;
            if (const auto postNo = samePagePostOf(href)) {
                Segment segment;
                segment.type = Segment::Type::QuoteLink;
                segment.postId = *postNo;
                m_out.append(std::move(segment));
                // The anchor's own text is skipped, since the segment carries the post number
                // instead.
                return pastClosing(after, Closing::A);
            }
            // Tried second because a same-page "#p123" has no board, which crossTargetOf requires.
            if (auto target = crossTargetOf(href)) {
                Segment segment;
                segment.type = Segment::Type::CrossLink;
                auto link = std::make_shared<SegmentLink>();
                link->board = std::move(target->board);
                link->threadId = std::move(target->threadId);
                link->crossPostId = std::move(target->postId);
                segment.link = std::move(link);
                m_out.append(std::move(segment));
                return pastClosing(after, Closing::A);
            }
        }
        // Only the first attribute is read here, so whatever follows the href cannot spoil a web
        // link. A quotelink without a usable target also arrives here.
        qsizetype pos = 0;
        const auto first = nextAttribute(tag.rest, pos);
        if (first && equalsCi(first->name, QLatin1StringView("href")) && isWebUrl(first->value))
            return webLink(first->value, after);
        return std::nullopt;
    }

    qsizetype webLink(QStringView href, qsizetype after) {
        const qsizetype closing = m_closing.next(Closing::A, after);
        auto link = std::make_shared<SegmentLink>();
        // Decoded before classifyLink sees it, so the patterns are compared with "&" and not
        // "&amp;".
        link->url = decodeEntities(href.toString());
        if (closing >= 0)
            link->display =
                decodeEntities(removeWordBreakTags(m_source.mid(after, closing - after).toString()));
        // An empty anchor would leave nothing to click.
        if (link->display.isEmpty())
            link->display = link->url;
        Segment segment;
        LinkClass linkClass = m_parser.classifyLink(link->url);
        if (linkClass.kind == u"other") {
            segment.type = Segment::Type::Link;
        } else {
            segment.type = Segment::Type::RichLink;
            link->richLink = std::move(linkClass);
        }
        segment.link = std::move(link);
        m_out.append(std::move(segment));
        // 4 is the length of "</a>". Without a closing tag the URL serves as display text, and the
        // anchor's inside is scanned as ordinary content.
        return closing < 0 ? after : closing + 4;
    }

    std::optional<qsizetype> span(const TagView& tag, qsizetype after) {
        const auto cls = onlyClassOf(tag);
        if (!cls)
            return std::nullopt;
        const bool greentext = equalsCi(*cls, QLatin1StringView("quote"));
        const bool deadlink = equalsCi(*cls, QLatin1StringView("deadlink"));
        const bool sjis = equalsCi(*cls, QLatin1StringView("sjis"));
        if (!greentext && !deadlink && !sjis)
            return std::nullopt;
        // The nearest "</span>" ends the element. Without one the rule refuses, and the text that
        // follows appears without the style.
        const qsizetype closing = m_closing.next(Closing::Span, after);
        if (closing < 0)
            return std::nullopt;
        const QStringView raw = m_source.mid(after, closing - after);
        if (greentext) {
            emitText(raw, Segment::Style::Greentext);
        } else if (deadlink) {
            // A dead link with a recognisable quote becomes a quote link marked dead; otherwise
            // its text stays as plain text.
            if (const auto quote = findQuote(raw)) {
                Segment segment;
                segment.type = Segment::Type::QuoteLink;
                segment.postId = quote->postNo;
                segment.isDead = true;
                m_out.append(std::move(segment));
            } else {
                emitText(raw);
            }
        } else {
            // Entities are decoded last, so a "&lt;br&gt;" written in the text shows as "<br>" and
            // does not become a line break.
            emitBlock(Segment::Type::Code, decodeEntities(breakTagsToNewlines(raw.toString())));
        }
        return closing + 7;
    }

    std::optional<qsizetype> spoiler(qsizetype after) {
        const qsizetype closing = m_closing.next(Closing::S, after);
        if (closing < 0)
            return std::nullopt;
        emitBlock(Segment::Type::Spoiler, decodeEntities(m_source.mid(after, closing - after).toString()));
        return closing + 4;
    }

    std::optional<qsizetype> prettyPrint(const TagView& tag, qsizetype after) {
        const auto cls = onlyClassOf(tag);
        if (!cls || !equalsCi(*cls, QLatin1StringView("prettyprint")))
            return std::nullopt;
        const qsizetype closing = m_closing.next(Closing::Pre, after);
        if (closing < 0)
            return std::nullopt;
        const QString raw = m_source.mid(after, closing - after).toString();
        // Tags are stripped before decoding, or code such as "vector&lt;int&gt;" would lose its
        // "<int>".
        emitBlock(Segment::Type::Code, decodeEntities(stripTags(breakTagsToNewlines(raw))));
        return closing + 6;
    }

    std::optional<qsizetype> styled(qsizetype after, Closing tag, Segment::Style style) {
        const qsizetype closing = m_closing.next(tag, after);
        if (closing < 0)
            return std::nullopt;
        // The inside is passed on as text: emitText handles entities and line breaks but applies
        // no tags.
        emitText(m_source.mid(after, closing - after), style);
        return closing + closingText(tag).size();
    }

    // Without a closing tag only the opening one is skipped, so an unclosed quote link does not
    // swallow the rest of the comment.
    qsizetype pastClosing(qsizetype after, Closing tag) {
        const qsizetype closing = m_closing.next(tag, after);
        return closing < 0 ? after : closing + closingText(tag).size();
    }

    // Decoded text split at line breaks ("\r\n" counts as one), empty pieces left out.
    void emitText(QStringView raw, Segment::Style style = Segment::Style::None) {
        if (raw.isEmpty())
            return;
        // Declared outside the block because raw becomes a view into it and is read until the
        // function returns.
        QString decoded;
        if (raw.contains(u'&')) {
            decoded = decodeEntities(raw.toString());
            raw = decoded;
        }
        qsizetype start = 0;
        while (true) {
            const qsizetype lineEnd = raw.indexOf(u'\n', start);
            QStringView piece = raw.mid(start, (lineEnd < 0 ? raw.size() : lineEnd) - start);
            // Only a "\r" right before the "\n" is removed: "a\r\nb" gives "a", a newline and "b".
            // A "\r" elsewhere stays in the text.
            if (lineEnd >= 0 && piece.endsWith(u'\r'))
                piece.chop(1);
            if (!piece.isEmpty()) {
                Segment segment;
                segment.content = piece.toString();
                segment.style = style;
                m_out.append(std::move(segment));
            }
            // The last piece has no line break after it. "a\n" gives "a" and one newline, since
            // the empty piece behind it is left out.
            if (lineEnd < 0)
                return;
            emitNewline();
            start = lineEnd + 1;
        }
    }

    void emitNewline() {
        Segment segment;
        segment.type = Segment::Type::Newline;
        m_out.append(std::move(segment));
    }

    void emitBlock(Segment::Type type, QString content) {
        Segment segment;
        segment.type = type;
        segment.content = std::move(content);
        m_out.append(std::move(segment));
    }

    const CommentParser& m_parser;
    QStringView m_source;
    ClosingTags m_closing;
    QList<Segment>& m_out;
};

// --- Link patterns --------------------------------------------------------------------------

// Tried at every position of a URL for every host: the first character settles most tries.
bool startsWithAt(QStringView text, qsizetype at, QStringView word) {
    // An empty word matches nothing, so a host missing from the configuration switches its
    // patterns off, and front() is not called on an empty view. The bounds check lets callers pass
    // a position at or beyond the end.
    return !word.isEmpty() && at < text.size() && text[at] == word.front() && text.mid(at).startsWith(word);
}

std::optional<QString> videoIdAt(QStringView url, qsizetype at) {
    // Checked first so that the loop stays inside url. Of a longer run of valid characters the
    // first 11 are taken.
    if (url.size() - at < videoIdLength)
        return std::nullopt;
    for (qsizetype i = at; i < at + videoIdLength; ++i)
        if (!isVideoIdChar(url[i]))
            return std::nullopt;
    return url.mid(at, videoIdLength).toString();
}

// host, path, then the 11-character id.
std::optional<QString> videoIdAfter(QStringView url, qsizetype at, QStringView host, QStringView path) {
    if (!startsWithAt(url, at, host) || !startsWithAt(url, at + host.size(), path))
        return std::nullopt;
    return videoIdAt(url, at + host.size() + path.size());
}

bool isLineTerminator(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}

struct WatchMatch {
    std::optional<QString> id;
    qsizetype lineEnd = -1; // set when host and "/watch?" are there
};

// host "/watch?", anything on the same line, "v=", id: the last such "v=" gives the id.
WatchMatch watchIdAt(QStringView url, qsizetype at, QStringView host) {
    if (!startsWithAt(url, at, host) || !startsWithAt(url, at + host.size(), u"/watch?"))
        return {};
    // 7 is the length of "/watch?".
    const qsizetype start = at + host.size() + 7;
    qsizetype end = start;
    while (end < url.size() && !isLineTerminator(url[end]))
        ++end;
    // Runs backwards, so "v=AAAAAAAAAAA&v=BBBBBBBBBBB" gives the second id, and a "v=" without a
    // full id gives way to an earlier one. Starting at end - 2 keeps url[i + 1] inside the line,
    // and url.left(end) keeps the id from crossing it.
    for (qsizetype i = end - 2; i >= start; --i)
        if (url[i] == u'v' && url[i + 1] == u'=')
            if (auto id = videoIdAt(url.left(end), i + 2))
                return {std::move(id), end};
    return {std::nullopt, end};
}

// host "/" word characters "/status/" digits.
std::optional<QString> statusIdAt(QStringView url, qsizetype at, QStringView host) {
    if (!startsWithAt(url, at, host) || !startsWithAt(url, at + host.size(), u"/"))
        return std::nullopt;
    qsizetype i = at + host.size() + 1;
    const qsizetype user = i;
    while (i < url.size() && isWordChar(url[i]))
        ++i;
    // The user name must have at least one character, so "host//status/1" is refused.
    if (i == user || !startsWithAt(url, i, u"/status/"))
        return std::nullopt;
    // 8 is the length of "/status/". From "host/name/status/123?s=20" the digits end at "?", which
    // gives "123".
    i += 8;
    const qsizetype digits = i;
    while (i < url.size() && isAsciiDigit(url[i]))
        ++i;
    if (i == digits)
        return std::nullopt;
    return url.mid(digits, i - digits).toString();
}

} // namespace

CommentParser::CommentParser(const EndpointConfig& endpoints)
    : m_videoHost(endpoints.videoSiteHosts.value(0))
    , m_videoShortHost(endpoints.videoSiteHosts.value(1))
    , m_microblogHosts(endpoints.microblogHosts)
    , m_services(endpoints.serviceLinkTable)
    , m_thumbnailBaseUrl(endpoints.youtubeThumbnailBaseUrl) {
    // Empty hosts could not match anyway; without them tweetIdOf has fewer tries at each position.
    m_microblogHosts.removeAll(QString());
}

QList<Segment> CommentParser::parse(const QString& html) const {
    QList<Segment> segments;
    if (html.isEmpty())
        return segments;
    // The scan keeps views into html, which has to stay unchanged until run returns.
    Scan(*this, html, segments).run();
    return segments;
}

LinkClass CommentParser::classifyLink(const QString& url) const {
    LinkClass linkClass;
    // The order decides: a URL that fits the video patterns stays a video even when a service
    // domain also occurs in it. With no match the LinkClass goes back as constructed, and webLink
    // makes a plain link of the kind "other".
    if (auto videoId = videoIdOf(url)) {
        linkClass.kind = QStringLiteral("youtube");
        linkClass.videoId = *videoId;
    } else if (auto tweetId = tweetIdOf(url)) {
        linkClass.kind = QStringLiteral("twitter");
        linkClass.tweetId = *tweetId;
    } else if (auto service = serviceOf(url)) {
        linkClass.kind = QStringLiteral("service");
        linkClass.service = *service;
    }
    return linkClass;
}

// Leftmost match wins; at one position the watch form is tried first, then the short link,
// then the shorts, embed and live paths.
std::optional<QString> CommentParser::videoIdOf(QStringView url) const {
    // A watch link without an id leaves none for a later watch link of the same line: it would
    // search a tail of the same text.
    qsizetype watchLineEnd = -1;
    for (qsizetype at = 0; at < url.size(); ++at) {
        // After a watch link without an id, only the watch form is skipped up to the end of that
        // line; the short link and the other paths are still tried at every position.
        if (at >= watchLineEnd) {
            WatchMatch watch = watchIdAt(url, at, m_videoHost);
            if (watch.id)
                return watch.id;
            watchLineEnd = std::max(watchLineEnd, watch.lineEnd);
        }
        if (auto id = videoIdAfter(url, at, m_videoShortHost, u"/"))
            return id;
        for (QStringView path : {u"/shorts/", u"/embed/", u"/live/"})
            if (auto id = videoIdAfter(url, at, m_videoHost, path))
                return id;
    }
    return std::nullopt;
}

std::optional<QString> CommentParser::tweetIdOf(QStringView url) const {
    // Position comes before host order: the leftmost status link wins, whichever host it belongs
    // to.
    for (qsizetype at = 0; at < url.size(); ++at)
        for (const QString& host : m_microblogHosts)
            if (auto id = statusIdAt(url, at, host))
                return id;
    return std::nullopt;
}

std::optional<QString> CommentParser::serviceOf(QStringView url) const {
    // Table order decides here, not the position in the URL: the first service with a domain
    // occurring anywhere gives the label.
    for (const ServiceLink& service : m_services)
        for (const QString& domain : service.domains)
            if (!domain.isEmpty() && url.contains(domain))
                return service.label;
    return std::nullopt;
}

std::optional<QString> CommentParser::youtubePreviewId(const QString& url) const {
    const QStringView view(url);
    // Stricter than videoIdOf: "v=" must come right after "/watch?", so "/watch?list=x&v=..."
    // gives nothing here, and neither do live paths.
    for (qsizetype at = 0; at < view.size(); ++at) {
        if (auto id = videoIdAfter(view, at, m_videoHost, u"/watch?v="))
            return id;
        if (auto id = videoIdAfter(view, at, m_videoShortHost, u"/"))
            return id;
        if (auto id = videoIdAfter(view, at, m_videoHost, u"/embed/"))
            return id;
    }
    // A second pass, so a shorts link is used only when none of the forms above occurs anywhere in
    // the URL, even further right.
    for (qsizetype at = 0; at < view.size(); ++at)
        if (auto id = videoIdAfter(view, at, m_videoHost, u"/shorts/"))
            return id;
    return std::nullopt;
}

QString CommentParser::youtubeThumbnailUrl(const QString& videoId) const {
    // Percent-encoding leaves the characters of a video id as they are and gives plain ASCII,
    // which fromLatin1 takes over unchanged.
    return m_thumbnailBaseUrl + QStringLiteral("/vi/") +
           QString::fromLatin1(QUrl::toPercentEncoding(videoId)) + QStringLiteral("/mqdefault.jpg");
}

QString segmentTypeName(Segment::Type type) {
    // Without a default case compilers can warn about an enumerator that has no name yet; the
    // return at the end serves values outside the enum.
    switch (type) {
    case Segment::Type::Text:
        return QStringLiteral("text");
    case Segment::Type::Newline:
        return QStringLiteral("newline");
    case Segment::Type::QuoteLink:
        return QStringLiteral("quotelink");
    case Segment::Type::CrossLink:
        return QStringLiteral("crosslink");
    case Segment::Type::Link:
        return QStringLiteral("link");
    case Segment::Type::RichLink:
        return QStringLiteral("richlink");
    case Segment::Type::Spoiler:
        return QStringLiteral("spoiler");
    case Segment::Type::Code:
        return QStringLiteral("code");
    }
    return {};
}

QString segmentStyleName(Segment::Style style) {
    switch (style) {
    case Segment::Style::None:
        // No style gives an empty name, the same as a value outside the enum.
        return {};
    case Segment::Style::Greentext:
        return QStringLiteral("greentext");
    case Segment::Style::Bold:
        return QStringLiteral("bold");
    case Segment::Style::Italic:
        return QStringLiteral("italic");
    }
    return {};
}
