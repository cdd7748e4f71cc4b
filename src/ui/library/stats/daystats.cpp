/*
 * Reads and writes one day's counts as a JSON object. Loading passes board ids through the same
 * visit step as live counting, so a stored list with repeats comes back distinct, in first-visit
 * order.
 */
#include "ui/library/stats/daystats.h"

#include "ui/library/records/librarytext.h"

#include <boost/json/array.hpp>

namespace {

// An absent member and one that isn't a number both give 0, so a damaged day still loads;
// fractions are cut toward zero.
qint64 countAt(const boost::json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    if (value == nullptr)
        return 0;
    if (value->is_int64())
        return value->get_int64();
    if (value->is_uint64())
        return qint64(value->get_uint64());
    if (value->is_double())
        return qint64(value->get_double());
    return 0;
}

} // namespace

DayStats DayStats::fromJson(const boost::json::object& object) {
    DayStats day;
    day.threadsViewed = countAt(object, "threadsViewed");
    day.secondsSpent = countAt(object, "secondsSpent");
    if (const auto* boards = object.if_contains("boardsVisited"); boards != nullptr && boards->is_array())
        for (const auto& board : boards->get_array())
            if (const QString id = scalarText(&board); !id.isEmpty())
                day.visit(id);
    return day;
}

boost::json::object DayStats::toJson() const {
    boost::json::array boards;
    boards.reserve(size_t(boardsVisited.size()));
    for (const QString& id : boardsVisited)
        boards.emplace_back(id.toStdString());
    return {{"threadsViewed", threadsViewed},
            {"boardsVisited", std::move(boards)},
            {"secondsSpent", secondsSpent}};
}
