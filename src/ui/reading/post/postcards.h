#pragma once

#include "host/qmlinstances.h"
#include "ui/reading/post/postview.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

class BlockedUsersStore;
class BookmarksStore;
class FiltersStore;
class HiddenPostsStore;
class HostBridge;
class MediaViewerStore;
class Notices;
class OverlayStore;
class ThreadCards;

// What a post card does: its context menu, the bookmark toggle, opening its file in the viewer,
// opening links in the system browser, its reason chips; and the views of posts shown outside the
// open thread (the catalog's opening posts).
class PostCards : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("ui/reading/thread/threadcards.h")
public:
    static PostCards* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<PostCards>(engine);
    }
    struct Services {
        HostBridge* bridge = nullptr;
        OverlayStore* overlays = nullptr;
        MediaViewerStore* viewer = nullptr;
        BookmarksStore* bookmarks = nullptr;
        HiddenPostsStore* hidden = nullptr;
        BlockedUsersStore* blocked = nullptr;
        FiltersStore* filters = nullptr;
        // Tells that a copy or a download happened; none in tests that do not look.
        Notices* notices = nullptr;
    };

    PostCards(const Services& services, const PostView::Context& context, QObject* parent = nullptr);

    // The view of a post record (a Post value or its JSON as a map) of that board; the same view
    // for the same post while its record is unchanged.
    Q_INVOKABLE PostView* viewOf(const QVariant& post, const QString& boardId);

    // The post's context menu at a window position.
    Q_INVOKABLE void openContextMenu(PostView* view, qreal x, qreal y);
    // Adds or removes the post's bookmark.
    Q_INVOKABLE void toggleBookmark(PostView* view);
    // Opens the viewer at the post's file: within the thread's media when `thread` is given, else
    // a list of this file alone. origin: {x, y, width, height, thumbnailUrl}, or null.
    Q_INVOKABLE void openMedia(PostView* view, ThreadCards* thread, const QVariant& origin = {});
    // A web link of a comment, in the system browser (which sends no referrer).
    Q_INVOKABLE void openExternal(const QString& url);
    // The download of a post's file. The one place downloads start from a post card.
    Q_INVOKABLE void downloadMedia(const QString& url, const QString& filename, const QString& kindHint);
    // Ctrl+C in a comment: the selected drawn text, as plain text, on the clipboard.
    Q_INVOKABLE void copySelection(const QString& selected);
    // Puts text on the clipboard and says so with `notice`.
    void copyWithNotice(const QString& text, const QString& notice);
    // Highlight matches ([{type, pattern}]) as chips: [{text, title}].
    Q_INVOKABLE QVariantList reasonChips(const QVariantList& reasons) const;

    // The bookmark record of the post now.
    [[nodiscard]] QVariantMap bookmarkOf(const PostView& view, qint64 nowMs) const;

signals:
    // Emitted by downloadMedia.
    void downloadRequested(const QString& url, const QString& filename, const QString& kindHint);

private:
    Services m_services;
    PostView::Context m_context;
    QHash<QString, PostView*> m_views;
    QList<QString> m_viewOrder;
};
