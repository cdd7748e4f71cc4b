#pragma once
// The translation endpoint on the loopback proxy fixture: a stand-in that answers "[<tl>] <q>"
// reporting the source "ja", what a request sent, and a translator of a desktop in en-US using it.

#include "proxyfixture.h"

#include "host/json.h"
#include "sites/requestrouter.h"
#include "sites/translator.h"

#include <boost/json/array.hpp>

namespace translationtest {

inline const QString path = QStringLiteral("/translate_a/single");

inline ProxyFixture::Answer echo(const QUrlQuery& query) {
    const QString text = query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
    const QString target = query.queryItemValue(QStringLiteral("tl"), QUrl::FullyDecoded);
    const boost::json::array segment{json::fromQString(QStringLiteral("[%1] %2").arg(target, text)),
                                     json::fromQString(text), nullptr, nullptr};
    return {200, json::serialize(boost::json::array{boost::json::array{segment}, nullptr, "ja"})};
}

// A fixture whose translation endpoint echoes.
inline void answerByEcho(ProxyFixture& proxy) {
    proxy.setAnswering(path, echo);
}

// A fixed answer of the translation endpoint, whatever was asked.
inline void answerWith(ProxyFixture& proxy, int status, const QByteArray& body) {
    proxy.setAnswering(path, [status, body](const QUrlQuery&) { return ProxyFixture::Answer{status, body}; });
}

inline QString sent(const ProxyFixture& proxy, const QString& key) {
    return QUrlQuery(proxy.lastQuery(path)).queryItemValue(key);
}

// A translator through the real request routing to the fixture's echoing endpoint.
struct Service {
    ProxyFixture server;
    RequestRouter router{server.bridge()};
    Translator translator{router, server.translateEndpoint(), [] { return QStringLiteral("en-US"); }};

    Service() { answerByEcho(server); }
    [[nodiscard]] int hits() const { return server.hits(path); }
};

} // namespace translationtest
