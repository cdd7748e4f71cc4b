/*
 * Each conversion goes through plain() first, which unwraps a QJSValue, so the map, list and JSON
 * forms take script values and native ones alike.
 */
#include "ui/viewstate/scriptvalues.h"

#include <QJSValue>
#include <QJsonDocument>
#include <QJsonObject>
#include <boost/json/parse.hpp>

namespace scriptvalues {

QVariant plain(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

QVariantMap mapOf(const QVariant& value) {
    // A value that does not convert to a map gives an empty one.
    return plain(value).toMap();
}

QVariantList listOf(const QVariant& value) {
    return plain(value).toList();
}

std::optional<boost::json::object> jsonObjectOf(const QVariant& value) {
    const QVariant object = plain(value);
    // Scalars, lists and null stop here, so none of them turns into an empty JSON object.
    if (object.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    // Goes through text because Qt and Boost share no object type.
    const QByteArray text =
        QJsonDocument(QJsonObject::fromVariantMap(object.toMap())).toJson(QJsonDocument::Compact);
    boost::system::error_code error;
    auto parsed = boost::json::parse(std::string_view(text.constData(), size_t(text.size())), error);
    if (error || !parsed.is_object())
        return std::nullopt;
    return std::move(parsed.get_object());
}

} // namespace scriptvalues
