#pragma once
// Readers for the sample documents, shared by the sample data and sample proxy tests.

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <string_view>

namespace sampletest {

inline boost::json::value parsed(const QByteArray& document) {
    return boost::json::parse(std::string_view(document.constData(), size_t(document.size())));
}

inline QString toQString(const boost::json::string& string) {
    return QString::fromUtf8(string.data(), qsizetype(string.size()));
}

inline QString text(const boost::json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    if (value == nullptr || !value->is_string())
        return {};
    return toQString(value->get_string());
}

// Copies out of the parsed document: a reference into a temporary value would dangle.
inline boost::json::array postsOf(const QByteArray& document) {
    return parsed(document).as_object().at("posts").as_array();
}

inline boost::json::array boardsOf(const QByteArray& document) {
    return parsed(document).as_object().at("boards").as_array();
}

// Archive URLs may leave out the scheme ("//host/path"); they are fetched over https.
inline QUrl archiveUrl(const QString& url) {
    return QUrl(url.startsWith(u"//") ? QStringLiteral("https:") + url : url);
}

} // namespace sampletest
