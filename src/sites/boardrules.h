#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace boost::json {
class value;
}
class Board;

// A heading of 4chan's board list with its boards in display order.
struct BoardCategory {
    QString name;
    QStringList boardIds;
};

// 4chan's 17 categories; the last two are the NSFW ones.
[[nodiscard]] const QList<BoardCategory>& boardCategories();
// The 20 boards of the two NSFW categories.
[[nodiscard]] const QStringList& nsfwBoardIds();
// Boards the video feed samples unless the user picks favourites.
[[nodiscard]] const QStringList& videoBoardIds();

// "/G/ " -> "g": slashes removed, trimmed, lower-cased.
[[nodiscard]] QString normalizeBoardId(const QString& id);

// Loose reading of the NSFW markers of non-default sites: bools, 0/1 and yes/no-like words.
[[nodiscard]] std::optional<bool> parseNsfwFlag(const boost::json::value* value);

// The record's own markers decide first (ws_board, is_nsfw/nsfw, category); without a record or
// markers, the fixed NSFW board set does.
[[nodiscard]] bool isNsfwBoard(const QString& id, const Board* record = nullptr);

// The ids unchanged while NSFW content is shown, else the safe ones in order.
[[nodiscard]] QStringList filterSafeBoards(const QStringList& ids, bool showNsfw);

// The categories with unsafe boards dropped (when hidden) and empty categories removed.
[[nodiscard]] QList<BoardCategory> categoriesFor(bool showNsfw);
