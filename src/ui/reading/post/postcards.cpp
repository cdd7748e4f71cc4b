/*
 * Turns post records into cached view objects and carries out what a user does with a post: the
 * context menu, bookmarking, opening media or links, copying and downloading. viewOf creates and
 * owns the views, and the other methods take such a view and hand plain values from it to the
 * stores and the host bridge. Most services may be null, in which case the action that needs them
 * does nothing or leaves out its notice. Bridge calls report failure as a non-empty error string,
 * which is logged here.
 */
#include "ui/reading/post/postcards.h"

#include "host/hostbridge.h"
#include "sites/siteconfig.h"
#include "ui/library/blocked/blockedusersstore.h"
#include "ui/library/bookmarks/bookmarksstore.h"
#include "ui/library/filters/filtersstore.h"
#include "ui/library/filters/quickrules.h"
#include "ui/library/hidden/hiddenpostsstore.h"
#include "ui/library/records/postsnippet.h"
#include "ui/reading/post/postdisplay.h"
#include "ui/reading/thread/threadcards.h"
#include "ui/reading/viewer/viewerfiledetails.h"
#include "ui/shell/notices.h"
#include "ui/viewstate/mediaviewerstore.h"
#include "ui/viewstate/overlaystore.h"
#include "ui/viewstate/scriptvalues.h"

#include <QDateTime>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPostCards, "ostrivane.postcards")

namespace {

// Limit on cached views, counted over all boards together.
constexpr qsizetype keptViews = 4000;

// The menu id of a quick filter rule: "hide-id", "highlight-trip", "hide-country-us", "hide-md5".
QString quickRuleId(const QuickRule& rule) {
    QString suffix;
    // The three named types are tested and everything else ends as "md5", so a new rule type needs
    // its own branch or its menu id would clash with the file rule's.
    if (rule.type == QLatin1String("userId"))
        suffix = QStringLiteral("id");
    else if (rule.type == QLatin1String("tripcode"))
        suffix = QStringLiteral("trip");
    else if (rule.type == QLatin1String("country"))
        suffix = QStringLiteral("country-") + rule.pattern.toLower();
    else
        suffix = QStringLiteral("md5");
    return rule.action + QLatin1Char('-') + suffix;
}

} // namespace

PostCards::PostCards(const Services& services, const PostView::Context& context, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_context(context) {}

// Returns the same view for the same post as long as its record is unchanged, so callers can ask
// repeatedly without creating objects. Accepts a Post or a script object with the post's JSON;
// anything else gives null. The views belong to this object and can be dropped by a later call, so
// the pointer is not for long keeping.
PostView* PostCards::viewOf(const QVariant& post, const QString& boardId) {
    Post record;
    if (post.metaType() == QMetaType::fromType<Post>())
        record = post.value<Post>();
    else if (auto object = scriptvalues::jsonObjectOf(post))
        record = Post(std::move(*object));
    else
        return nullptr;
    // The board is part of the key because post numbers are only unique within a board: "g/123"
    // and "a/123" are different posts.
    const QString key = boardId + QLatin1Char('/') + QString::number(record.no());
    // Comparing the whole JSON catches a post that changed under the same number, for example one
    // whose file was deleted. A hit does not move the key in m_viewOrder, so views are dropped by
    // age of creation, not by last use.
    if (PostView* kept = m_views.value(key); kept != nullptr && kept->post().json() == record.json())
        return kept;
    // The old key must leave m_viewOrder as well. Left there, it would come up first at the limit
    // and take the new view with it, since both share the key. deleteLater keeps the old view
    // alive until control is back in the event loop, as bindings may still be using it.
    if (PostView* stale = m_views.take(key)) {
        m_viewOrder.removeOne(key);
        stale->deleteLater();
    }
    auto* view = new PostView(record, boardId, m_context, std::nullopt, this);
    m_views.insert(key, view);
    m_viewOrder.append(key);
    // Catalogs of many boards: the oldest views go once there are plenty.
    while (m_viewOrder.size() > keptViews)
        if (PostView* old = m_views.take(m_viewOrder.takeFirst()))
            old->deleteLater();
    return view;
}

// Builds the menu from what the post has: text, media and a poster id each add entries only when
// present. The actions run later, when the view may already have been replaced or dropped by
// viewOf, so they capture copied values and service pointers, never the view or its post.
void PostCards::openContextMenu(PostView* view, qreal x, qreal y) {
    if (view == nullptr || m_services.overlays == nullptr)
        return;
    const Post& post = view->post();
    const QString board = view->boardId();
    const qint64 threadNo = view->threadNo();
    const qint64 no = view->no();
    const QString webUrl = m_context.sites->postWebUrl(board, threadNo, no);
    HostBridge* bridge = m_services.bridge;

    ContextMenuRequest request;
    request.position = QPointF(x, y);
    request.title = QStringLiteral("/%1/ No.%2").arg(board).arg(no);
    auto& items = request.items;
    items.append({QStringLiteral("copy-link"), QStringLiteral("Copy Link"),
                  [this, webUrl] { copyWithNotice(webUrl, QStringLiteral("Link copied")); }});
    items.append({QStringLiteral("open-browser"), QStringLiteral("Open in Browser"),
                  [bridge, webUrl] { bridge->openUrl(webUrl); }});
    if (view->hasText()) {
        const QString text = view->plainText();
        items.append({QStringLiteral("copy-text"), QStringLiteral("Copy Text"),
                      [this, text] { copyWithNotice(text, QStringLiteral("Text copied")); }});
    }
    if (view->hasMedia()) {
        // Link, name and kind are all worked out now, so the download entry needs nothing from the
        // view when chosen.
        const QString mediaUrl = view->mediaUrl();
        // The name the viewer gives the same file.
        const MediaItem media = view->mediaItem();
        const QString filename = viewerDownloadName(media);
        const QString kind = viewerDownloadKind(media.type);
        items.append({QStringLiteral("copy-media-link"), QStringLiteral("Copy Media Link"),
                      [this, mediaUrl] { copyWithNotice(mediaUrl, QStringLiteral("Media link copied")); }});
        items.append({QStringLiteral("download-media"), QStringLiteral("Download Media"),
                      [this, mediaUrl, filename, kind] { downloadMedia(mediaUrl, filename, kind); }});
    }
    HiddenPostsStore* hidden = m_services.hidden;
    // Cut from the text when the menu opens; the hidden posts store gets this snippet along with
    // the numbers.
    const QString hiddenSnippet = postSnippet(view->plainText(), hiddenSnippetLength);
    items.append({QStringLiteral("hide-post"), QStringLiteral("Hide Post"),
                  [hidden, board, no, threadNo, hiddenSnippet] {
                      hidden->hidePost(board, no, threadNo, hiddenSnippet);
                  }});
    if (const QString id = post.posterId(); !id.isEmpty()) {
        BlockedUsersStore* blocked = m_services.blocked;
        items.append({QStringLiteral("block-poster"), QStringLiteral("Block Poster (%1)").arg(id),
                      [blocked, id, board] { blocked->blockUser(id, board); }});
    }
    FiltersStore* filters = m_services.filters;
    // The rule is captured by copy because the list from quickRulesFor is gone once the loop ends.
    for (const QuickRule& rule : quickRulesFor(post))
        items.append({quickRuleId(rule), rule.label, [filters, rule] { filters->addQuickRule(rule); }});
    m_services.overlays->openContextMenu(std::move(request));
}

// The id uses the post's own number, so post 130 in thread 123 on g becomes "g/130" and is
// separate from a bookmark of the thread's first post. The time is passed in rather than read
// here, which makes the result depend on the arguments alone.
QVariantMap PostCards::bookmarkOf(const PostView& view, qint64 nowMs) const {
    const Post& post = view.post();
    QVariantMap bookmark{{QStringLiteral("id"), QStringLiteral("%1/%2").arg(view.boardId()).arg(view.no())},
                         {QStringLiteral("boardId"), view.boardId()},
                         {QStringLiteral("threadNo"), view.threadNo()},
                         {QStringLiteral("postNo"), view.no()},
                         {QStringLiteral("timestamp"), nowMs}};
    // Without a file the key is left out altogether instead of being stored empty.
    if (!post.tim().isEmpty())
        bookmark.insert(QStringLiteral("thumbnailUrl"),
                        m_context.sites->thumbnailUrl(view.boardId(), post.tim(), post.archiveThumbUrl()));
    bookmark.insert(QStringLiteral("postSnippet"), postSnippet(view.plainText(), bookmarkSnippetLength));
    return bookmark;
}

void PostCards::toggleBookmark(PostView* view) {
    if (view == nullptr || m_services.bookmarks == nullptr)
        return;
    m_services.bookmarks->toggleBookmark(bookmarkOf(*view, QDateTime::currentMSecsSinceEpoch()));
}

void PostCards::openMedia(PostView* view, ThreadCards* thread, const QVariant& origin) {
    if (view == nullptr || !view->hasMedia())
        return;
    // A thread that holds this post opens the media itself, by post number. Otherwise, as with a
    // null thread, the viewer gets a list of just this one file, at index 0.
    if (thread != nullptr && thread->view(view->no()) != nullptr) {
        thread->openMedia(view->no(), origin);
        return;
    }
    if (m_services.viewer != nullptr)
        m_services.viewer->openMedia({view->mediaItem()}, 0, MediaViewerStore::originOf(origin));
}

void PostCards::openExternal(const QString& url) {
    if (m_services.bridge == nullptr)
        return;
    if (const QString error = m_services.bridge->openUrl(url); !error.isEmpty())
        qCWarning(lcPostCards).noquote() << "a link could not be opened:" << error;
}

void PostCards::downloadMedia(const QString& url, const QString& filename, const QString& kindHint) {
    // The downloads queue takes these once it exists; until then the request is only logged.
    qCInfo(lcPostCards).noquote() << "download requested:" << filename << kindHint;
    // The signal goes out whether or not there is a notices service to tell the user.
    emit downloadRequested(url, filename, kindHint);
    if (m_services.notices != nullptr)
        m_services.notices->show(QStringLiteral("Added to Downloads"));
}

void PostCards::copySelection(const QString& selected) {
    const QString plain = RenderedComment::plainTextOfSelection(selected);
    // An empty result returns early, so a selection without text does not wipe what the clipboard
    // holds.
    if (m_services.bridge == nullptr || plain.isEmpty())
        return;
    if (const QString error = m_services.bridge->copyText(plain); !error.isEmpty())
        qCWarning(lcPostCards).noquote() << "the clipboard refused a copy:" << error;
}

void PostCards::copyWithNotice(const QString& text, const QString& notice) {
    if (m_services.bridge == nullptr)
        return;
    const QString error = m_services.bridge->copyText(text);
    // Logged ahead of the notices check, so a failed copy leaves a trace even when no notice can
    // be shown.
    if (!error.isEmpty())
        qCWarning(lcPostCards).noquote() << "the clipboard refused a copy:" << error;
    if (m_services.notices == nullptr)
        return;
    if (error.isEmpty())
        m_services.notices->show(notice);
    else
        m_services.notices->showError(QStringLiteral("Could not copy to the clipboard"));
}

// Converts script maps to typed reasons, lets postdisplay make the chips from the full list, and
// converts those back for QML. A map lacking "type" or "pattern" is still passed on, with an empty
// string in its place.
QVariantList PostCards::reasonChips(const QVariantList& reasons) const {
    QList<postdisplay::FilterReason> matched;
    for (const QVariant& reason : reasons) {
        const QVariantMap map = scriptvalues::mapOf(reason);
        matched.append(
            {map.value(QStringLiteral("type")).toString(), map.value(QStringLiteral("pattern")).toString()});
    }
    QVariantList chips;
    for (const auto& chip : postdisplay::reasonChipsOf(matched))
        chips.append(QVariantMap{{QStringLiteral("text"), chip.text}, {QStringLiteral("title"), chip.title}});
    return chips;
}
