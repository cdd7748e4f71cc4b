#pragma once

#include "sites/records.h"

#include <QList>

class SiteConfig;

// The viewer's item for a post with live media; the URLs follow the site config's builders.
[[nodiscard]] MediaItem mediaItemOf(const Post& post, const QString& boardId, const SiteConfig& config);

// One item per post with live media, in post order.
[[nodiscard]] QList<MediaItem> mediaItemsOf(const QList<Post>& posts, const QString& boardId,
                                            const SiteConfig& config);
