#pragma once

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

// Bridges between Boost.JSON documents and Qt strings.
namespace json {

[[nodiscard]] QString toQString(boost::json::string_view text);
[[nodiscard]] boost::json::string fromQString(const QString& text);

// The value as text when it is a string, else an empty string.
[[nodiscard]] QString stringOf(const boost::json::value* value);
[[nodiscard]] QString stringAt(const boost::json::object& object, std::string_view key);
[[nodiscard]] QStringList stringListAt(const boost::json::object& object, std::string_view key);
// Text fields that may arrive as numbers (ids, media ids, post numbers): a string as it is, a number
// as its decimal text (whole numbers without a fraction); anything else is empty.
[[nodiscard]] QString textOf(const boost::json::value* value);

// Lenient integer: numbers and numeric text read as numbers; anything else is empty.
[[nodiscard]] std::optional<qint64> integerOf(const boost::json::value* value);
[[nodiscard]] qint64 integerAt(const boost::json::object& object, std::string_view key, qint64 fallback = 0);
[[nodiscard]] std::optional<double> numberOf(const boost::json::value* value);

// Parses a whole document; on failure returns nothing and sets the decoder's message.
[[nodiscard]] std::optional<boost::json::value> parse(std::string_view text, QString* error = nullptr);
// JSON text of a value. JSON has no word for infinity, and a number too large for a double (1e999)
// reads as one: such numbers are written as null, so everything written stays readable JSON.
[[nodiscard]] std::string serializeText(const boost::json::value& value);
[[nodiscard]] std::string serializeText(const boost::json::object& object);
[[nodiscard]] QByteArray serialize(const boost::json::value& value);

} // namespace json
