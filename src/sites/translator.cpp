/*
 * Translates text through an HTTP endpoint and keeps recent results in memory. A call trims the
 * text, settles the language codes, looks in the cache, and otherwise joins the requests under way
 * with a new request as the fallback. The JSON reply is decoded into the translated text and a
 * source language, then stored under the key the lookup used. Failures are returned as messages
 * and not stored in the cache.
 */
#include "sites/translator.h"

#include "host/json.h"
#include "host/logging.h"
#include "sites/languages.h"
#include "sites/requestrouter.h"

#include <QPointer>
#include <QUrl>
#include <boost/json/array.hpp>

namespace {

// Counted in UTF-16 units after trimming, so a lone letter is refused without a request.
constexpr qsizetype minimumLength = 2;

Fetched<Translation> failure(const QString& message) {
    return {{}, message};
}

QString emptyReply() {
    return QStringLiteral("Translation response was empty.");
}

} // namespace

Translator::Translator(RequestRouter& router, QString endpoint, LocaleReader systemLocale, QObject* parent)
    : QObject(parent)
    , m_router(router)
    , m_endpoint(std::move(endpoint))
    , m_systemLocale(std::move(systemLocale)) {}

QString Translator::resolveTarget(const QString& setting) const {
    // The locale is read on each call, so a changed one takes effect without a new Translator; an
    // empty reader falls back to systemLocaleName.
    return resolveTargetLanguage(setting, m_systemLocale ? m_systemLocale() : systemLocaleName());
}

QString Translator::requestUrl(const QString& text, const QString& source, const QString& target) const {
    // Every value is encoded whole, so no text or code can add or change a query key.
    const auto value = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    // The three values go into one arg call, which replaces the markers in a single pass; chained
    // calls could take the start of an encoded "%20" for a marker. An endpoint that already has a
    // query is continued with "&".
    return m_endpoint + (m_endpoint.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) +
           QStringLiteral("client=gtx&sl=%1&tl=%2&dt=t&q=%3").arg(value(source), value(target), value(text));
}

QCoro::Task<Fetched<Translation>> Translator::translateText(QString text, QString target, QString source) {
    const QString trimmed = text.trimmed();
    if (trimmed.size() < minimumLength)
        co_return failure(QStringLiteral("Text is too short to translate."));
    const QString to = resolveTarget(target);
    const QString from = normalizeLanguage(source, QStringLiteral("auto"));
    // Built from the resolved codes and the trimmed text, so calls that differ only in outer
    // blanks share one entry.
    const QString key = from + QLatin1Char(':') + to + QLatin1Char(':') + trimmed;
    if (const auto cached = m_cache.constFind(key); cached != m_cache.cend())
        co_return Fetched<Translation>{*cached, {}};
    auto join = m_inFlight.join(
        key, [this, text, trimmed, from, to, key] { return request(text, trimmed, from, to, key); });
    co_return co_await join;
}

QCoro::Task<Fetched<Translation>> Translator::request(QString text, QString trimmed, QString source,
                                                      QString target, QString key) {
    // The translator may be deleted during the await. The coroutine still returns its result then,
    // and only the store step is skipped.
    QPointer<Translator> self(this);
    HttpRequest request{requestUrl(trimmed, source, target)};
    request.maxBodyBytes = maxReplyBytes;
    auto fetch = m_router.fetch(std::move(request));
    const HttpResponse response = co_await fetch;
    if (response.failed()) {
        qCInfo(lcSites).noquote() << "translation request failed:" << response.error;
        co_return failure(response.error);
    }
    if (!response.ok())
        co_return failure(QStringLiteral("Translation request failed (%1).").arg(response.status));
    Fetched<Translation> decoded = decodeReply(response.body);
    if (!decoded.ok())
        co_return decoded;
    decoded.value.originalText = text;
    decoded.value.targetLanguage = target;
    if (self != nullptr)
        self->store(key, decoded.value);
    co_return decoded;
}

Fetched<Translation> Translator::decodeReply(const QByteArray& body) {
    // reply and segments point into this document, so it has to stay alive until the function
    // ends.
    const auto document = json::parse(std::string_view(body.constData(), std::size_t(body.size())));
    const boost::json::array* reply = document ? document->if_array() : nullptr;
    // The first element holds the segments, and each segment starts with a translated piece:
    // [[["Hallo "],["Welt"]],null,"en"] gives "Hallo Welt" and passes "en" to normalizeLanguage.
    const boost::json::array* segments =
        reply != nullptr && !reply->empty() ? reply->front().if_array() : nullptr;
    if (segments == nullptr)
        return failure(emptyReply());
    Translation translation;
    for (const boost::json::value& segment : *segments) {
        const boost::json::array* parts = segment.if_array();
        // Segments of another shape are skipped; if no text remains, the reply counts as empty.
        if (parts != nullptr && !parts->empty() && parts->front().is_string())
            translation.translatedText += json::toQString(parts->front().get_string());
    }
    if (translation.translatedText.isEmpty())
        return failure(emptyReply());
    // The language is optional: a shorter reply or a third element that is no string gives "auto",
    // and the translation still succeeds.
    const boost::json::value* source = reply->size() > 2 ? &(*reply)[2] : nullptr;
    translation.sourceLanguage =
        source != nullptr && source->is_string()
            ? normalizeLanguage(json::toQString(source->get_string()), QStringLiteral("auto"))
            : QStringLiteral("auto");
    return {translation, {}};
}

void Translator::store(const QString& key, const Translation& translation) {
    // A key already held keeps its place in the eviction order.
    if (const auto held = m_cache.find(key); held != m_cache.end()) {
        *held = translation;
        return;
    }
    // A new key enters the cache and the queue together, so the front of the queue is the oldest
    // entry held. Inserting before evicting lets the cache exceed cacheLimit by one entry for a
    // moment. A cache hit does not renew a key's place.
    m_cache.insert(key, translation);
    m_insertionOrder.enqueue(key);
    if (m_cache.size() > cacheLimit)
        m_cache.remove(m_insertionOrder.dequeue());
}
