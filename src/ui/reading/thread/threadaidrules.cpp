/*
 * Holds the arithmetic behind the lifetime display, the thread map and its rail, with results that
 * depend on the arguments alone. lifetimeStage builds on bumpRatio, while scrollProgress and
 * offsetAtRail convert in opposite directions between a scroll offset and a share of the rail.
 */
#include "ui/reading/thread/threadaidrules.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace threadaids {

double bumpRatio(int posts, int bumpLimit) {
    // Not capped at 1: 450 posts against a limit of 300 give 1.5.
    return double(posts) / double(std::max(1, bumpLimit));
}

LifetimeStage lifetimeStage(int posts, int bumpLimit) {
    struct Stage {
        double from;
        const char* label;
        const char* timeText;
        const char* color;
    };
    // Ordered from the highest threshold down, because the search takes the first entry the ratio
    // reaches. The -1 entry catches every count from zero up, so the search always finds a stage
    // for them.
    static constexpr Stage stages[] = {
        {0.95, "Critical", "~5m", "#FF453A"}, {0.9, "Critical", "<1h", "#FF453A"},
        {0.7, "Danger", "~6h", "#FF9F0A"},    {0.5, "Warning", "~12h", "#FFD60A"},
        {0.3, "Safe", ">1d", "#30D158"},      {-1, "Safe", ">2d", "#30D158"},
    };
    const double ratio = bumpRatio(posts, bumpLimit);
    const Stage& stage = *std::find_if(std::begin(stages), std::end(stages),
                                       [ratio](const Stage& candidate) { return ratio >= candidate.from; });
    // The stage goes by the exact ratio, the percentage by the rounded one: 284 of 300 is 0.947,
    // which shows 95 but still falls in the "<1h" stage. Past the limit the percentage stays at
    // 100.
    return {QString::fromLatin1(stage.label), QString::fromLatin1(stage.timeText),
            QString::fromLatin1(stage.color), int(std::min(100.0, std::round(ratio * 100)))};
}

QList<MapMarker> mapMarkers(const QList<qint64>& ordered, const MapMarks& marks) {
    QList<MapMarker> markers;
    // A single post would make the divisor below zero.
    if (ordered.size() <= 1)
        return markers;
    QHash<qint64, int> indexOf;
    indexOf.reserve(ordered.size());
    for (int i = 0; i < ordered.size(); ++i)
        indexOf.insert(ordered.at(i), i);
    const double last = double(ordered.size() - 1);
    // The first post sits at 0 and the last at 100; in a list of five, index 1 lands at 25.
    const auto positionOf = [&](int index) { return double(index) / last * 100.0; };
    const auto full = [&] { return markers.size() >= mapMaxMarkers; };

    QSet<qint64> marked;
    const auto addHighlight = [&](qint64 postNo) {
        const auto index = indexOf.constFind(postNo);
        // Skips posts outside the list and posts already marked, so a post that is highlighted,
        // flashing and focused gets one marker.
        if (index == indexOf.cend() || marked.contains(postNo) || full())
            return;
        marked.insert(postNo);
        markers.append({QStringLiteral("highlight-%1").arg(postNo), positionOf(*index), QString(),
                        QStringLiteral("Highlighted No.%1").arg(postNo)});
    };
    if (marks.highlighted != nullptr && !marks.highlighted->isEmpty())
        for (const qint64 postNo : ordered)
            if (marks.highlighted->contains(postNo))
                addHighlight(postNo);
    for (const std::optional<qint64>& postNo : {marks.flashPost, marks.focusedPost})
        if (postNo)
            addHighlight(*postNo);
    // Not checked against the marked posts: a highlighted post that is also the first unread one
    // gets both markers at the same position.
    if (marks.firstUnread && !full()) {
        if (const auto index = indexOf.constFind(*marks.firstUnread); index != indexOf.cend()) {
            markers.append({QStringLiteral("unread-%1").arg(*marks.firstUnread), positionOf(*index),
                            QStringLiteral("#FF9F0A"),
                            QStringLiteral("First unread No.%1").arg(*marks.firstUnread)});
            // Nested because the divider shares the unread post's position. When the unread marker
            // is the 28th, the divider is left out.
            if (marks.dividerShown && !full())
                markers.append({QStringLiteral("divider"), positionOf(*index), QStringLiteral("#30D158"),
                                QStringLiteral("New posts divider")});
        }
    }
    return markers;
}

double scrollProgress(double offset, double contentHeight, double visibleHeight) {
    // The minimum of 1 avoids a division by zero when the content fits the view. Offset 300 with
    // content 1600 and view 400 gives 300 / 1200, or 0.25.
    const double range = std::max(1.0, contentHeight - visibleHeight);
    return std::clamp(offset / range, 0.0, 1.0);
}

double offsetAtRail(double y, double railHeight, double contentHeight, double visibleHeight) {
    // A rail without height maps every press to the top. A press at 150 on a rail of 600 gives
    // 0.25, so content 1600 in a view of 400 scrolls to 300.
    const double fraction = railHeight > 0 ? std::clamp(y / railHeight, 0.0, 1.0) : 0.0;
    return fraction * std::max(0.0, contentHeight - visibleHeight);
}

} // namespace threadaids
