/*
 * Turns Boost.JSON values into Qt strings, numbers and lists, and back into text. The readers take
 * a pointer, so the result of a key lookup can go straight in: null stands for an absent member
 * and gives the same empty answer as a value of an unfit kind. Serializing first scans for
 * non-finite doubles, and only a document that has one is copied and changed before it is written.
 */
#include "host/json.h"

#include <QLocale>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace json {

QString toQString(boost::json::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

boost::json::string fromQString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // The view only points into utf8; the string built from it copies the bytes before that buffer
    // is destroyed.
    return boost::json::string(boost::json::string_view(utf8.constData(), size_t(utf8.size())));
}

QString stringOf(const boost::json::value* value) {
    if (value == nullptr || !value->is_string())
        return {};
    return toQString(value->get_string());
}

QString textOf(const boost::json::value* value) {
    if (value == nullptr)
        return {};
    switch (value->kind()) {
    case boost::json::kind::string:
        return toQString(value->get_string());
    case boost::json::kind::int64:
        return QString::number(value->get_int64());
    case boost::json::kind::uint64:
        return QString::number(value->get_uint64());
    case boost::json::kind::double_: {
        const double number = value->get_double();
        // Below 9.0e15 every whole double fits a qint64 exactly, so 12.0 becomes "12", while 12.5
        // goes on to the line below.
        if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9.0e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    default:
        return {};
    }
}

QString stringAt(const boost::json::object& object, std::string_view key) {
    return stringOf(object.if_contains(key));
}

QStringList stringListAt(const boost::json::object& object, std::string_view key) {
    QStringList list;
    const auto* value = object.if_contains(key);
    if (value == nullptr || !value->is_array())
        return list;
    // Items of other kinds are skipped, so ["a", 1, "b"] gives two entries and positions may
    // differ from the array's.
    for (const auto& item : value->get_array())
        if (item.is_string())
            list.append(toQString(item.get_string()));
    return list;
}

std::optional<qint64> integerOf(const boost::json::value* value) {
    if (value == nullptr)
        return std::nullopt;
    switch (value->kind()) {
    case boost::json::kind::int64:
        return value->get_int64();
    case boost::json::kind::uint64:
        // The parser picks uint64 only for numbers too large for int64, so a parsed one ends here;
        // smaller ones come from values built in code.
        if (value->get_uint64() > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(value->get_uint64());
    case boost::json::kind::double_: {
        // Out of range (1e19, 1e999) is no integer: converting it would be undefined.
        const double number = value->get_double();
        // The negated form also refuses NaN. The upper bound is exclusive because 2^63 is one more
        // than the largest qint64.
        if (!(number >= -0x1p63 && number < 0x1p63))
            return std::nullopt;
        // The fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
        return qint64(number);
    }
    case boost::json::kind::string: {
        const auto& text = value->get_string();
        std::string_view view(text.data(), text.size());
        // from_chars skips no white space itself, and isspace needs the cast because negative char
        // values are undefined for it.
        while (!view.empty() && std::isspace(static_cast<unsigned char>(view.front())))
            view.remove_prefix(1);
        while (!view.empty() && std::isspace(static_cast<unsigned char>(view.back())))
            view.remove_suffix(1);
        qint64 number = 0;
        const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), number);
        // The number must fill the whole trimmed text: " 12 " gives 12, but "12a" and "1.5" stop
        // early and are refused, as is a number that overflows.
        if (ec != std::errc() || end != view.data() + view.size() || view.empty())
            return std::nullopt;
        return number;
    }
    default:
        return std::nullopt;
    }
}

// The fallback also replaces a member that is present but does not read as an integer.
qint64 integerAt(const boost::json::object& object, std::string_view key, qint64 fallback) {
    return integerOf(object.if_contains(key)).value_or(fallback);
}

std::optional<double> numberOf(const boost::json::value* value) {
    if (value == nullptr)
        return std::nullopt;
    // Doubles are taken before integerOf, which would cut 2.5 down to 2.
    if (value->is_double())
        return value->get_double();
    if (auto integer = integerOf(value))
        return double(*integer);
    // Text such as "2.5" gets here after integerOf refuses it. A uint64 above the qint64 range is
    // no string, so it yields nothing.
    if (value->is_string()) {
        bool ok = false;
        const double number = toQString(value->get_string()).trimmed().toDouble(&ok);
        if (ok)
            return number;
    }
    return std::nullopt;
}

std::optional<boost::json::value> parse(std::string_view text, QString* error) {
    boost::system::error_code ec;
    boost::json::value value = boost::json::parse(boost::json::string_view(text.data(), text.size()), ec);
    if (ec) {
        // The text is set only on failure; after a success the caller's string keeps what it held.
        if (error != nullptr)
            *error = QString::fromStdString(ec.message());
        return std::nullopt;
    }
    return value;
}

namespace {

// Declared ahead because the two overloads call each other to walk nested objects.
bool isAllFinite(const boost::json::value& value);

bool isAllFinite(const boost::json::object& object) {
    return std::all_of(object.begin(), object.end(),
                       [](const boost::json::key_value_pair& member) { return isAllFinite(member.value()); });
}

bool isAllFinite(const boost::json::value& value) {
    switch (value.kind()) {
    case boost::json::kind::double_:
        return std::isfinite(value.get_double());
    case boost::json::kind::array: {
        const auto& array = value.get_array();
        return std::all_of(array.begin(), array.end(), [](const auto& item) { return isAllFinite(item); });
    }
    case boost::json::kind::object:
        return isAllFinite(value.get_object());
    default:
        return true;
    }
}

// Replaces in place, at any depth; members and array items keep their positions.
void nullNonFinite(boost::json::value& value) {
    switch (value.kind()) {
    case boost::json::kind::double_:
        if (!std::isfinite(value.get_double()))
            value = nullptr;
        break;
    case boost::json::kind::array:
        for (auto& item : value.get_array())
            nullNonFinite(item);
        break;
    case boost::json::kind::object:
        for (auto& member : value.get_object())
            nullNonFinite(member.value());
        break;
    default:
        break;
    }
}

} // namespace

std::string serializeText(const boost::json::value& value) {
    if (isAllFinite(value))
        return boost::json::serialize(value);
    boost::json::value copy = value;
    // The caller's document keeps its infinities; with "a" infinite and "b" 2, the copy is written
    // as {"a":null,"b":2}.
    nullNonFinite(copy);
    return boost::json::serialize(copy);
}

std::string serializeText(const boost::json::object& object) {
    if (isAllFinite(object))
        return boost::json::serialize(object);
    // Wrapped in a value because nullNonFinite takes one.
    boost::json::value copy = object;
    nullNonFinite(copy);
    return boost::json::serialize(copy);
}

QByteArray serialize(const boost::json::value& value) {
    const std::string text = serializeText(value);
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace json
