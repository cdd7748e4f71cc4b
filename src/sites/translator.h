#pragma once

#include "sites/documents.h"
#include "sites/inflighttable.h"

#include <QHash>
#include <QObject>
#include <QQueue>
#include <functional>
#include <qcoro/qcorotask.h>

class RequestRouter;

struct Translation {
    QString originalText;   // as passed in, untrimmed
    QString translatedText; // the segments' translations joined
    QString sourceLanguage; // normalised code the service reported, "auto" when it reported none
    QString targetLanguage; // the resolved code sent
};

// Machine translation through the public single-translation endpoint, with a first-in first-out
// cache of answers and one shared request per text, source and target in flight. Failures are
// not cached. Lives as long as the UI layer.
class Translator : public QObject {
    Q_OBJECT
public:
    using LocaleReader = std::function<QString()>;

    static constexpr qsizetype cacheLimit = 500;
    // Far beyond any translated post; a longer answer is refused by the host service.
    static constexpr qint64 maxReplyBytes = 4 * 1024 * 1024;

    // endpoint: the full endpoint URL (the translateEndpoint setting); systemLocale gives the
    // desktop's locale name for the target "system".
    Translator(RequestRouter& router, QString endpoint, LocaleReader systemLocale, QObject* parent = nullptr);

    // target: a language code or "system"; source: a code, or empty to let the service detect it.
    // Fails with a message to show: "Text is too short to translate.", "Translation request
    // failed (<status>).", "Translation response was empty." or the host service's error.
    QCoro::Task<Fetched<Translation>> translateText(QString text, QString target, QString source = {});

    // The code a target setting resolves to on this desktop.
    [[nodiscard]] QString resolveTarget(const QString& setting) const;
    // The request URL: the endpoint with client, sl, tl, dt and q, each value percent-encoded.
    [[nodiscard]] QString requestUrl(const QString& text, const QString& source, const QString& target) const;
    // The translated text and reported source of a reply; an error when it holds no text.
    [[nodiscard]] static Fetched<Translation> decodeReply(const QByteArray& body);

    [[nodiscard]] qsizetype cachedCount() const { return m_cache.size(); }

private:
    QCoro::Task<Fetched<Translation>> request(QString text, QString trimmed, QString source, QString target,
                                              QString key);
    void store(const QString& key, const Translation& translation);

    RequestRouter& m_router;
    QString m_endpoint;
    LocaleReader m_systemLocale;
    QHash<QString, Translation> m_cache;
    QQueue<QString> m_insertionOrder;
    InFlightTable<Fetched<Translation>> m_inFlight;
};
