#pragma once

#include "host/qmlinstances.h"
#include "sites/documents.h"
#include "ui/reading/post/postview.h"

#include <QHash>
#include <QObject>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

class MediaViewerStore;
class PostCardListModel;
class ThreadStore;

// The open thread as post cards see it: a drawn view per post (built on first use and kept across
// refreshes while the post is unchanged), the reply map, the media list and the quote previews.
// It follows the thread store's document; every look-up checks that it reads the current one.
class ThreadCards : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("ui/reading/post/postcardlistmodel.h")
    Q_PROPERTY(PostCardListModel* model READ model CONSTANT)
public:
    static ThreadCards* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<ThreadCards>(engine);
    }
    ThreadCards(ThreadStore& threads, const PostView::Context& context, MediaViewerStore& viewer,
                QObject* parent = nullptr);

    [[nodiscard]] PostCardListModel* model() const { return m_model; }
    [[nodiscard]] QString boardId() const;

    // The view of the post at this row of the thread store's post list.
    [[nodiscard]] PostView* viewAt(int row) const;
    // The post's view; null when the post is not in the thread.
    Q_INVOKABLE PostView* view(qint64 postNo) const;
    // The post's row in the thread's post list; -1 when it is not in the thread.
    Q_INVOKABLE int rowOf(qint64 postNo) const;
    // Views of the posts quoting this one, in reply-map order, skipping posts not in the thread.
    // Here and below a post quoting itself does not count as its own reply.
    Q_INVOKABLE QVariantList replyViews(qint64 postNo) const;
    Q_INVOKABLE int replyCount(qint64 postNo) const;
    // The first other post quoting this one, or null.
    Q_INVOKABLE QVariant firstReply(qint64 postNo) const;
    // The post's index in the thread's media list; -1 without live media.
    Q_INVOKABLE int mediaIndex(qint64 postNo) const;
    // The preview of a quoted post, ready to draw: {number, posterId, replies, time, subject,
    // snippet, name}; null for posts outside the thread.
    Q_INVOKABLE QVariant quotePreview(qint64 postNo) const;
    // Opens the viewer with the thread's media at this post's file; origin {x, y, width, height,
    // thumbnailUrl} or null.
    void openMedia(qint64 postNo, const QVariant& origin);
    // Builds every post's drawn comment in this look now (a later card then only reads it).
    void buildComments(const RenderedComment::Style& style);

private:
    // Re-indexes when the store shows another document.
    void sync() const;
    // Notes that the view was handed out; the drawn comments of the views handed out longest ago
    // beyond the last `drawnViews` are let go, so reading a long thread does not keep them all.
    void noteUse(PostView* view) const;
    // The reply map's list for the post, without the post itself.
    [[nodiscard]] QList<qint64> repliesTo(qint64 postNo) const;

    ThreadStore& m_threads;
    PostView::Context m_context;
    MediaViewerStore& m_viewer;
    PostCardListModel* m_model;
    mutable ThreadDocumentPtr m_document;
    mutable QString m_boardId;
    mutable QHash<qint64, int> m_rows;
    mutable QHash<qint64, int> m_mediaIndexes;
    mutable QList<MediaItem> m_media;
    mutable bool m_mediaBuilt = false;
    mutable QHash<qint64, PostView*> m_views;
    mutable QList<qint64> m_useOrder; // the last views handed out, least recently first
};
