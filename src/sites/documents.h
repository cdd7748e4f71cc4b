#pragma once

#include "sites/commentmarkup.h"
#include "sites/records.h"

#include <QHash>
#include <QList>
#include <memory>

class CommentParser;

// An answer of the API client: a value, or the message to show.
template <typename T>
struct Fetched {
    T value{};
    QString error;
    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

using QuoteMap = QHash<qint64, QList<qint64>>;

// A thread ready to show: records, reply and quote maps and every post's comment segments.
struct ThreadDocument {
    QList<Post> posts;
    QuoteMap replyMap;
    QuoteMap quoteMap;
    QList<QList<Segment>> segments; // one list per post, in thread order
};
using ThreadDocumentPtr = std::shared_ptr<const ThreadDocument>;

// Decoders of the proxy's documents; pure, so they run on worker threads.
namespace documents {
[[nodiscard]] Fetched<QList<Board>> decodeBoardList(const QByteArray& bytes);
[[nodiscard]] Fetched<QList<Post>> decodeCatalog(const QByteArray& bytes);
[[nodiscard]] Fetched<QList<Post>> decodeThreadPosts(const QByteArray& bytes);
[[nodiscard]] ThreadDocumentPtr buildThreadDocument(QList<Post> posts, const CommentParser& parser);
[[nodiscard]] Fetched<ThreadDocumentPtr> decodeThread(const QByteArray& bytes, const CommentParser& parser);
} // namespace documents
