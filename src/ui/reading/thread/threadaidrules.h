#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// The rules of the aids around the thread's post list: how close the thread is to its bump limit,
// where the thread map puts its markers, and how the map's band and presses relate to the
// scroll offset. Pure functions.
namespace threadaids {

// A board that names no bump limit has the usual one.
constexpr int defaultBumpLimit = 300;
// The thread map is drawn for longer lists only, and with a bounded number of markers.
constexpr int mapMinimumPosts = 25;
constexpr int mapMaxMarkers = 28;
// Scroll buttons for threads longer than this.
constexpr int scrollButtonsAfterPosts = 10;
// Automatic archiving from this share of the bump limit on.
constexpr double archiveRatio = 0.9;

struct LifetimeStage {
    QString label;    // "Critical", "Danger", "Warning", "Safe"
    QString timeText; // "~5m", "<1h", "~6h", "~12h", ">1d", ">2d"
    QString color;    // "#RRGGBB"
    int percent = 0;  // share of the bump limit reached, 0 … 100
};

// posts ÷ bumpLimit against the stage thresholds; a bump limit below 1 counts as 1.
[[nodiscard]] double bumpRatio(int posts, int bumpLimit);
[[nodiscard]] LifetimeStage lifetimeStage(int posts, int bumpLimit);

struct MapMarker {
    QString id;
    double position = 0; // percent of the rail, 0 … 100
    QString color;       // empty for the accent colour
    QString title;
    bool operator==(const MapMarker&) const = default;
};

// What the map marks, besides the list itself.
struct MapMarks {
    const QSet<qint64>* highlighted = nullptr;
    std::optional<qint64> flashPost;
    std::optional<qint64> focusedPost;
    std::optional<qint64> firstUnread;
    // The "New posts" divider shows, before the first unread post.
    bool dividerShown = false;
};

// The markers of the ordered list in drawing order: highlighted posts (in list order), then the
// flash and focused posts when not among them, the first unread post and the divider; at most
// mapMaxMarkers of them, none for a list of one post or fewer.
[[nodiscard]] QList<MapMarker> mapMarkers(const QList<qint64>& ordered, const MapMarks& marks);

// The share of the scrollable range an offset has reached, 0 … 1.
[[nodiscard]] double scrollProgress(double offset, double contentHeight, double visibleHeight);
// The offset a press at y on a rail this tall scrolls to.
[[nodiscard]] double offsetAtRail(double y, double railHeight, double contentHeight, double visibleHeight);

} // namespace threadaids
