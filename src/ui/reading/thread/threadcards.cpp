/*
 * Answers questions about the open thread from caches that are filled on demand and dropped
 * together once the store shows another document or board. The look-ups reach sync() first,
 * directly or through one another, so an index is not read against an older document. sync()
 * rebuilds the row index at once but leaves views and media to the first call that needs them.
 * Views pass through viewAt(), which also records their use so that old drawn comments can be
 * released. The caches are mutable because const look-ups fill them.
 */
#include "ui/reading/thread/threadcards.h"

#include "sites/mediaitems.h"
#include "sites/postlistmodel.h"
#include "sites/textformat.h"
#include "sites/threadstore.h"
#include "ui/reading/post/postcardlistmodel.h"
#include "ui/viewstate/mediaviewerstore.h"

namespace {

constexpr qsizetype previewSnippetLength = 220;

} // namespace

ThreadCards::ThreadCards(ThreadStore& threads, const PostView::Context& context, MediaViewerStore& viewer,
                         QObject* parent)
    : QObject(parent)
    , m_threads(threads)
    , m_context(context)
    , m_viewer(viewer)
    , m_model(new PostCardListModel(*this, this)) {
    // Attached in the body, not the initializer list: reading a row needs the caches, which are
    // declared after m_model and so constructed later.
    m_model->setSourceModel(threads.posts());
}

QString ThreadCards::boardId() const {
    sync();
    return m_boardId;
}

void ThreadCards::sync() const {
    const ThreadDocumentPtr& current = m_threads.posts()->document();
    if (current == m_document && m_boardId == m_threads.boardId())
        return;
    // Must be computed before m_boardId is overwritten below. Post numbers repeat between boards,
    // so a view may be reused only within one board.
    const bool sameBoard = m_boardId == m_threads.boardId();
    m_document = current;
    m_boardId = m_threads.boardId();
    m_rows.clear();
    m_mediaIndexes.clear();
    m_media.clear();
    m_mediaBuilt = false;
    QHash<qint64, PostView*> kept;
    if (m_document) {
        for (qsizetype row = 0; row < m_document->posts.size(); ++row) {
            const Post& post = m_document->posts.at(row);
            m_rows.insert(post.no(), int(row));
            // A refresh keeps the views (and their drawn comments) of unchanged posts.
            PostView* view = sameBoard ? m_views.take(post.no()) : nullptr;
            // take() has already pulled the view out of m_views, so it must end up either in
            // `kept` or deleted. A changed post gets a new view when viewAt() next asks for its
            // row.
            if (view != nullptr && view->post().com() == post.com() && view->post().json() == post.json())
                kept.insert(post.no(), view);
            else if (view != nullptr)
                view->deleteLater();
        }
    }
    // What is left belongs to posts gone from the thread, or to the previous board. deleteLater()
    // waits for the event loop, so code still using a view in the current call does not lose it
    // midway.
    for (PostView* stale : std::as_const(m_views))
        stale->deleteLater();
    m_views = kept;
    // On the same board the order may still name removed posts; noteUse() finds no view for those
    // and skips them.
    if (!sameBoard)
        m_useOrder.clear();
}

PostView* ThreadCards::viewAt(int row) const {
    sync();
    if (!m_document || row < 0 || row >= m_document->posts.size())
        return nullptr;
    const Post& post = m_document->posts.at(row);
    PostView* view = m_views.value(post.no());
    if (view == nullptr) {
        view = new PostView(post, m_boardId, m_context, m_document->segments.value(row),
                            const_cast<ThreadCards*>(this));
        m_views.insert(post.no(), view);
    }
    noteUse(view);
    return view;
}

// Keeps numbers in order of use. With 300 noted, a 301st number makes the list too long, so the
// first is taken off and its view releases its comments. The view itself stays in m_views.
void ThreadCards::noteUse(PostView* view) const {
    // About two screens of cards both ways, the reply trees and previews open among them.
    constexpr qsizetype drawnViews = 300;
    const qint64 no = view->no();
    // Repeated reads of one card are common, and this spares them the linear search in
    // removeOne().
    if (!m_useOrder.isEmpty() && m_useOrder.last() == no)
        return;
    m_useOrder.removeOne(no);
    m_useOrder.append(no);
    if (m_useOrder.size() > drawnViews)
        if (const PostView* released = m_views.value(m_useOrder.takeFirst()))
            released->releaseComments();
}

PostView* ThreadCards::view(qint64 postNo) const {
    sync();
    const auto row = m_rows.constFind(postNo);
    return row == m_rows.cend() ? nullptr : viewAt(*row);
}

int ThreadCards::rowOf(qint64 postNo) const {
    sync();
    return m_rows.value(postNo, -1);
}

QList<qint64> ThreadCards::repliesTo(qint64 postNo) const {
    sync();
    if (!m_document)
        return {};
    // value() returns a copy, so removing the post's own number leaves the document's map as it
    // was.
    QList<qint64> replies = m_document->replyMap.value(postNo);
    // A post quoting itself is no reply to itself.
    replies.removeAll(postNo);
    return replies;
}

QVariantList ThreadCards::replyViews(qint64 postNo) const {
    QVariantList views;
    for (const qint64 reply : repliesTo(postNo))
        if (PostView* each = view(reply))
            views.append(QVariant::fromValue<QObject*>(each));
    return views;
}

// Counts map entries without looking for their views, so it can exceed the length of replyViews()
// when a quoting post is not in the thread.
int ThreadCards::replyCount(qint64 postNo) const {
    return int(repliesTo(postNo).size());
}

QVariant ThreadCards::firstReply(qint64 postNo) const {
    const QList<qint64> replies = repliesTo(postNo);
    return replies.isEmpty() ? QVariant() : QVariant(replies.first());
}

int ThreadCards::mediaIndex(qint64 postNo) const {
    sync();
    if (!m_document)
        return -1;
    // Numbers the posts with live media in thread order: for media, none, media the results are 0,
    // -1 and 1. The separate flag is needed because a thread without media leaves the hash empty
    // and would be scanned on each call.
    if (!m_mediaBuilt) {
        for (const Post& post : m_document->posts)
            if (post.hasLiveMedia())
                m_mediaIndexes.insert(post.no(), int(m_mediaIndexes.size()));
        m_mediaBuilt = true;
    }
    return m_mediaIndexes.value(postNo, -1);
}

QVariant ThreadCards::quotePreview(qint64 postNo) const {
    PostView* quoted = view(postNo);
    if (quoted == nullptr)
        return {};
    const Post& post = quoted->post();
    const QString snippet = truncateText(quoted->plainText(), previewSnippetLength);
    QVariantMap preview{
        {QStringLiteral("number"), quoted->numberText()},
        {QStringLiteral("posterId"),
         post.posterId().isEmpty() ? QString() : QStringLiteral("ID:") + drawnField(post.posterId())},
        {QStringLiteral("replies"), QStringLiteral("%1 replies").arg(replyCount(postNo))},
        {QStringLiteral("time"), post.time() ? formatRelativeTime(*post.time()) : QString()},
        {QStringLiteral("subject"), drawnDecodedField(post.sub())},
        {QStringLiteral("snippet"), snippet.isEmpty() ? QStringLiteral("(no text)") : snippet},
        {QStringLiteral("name"), drawnField(post.name())}};
    return preview;
}

void ThreadCards::openMedia(qint64 postNo, const QVariant& origin) {
    // Has to come first: it runs sync(), which may clear m_media, and the test below then refills
    // the list for the current document.
    const int index = mediaIndex(postNo);
    if (m_media.isEmpty() && m_document)
        m_media = mediaItemsOf(m_document->posts, m_boardId, *m_context.sites);
    // A post without live media has index -1 and opens the viewer at the first item. The other
    // indexes fit only while mediaItemsOf() lists the same posts in the same order as mediaIndex()
    // counts them.
    m_viewer.openMedia(m_media, std::max(index, 0), MediaViewerStore::originOf(origin));
}

void ThreadCards::buildComments(const RenderedComment::Style& style) {
    sync();
    if (!m_document)
        return;
    for (int row = 0; row < m_document->posts.size(); ++row)
        (void)viewAt(row)->comment(style);
}
