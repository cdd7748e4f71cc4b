/*
 * Turns posts into the viewer's media items, with mediaItemsOf choosing the posts and mediaItemOf
 * filling in each item.
 */
#include "sites/mediaitems.h"

#include "sites/siteconfig.h"

// Does not test for live media itself; a direct caller has to do that first.
MediaItem mediaItemOf(const Post& post, const QString& boardId, const SiteConfig& config) {
    const QString tim = post.tim();
    const QString ext = post.ext();
    MediaItem item;
    item.url = config.fullMediaUrl(boardId, tim, ext, post.archiveFileUrl());
    item.thumbnailUrl = config.thumbnailUrl(boardId, tim, post.archiveThumbUrl());
    item.type = mediaKindOf(ext);
    item.post = post;
    item.boardId = boardId;
    item.filename = post.filename();
    item.width = post.width();
    item.height = post.height();
    item.fileSize = post.fsize();
    return item;
}

QList<MediaItem> mediaItemsOf(const QList<Post>& posts, const QString& boardId, const SiteConfig& config) {
    // Positions differ from post positions once a post is skipped: if the second of three has no
    // media, items[1] belongs to the third.
    QList<MediaItem> items;
    for (const Post& post : posts)
        if (post.hasLiveMedia())
            items.append(mediaItemOf(post, boardId, config));
    return items;
}
