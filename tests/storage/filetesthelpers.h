#pragma once
// File and JSON helpers shared by the storage and settings tests.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <initializer_list>
#include <string>
#include <utility>

namespace filetest {

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

[[nodiscard]] inline bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Null where the bytes are not JSON.
inline boost::json::value parseJson(const QByteArray& bytes) {
    boost::system::error_code ec;
    auto value = boost::json::parse(boost::json::string_view(bytes.constData(), size_t(bytes.size())), ec);
    return ec ? boost::json::value() : value;
}

// Empty where the bytes are not a JSON object.
inline boost::json::object parseObject(const QByteArray& bytes) {
    auto value = parseJson(bytes);
    return value.is_object() ? std::move(value.get_object()) : boost::json::object();
}

inline boost::json::object parseObject(const QString& text) {
    return parseObject(text.toUtf8());
}

// Member names in file order.
inline QStringList keysOf(const boost::json::object& object) {
    QStringList keys;
    for (const auto& member : object)
        keys.append(QString::fromUtf8(member.key().data(), qsizetype(member.key().size())));
    return keys;
}

// Temporary files an atomic replacement left behind in a directory.
inline QStringList leftoverTemporaryFiles(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral("*.tmp-*")}, QDir::Files | QDir::Hidden);
}

// An app-data file holding the given store entries (name -> envelope text).
inline QByteArray appData(std::initializer_list<std::pair<QString, QString>> entries) {
    boost::json::object object;
    for (const auto& [name, text] : entries)
        object[name.toStdString()] = text.toStdString();
    const std::string text = boost::json::serialize(object);
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace filetest
