/*
 * Converts between the QVariant values QML passes around and Boost.JSON values, in both directions
 * and recursively. toJson sends script values through a walk of their own and other variants
 * through a switch on their type; the two call each other for nested content. Members that are
 * undefined are dropped while null is kept, so the difference survives. toVariant goes the other
 * way, but its maps are sorted by key, so the order of an object's members is lost there.
 */
#include "ui/library/records/jsonvariant.h"

#include "host/json.h"

#include <QJSValue>
#include <QJSValueIterator>
#include <QVariantMap>
#include <boost/json/array.hpp>
#include <cmath>

namespace jsonvariant {

namespace {

// Stores whole numbers as integers, so 100.0 is written as 100 and not in exponent form. The bound
// is 2 to the power of 53, up to which a double holds every integer exactly; it also keeps the
// cast within range. 1.5, infinities and larger values stay doubles.
boost::json::value numberToJson(double number) {
    if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9007199254740992.0)
        return std::int64_t(number);
    return number;
}

// Walks the value itself so an object keeps its members in the caller's order (a QVariantMap
// would sort them).
boost::json::value scriptValueToJson(const QJSValue& value) {
    if (value.isArray()) {
        boost::json::array array;
        // Reads by index up to length, so a hole or an undefined element becomes null and later
        // elements keep their positions.
        const int length = value.property(QStringLiteral("length")).toInt();
        for (int i = 0; i < length; ++i)
            array.push_back(scriptValueToJson(value.property(quint32(i))));
        return array;
    }
    // Only plain objects are walked. A date, for example, also counts as an object but has no
    // members to list, so walking it would store an empty object; it goes through toVariant below
    // and ends as text.
    if (value.isObject() && !value.isVariant() && !value.isQObject() && !value.isDate() &&
        !value.isRegExp() && !value.isCallable()) {
        boost::json::object object;
        QJSValueIterator it(value);
        while (it.hasNext()) {
            it.next();
            if (!it.value().isUndefined()) // as JSON.stringify drops them
                object[json::fromQString(it.name())] = scriptValueToJson(it.value());
        }
        return object;
    }
    return toJson(value.toVariant());
}

} // namespace

boost::json::value toJson(const QVariant& value) {
    // Tested ahead of the switch because QJSValue is not one of Qt's built-in type ids and would
    // otherwise land in the default case.
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return scriptValueToJson(value.value<QJSValue>());
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return nullptr;
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return std::int64_t(value.toLongLong());
    // Unsigned types keep a case of their own, since a value above the signed 64-bit maximum would
    // turn negative in the case above.
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
        return std::uint64_t(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return numberToJson(value.toDouble());
    case QMetaType::QVariantMap: {
        boost::json::object object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (it.value().isValid()) // undefined members are dropped, as JSON.stringify does
                object[json::fromQString(it.key())] = toJson(it.value());
        return object;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        boost::json::array array;
        for (const QVariant& item : value.toList())
            array.push_back(toJson(item));
        return array;
    }
    // Takes strings and other types by their text form; a type that Qt cannot convert to text
    // gives an empty string.
    default:
        if (value.isNull())
            return nullptr;
        return json::fromQString(value.toString());
    }
}

// Arrays, plain values and null give nullopt, so a caller can tell a wrong argument from an empty
// record.
std::optional<boost::json::object> objectOf(const QVariant& value) {
    boost::json::value converted = toJson(value);
    if (!converted.is_object())
        return std::nullopt;
    return std::move(converted.get_object());
}

QVariant toVariant(const boost::json::value& value) {
    switch (value.kind()) {
    // Must be a null and not an invalid QVariant: toJson drops invalid map members, so a stored
    // null would vanish on the way back.
    case boost::json::kind::null:
        return QVariant::fromValue(nullptr);
    case boost::json::kind::bool_:
        return value.get_bool();
    case boost::json::kind::int64:
        return qint64(value.get_int64());
    case boost::json::kind::uint64:
        return quint64(value.get_uint64());
    case boost::json::kind::double_:
        return value.get_double();
    case boost::json::kind::string:
        return json::toQString(value.get_string());
    case boost::json::kind::array: {
        QVariantList list;
        for (const auto& item : value.get_array())
            list.append(toVariant(item));
        return list;
    }
    case boost::json::kind::object: {
        QVariantMap map;
        for (const auto& member : value.get_object())
            map.insert(json::toQString(member.key()), toVariant(member.value()));
        return map;
    }
    }
    // Each JSON kind returns above; this only gives the function a value on its last path.
    return {};
}

} // namespace jsonvariant
