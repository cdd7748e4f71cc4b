#pragma once

#include "sites/records.h"
#include "sites/textformat.h"
#include "ui/reading/post/renderedcomment.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>
#include <memory>
#include <optional>

class CommentParser;
class SiteConfig;

// Everything a post card draws of one post, computed once and kept while the post is shown, so a
// card created again while scrolling reads finished values. The drawn comment is built on first
// use for each look (accent, link previews) and kept.
class PostView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a store")
    Q_PROPERTY(qint64 no READ no CONSTANT)
    Q_PROPERTY(qint64 threadNo READ threadNo CONSTANT)
    Q_PROPERTY(bool isOpeningPost READ isOpeningPost CONSTANT)
    Q_PROPERTY(QString boardId READ boardId CONSTANT)
    Q_PROPERTY(QString anchorId READ anchorId CONSTANT)
    Q_PROPERTY(QString subject READ subject CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString nameColor READ nameColor CONSTANT)
    Q_PROPERTY(QString trip READ trip CONSTANT)
    Q_PROPERTY(QString posterId READ posterId CONSTANT)
    Q_PROPERTY(QString posterIdText READ posterIdText CONSTANT)
    Q_PROPERTY(QColor idChipText READ idChipText CONSTANT)
    Q_PROPERTY(QColor idChipBackground READ idChipBackground CONSTANT)
    Q_PROPERTY(QVariantList flags READ flags CONSTANT)
    Q_PROPERTY(QString capcode READ capcode CONSTANT)
    Q_PROPERTY(QString numberText READ numberText CONSTANT)
    Q_PROPERTY(QString getClass READ getClass CONSTANT)
    Q_PROPERTY(QString getColor READ getColor CONSTANT)
    Q_PROPERTY(bool getBold READ getBold CONSTANT)
    Q_PROPERTY(bool sticky READ sticky CONSTANT)
    Q_PROPERTY(bool closed READ closed CONSTANT)
    Q_PROPERTY(bool archived READ archived CONSTANT)
    Q_PROPERTY(bool hasMedia READ hasMedia CONSTANT)
    Q_PROPERTY(QString mediaKind READ mediaKind CONSTANT)
    Q_PROPERTY(QString thumbnailUrl READ thumbnailUrl CONSTANT)
    Q_PROPERTY(QString mediaUrl READ mediaUrl CONSTANT)
    Q_PROPERTY(bool spoiler READ spoiler CONSTANT)
    Q_PROPERTY(QString fileName READ fileName CONSTANT)
    Q_PROPERTY(QString fileLine READ fileLine CONSTANT)
    Q_PROPERTY(QString fileSizeText READ fileSizeText CONSTANT)
    Q_PROPERTY(QString dimensionsText READ dimensionsText CONSTANT)
    Q_PROPERTY(bool hasComment READ hasComment CONSTANT)
    Q_PROPERTY(QString plainText READ plainText CONSTANT)
    Q_PROPERTY(bool hasText READ hasText CONSTANT)
    Q_PROPERTY(bool hasOpCounts READ hasOpCounts CONSTANT)
    Q_PROPERTY(QString repliesText READ repliesText CONSTANT)
    Q_PROPERTY(QString imagesText READ imagesText CONSTANT)
    Q_PROPERTY(QVariant post READ postValue CONSTANT)
public:
    // The records' shared helpers: the comment parser and the URL builders outlive every view.
    struct Context {
        const CommentParser* parser = nullptr;
        const SiteConfig* sites = nullptr;
    };

    // segments: the parsed comment when the caller has it (a thread document), else parsed on use.
    PostView(Post post, QString boardId, const Context& context, std::optional<QList<Segment>> segments = {},
             QObject* parent = nullptr);

    [[nodiscard]] const Post& post() const { return m_post; }
    [[nodiscard]] QVariant postValue() const { return QVariant::fromValue(m_post); }
    [[nodiscard]] qint64 no() const { return m_post.no(); }
    // The thread the post belongs to: resto, or its own number for an opening post.
    [[nodiscard]] qint64 threadNo() const;
    [[nodiscard]] bool isOpeningPost() const { return m_post.resto() == 0; }
    [[nodiscard]] QString boardId() const { return m_boardId; }
    [[nodiscard]] QString anchorId() const { return QStringLiteral("p%1").arg(no()); }
    [[nodiscard]] QString subject() const { return m_subject; }
    [[nodiscard]] QString name() const { return m_name; }
    [[nodiscard]] QString nameColor() const { return m_nameColor; }
    [[nodiscard]] QString trip() const { return drawnField(m_post.trip()); }
    // The whole ID, for matching; posterIdText is what the chip draws.
    [[nodiscard]] QString posterId() const { return m_post.posterId(); }
    [[nodiscard]] QString posterIdText() const { return drawnField(m_post.posterId()); }
    [[nodiscard]] QColor idChipText() const { return m_idText; }
    [[nodiscard]] QColor idChipBackground() const { return m_idBackground; }
    // [{code, name, emoji, imageUrl}] in badge order.
    [[nodiscard]] QVariantList flags() const { return m_flags; }
    [[nodiscard]] QString capcode() const { return drawnField(m_post.capcode()); }
    [[nodiscard]] QString numberText() const { return QStringLiteral("No.%1").arg(no()); }
    [[nodiscard]] QString getClass() const { return m_getClass; }
    // "" (muted grey), "accent" or a hex colour; bold for trips and above.
    [[nodiscard]] QString getColor() const { return m_getColor; }
    [[nodiscard]] bool getBold() const { return m_getBold; }
    [[nodiscard]] bool sticky() const { return m_post.sticky(); }
    [[nodiscard]] bool closed() const { return m_post.closed(); }
    [[nodiscard]] bool archived() const { return m_post.archived(); }
    [[nodiscard]] bool hasMedia() const { return m_hasMedia; }
    [[nodiscard]] QString mediaKind() const { return m_mediaKind; }
    [[nodiscard]] QString thumbnailUrl() const { return m_thumbnailUrl; }
    [[nodiscard]] QString mediaUrl() const { return m_mediaUrl; }
    [[nodiscard]] bool spoiler() const { return m_post.spoiler(); }
    [[nodiscard]] QString fileName() const { return drawnField(m_post.filename() + m_post.ext()); }
    [[nodiscard]] QString fileLine() const { return m_fileLine; }
    [[nodiscard]] QString fileSizeText() const;
    [[nodiscard]] QString dimensionsText() const;
    [[nodiscard]] bool hasComment() const { return !m_post.com().isEmpty(); }
    [[nodiscard]] QString plainText() const { return m_plainText; }
    [[nodiscard]] bool hasText() const { return !m_plainText.isEmpty(); }
    [[nodiscard]] bool hasOpCounts() const;
    [[nodiscard]] QString repliesText() const;
    [[nodiscard]] QString imagesText() const;

    // The relative time of the post, or its own date text without a time; read when drawn.
    Q_INVOKABLE QString timeText() const;
    // The drawn comment in this look; built on first use and kept.
    [[nodiscard]] RenderedCommentPtr comment(const RenderedComment::Style& style) const;
    // Lets go of the drawn comments; a card showing one keeps its own, and the next use builds it
    // again.
    void releaseComments() const { m_comments.clear(); }
    // For QML: the comment's blocks (see RenderedComment::blockList). The look: accent, link
    // previews and the line height in pixels (see RenderedComment::Style).
    Q_INVOKABLE QVariantList commentBlocks(const QColor& accent, bool showLinkPreviews, int lineHeight) const;
    // The rich text of a text block with these spoilers shown.
    Q_INVOKABLE QString blockText(const QColor& accent, bool showLinkPreviews, int lineHeight, int block,
                                  const QList<int>& revealed) const;
    // What pressing an anchor of the comment does (see RenderedComment::linkAction).
    Q_INVOKABLE QVariantMap linkAction(const QColor& accent, bool showLinkPreviews, int lineHeight,
                                       const QString& target) const;
    // The spoiler list with `spoiler` shown or hidden again.
    Q_INVOKABLE QList<int> toggledSpoilers(const QList<int>& revealed, int spoiler) const;

    // The viewer's item for this post's file.
    [[nodiscard]] MediaItem mediaItem() const;

private:
    Post m_post;
    QString m_boardId;
    Context m_context;
    mutable std::optional<QList<Segment>> m_segments;
    mutable QList<std::pair<RenderedComment::Style, RenderedCommentPtr>> m_comments;
    QString m_subject;
    QString m_name;
    QString m_nameColor;
    QColor m_idText;
    QColor m_idBackground;
    QVariantList m_flags;
    QString m_getClass;
    QString m_getColor;
    bool m_getBold = false;
    bool m_hasMedia = false;
    QString m_mediaKind;
    QString m_thumbnailUrl;
    QString m_mediaUrl;
    QString m_fileLine;
    QString m_plainText;
};
