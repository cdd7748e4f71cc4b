#include "host/json.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <charconv>

namespace json {

QString toQString(boost::json::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

boost::json::string fromQString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return boost::json::string(boost::json::string_view(utf8.constData(), size_t(utf8.size())));
}

QString stringOf(const boost::json::value* value) {
    if (value == nullptr || !value->is_string())
        return {};
    return toQString(value->get_string());
}

QString stringAt(const boost::json::object& object, std::string_view key) {
    return stringOf(object.if_contains(key));
}

QStringList stringListAt(const boost::json::object& object, std::string_view key) {
    QStringList list;
    const auto* value = object.if_contains(key);
    if (value == nullptr || !value->is_array())
        return list;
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
        return qint64(value->get_uint64());
    case boost::json::kind::double_:
        return qint64(value->get_double());
    case boost::json::kind::string: {
        const auto& text = value->get_string();
        std::string_view view(text.data(), text.size());
        while (!view.empty() && std::isspace(static_cast<unsigned char>(view.front())))
            view.remove_prefix(1);
        while (!view.empty() && std::isspace(static_cast<unsigned char>(view.back())))
            view.remove_suffix(1);
        qint64 number = 0;
        const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), number);
        if (ec != std::errc() || end != view.data() + view.size() || view.empty())
            return std::nullopt;
        return number;
    }
    default:
        return std::nullopt;
    }
}

qint64 integerAt(const boost::json::object& object, std::string_view key, qint64 fallback) {
    return integerOf(object.if_contains(key)).value_or(fallback);
}

std::optional<double> numberOf(const boost::json::value* value) {
    if (value == nullptr)
        return std::nullopt;
    if (value->is_double())
        return value->get_double();
    if (auto integer = integerOf(value))
        return double(*integer);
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
        if (error != nullptr)
            *error = QString::fromStdString(ec.message());
        return std::nullopt;
    }
    return value;
}

QByteArray serialize(const boost::json::value& value) {
    const std::string text = boost::json::serialize(value);
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace json
