#include "ui/reading/post/renderedcomment.h"

namespace {

// Spoilers sit on a mid-grey box; hidden ones in the box's own colour (invisible, selectable).
constexpr auto spoilerBox = "#636366";
constexpr auto spoilerText = "#f2f2f7";
constexpr auto greentext = "#34c759";
constexpr auto omittedNote = "#8e8e93";
constexpr qsizetype cardUrlLength = 60;

// Stand-ins written while a block is open, replaced once its directions are known. Received text is
// escaped, so it never holds a "<".
const QString paragraphBreak = QStringLiteral("<br/>");
const QString isolateOpen = QStringLiteral("<lri/>");
const QString isolateClose = QStringLiteral("<pdi/>");
constexpr QChar leftToRightIsolate(0x2066);
constexpr QChar popDirectionalIsolate(0x2069);

QString isolated(const QString& html) {
    return isolateOpen + html + isolateClose;
}

// The two spellings differ on purpose: "<br>" breaks a line within a paragraph, while "<br/>" ends
// a paragraph and has a matching entry in m_paragraphs.
bool endsLine(const QString& html) {
    return html.endsWith(QLatin1String("<br>")) || html.endsWith(paragraphBreak);
}

// The isolation stand-ins as marks, or gone where no paragraph runs right to left.
void writeIsolates(QString& html, bool marks) {
    if (!html.contains(isolateOpen))
        return;
    html.replace(isolateOpen, marks ? QString(leftToRightIsolate) : QString());
    html.replace(isolateClose, marks ? QString(popDirectionalIsolate) : QString());
}

// The opacity is written as a percentage: red 10, green 20, blue 30 with 45 gives
// "rgba(10,20,30,45%)".
QString rgba(const QColor& color, int percent) {
    return QStringLiteral("rgba(%1,%2,%3,%4%)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(percent);
}

// About how many characters a segment would draw, for the note of what was left out.
qsizetype visibleLengthOf(const Segment& segment) {
    // Fixed characters count too: ">>2802" is 2 + 4 = 6, and ">>>/g/123" is 5 + 1 + 3 = 9. A link
    // segment without link data counts 0, because addSegment draws nothing for it.
    switch (segment.type) {
    case Segment::Type::Newline:
        return 1;
    case Segment::Type::QuoteLink:
        return 2 + QString::number(segment.postId).size();
    case Segment::Type::CrossLink:
        return segment.link ? 5 + segment.link->board.size() + segment.link->threadId.size() : 0;
    case Segment::Type::Link:
    case Segment::Type::RichLink:
        return segment.link ? segment.link->display.size() : 0;
    default:
        return segment.content.size();
    }
}

// The result is not escaped, so the caller has to do that before it goes into markup.
QString chipLabelOf(const LinkClass& link) {
    if (link.kind == QLatin1String("youtube"))
        return QStringLiteral("YouTube");
    if (link.kind == QLatin1String("twitter"))
        return QStringLiteral("Twitter/X");
    return link.service;
}

} // namespace

RenderedComment::RenderedComment(const QList<Segment>& segments, const CommentParser& parser,
                                 const Style& style)
    : m_style(style) {
    // Starting with one empty piece makes pieces.last() valid from the first segment on, and sets
    // up the rule that there is one piece more than there are spoilers.
    m_open.pieces = {QString()};
    for (qsizetype i = 0; i < segments.size(); ++i) {
        // Tested between segments: text that crosses the limit is cut by budgeted, and the
        // segments after it are only counted.
        if (m_budget <= 0) {
            for (qsizetype rest = i; rest < segments.size(); ++rest)
                m_omitted += visibleLengthOf(segments.at(rest));
            break;
        }
        addSegment(segments.at(i), parser);
    }
    // addText is used and not put, so the note stays readable after a spoiler that is still open.
    // Its plain "<br>" starts no paragraph and so needs no entry in m_paragraphs.
    if (m_omitted > 0)
        addText((m_open.pieces.join(QString()).isEmpty() ? QString() : QStringLiteral("<br>")) +
                QStringLiteral("<i style=\"color:%1\">… %2 more characters not shown</i>")
                    .arg(QLatin1String(omittedNote))
                    .arg(m_omitted));
    // The last run is still in m_open here; the loop below would miss it if it were not closed
    // first.
    endTextBlock();

    for (qsizetype i = 0; i < m_blocks.size(); ++i) {
        const Block& block = m_blocks.at(i);
        // Indexed by the value of Block::Kind, so the order must follow that enum.
        static const QString kinds[] = {QStringLiteral("text"), QStringLiteral("code"),
                                        QStringLiteral("youtube")};
        // Text blocks are listed with their spoilers hidden. The "index" entry is the number
        // textOf needs to draw the same block with some of them shown.
        m_blockList.append(QVariantMap{
            {QStringLiteral("kind"), kinds[int(block.kind)]},
            {QStringLiteral("index"), int(i)},
            {QStringLiteral("text"), block.kind == Block::Kind::Text ? textOf(int(i)) : block.text},
            {QStringLiteral("hasSpoilers"), !block.spoilers.isEmpty()},
            {QStringLiteral("url"), block.url},
            {QStringLiteral("thumbnailUrl"), block.thumbnailUrl}});
    }
}

QString RenderedComment::budgeted(const QString& content) {
    if (content.size() <= m_budget) {
        m_budget -= content.size();
        return content;
    }
    // spend subtracts without a check, so the budget can be below zero here.
    qsizetype keep = std::max<qsizetype>(m_budget, 0);
    // A cut between the halves of a surrogate pair would leave a broken character. With 3 left of
    // a 5-unit text, 3 are kept and 2 counted as omitted; if the third is a high surrogate, it is
    // 2 and 3.
    if (keep > 0 && content.at(keep - 1).isHighSurrogate())
        --keep;
    m_omitted += content.size() - keep;
    m_budget = 0;
    return content.left(keep);
}

void RenderedComment::addSegment(const Segment& segment, const CommentParser& parser) {
    const QString accent = m_style.accent.name();
    // Neighbouring spoilered segments share one spoiler, which opens at the first of them. A
    // segment without the style closes it, so the next spoilered one gets a new index and can be
    // shown separately.
    if (!segment.has(Segment::Style::Spoiler))
        m_openSpoiler = -1;
    else if (m_openSpoiler < 0)
        openSpoiler();
    const bool spoilered = m_openSpoiler >= 0;
    const auto emphasised = [&segment](QString html) {
        if (segment.has(Segment::Style::Italic))
            html = QStringLiteral("<i>") + html + QStringLiteral("</i>");
        if (segment.has(Segment::Style::Bold))
            html = QStringLiteral("<b>") + html + QStringLiteral("</b>");
        return html;
    };
    // A link inside a shown spoiler sits on the spoiler's box.
    const auto onBox = [spoilered](const QString& html) {
        // Both values go in through one arg call, which fills the markers in a single pass. A "%1"
        // in the received text therefore stays text, where chained calls could take it for a
        // marker.
        return spoilered ? QStringLiteral("<span style=\"background-color:%1\">%2</span>")
                               .arg(QLatin1String(spoilerBox), html)
                         : html;
    };
    switch (segment.type) {
    case Segment::Type::Text: {
        const QString content = budgeted(segment.content);
        // Runs on the part that is drawn, after the cut. Spoilered text counts as well, so showing
        // a spoiler does not change the paragraph's direction.
        noteDirection(content);
        const QString html = emphasised(content.toHtmlEscaped());
        // The green is left out of the hidden form, where a colour of its own would stand out
        // against the box.
        const bool green = segment.has(Segment::Style::Greentext);
        if (spoilered)
            put(shownSpoilerText(html, green), html);
        else
            put(green
                    ? QStringLiteral("<span style=\"color:%1\">%2</span>").arg(QLatin1String(greentext), html)
                    : html,
                {});
        break;
    }
    case Segment::Type::Newline:
        // A break right after a code block or card is swallowed, since that item already ended the
        // line; a second one in a row is drawn.
        if (m_dropNewline) {
            m_dropNewline = false;
        } else if (spoilered) {
            put(QStringLiteral("<br>"), QStringLiteral("<br>"));
        } else {
            addText(paragraphBreak);
            m_paragraphs.append(Qt::LayoutDirectionAuto);
        }
        // A swallowed break is charged too.
        spend(1);
        break;
    // The target carries the post number itself, so linkOf rebuilds this link from the target
    // without looking in m_links.
    case Segment::Type::QuoteLink: {
        Link link;
        link.kind = Link::Kind::Quote;
        link.postNo = segment.postId;
        m_links.append(link);
        spend(anchorCost);
        const QString look =
            segment.isDead ? QStringLiteral("font-family:monospace;color:%1;text-decoration:line-through")
                                 .arg(rgba(m_style.accent, 45))
                           : QStringLiteral("font-family:monospace;color:%1").arg(accent);
        const QString label = QStringLiteral("&gt;&gt;%1").arg(segment.postId);
        put(isolated(
                onBox(anchor(QStringLiteral("q:%1").arg(segment.postId),
                             QStringLiteral("<span style=\"%1\">%2</span>").arg(look, emphasised(label))))),
            isolated(emphasised(label)));
        break;
    }
    case Segment::Type::CrossLink: {
        if (!segment.link)
            break;
        // The link keeps the full board and thread even when the budget shortens the label, so a
        // cut label still leads to the right place.
        Link link;
        link.kind = Link::Kind::CrossLink;
        link.board = segment.link->board;
        link.threadId = segment.link->threadId;
        link.postId = segment.link->crossPostId;
        m_links.append(link);
        spend(anchorCost);
        const QString label =
            emphasised(QStringLiteral("&gt;&gt;&gt;/") + budgeted(link.board).toHtmlEscaped() +
                       QLatin1Char('/') + budgeted(link.threadId).toHtmlEscaped());
        put(isolated(onBox(anchor(QStringLiteral("x:%1").arg(m_links.size() - 1),
                                  QStringLiteral("<span style=\"color:%1\">%2</span>").arg(accent, label)))),
            isolated(label));
        break;
    }
    case Segment::Type::Link:
    case Segment::Type::RichLink: {
        if (!segment.link)
            break;
        Link link;
        link.kind = Link::Kind::Url;
        link.url = segment.link->url;
        m_links.append(link);
        // Must follow the append, as the target is the position of the link just added: the third
        // entry gets "u:2".
        const QString target = QStringLiteral("u:%1").arg(m_links.size() - 1);
        spend(anchorCost);
        const QString plain = QStringLiteral("<span style=\"color:%1\">%2</span>");
        if (segment.type == Segment::Type::Link || !m_style.showLinkPreviews) {
            // With previews off, a rich link is drawn as its URL and not as its display text.
            const QString shown =
                budgeted(segment.type == Segment::Type::Link ? segment.link->display : link.url);
            noteDirection(shown);
            const QString label = emphasised(shown.toHtmlEscaped());
            put(onBox(anchor(target, plain.arg(accent, label))), label);
            break;
        }
        // The chip draws a short label but is charged for the whole URL: 40 characters cost 16 +
        // 40 = 56.
        spend(link.url.size());
        const LinkClass& kind = segment.link->richLink;
        const QString chip = emphasised(chipLabelOf(kind).toHtmlEscaped() + QStringLiteral(" →"));
        put(onBox(anchor(target,
                         QStringLiteral("<span style=\"color:%1;background-color:%2\">&nbsp;%3&nbsp;</span>")
                             .arg(accent, rgba(m_style.accent, 16), chip))),
            chip);
        // A card would show what the spoiler hides.
        if (spoilered || kind.kind != QLatin1String("youtube") || m_videoCards >= maxVideoCards)
            break;
        // The chip is already in the text, so a link without a preview id just gets no card.
        if (const auto id = parser.youtubePreviewId(link.url)) {
            // Closes the run that ends with the chip, so the card follows it and later text starts
            // a new block.
            endTextBlock();
            Block card;
            card.kind = Block::Kind::YouTube;
            card.url = link.url;
            // A 75-character URL is labelled with its first 60 characters and three dots, while
            // card.url stays whole.
            card.text = link.url.size() > cardUrlLength ? link.url.left(cardUrlLength) + QStringLiteral("...")
                                                        : link.url;
            card.thumbnailUrl = parser.youtubeThumbnailUrl(*id);
            m_blocks.append(card);
            ++m_videoCards;
            m_dropNewline = true;
        }
        break;
    }
    case Segment::Type::Code: {
        const QString code = budgeted(segment.content);
        if (spoilered || m_codeBlocks >= maxCodeBlocks) {
            // Past the bound, or hidden in a spoiler, a code block is preformatted text inside the
            // current run. A span with breaks, not a <pre> block: a block per code line makes the
            // layout slow.
            const QString lines =
                QStringLiteral("<span style=\"font-family:monospace;white-space:pre-wrap\">") +
                code.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
                QStringLiteral("</span>");
            if (spoilered) {
                put(shownSpoilerText(lines, false), lines);
                break;
            }
            // The code needs a line of its own, so a break goes in front unless the run is empty
            // or already ends with one.
            const QString& run = m_open.pieces.last();
            const bool lineOpen = !run.isEmpty() && !endsLine(run);
            addText((lineOpen ? QStringLiteral("<br>") : QString()) + lines + QStringLiteral("<br>"));
            // Set after addText, which clears the flag. The "<br>" just written ends the line, and
            // a following newline would add an empty one.
            m_dropNewline = true;
            break;
        }
        endTextBlock();
        Block block;
        block.kind = Block::Kind::Code;
        // The code is stored unescaped, unlike the pieces of a text block.
        block.text = code;
        m_blocks.append(block);
        ++m_codeBlocks;
        m_dropNewline = true;
        break;
    }
    }
}

// The two forms are passed together so that a spoiler's hidden and shown text stay in step.
// Outside a spoiler hiddenHtml is ignored.
void RenderedComment::put(const QString& html, const QString& hiddenHtml) {
    if (m_openSpoiler < 0) {
        addText(html);
        return;
    }
    m_dropNewline = false;
    SpoilerHtml& spoiler = m_spoilers[m_openSpoiler];
    spoiler.shown += html;
    spoiler.hidden += hiddenHtml;
}

// Each stretch of text gets its own anchor, because links in a shown spoiler have anchors too and
// anchors cannot be nested.
QString RenderedComment::shownSpoilerText(const QString& html, bool greentextColour) const {
    return anchor(
        QStringLiteral("s:%1").arg(m_openSpoiler),
        QStringLiteral("<span style=\"background-color:%1;color:%2\">%3</span>")
            .arg(QLatin1String(spoilerBox), QLatin1String(greentextColour ? greentext : spoilerText), html));
}

void RenderedComment::addText(const QString& html) {
    if (html.isEmpty())
        return;
    // Real content ends the wait for a newline to swallow; a break or an empty string does not.
    if (html != QLatin1String("<br>") && html != paragraphBreak)
        m_dropNewline = false;
    m_open.pieces.last() += html;
}

void RenderedComment::openSpoiler() {
    // Cleared before addSegment looks at it, so a newline that opens a spoiler right after a card
    // or code block is drawn, not swallowed.
    m_dropNewline = false;
    Link link;
    link.kind = Link::Kind::Spoiler;
    link.spoiler = int(m_spoilers.size());
    m_links.append(link);
    m_spoilers.append(SpoilerHtml());
    m_openSpoiler = link.spoiler;
    m_open.spoilers.append(link.spoiler);
    // Text after the spoiler goes into this new piece, which keeps one piece more than spoilers.
    m_open.pieces.append(QString());
}

void RenderedComment::endTextBlock() {
    // The block item breaks the line itself: a break just before it would leave an empty line.
    QString& last = m_open.pieces.last();
    // Only one break is removed, so further blank lines the comment asked for stay.
    if (last.endsWith(QLatin1String("<br>"))) {
        last.chop(4);
    } else if (last.endsWith(paragraphBreak)) {
        last.chop(paragraphBreak.size());
        // The paragraph this break began has no content, and its entry goes with it to keep breaks
        // and directions paired.
        m_paragraphs.removeLast();
    }
    // A run holding just a spoiler still counts as content, though its pieces are empty.
    const bool empty = m_open.spoilers.isEmpty() && m_open.pieces.join(QString()).isEmpty();
    if (!empty) {
        finishParagraphs(m_open);
        m_blocks.append(m_open);
    }
    m_open = Block();
    m_open.pieces = {QString()};
    // A new run begins with one paragraph of unknown direction, so noteDirection finds a last
    // entry to fill.
    m_paragraphs = {Qt::LayoutDirectionAuto};
}

void RenderedComment::noteDirection(const QString& text) {
    Qt::LayoutDirection& direction = m_paragraphs.last();
    if (direction != Qt::LayoutDirectionAuto)
        return;
    // Digits, spaces and punctuation decide nothing: in "12 - abc" the "a" makes the paragraph
    // left to right. If no strong letter turns up, later text of the same paragraph may still
    // decide.
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirL:
            direction = Qt::LeftToRight;
            return;
        case QChar::DirR:
        case QChar::DirAL:
            direction = Qt::RightToLeft;
            return;
        default:
            break;
        }
    }
}

void RenderedComment::finishParagraphs(Block& block) {
    // One right-to-left paragraph switches the whole block to elements per paragraph.
    const bool bidi = m_paragraphs.contains(Qt::RightToLeft);
    const QString lineHeight = m_style.lineHeight > 0
                                   ? QStringLiteral(" style=\"line-height:%1px\"").arg(m_style.lineHeight)
                                   : QString();
    // A text element lays a paragraph out by the direction given, not by its letters.
    qsizetype paragraph = 0;
    const auto open = [&] {
        // An undecided paragraph is laid out left to right.
        const bool rtl = m_paragraphs.value(paragraph++) == Qt::RightToLeft;
        return QStringLiteral("<div dir=\"%1\"%2>")
            .arg(rtl ? QLatin1String("rtl") : QLatin1String("ltr"), lineHeight);
    };
    // Opened before the loop so that it takes the first direction; the loop then takes the rest in
    // order. For "A<br/>B" with B right to left, the result is one "ltr" element around A and one
    // "rtl" element around B.
    const QString first = bidi ? open() : QString();
    // An element may open in one piece and close in a later one, with a spoiler between them. The
    // markup is balanced only once textOf has joined the pieces.
    for (QString& piece : block.pieces) {
        writeIsolates(piece, bidi);
        if (!bidi) {
            piece.replace(paragraphBreak, QStringLiteral("<br>"));
            continue;
        }
        for (qsizetype at = piece.indexOf(paragraphBreak); at >= 0; at = piece.indexOf(paragraphBreak, at)) {
            const QString next = QStringLiteral("</div>") + open();
            piece.replace(at, paragraphBreak.size(), next);
            // Continues behind the inserted tags.
            at += next.size();
        }
    }
    for (const int spoiler : std::as_const(block.spoilers)) {
        writeIsolates(m_spoilers[spoiler].hidden, bidi);
        writeIsolates(m_spoilers[spoiler].shown, bidi);
    }
    if (bidi) {
        block.pieces.first().prepend(first);
        block.pieces.last().append(QStringLiteral("</div>"));
    } else if (!lineHeight.isEmpty()) {
        // Without right-to-left text, one element around the whole block carries the line height.
        block.pieces.first().prepend(QStringLiteral("<div%1>").arg(lineHeight));
        block.pieces.last().append(QStringLiteral("</div>"));
    }
}

// Undoes for copied text what the drawing added, such as the isolates around links and the
// no-break spaces around a chip.
QString RenderedComment::plainTextOfSelection(const QString& selected) {
    QString plain;
    plain.reserve(selected.size());
    for (const QChar c : selected) {
        switch (c.unicode()) {
        case 0x2028: // line separator
        case 0x2029: // paragraph separator
            plain += QLatin1Char('\n');
            break;
        case 0x00a0:
            plain += QLatin1Char(' ');
            break;
        case 0x200e: // left-to-right mark
        case 0x200f: // right-to-left mark
        case 0x2066: // isolates
        case 0x2067:
        case 0x2068:
        case 0x2069:
            break;
        default:
            plain += c;
        }
    }
    return plain;
}

QString RenderedComment::anchor(const QString& target, const QString& innerHtml, const QString& style) const {
    return QStringLiteral("<a href=\"%1\" style=\"text-decoration:none%2\">%3</a>")
        .arg(target, style.isEmpty() ? QString() : QLatin1Char(';') + style, innerHtml);
}

QString RenderedComment::spoilerHtml(int index, bool revealed) const {
    const SpoilerHtml& spoiler = m_spoilers.at(index);
    // The shown form brings its own anchors; the hidden form is wrapped in a single one here, in
    // the colour of the box.
    if (revealed)
        return spoiler.shown;
    return anchor(QStringLiteral("s:%1").arg(index),
                  QStringLiteral("<span style=\"background-color:%1;color:%1\">%2</span>")
                      .arg(QLatin1String(spoilerBox), spoiler.hidden));
}

// Revealed indexes count through the whole comment, not within the block. Pieces {"a", "b"} with
// spoilers {3} give "a", spoiler 3, "b". An unknown block number gives an empty string, and other
// kinds return their stored text.
QString RenderedComment::textOf(int block, const QList<int>& revealed) const {
    if (block < 0 || block >= m_blocks.size())
        return {};
    const Block& text = m_blocks.at(block);
    if (text.kind != Block::Kind::Text)
        return text.text;
    QString html = text.pieces.first();
    for (qsizetype i = 0; i < text.spoilers.size(); ++i) {
        const int spoiler = text.spoilers.at(i);
        html += spoilerHtml(spoiler, revealed.contains(spoiler));
        html += text.pieces.at(i + 1);
    }
    return html;
}

std::optional<RenderedComment::Link> RenderedComment::linkOf(const QString& target) const {
    // The shortest valid target has three characters, such as "u:0".
    if (target.size() < 3 || target.at(1) != QLatin1Char(':'))
        return std::nullopt;
    bool ok = false;
    const qint64 value = target.mid(2).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    const QChar kind = target.at(0);
    if (kind == QLatin1Char('q')) {
        Link link;
        link.postNo = value;
        return link;
    }
    if (kind == QLatin1Char('s')) {
        // The number counts spoilers, not entries of m_links: after one web link, the first
        // spoiler is entry 1 but its target is "s:0".
        for (const Link& link : m_links)
            if (link.kind == Link::Kind::Spoiler && link.spoiler == value)
                return link;
        return std::nullopt;
    }
    if (value < 0 || value >= m_links.size())
        return std::nullopt;
    const Link& link = m_links.at(value);
    // The letter has to agree with the entry, so "x:0" gives nothing when entry 0 is a web link.
    const bool matches = (kind == QLatin1Char('x') && link.kind == Link::Kind::CrossLink) ||
                         (kind == QLatin1Char('u') && link.kind == Link::Kind::Url);
    return matches ? std::optional<Link>(link) : std::nullopt;
}

QVariantMap RenderedComment::linkAction(const QString& target) const {
    const auto link = linkOf(target);
    if (!link)
        return {};
    switch (link->kind) {
    case Link::Kind::Quote:
        return {{QStringLiteral("kind"), QStringLiteral("quote")}, {QStringLiteral("postNo"), link->postNo}};
    case Link::Kind::CrossLink:
        // An empty thread or post becomes an invalid QVariant, which QML sees as undefined, so it
        // is not confused with the number 0.
        return {{QStringLiteral("kind"), QStringLiteral("crosslink")},
                {QStringLiteral("board"), link->board},
                {QStringLiteral("threadNo"),
                 link->threadId.isEmpty() ? QVariant() : QVariant(link->threadId.toLongLong())},
                {QStringLiteral("postNo"),
                 link->postId.isEmpty() ? QVariant() : QVariant(link->postId.toLongLong())}};
    case Link::Kind::Url:
        return {{QStringLiteral("kind"), QStringLiteral("url")}, {QStringLiteral("url"), link->url}};
    case Link::Kind::Spoiler:
        return {{QStringLiteral("kind"), QStringLiteral("spoiler")},
                {QStringLiteral("spoiler"), link->spoiler}};
    }
    return {};
}
