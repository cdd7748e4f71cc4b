#include "sites/commentmarkup.h"

#include "sites/quotegraph.h"
#include "sites/textformat.h"

#include <QUrl>
#include <QVarLengthArray>

#include <algorithm>

namespace {

constexpr qsizetype videoIdLength = 11;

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

bool isAllDigits(QStringView text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!isAsciiDigit(c))
            return false;
    return true;
}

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
    if (rest.endsWith(u'/'))
        rest.chop(1);
    return isBlank(rest);
}

bool isBareTag(const TagView& tag, QLatin1StringView name) {
    return equalsCi(tag.name, name) && isBlank(tag.rest);
}

struct Attribute {
    QStringView name;
    QStringView value;
};

// A blank-led name="value" (or 'value') at pos; pos moves past it.
std::optional<Attribute> nextAttribute(QStringView rest, qsizetype& pos) {
    qsizetype i = pos;
    while (i < rest.size() && rest[i].isSpace())
        ++i;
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
    const qsizetype valueEnd = rest.indexOf(rest[i], i + 1);
    if (valueEnd < 0)
        return std::nullopt;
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
        if (!attribute || attributes.size() == maxCount)
            return std::nullopt;
        attributes.append(*attribute);
    }
    return attributes;
}

// The value of the tag's single class attribute.
std::optional<QStringView> onlyClassOf(const TagView& tag) {
    const auto attributes = attributesOf(tag.rest, 1);
    if (!attributes || attributes->size() != 1 ||
        !equalsCi(attributes->front().name, QLatin1StringView("class")))
        return std::nullopt;
    return attributes->front().value;
}

// href="#p<digits>"
std::optional<qint64> samePagePostOf(QStringView href) {
    if (href.size() < 3 || !equalsCi(href.left(2), QLatin1StringView("#p")) || !isAllDigits(href.mid(2)))
        return std::nullopt;
    bool ok = false;
    const qint64 postNo = href.mid(2).toLongLong(&ok);
    return ok ? std::optional(postNo) : std::nullopt;
}

struct CrossTarget {
    QString board;
    QString threadId;
    QString postId;
};

// href ending in "/<board>" or "/<board>/", optionally "/thread/<digits>", optionally
// "#p<digits>". The thread reading wins over taking the thread number for a board.
std::optional<CrossTarget> crossTargetOf(QStringView href) {
    CrossTarget target;
    if (const qsizetype hash = href.lastIndexOf(u'#'); hash >= 0) {
        const QStringView fragment = href.mid(hash);
        if (fragment.size() < 3 || !equalsCi(fragment.left(2), QLatin1StringView("#p")) ||
            !isAllDigits(fragment.mid(2)))
            return std::nullopt;
        target.postId = fragment.mid(2).toString();
        href = href.left(hash);
    }
    const QLatin1StringView threadMarker("/thread/");
    // A board's own address ends in a slash.
    if (target.postId.isEmpty() && href.endsWith(u'/'))
        href.chop(1);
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

// The closing tags the scan looks ahead for or matches against its open elements.
enum class Closing { A, Span, S, Pre, B, Strong, I, Em, Count };

constexpr QStringView closingText(Closing tag) {
    constexpr QStringView texts[] = {u"</a>", u"</span>",   u"</s>", u"</pre>",
                                     u"</b>", u"</strong>", u"</i>", u"</em>"};
    return texts[int(tag)];
}

std::optional<Closing> closingOf(QStringView name) {
    static constexpr QLatin1StringView names[] = {
        QLatin1StringView("a"), QLatin1StringView("span"),   QLatin1StringView("s"), QLatin1StringView("pre"),
        QLatin1StringView("b"), QLatin1StringView("strong"), QLatin1StringView("i"), QLatin1StringView("em")};
    for (int i = 0; i < int(Closing::Count); ++i)
        if (equalsCi(name, names[i]))
            return Closing(i);
    return std::nullopt;
}

// The name of a closing tag's inside ("/b", "/span "), or none for anything else.
std::optional<QStringView> closingNameOf(QStringView inside) {
    if (!inside.startsWith(u'/'))
        return std::nullopt;
    const TagView tag = tagViewOf(inside.mid(1));
    if (tag.name.isEmpty() || !isBlank(tag.rest))
        return std::nullopt;
    return tag.name;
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
        if (last.done && from >= last.from && (last.found < 0 || last.found >= from))
            return last.found;
        last = {true, from, m_source.indexOf(closingText(tag), from, Qt::CaseInsensitive)};
        return last.found;
    }

private:
    struct Search {
        bool done = false;
        qsizetype from = 0;
        qsizetype found = -1;
    };
    QStringView m_source;
    Search m_last[int(Closing::Count)];
};

// Where a pattern next occurs at or after a position that only grows: searched again only once
// the position has passed the last place found, so a line is read once per pattern.
class NextOccurrence {
public:
    NextOccurrence(QStringView text, QStringView pattern)
        : m_text(text)
        , m_pattern(pattern) {}

    qsizetype from(qsizetype at) {
        if (!m_searched || (m_found >= 0 && m_found < at)) {
            m_found = m_text.indexOf(m_pattern, at);
            m_searched = true;
        }
        return m_found;
    }

private:
    QStringView m_text;
    QStringView m_pattern;
    bool m_searched = false;
    qsizetype m_found = -1;
};

// ">>>/" board "/", then optionally the thread number and "#p" with a post number.
struct BoardLink {
    CrossTarget target;
    qsizetype length = 0;
};

std::optional<BoardLink> boardLinkAt(QStringView line, qsizetype at) {
    const auto digitsFrom = [&](qsizetype i) {
        while (i < line.size() && isAsciiDigit(line[i]))
            ++i;
        return i;
    };
    qsizetype i = at + 4;
    const qsizetype board = i;
    while (i < line.size() && isAsciiLetterOrDigit(line[i]))
        ++i;
    if (i == board || i == line.size() || line[i] != u'/')
        return std::nullopt;
    BoardLink link;
    link.target.board = line.mid(board, i - board).toString();
    const qsizetype thread = ++i;
    i = digitsFrom(i);
    link.target.threadId = line.mid(thread, i - thread).toString();
    if (!link.target.threadId.isEmpty() && line.mid(i).startsWith(u"#p")) {
        const qsizetype post = i + 2;
        const qsizetype end = digitsFrom(post);
        if (end > post) {
            link.target.postId = line.mid(post, end - post).toString();
            i = end;
        }
    }
    link.length = i - at;
    return link;
}

// Characters an address written as text may hold: printable ASCII but for the ones that
// commonly delimit it. Text glued to an address in another script ends it.
bool isAddressChar(QChar c) {
    return c.unicode() > 0x20 && c.unicode() < 0x7f && !QStringView(u"\"<>\\^`{|}").contains(c);
}

// Punctuation that ends a sentence rather than an address; a closing bracket only when the
// address does not open it.
qsizetype withoutTrailingPunctuation(QStringView url) {
    qsizetype unopenedRound = url.count(u')') - url.count(u'(');
    qsizetype unopenedSquare = url.count(u']') - url.count(u'[');
    qsizetype end = url.size();
    while (end > 0) {
        const QChar last = url[end - 1];
        if (last == u')' && unopenedRound > 0)
            --unopenedRound;
        else if (last == u']' && unopenedSquare > 0)
            --unopenedSquare;
        else if (!QStringView(u".,:;!?'*").contains(last))
            break;
        --end;
    }
    return end;
}

// An http or https address found around a "://", or where the run of address characters that
// held none ends: nothing later in that run is tried again.
struct AddressMatch {
    qsizetype start = 0;
    qsizetype length = 0; // 0: no address
    qsizetype end = 0;
};

// The address whose "://" is at `scheme`, starting at or after `from`; the scheme must begin a
// word, so "xhttp://" is not one.
AddressMatch addressAround(QStringView line, qsizetype scheme, qsizetype from) {
    qsizetype start = -1;
    for (const QLatin1StringView name : {QLatin1StringView("https"), QLatin1StringView("http")})
        if (scheme - name.size() >= from && equalsCi(line.mid(scheme - name.size(), name.size()), name)) {
            start = scheme - name.size();
            break;
        }
    if (start < 0 || (start > 0 && isWordChar(line[start - 1])))
        return {0, 0, scheme + 1};
    qsizetype end = scheme + 3;
    while (end < line.size() && isAddressChar(line[end]))
        ++end;
    const QStringView address = line.mid(start, end - start);
    const qsizetype length = withoutTrailingPunctuation(address);
    const QUrl url(address.left(length).toString(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {0, 0, end};
    return {start, length, start + length};
}

// An element whose content is being read: what closes it, and what its content inherits.
struct OpenElement {
    Closing closing = Closing::Span;
    Segment::Style style = Segment::Style::None; // this element's and every outer one's
    bool findsLinks = true;                      // board links and addresses written as text
};

// One parse: the source, the output, the open elements, and the text not yet emitted.
class Scan {
public:
    Scan(const CommentParser& parser, QStringView source, QList<Segment>& out)
        : m_parser(parser)
        , m_source(source)
        , m_closing(source)
        , m_out(out) {}

    void run() {
        qsizetype pos = 0;
        while (pos < m_source.size()) {
            const qsizetype open = m_source.indexOf(u'<', pos);
            if (open < 0) {
                m_pending += m_source.mid(pos);
                break;
            }
            m_pending += m_source.mid(pos, open - pos);
            const qsizetype close = m_source.indexOf(u'>', open + 1);
            if (close < 0) {
                m_pending += m_source.mid(open);
                break;
            }
            const QStringView inside = m_source.mid(open + 1, close - open - 1);
            pos = close + 1;
            const TagView tag = tagViewOf(inside);
            // A word break inside a word, an address above all, leaves it one word.
            if (isVoidTag(tag, QLatin1StringView("wbr")))
                continue;
            flushText();
            if (const auto name = closingNameOf(inside))
                closeElement(*name);
            else
                pos = openTag(tag, pos);
        }
        flushText();
    }

private:
    [[nodiscard]] Segment::Style style() const {
        return m_open.isEmpty() ? Segment::Style::None : m_open.last().style;
    }
    [[nodiscard]] bool findsLinks() const { return m_open.isEmpty() || m_open.last().findsLinks; }

    // An element holds content only when a closing tag of its kind follows; without one the
    // opening tag is dropped and its text read as if it were not there.
    void push(qsizetype after, Closing closing, Segment::Style style, bool findsLinks = true) {
        if (m_closing.next(closing, after) < 0)
            return;
        m_open.append({closing, this->style() | style, this->findsLinks() && findsLinks});
        ++m_openCount[int(closing)];
    }

    // Closes the innermost open element of that kind and every element opened inside it; a
    // closing tag that closes nothing is dropped.
    void closeElement(QStringView name) {
        const auto closing = closingOf(name);
        if (!closing || m_openCount[int(*closing)] == 0)
            return;
        while (true) {
            const Closing last = m_open.takeLast().closing;
            --m_openCount[int(last)];
            if (last == *closing)
                return;
        }
    }

    // Returns where scanning continues; `after` is just past the tag.
    qsizetype openTag(const TagView& tag, qsizetype after) {
        if (isVoidTag(tag, QLatin1StringView("br"))) {
            emitNewline();
            return after;
        }
        std::optional<qsizetype> next;
        if (equalsCi(tag.name, QLatin1StringView("a")))
            next = anchor(tag, after);
        else if (equalsCi(tag.name, QLatin1StringView("span")))
            next = span(tag, after);
        else if (isBareTag(tag, QLatin1StringView("s")))
            push(after, Closing::S, Segment::Style::Spoiler);
        else if (equalsCi(tag.name, QLatin1StringView("pre")))
            next = prettyPrint(tag, after);
        else if (isBareTag(tag, QLatin1StringView("b")))
            push(after, Closing::B, Segment::Style::Bold);
        else if (isBareTag(tag, QLatin1StringView("strong")))
            push(after, Closing::Strong, Segment::Style::Bold);
        else if (isBareTag(tag, QLatin1StringView("i")))
            push(after, Closing::I, Segment::Style::Italic);
        else if (isBareTag(tag, QLatin1StringView("em")))
            push(after, Closing::Em, Segment::Style::Italic);
        // Any other tag is dropped and the text inside its element stays.
        return next.value_or(after);
    }

    std::optional<qsizetype> anchor(const TagView& tag, qsizetype after) {
        const auto attributes = attributesOf(tag.rest, 2);
        if (attributes && attributes->size() == 2 &&
            equalsCi((*attributes)[0].name, QLatin1StringView("href")) &&
            equalsCi((*attributes)[1].name, QLatin1StringView("class")) &&
            equalsCi((*attributes)[1].value, QLatin1StringView("quotelink"))) {
            const QStringView href = (*attributes)[0].value;
            if (const auto postNo = samePagePostOf(href)) {
                emitQuote(*postNo, false);
                return pastClosing(after, Closing::A);
            }
            if (auto target = crossTargetOf(href)) {
                emitCrossLink(std::move(*target));
                return pastClosing(after, Closing::A);
            }
        }
        qsizetype pos = 0;
        const auto first = nextAttribute(tag.rest, pos);
        if (first && equalsCi(first->name, QLatin1StringView("href")) && isWebUrl(first->value))
            return webLink(first->value, after);
        return std::nullopt;
    }

    qsizetype webLink(QStringView href, qsizetype after) {
        const qsizetype closing = m_closing.next(Closing::A, after);
        QString display;
        // Markup inside the anchor only styles its text, which is drawn as the link's.
        if (closing >= 0)
            display = decodeEntities(stripTags(
                removeWordBreakTags(breakTagsToNewlines(m_source.mid(after, closing - after).toString()))
                    .replace(u'\n', u' ')));
        emitWebLink(decodeEntities(href.toString()), std::move(display));
        return closing < 0 ? after : closing + closingText(Closing::A).size();
    }

    std::optional<qsizetype> span(const TagView& tag, qsizetype after) {
        const auto cls = onlyClassOf(tag);
        if (cls && equalsCi(*cls, QLatin1StringView("quote"))) {
            push(after, Closing::Span, Segment::Style::Greentext);
            return std::nullopt;
        }
        if (cls && equalsCi(*cls, QLatin1StringView("deadlink"))) {
            const qsizetype closing = m_closing.next(Closing::Span, after);
            if (closing < 0)
                return std::nullopt;
            if (const auto quote = findQuote(m_source.mid(after, closing - after))) {
                emitQuote(quote->postNo, true);
                return closing + closingText(Closing::Span).size();
            }
            // A link the site found dead stays text.
            push(after, Closing::Span, Segment::Style::None, false);
            return std::nullopt;
        }
        if (cls && equalsCi(*cls, QLatin1StringView("sjis"))) {
            const qsizetype closing = m_closing.next(Closing::Span, after);
            if (closing < 0)
                return std::nullopt;
            emitCode(m_source.mid(after, closing - after));
            return closing + closingText(Closing::Span).size();
        }
        // Other spans only style their text; kept open so that their closing tags end them and not
        // a greentext line around them.
        push(after, Closing::Span, Segment::Style::None);
        return std::nullopt;
    }

    std::optional<qsizetype> prettyPrint(const TagView& tag, qsizetype after) {
        const auto cls = onlyClassOf(tag);
        if (!cls || !equalsCi(*cls, QLatin1StringView("prettyprint")))
            return std::nullopt;
        const qsizetype closing = m_closing.next(Closing::Pre, after);
        if (closing < 0)
            return std::nullopt;
        emitCode(m_source.mid(after, closing - after));
        return closing + closingText(Closing::Pre).size();
    }

    qsizetype pastClosing(qsizetype after, Closing tag) {
        const qsizetype closing = m_closing.next(tag, after);
        return closing < 0 ? after : closing + closingText(tag).size();
    }

    // The text read since the last tag, decoded and split at line breaks ("\r\n" counts as one),
    // empty pieces left out.
    void flushText() {
        if (m_pending.isEmpty())
            return;
        if (m_pending.contains(u'&'))
            m_pending = decodeEntities(m_pending);
        const QStringView text(m_pending);
        qsizetype start = 0;
        while (true) {
            const qsizetype lineEnd = text.indexOf(u'\n', start);
            QStringView piece = text.mid(start, (lineEnd < 0 ? text.size() : lineEnd) - start);
            if (lineEnd >= 0 && piece.endsWith(u'\r'))
                piece.chop(1);
            if (findsLinks())
                emitLinkedLine(piece);
            else
                emitPlain(piece);
            if (lineEnd < 0)
                break;
            emitNewline();
            start = lineEnd + 1;
        }
        m_pending.clear();
    }

    // A line with the board links and addresses it holds as links.
    void emitLinkedLine(QStringView line) {
        NextOccurrence boards(line, u">>>/");
        NextOccurrence schemes(line, u"://");
        qsizetype done = 0;
        qsizetype at = 0;
        while (true) {
            const qsizetype board = boards.from(at);
            const qsizetype scheme = schemes.from(at);
            if (board < 0 && scheme < 0)
                break;
            if (board >= 0 && (scheme < 0 || board < scheme)) {
                at = board + 1;
                if (auto link = boardLinkAt(line, board)) {
                    emitPlain(line.mid(done, board - done));
                    emitCrossLink(std::move(link->target));
                    done = at = board + link->length;
                }
                continue;
            }
            const AddressMatch address = addressAround(line, scheme, done);
            at = std::max(address.end, scheme + 1);
            if (address.length > 0) {
                emitPlain(line.mid(done, address.start - done));
                const QString url = line.mid(address.start, address.length).toString();
                emitWebLink(url, url);
                done = at;
            }
        }
        emitPlain(line.mid(done));
    }

    void emitPlain(QStringView text) {
        if (text.isEmpty())
            return;
        Segment segment;
        segment.content = text.toString();
        segment.style = style();
        m_out.append(std::move(segment));
    }

    void emitNewline() {
        Segment segment;
        segment.type = Segment::Type::Newline;
        segment.style = style();
        m_out.append(std::move(segment));
    }

    void emitQuote(qint64 postNo, bool isDead) {
        Segment segment;
        segment.type = Segment::Type::QuoteLink;
        segment.style = style();
        segment.postId = postNo;
        segment.isDead = isDead;
        m_out.append(std::move(segment));
    }

    void emitCrossLink(CrossTarget target) {
        Segment segment;
        segment.type = Segment::Type::CrossLink;
        segment.style = style();
        auto link = std::make_shared<SegmentLink>();
        link->board = std::move(target.board);
        link->threadId = std::move(target.threadId);
        link->crossPostId = std::move(target.postId);
        segment.link = std::move(link);
        m_out.append(std::move(segment));
    }

    void emitWebLink(QString url, QString display) {
        auto link = std::make_shared<SegmentLink>();
        link->url = std::move(url);
        // An empty anchor would leave nothing to click.
        link->display = display.isEmpty() ? link->url : std::move(display);
        Segment segment;
        segment.style = style();
        LinkClass linkClass = m_parser.classifyLink(link->url);
        if (linkClass.kind == u"other") {
            segment.type = Segment::Type::Link;
        } else {
            segment.type = Segment::Type::RichLink;
            link->richLink = std::move(linkClass);
        }
        segment.link = std::move(link);
        m_out.append(std::move(segment));
    }

    // Code keeps its line breaks; any tag inside it goes, so none is ever shown as text.
    void emitCode(QStringView raw) {
        Segment segment;
        segment.type = Segment::Type::Code;
        segment.style = style();
        segment.content = decodeEntities(stripTags(removeWordBreakTags(breakTagsToNewlines(raw.toString()))));
        m_out.append(std::move(segment));
    }

    const CommentParser& m_parser;
    QStringView m_source;
    ClosingTags m_closing;
    QList<Segment>& m_out;
    QList<OpenElement> m_open;
    int m_openCount[int(Closing::Count)] = {};
    QString m_pending;
};

// --- Link patterns --------------------------------------------------------------------------

// Tried at every position of a URL for every host: the first character settles most tries.
bool startsWithAt(QStringView text, qsizetype at, QStringView word) {
    return !word.isEmpty() && at < text.size() && text[at] == word.front() && text.mid(at).startsWith(word);
}

std::optional<QString> videoIdAt(QStringView url, qsizetype at) {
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
    const qsizetype start = at + host.size() + 7;
    qsizetype end = start;
    while (end < url.size() && !isLineTerminator(url[end]))
        ++end;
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
    if (i == user || !startsWithAt(url, i, u"/status/"))
        return std::nullopt;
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
    m_microblogHosts.removeAll(QString());
}

QList<Segment> CommentParser::parse(const QString& html) const {
    QList<Segment> segments;
    if (html.isEmpty())
        return segments;
    Scan(*this, html, segments).run();
    return segments;
}

LinkClass CommentParser::classifyLink(const QString& url) const {
    LinkClass linkClass;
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
    for (qsizetype at = 0; at < url.size(); ++at)
        for (const QString& host : m_microblogHosts)
            if (auto id = statusIdAt(url, at, host))
                return id;
    return std::nullopt;
}

std::optional<QString> CommentParser::serviceOf(QStringView url) const {
    for (const ServiceLink& service : m_services)
        for (const QString& domain : service.domains)
            if (!domain.isEmpty() && url.contains(domain))
                return service.label;
    return std::nullopt;
}

std::optional<QString> CommentParser::youtubePreviewId(const QString& url) const {
    const QStringView view(url);
    for (qsizetype at = 0; at < view.size(); ++at) {
        if (auto id = videoIdAfter(view, at, m_videoHost, u"/watch?v="))
            return id;
        if (auto id = videoIdAfter(view, at, m_videoShortHost, u"/"))
            return id;
        if (auto id = videoIdAfter(view, at, m_videoHost, u"/embed/"))
            return id;
    }
    for (qsizetype at = 0; at < view.size(); ++at)
        if (auto id = videoIdAfter(view, at, m_videoHost, u"/shorts/"))
            return id;
    return std::nullopt;
}

QString CommentParser::youtubeThumbnailUrl(const QString& videoId) const {
    return m_thumbnailBaseUrl + QStringLiteral("/vi/") +
           QString::fromLatin1(QUrl::toPercentEncoding(videoId)) + QStringLiteral("/mqdefault.jpg");
}

QString segmentTypeName(Segment::Type type) {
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
    case Segment::Type::Code:
        return QStringLiteral("code");
    }
    return {};
}

QString segmentStyleName(Segment::Style style) {
    static const std::pair<Segment::Style, QLatin1StringView> names[] = {
        {Segment::Style::Greentext, QLatin1StringView("greentext")},
        {Segment::Style::Bold, QLatin1StringView("bold")},
        {Segment::Style::Italic, QLatin1StringView("italic")},
        {Segment::Style::Spoiler, QLatin1StringView("spoiler")}};
    QStringList set;
    for (const auto& [flag, name] : names)
        if ((quint8(style) & quint8(flag)) != 0)
            set.append(name);
    return set.join(u'+');
}
