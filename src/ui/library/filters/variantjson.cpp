/*
 * Converts values in both directions by recursion: toJson switches on the variant's meta type,
 * toVariant on the JSON kind, and both call themselves for list items and map members. Text goes
 * through the json helpers for QString. The two are meant to fit together, so null, integers,
 * lists and maps that come out of toVariant are types toJson has a case for.
 */
#include "ui/library/filters/variantjson.h"

#include "host/json.h"

#include <QJSValue>
#include <QVariantList>
#include <QVariantMap>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <cmath>

namespace variantjson {

std::optional<boost::json::value> toJson(const QVariant& input) {
    QVariant value = input;
    // A wrapped script value is unwrapped first, because the switch below knows only plain Qt
    // types; a script undefined becomes an invalid variant here.
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    if (!value.isValid())
        return std::nullopt;
    switch (value.metaType().id()) {
    case QMetaType::Nullptr:
        return boost::json::value(nullptr);
    case QMetaType::Bool:
        return boost::json::value(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return boost::json::value(std::int64_t(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return boost::json::value(std::uint64_t(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return boost::json::value(nullptr); // as JSON.stringify writes it
        // Below 2^53 a double holds every whole number exactly, so the cast loses nothing: 3.0
        // becomes 3, while 2.5 stays a double.
        if (std::trunc(number) == number && std::fabs(number) < 9007199254740992.0)
            return boost::json::value(std::int64_t(number));
        return boost::json::value(number);
    }
    case QMetaType::QString:
        return boost::json::value(json::fromQString(value.toString()));
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        boost::json::array array;
        // An item that cannot be converted becomes null instead of being dropped, so the items
        // after it keep their index.
        for (const QVariant& item : value.toList())
            array.push_back(toJson(item).value_or(nullptr));
        return array;
    }
    case QMetaType::QVariantMap: {
        boost::json::object object;
        const QVariantMap map = value.toMap();
        for (auto member = map.cbegin(); member != map.cend(); ++member)
            if (auto converted = toJson(member.value()))
                object[json::fromQString(member.key())] = std::move(*converted);
        return object;
    }
    default:
        // Other types that Qt can turn into text, such as a QUrl, are stored as strings.
        if (value.canConvert<QString>())
            return boost::json::value(json::fromQString(value.toString()));
        return std::nullopt;
    }
}

QVariant toVariant(const boost::json::value& value) {
    switch (value.kind()) {
    case boost::json::kind::null:
        // A valid variant that holds null, not an empty one: toJson would read an invalid variant
        // as undefined and leave the member out.
        return QVariant::fromValue(nullptr);
    case boost::json::kind::bool_:
        return value.get_bool();
    case boost::json::kind::int64:
        // The cast gives the variant Qt's LongLong type, which toJson reads back as an integer.
        return qint64(value.get_int64());
    case boost::json::kind::uint64:
        return quint64(value.get_uint64());
    case boost::json::kind::double_:
        return value.get_double();
    case boost::json::kind::string:
        return json::toQString(value.get_string());
    case boost::json::kind::array: {
        QVariantList list;
        list.reserve(qsizetype(value.get_array().size()));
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
    return {};
}

} // namespace variantjson
