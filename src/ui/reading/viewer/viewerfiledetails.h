#pragma once

#include "sites/records.h"

#include <QString>
#include <QVariantList>

// What the viewer writes about a file: the header, the file info panel, the download name.

// Runs of \ / : * ? " < > | become "_", white space runs one space, then trimmed and cut to 180
// characters.
[[nodiscard]] QString cleanViewerFileName(const QString& name);
// "ostrivane_<board>_<thread>_<post>_<file name or file_<post>><ext>", cleaned.
[[nodiscard]] QString viewerDownloadName(const MediaItem& item);
// The downloads queue's kind: "video" for videos, "image" for images and GIFs, else "other".
[[nodiscard]] QString viewerDownloadKind(const QString& type);
// The thread a post belongs to: its resto, or its own number for an opening post.
[[nodiscard]] qint64 threadNoOf(const Post& post);
// The file name and extension.
[[nodiscard]] QString viewerFileName(const MediaItem& item);
// "800x600", or empty when either side is unknown.
[[nodiscard]] QString viewerDimensionsText(const MediaItem& item);
// The rows of the file info panel: [{label, value, mono}].
[[nodiscard]] QVariantList viewerFileInfoRows(const MediaItem& item);
// A still picture ("image" or "gif"): decoded full size, searchable by picture.
[[nodiscard]] inline bool isStillKind(const QString& type) {
    return type == QLatin1String("image") || type == QLatin1String("gif");
}
// "0:07", "12:30", "1:02:03".
[[nodiscard]] QString playbackTimeText(qint64 milliseconds);
