#pragma once

#include <QVariant>
#include <boost/json/value.hpp>

#include <optional>

// Conversions between the values QML hands to store actions and Boost.JSON.
namespace variantjson {

// Nothing for an undefined (invalid) value or one JSON cannot hold; null for null. Numbers with no
// fraction become integers; undefined members of a map are left out.
[[nodiscard]] std::optional<boost::json::value> toJson(const QVariant& value);
[[nodiscard]] QVariant toVariant(const boost::json::value& value);

} // namespace variantjson
