#pragma once

#include <QList>
#include <QString>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <functional>
#include <limits>
#include <string_view>

// The record lists of the library's stores as they are saved: a JSON list of objects under one
// field of the saved state.

using RecordList = QList<boost::json::object>;

// The objects of the list under `field`, each exactly as stored. A field that is not a list, and
// members that are not objects, carry no record: they are dropped with a warning naming the store.
[[nodiscard]] RecordList recordsAt(const boost::json::object& state, std::string_view field,
                                   const QString& storeName);
// The first `limit` records as a JSON list.
[[nodiscard]] boost::json::array recordArray(const RecordList& records,
                                             qsizetype limit = std::numeric_limits<qsizetype>::max());

// Epoch milliseconds now; stores take it as a parameter so tests can set the time.
using EpochClock = std::function<qint64()>;
[[nodiscard]] EpochClock systemClock();
