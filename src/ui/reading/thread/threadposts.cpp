/*
 * Stateless rules that sort posts into kept or filtered, read or unread, folded or open, and
 * matched or not. Everything a rule needs comes in as arguments, so a result is only as current as
 * the maps and sets passed with that call. quickFilterOf and quickFilterValue are inverses for the
 * four known texts.
 */
#include "ui/reading/thread/threadposts.h"

#include <QRegularExpression>

namespace threadposts {

namespace {

// Both limits are exclusive: 69 characters in 15 pieces can still fold, while 70 characters or 16
// pieces cannot.
constexpr qsizetype lowSignalTextLength = 70;
constexpr qsizetype lowSignalWordPieces = 16;

} // namespace

std::optional<QuickFilter> quickFilterOf(const QString& value) {
    if (value == u"all")
        return QuickFilter::All;
    if (value == u"opOnly")
        return QuickFilter::OpOnly;
    if (value == u"mediaOnly")
        return QuickFilter::MediaOnly;
    if (value == u"unanswered")
        return QuickFilter::Unanswered;
    // Unknown text, including a different letter case, gives no filter rather than All, so the
    // caller can tell the two apart.
    return std::nullopt;
}

QString quickFilterValue(QuickFilter filter) {
    switch (filter) {
    case QuickFilter::OpOnly:
        return QStringLiteral("opOnly");
    case QuickFilter::MediaOnly:
        return QStringLiteral("mediaOnly");
    case QuickFilter::Unanswered:
        return QStringLiteral("unanswered");
    case QuickFilter::All:
        break;
    }
    return QStringLiteral("all");
}

bool keeps(QuickFilter filter, const Post& post, const QuoteMap& replyMap) {
    switch (filter) {
    case QuickFilter::OpOnly:
        return post.resto() == 0;
    case QuickFilter::MediaOnly:
        return !post.tim().isEmpty() && !post.fileDeleted();
    case QuickFilter::Unanswered:
        // Only the key's presence counts here, whereas isLowSignal looks at whether the list under
        // it is empty.
        return !replyMap.contains(post.no());
    case QuickFilter::All:
        break;
    }
    return true;
}

// Only numbers are compared, so the last-read post need not be in the list: with 100 read, posts
// 98, 103, 105 give 103.
std::optional<qint64> firstUnreadAfter(const QList<Post>& posts, std::optional<qint64> lastRead) {
    if (!lastRead)
        return std::nullopt;
    for (const Post& post : posts)
        if (post.no() > *lastRead)
            return post.no();
    return std::nullopt;
}

// Each check can only keep the post open; the text split, the costliest, comes last. A null map or
// set skips its check.
bool isLowSignal(const Post& post, const QString& plainText, const LowSignalContext& context) {
    const qint64 no = post.no();
    if (post.resto() == 0 || no == context.opNo)
        return false;
    if ((context.expanded != nullptr && context.expanded->contains(no)) ||
        (context.highlighted != nullptr && context.highlighted->contains(no)) || context.flashPost == no)
        return false;
    if (context.firstUnread && no >= *context.firstUnread)
        return false;
    if (context.replyMap != nullptr && !context.replyMap->value(no).isEmpty())
        return false;
    if (context.quoteMap != nullptr && context.quoteMap->value(no).contains(context.opNo))
        return false;
    if (!post.tim().isEmpty() || !post.posterId().isEmpty() || !post.trip().isEmpty() ||
        !post.country().isEmpty() || !post.boardFlag().isEmpty() || !post.sub().isEmpty())
        return false;
    if (plainText.size() >= lowSignalTextLength)
        return false;
    static const QRegularExpression whitespaceRuns(QStringLiteral("\\s+"));
    // Splitting "" or " a" on white space yields empty pieces too, and they count.
    return plainText.split(whitespaceRuns).size() < lowSignalWordPieces;
}

// The number matches by substring, so 23 finds post 1234.
bool matchesSearch(qint64 postNo, const QString& lowerPlainText, const QString& lowerSubject,
                   const QString& lowerSearch) {
    return lowerPlainText.contains(lowerSearch) || lowerSubject.contains(lowerSearch) ||
           QString::number(postNo).contains(lowerSearch);
}

} // namespace threadposts
