#pragma once

#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

// Full-size pictures of the viewer, downloaded and decoded off the GUI thread and kept decoded
// until dropped, so a preloaded picture is drawn at once. The window's module provides it
// (decoding needs QtGui).
class FullSizePictures {
public:
    virtual ~FullSizePictures() = default;
    // Loads and decodes the picture of a media URL (proxied ones through the proxied-media cache);
    // a second call while it loads joins that load; a decoded one answers at once. True once it
    // is decoded and kept, false on any failure or when it was dropped meanwhile.
    virtual QCoro::Task<bool> load(QString url) = 0;
    // Drops every decoded picture whose URL is not listed; loads of others end dropped.
    virtual void keepOnly(const QSet<QString>& urls) = 0;
    // The image source that draws the decoded picture of this URL, or empty when none is kept.
    [[nodiscard]] virtual QString sourceOf(const QString& url) const = 0;
};
