#pragma once

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <boost/json/object.hpp>
#include <optional>

// Values that QML hands to the shared view state: script objects and arrays arrive as QJSValue
// inside a QVariant, or as maps and lists.
namespace scriptvalues {

// The value with script objects turned into maps and script arrays into lists.
[[nodiscard]] QVariant plain(const QVariant& value);
[[nodiscard]] QVariantMap mapOf(const QVariant& value);
[[nodiscard]] QVariantList listOf(const QVariant& value);
// A record object (a post) as JSON; nothing when the value is not an object.
[[nodiscard]] std::optional<boost::json::object> jsonObjectOf(const QVariant& value);

} // namespace scriptvalues
