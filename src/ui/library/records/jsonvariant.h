#pragma once

#include <QVariant>
#include <QVariantList>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <optional>

// Records cross between QML (JavaScript values arrive as QVariant, maps, lists or QJSValue) and
// the stores, which keep them as JSON exactly as given.
namespace jsonvariant {

// Whole numbers become JSON integers (123, not 1.23E2); undefined and null become null.
[[nodiscard]] boost::json::value toJson(const QVariant& value);
// The record as a JSON object; nothing when the value is not an object.
[[nodiscard]] std::optional<boost::json::object> objectOf(const QVariant& value);

[[nodiscard]] QVariant toVariant(const boost::json::value& value);
template <typename Objects>
[[nodiscard]] QVariantList toVariantList(const Objects& objects) {
    QVariantList list;
    list.reserve(qsizetype(objects.size()));
    for (const auto& object : objects)
        list.append(toVariant(object));
    return list;
}

} // namespace jsonvariant
