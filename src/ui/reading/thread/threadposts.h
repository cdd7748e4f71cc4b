#pragma once

#include "sites/documents.h"

#include <QSet>
#include <QString>
#include <optional>

// The rules by which the thread view picks, orders and marks posts. Pure functions over one
// thread's records and maps.
namespace threadposts {

// The quick filters, in chip order.
enum class QuickFilter { All, OpOnly, MediaOnly, Unanswered };
[[nodiscard]] std::optional<QuickFilter> quickFilterOf(const QString& value);
[[nodiscard]] QString quickFilterValue(QuickFilter filter);

// Whether the quick filter keeps this post.
[[nodiscard]] bool keeps(QuickFilter filter, const Post& post, const QuoteMap& replyMap);

// The first post, in thread order, numbered above the last-read post; none without one.
[[nodiscard]] std::optional<qint64> firstUnreadAfter(const QList<Post>& posts,
                                                     std::optional<qint64> lastRead);

// What the low-signal rule looks at besides the post itself.
struct LowSignalContext {
    const QuoteMap* replyMap = nullptr;
    const QuoteMap* quoteMap = nullptr;
    qint64 opNo = 0;
    std::optional<qint64> firstUnread;
    std::optional<qint64> flashPost;
    const QSet<qint64>* expanded = nullptr;
    const QSet<qint64>* highlighted = nullptr;
};
// Whether the auto-collapse toggle folds this post into a slim row. plainText is the comment's
// plain text.
[[nodiscard]] bool isLowSignal(const Post& post, const QString& plainText, const LowSignalContext& context);

// Whether the lower-cased search text is in the comment's plain text, the decoded subject or the
// decimal number (the caller passes both texts already lower-cased).
[[nodiscard]] bool matchesSearch(qint64 postNo, const QString& lowerPlainText, const QString& lowerSubject,
                                 const QString& lowerSearch);

} // namespace threadposts
