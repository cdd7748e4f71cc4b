#pragma once

#include "host/endpointconfig.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// What a web link points at: kind "youtube" (videoId), "twitter" (tweetId), "service" (service
// label) or "other".
struct LinkClass {
    QString kind = QStringLiteral("other");
    QString videoId;
    QString tweetId;
    QString service;

    bool operator==(const LinkClass&) const = default;
};

// Where a cross-link or a web link leads and what it shows.
struct SegmentLink {
    QString board;       // CrossLink
    QString threadId;    // CrossLink, digits or empty
    QString crossPostId; // CrossLink, digits or empty
    QString url;         // Link, RichLink
    QString display;     // Link, RichLink: the visible text
    LinkClass richLink;  // RichLink

    bool operator==(const SegmentLink&) const = default;
};

// One piece of a parsed comment. Fields not used by a type stay empty. Kept small: a comment of
// short lines or tags yields a segment every few characters, so the size of a segment multiplies
// the memory, and the time, a comment takes.
//
// Markup nests (a quote link in a greentext line, italic inside bold inside a spoiler), yet the
// list stays flat: each segment carries the combined style of the elements around it. A spoiler is
// a style too, so its text, links and line breaks keep their own kinds; consecutive spoilered
// segments form one spoiler.
struct Segment {
    enum class Type : quint8 { Text, Newline, QuoteLink, CrossLink, Link, RichLink, Code };
    // Flags, combined with |.
    enum class Style : quint8 { None = 0, Greentext = 1, Bold = 2, Italic = 4, Spoiler = 8 };

    Type type = Type::Text;
    Style style = Style::None;
    bool isDead = false;                     // QuoteLink the site marked dead
    qint64 postId = 0;                       // QuoteLink
    QString content;                         // Text (one line), Code (may hold line breaks)
    std::shared_ptr<const SegmentLink> link; // CrossLink, Link, RichLink

    [[nodiscard]] bool has(Style flag) const { return (quint8(style) & quint8(flag)) != 0; }

    bool operator==(const Segment& other) const {
        return type == other.type && style == other.style && isDead == other.isDead &&
               postId == other.postId && content == other.content &&
               (link == other.link || (link && other.link && *link == *other.link));
    }
};

[[nodiscard]] constexpr Segment::Style operator|(Segment::Style a, Segment::Style b) {
    return Segment::Style(quint8(a) | quint8(b));
}

// Plain values of Qt's implicitly shared types and a shared pointer: lists of them grow by moving
// bytes.
Q_DECLARE_TYPEINFO(LinkClass, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Segment, Q_RELOCATABLE_TYPE);

// "text", "newline", "quotelink", "crosslink", "link", "richlink", "code".
[[nodiscard]] QString segmentTypeName(Segment::Type type);
// "", or the flags' names joined by "+" in a fixed order: "greentext+bold+italic+spoiler".
[[nodiscard]] QString segmentStyleName(Segment::Style style);

// Reads the imageboards' comment HTML into flat segments and recognises video, micro-blog and
// service links. Every method is const and touches no shared state, so one parser may serve
// several worker threads at once.
class CommentParser {
public:
    explicit CommentParser(const EndpointConfig& endpoints);

    // One left-to-right scan that keeps the open elements on a stack, so markup nests to any
    // depth; unknown tags are dropped and their text kept, an opening tag without any closing tag
    // after it is dropped too, and no tag ever becomes text. Board links (">>>/v/") and http(s)
    // addresses written as text become links. A null or empty comment gives no segments.
    [[nodiscard]] QList<Segment> parse(const QString& html) const;

    // Case-sensitive; the pattern may occur anywhere in the URL.
    [[nodiscard]] LinkClass classifyLink(const QString& url) const;

    // The video id of links that get a preview card (watch with v first, short links, embeds,
    // shorts); none for live links and other watch links.
    [[nodiscard]] std::optional<QString> youtubePreviewId(const QString& url) const;
    [[nodiscard]] QString youtubeThumbnailUrl(const QString& videoId) const;

private:
    [[nodiscard]] std::optional<QString> videoIdOf(QStringView url) const;
    [[nodiscard]] std::optional<QString> tweetIdOf(QStringView url) const;
    [[nodiscard]] std::optional<QString> serviceOf(QStringView url) const;

    QString m_videoHost;
    QString m_videoShortHost;
    QStringList m_microblogHosts;
    QList<ServiceLink> m_services;
    QString m_thumbnailBaseUrl;
};
