#pragma once

#include "sites/records.h"

#include <QList>
#include <QString>

// The posts of an archived thread as the archive keeps them: each Post record reduced to the fields
// an archive shows and exports, stored as the JSON text of one list in a file of its own.
namespace archivedposts {

// The member of a posts file that holds the list.
inline constexpr auto postsKey = "posts";

// The records reduced to no, resto, name, sub, com, time, trip, id, tim, ext, filename,
// archive_file_url and archive_thumb_url, as received; missing fields stay missing. Runs on a worker.
[[nodiscard]] QList<Post> reduce(const QList<Post>& posts);
// The JSON text of the reduced list.
[[nodiscard]] QString toText(const QList<Post>& posts);
// The posts of a stored list; objects only, anything else in it is skipped. Empty when the text is
// not a JSON list.
[[nodiscard]] QList<Post> fromText(const QString& text);

// The posts file of a snapshot: "archive-", the first 16 hex digits of SHA-1 of the id, ".json".
// The id holds a board id from a document, so it never names the file itself.
[[nodiscard]] QString fileName(const QString& snapshotId);
// Whether a file name is one fileName() gives (a temporary of a write in progress is not).
[[nodiscard]] bool isPostsFileName(const QString& name);
inline constexpr auto fileNamePrefix = "archive-";

} // namespace archivedposts
