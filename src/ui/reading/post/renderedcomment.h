#pragma once

#include "sites/commentmarkup.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

// A comment drawn once from its segments: runs of styled text (rich text made only of tags this
// class writes, with every received character escaped) and, between them, the parts that need
// their own item: code blocks and video cards. Links are anchors whose targets index the link
// table ("q:<n>" quote, "x:<i>" cross-link, "u:<i>" web link, "s:<i>" spoiler), so no received
// URL ever reaches the markup. Nested markup arrives as combined styles and is drawn nested: a
// quote link inside a greentext line, italic inside bold. A spoiler is written twice: hidden, as
// one anchor whose text takes the colour of its box (links inside it are only text then), and
// shown, where its text toggles it back and its links are links again.
//
// Each paragraph (a line of the comment) keeps its own direction: when a text block holds a
// right-to-left paragraph, every paragraph becomes a block element with the direction of its first
// strong letter, and quote and cross-links are isolated left-to-right runs, so ">>2802" never reads
// "2802<<". Blocks without right-to-left text keep plain line breaks.
//
// A comment is drawn within bounds, whatever it holds: at most maxCodeBlocks code blocks and
// maxVideoCards video cards get an item of their own (later ones stay in the text), and at most
// maxDrawnCharacters received characters are drawn, followed by a note of what was left out.
class RenderedComment {
public:
    static constexpr int maxCodeBlocks = 16;
    static constexpr int maxVideoCards = 4;
    static constexpr qsizetype maxDrawnCharacters = 8000;
    // What one anchor costs at least: many tiny links cost as much layout as long text.
    static constexpr qsizetype anchorCost = 16;

    struct Style {
        QColor accent;
        bool showLinkPreviews = true;
        int lineHeight = 0; // pixels between lines; 0: the font's own line spacing
        bool operator==(const Style&) const = default;
    };

    // One drawn part. Text: pieces with spoilers between them (pieces.size() == spoilers.size() + 1).
    struct Block {
        enum class Kind { Text, Code, YouTube };
        Kind kind = Kind::Text;
        QStringList pieces;   // Text
        QList<int> spoilers;  // Text: spoiler indexes between the pieces
        QString text;         // Code: the code; YouTube: the URL cut to 60 characters
        QString url;          // YouTube
        QString thumbnailUrl; // YouTube
    };

    // What an anchor does when pressed.
    struct Link {
        enum class Kind { Quote, CrossLink, Url, Spoiler };
        Kind kind = Kind::Quote;
        qint64 postNo = 0; // Quote
        QString board;     // CrossLink
        QString threadId;  // CrossLink, digits or empty
        QString postId;    // CrossLink, digits or empty
        QString url;       // Url
        int spoiler = -1;  // Spoiler
    };

    RenderedComment(const QList<Segment>& segments, const CommentParser& parser, const Style& style);

    [[nodiscard]] const QList<Block>& blocks() const { return m_blocks; }
    [[nodiscard]] int spoilerCount() const { return int(m_spoilers.size()); }
    // Received characters that were not drawn; 0 when the whole comment is drawn.
    [[nodiscard]] qsizetype omittedCharacters() const { return m_omitted; }

    // The rich text of a text block with the given spoilers shown.
    [[nodiscard]] QString textOf(int block, const QList<int>& revealed = {}) const;
    // The action of an anchor target; nothing for targets this comment did not write.
    [[nodiscard]] std::optional<Link> linkOf(const QString& target) const;

    // Plain text of a selection of drawn text: line and paragraph separators become line breaks,
    // direction marks go, no-break spaces become spaces.
    [[nodiscard]] static QString plainTextOfSelection(const QString& selected);

    // For QML: [{kind: "text"|"code"|"youtube", text, url, thumbnailUrl}], built once.
    [[nodiscard]] const QVariantList& blockList() const { return m_blockList; }
    // {kind: "quote"|"crosslink"|"url"|"spoiler", postNo, board, threadNo, crossPostNo, url, spoiler};
    // empty for unknown targets.
    [[nodiscard]] QVariantMap linkAction(const QString& target) const;

private:
    struct SpoilerHtml {
        QString hidden; // inside the box's anchor: no anchors, no colours of its own
        QString shown;
    };

    void addSegment(const Segment& segment, const CommentParser& parser);
    // Adds drawn markup to the open text run, or to the open spoiler with its hidden form.
    void put(const QString& html, const QString& hiddenHtml);
    // A shown spoiler's own text: on the box, and a press hides it again.
    [[nodiscard]] QString shownSpoilerText(const QString& html, bool greentextColour) const;
    // The part of a received text that still fits the drawn budget; counts what is cut.
    [[nodiscard]] QString budgeted(const QString& content);
    // Charges a drawn element that is not received text (a link, a break) against the budget.
    void spend(qsizetype characters) { m_budget -= characters; }
    void addText(const QString& html);
    // Takes the direction of a paragraph from its first strong letter, when not known yet.
    void noteDirection(const QString& text);
    // Writes the paragraph and isolation marks of the finished block as drawn markup.
    void finishParagraphs(Block& block);
    void openSpoiler();
    void endTextBlock();
    [[nodiscard]] QString anchor(const QString& target, const QString& innerHtml,
                                 const QString& style = {}) const;
    [[nodiscard]] QString spoilerHtml(int index, bool revealed) const;

    Style m_style;
    QList<Block> m_blocks;
    QList<Link> m_links;
    QList<SpoilerHtml> m_spoilers;
    int m_openSpoiler = -1; // the spoiler being written, while segments are spoilered
    Block m_open;           // the text block being written
    bool m_dropNewline = false;
    // The directions of the open block's paragraphs, in order.
    QList<Qt::LayoutDirection> m_paragraphs{Qt::LayoutDirectionAuto};
    qsizetype m_budget = maxDrawnCharacters;
    qsizetype m_omitted = 0;
    int m_codeBlocks = 0;
    int m_videoCards = 0;
    QVariantList m_blockList;
};

using RenderedCommentPtr = std::shared_ptr<const RenderedComment>;
