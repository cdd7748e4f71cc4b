/*
 * Computes what a card draws of a post in the constructor, and builds the costlier drawn comment
 * only when a look is first asked for. The QML properties are constant and have no change signals,
 * so a changed record needs a new view. The comment functions for QML all go through comment(),
 * which parses the markup at most once and shares the segments between looks. The services in the
 * context may be null, which leaves the values that depend on them empty.
 */
#include "ui/reading/post/postview.h"

#include "sites/flags.h"
#include "sites/mediaitems.h"
#include "sites/siteconfig.h"
#include "sites/textformat.h"
#include "ui/reading/post/postdisplay.h"

PostView::PostView(Post post, QString boardId, const Context& context, std::optional<QList<Segment>> segments,
                   QObject* parent)
    : QObject(parent)
    , m_post(std::move(post))
    , m_boardId(std::move(boardId))
    , m_context(context)
    , m_segments(std::move(segments)) {
    // From here on only m_post may be read, as the parameter was moved from. A subject on a reply
    // is not taken over.
    if (isOpeningPost())
        m_subject = drawnDecodedField(m_post.sub());
    m_name = drawnField(postdisplay::displayName(m_post));
    m_nameColor = postdisplay::nameColorOf(m_post);
    const auto chip = postdisplay::idChipColorsOf(m_post.posterId());
    m_idText = chip.text;
    m_idBackground = chip.background;
    // Posts with neither a country nor a board flag skip the badge work and keep an empty list.
    if (!m_post.country().isEmpty() || !m_post.boardFlag().isEmpty()) {
        const QString staticBase = m_context.sites != nullptr ? m_context.sites->staticBaseUrl() : QString();
        for (const FlagBadge& badge : flagBadgesOf(m_post, staticBase))
            m_flags.append(QVariantMap{
                {QStringLiteral("code"), badge.code},
                {QStringLiteral("name"), drawnField(badge.name.isEmpty() ? badge.code : badge.name)},
                {QStringLiteral("emoji"), badge.emoji},
                {QStringLiteral("imageUrl"), badge.imageUrl}});
    }
    m_getClass = postdisplay::detectGet(m_post.no());
    const auto number = postdisplay::numberStyleOf(m_getClass);
    m_getColor = number.color;
    m_getBold = number.bold;
    m_hasMedia = m_post.hasLiveMedia();
    // Without live media the kind, both URLs and the file line all stay empty.
    if (m_hasMedia) {
        m_mediaKind = mediaKindOf(m_post.ext());
        // Only the URLs need the site configuration; the kind and file line are set without it.
        if (m_context.sites != nullptr) {
            m_thumbnailUrl = m_context.sites->thumbnailUrl(m_boardId, m_post.tim(), m_post.archiveThumbUrl());
            m_mediaUrl =
                m_context.sites->fullMediaUrl(m_boardId, m_post.tim(), m_post.ext(), m_post.archiveFileUrl());
        }
        m_fileLine = drawnField(postdisplay::fileLineOf(m_post));
    }
    m_plainText = plainTextOf(m_post.com());
}

qint64 PostView::threadNo() const {
    return isOpeningPost() ? m_post.no() : m_post.resto();
}

QString PostView::fileSizeText() const {
    // A missing size gives an empty string, while a recorded zero is still formatted.
    return m_post.has("fsize") ? formatFileSize(m_post.fsize()) : QString();
}

QString PostView::dimensionsText() const {
    return postdisplay::dimensionsOf(m_post);
}

bool PostView::hasOpCounts() const {
    // One of the two counts in the record is enough.
    return isOpeningPost() && (m_post.has("replies") || m_post.has("images"));
}

QString PostView::repliesText() const {
    return postdisplay::countText(m_post.replies(), QStringLiteral(" reply"), QStringLiteral(" replies"));
}

QString PostView::imagesText() const {
    return postdisplay::countText(m_post.images(), QStringLiteral(" image"), QStringLiteral(" images"));
}

QString PostView::timeText() const {
    // Worked out on each call, since a relative time kept in a member would go stale.
    if (const auto time = m_post.time())
        return formatRelativeTime(*time);
    return m_post.now();
}

RenderedCommentPtr PostView::comment(const RenderedComment::Style& style) const {
    // At most two entries are held, so a linear search is enough. A hit does not move its entry:
    // after looks A and B, a third drops A even if A was used last.
    for (const auto& [built, comment] : m_comments)
        if (built == style)
            return comment;
    // An empty optional means not parsed yet, which differs from a parsed comment with no
    // segments. Without a parser the list is empty and the comment draws nothing from it.
    if (!m_segments)
        m_segments = m_context.parser != nullptr ? m_context.parser->parse(m_post.com()) : QList<Segment>();
    // Static, so the reference handed to the rendered comment stays valid after this call returns.
    static const CommentParser fallbackParser{EndpointConfig{}};
    const CommentParser& parser = m_context.parser != nullptr ? *m_context.parser : fallbackParser;
    auto comment = std::make_shared<const RenderedComment>(*m_segments, parser, style);
    // A look seldom changes; keep the last two (link previews on and off).
    if (m_comments.size() >= 2)
        m_comments.removeFirst();
    m_comments.append({style, comment});
    // Shared ownership keeps a comment alive for its holders after it has been dropped from the
    // list.
    return comment;
}

QVariantList PostView::commentBlocks(const QColor& accent, bool showLinkPreviews, int lineHeight) const {
    return comment({accent, showLinkPreviews, lineHeight})->blockList();
}

QString PostView::blockText(const QColor& accent, bool showLinkPreviews, int lineHeight, int block,
                            const QList<int>& revealed) const {
    // Called with the look given to commentBlocks, this normally finds the same rendering instead
    // of building another.
    return comment({accent, showLinkPreviews, lineHeight})->textOf(block, revealed);
}

QVariantMap PostView::linkAction(const QColor& accent, bool showLinkPreviews, int lineHeight,
                                 const QString& target) const {
    return comment({accent, showLinkPreviews, lineHeight})->linkAction(target);
}

QList<int> PostView::toggledSpoilers(const QList<int>& revealed, int spoiler) const {
    // The view does not remember which spoilers are open; the caller keeps the list. Toggling 4
    // turns [1, 4] into [1], and [1] into [1, 4].
    QList<int> next = revealed;
    if (!next.removeOne(spoiler))
        next.append(spoiler);
    return next;
}

MediaItem PostView::mediaItem() const {
    // Without a site configuration the caller gets a default-constructed item.
    if (m_context.sites == nullptr)
        return {};
    return mediaItemOf(m_post, m_boardId, *m_context.sites);
}
