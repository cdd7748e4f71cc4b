// Translation through the real request routing and host HTTP service to a loopback stand-in of the
// endpoint: the request's query, the cache and joined requests counted at the server, eviction
// after 500 other texts, and every failure message.
#include "translationtesthelpers.h"

#include "sites/languages.h"

#include <QTest>
#include <qcoro/qcorotask.h>

namespace {

using namespace translationtest;

// Adds a blocking call to the shared service, so a test can read as plain steps. By default the
// target is the system language, which resolves to en here, and an empty source leaves the
// detection to the endpoint.
struct Translating : Service {
    Fetched<Translation> translate(const QString& text, const QString& target = QStringLiteral("system"),
                                   const QString& source = {}) {
        // Runs an event loop until the task is done, so answers must not be held while this is
        // called.
        return QCoro::waitFor(translator.translateText(text, target, source));
    }
};

} // namespace

// Each test makes its own server and translator, so hit counts and the cache start from zero.
class TstTranslationService : public QObject {
    Q_OBJECT

private slots:
    void requestQuery_data();
    void requestQuery();
    void replies_data();
    void replies();
    void failures_data();
    void failures();
    void sameTextIsRequestedOnce();
    void concurrentCallersShareOneRequest();
    void firstInFirstOutAfter500Texts();
    void destroyedWhileInFlight();
    void endpointOutsideTheAllowListIsRefused();
};

// The expected query is the raw encoded string, so the rows fix the order of the keys and the
// escaping as well as the values.
void TstTranslationService::requestQuery_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("query");
    // The blanks around the text are gone before encoding. Five characters of three UTF-8 bytes
    // each give fifteen escapes. An empty source is sent as auto.
    QTest::newRow("system target of en-US, detected source")
        << "  こんにちは  "
        << "system"
        << ""
        << "client=gtx&sl=auto&tl=en&dt=t&q=%E3%81%93%E3%82%93%E3%81%AB%E3%81%A1%E3%81%AF";
    // The region is dropped whether a hyphen or an underscore precedes it, and the rest is put in
    // lower case: FR_ca becomes fr.
    QTest::newRow("codes are normalised") << "Bonjour"
                                          << "pt-BR"
                                          << "FR_ca"
                                          << "client=gtx&sl=fr&tl=pt&dt=t&q=Bonjour";
    // Reserved characters stay inside the value: no key can be added or changed.
    QTest::newRow("text cannot add keys") << "a&tl=xx+b=c#d\nline"
                                          << "de"
                                          << ""
                                          << "client=gtx&sl=auto&tl=de&dt=t&q=a%26tl%3Dxx%2Bb%3Dc%23d%0Aline";
    // A code that is no known language is still sent, but escaped, so the ampersand and the equals
    // sign become %26 and %3D and stay inside the value of tl.
    QTest::newRow("codes cannot add keys") << "text"
                                           << "en&sl=zz"
                                           << "ja#"
                                           << "client=gtx&sl=ja%23&tl=en%26sl%3Dzz&dt=t&q=text";
}

void TstTranslationService::requestQuery() {
    QFETCH(QString, text);
    QFETCH(QString, target);
    QFETCH(QString, source);
    QFETCH(QString, query);
    Translating service;
    const Fetched<Translation> result = service.translate(text, target, source);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(service.server.lastQuery(path), query);
    QCOMPARE(result.value.originalText, text); // untrimmed
}

// In these replies the first element is the list of segments, each with the translated text before
// the original, and the third element is the detected source language.
void TstTranslationService::replies_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("translated");
    QTest::addColumn<QString>("source");
    // Only the first and fourth entries start with text, so they alone are joined. A null, a bare
    // number or a null text is passed over without failing the reply, and the line break at the
    // end is kept.
    QTest::newRow("segments joined, others skipped")
        << QByteArray(
               R"([[["Hello, ","こんにちは",null,null],null,[1],["world\n","世界"],[null,"x"]],null,"ja"])")
        << "Hello, world\n"
        << "ja";
    QTest::newRow("reported code normalised") << QByteArray(R"([[["Hi","你好"]],null,"zh-CN"])") << "Hi"
                                              << "zh";
    QTest::newRow("segment with a trailing count")
        << QByteArray(R"([[["[en] 今日は","今日は",null,null,1]],null,"ja"])") << "[en] 今日は"
        << "ja";
    // Without a usable source code in the reply, the result reports auto, and the translation
    // still counts as a success. The next row gets the same for a number in that place.
    QTest::newRow("no third element") << QByteArray(R"([[["Hi","Salut"]]])") << "Hi"
                                      << "auto";
    QTest::newRow("third element not text") << QByteArray(R"([[["Hi","Salut"]],null,7])") << "Hi"
                                            << "auto";
}

void TstTranslationService::replies() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, translated);
    QFETCH(QString, source);
    Translating service;
    answerWith(service.server, 200, reply);
    const Fetched<Translation> result = service.translate(QStringLiteral("some text"), QStringLiteral("en"));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.value.translatedText, translated);
    QCOMPARE(result.value.sourceLanguage, source);
    QCOMPARE(result.value.targetLanguage, QStringLiteral("en"));
}

// The requests column says how many requests one call makes. A zero means that the text is refused
// before anything is sent.
void TstTranslationService::failures_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("requests");
    const QString empty = QStringLiteral("Translation response was empty.");
    // The length is taken after trimming, so one letter between blanks is too short. The status in
    // this row is never used.
    QTest::newRow("one character") << " x " << 200 << QByteArray() << "Text is too short to translate." << 0;
    QTest::newRow("blank") << "   " << 200 << QByteArray() << "Text is too short to translate." << 0;
    // The body is valid JSON with nothing in it, so this also shows that the status is reported
    // ahead of the empty reply.
    QTest::newRow("server error") << "some text" << 503 << QByteArray("[]")
                                  << "Translation request failed (503)." << 1;
    QTest::newRow("too many requests")
        << "some text" << 429 << QByteArray() << "Translation request failed (429)." << 1;
    QTest::newRow("not JSON") << "some text" << 200 << QByteArray("<html>") << empty << 1;
    QTest::newRow("an object") << "some text" << 200 << QByteArray(R"({"text":"x"})") << empty << 1;
    QTest::newRow("no segments") << "some text" << 200 << QByteArray("[null]") << empty << 1;
    QTest::newRow("empty segments") << "some text" << 200 << QByteArray("[[]]") << empty << 1;
    // A null text is skipped and an empty one adds nothing, so the joined translation is empty and
    // counts as a failure.
    QTest::newRow("segments without text")
        << "some text" << 200 << QByteArray(R"([[[null,"x"],[""]]])") << empty << 1;
}

void TstTranslationService::failures() {
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, message);
    QFETCH(int, requests);
    Translating service;
    answerWith(service.server, status, reply);
    QCOMPARE(service.translate(text).error, message);
    QCOMPARE(service.hits(), requests);
    // Failures are not cached: asking again asks the service again.
    QCOMPARE(service.translate(text).error, message);
    // Twice the count of one call: still 0 for the refused texts, and 2 for the others.
    QCOMPARE(service.hits(), 2 * requests);
    QCOMPARE(service.translator.cachedCount(), 0);
}

void TstTranslationService::sameTextIsRequestedOnce() {
    Translating service;
    // The server here echoes the text behind its target code, so each reply shows which target was
    // asked for.
    const Fetched<Translation> first = service.translate(QStringLiteral("Привет"), QStringLiteral("en"));
    QCOMPARE(first.value.translatedText, QStringLiteral("[en] Привет"));
    // The key is the trimmed text: surrounding blanks and "system" resolving to the same code hit it.
    QCOMPARE(service.translate(QStringLiteral("  Привет\n"), QStringLiteral("system")).value.translatedText,
             QStringLiteral("[en] Привет"));
    QCOMPARE(service.hits(), 1);
    // Another target or source is another key.
    QCOMPARE(service.translate(QStringLiteral("Привет"), QStringLiteral("de")).value.translatedText,
             QStringLiteral("[de] Привет"));
    // The target is the same as in the first call, and naming the source is what makes this a new
    // key. The three requests are en detected, de detected, and en from ru.
    service.translate(QStringLiteral("Привет"), QStringLiteral("en"), QStringLiteral("ru"));
    QCOMPARE(service.hits(), 3);
}

void TstTranslationService::concurrentCallersShareOneRequest() {
    Translating service;
    // Held so that the second call starts while the first has no answer. Otherwise it could be
    // served from the cache, and sharing would not be tested.
    service.server.holdAnswers(true);
    auto first = service.translator.translateText(QStringLiteral("안녕하세요"), QStringLiteral("en"));
    // Differs in blanks and in the way the target is named, yet comes to the same key as the first
    // call, so it must wait for that request.
    auto second = service.translator.translateText(QStringLiteral(" 안녕하세요 "), QStringLiteral("system"));
    QTRY_COMPARE(service.hits(), 1);
    service.server.release();
    // Both tasks are awaited only after the release, since waiting on a held answer would block.
    QCOMPARE(QCoro::waitFor(first).value.translatedText, QStringLiteral("[en] 안녕하세요"));
    QCOMPARE(QCoro::waitFor(second).value.translatedText, QStringLiteral("[en] 안녕하세요"));
    QCOMPARE(service.hits(), 1);
    // Settled: the next caller is answered from the cache.
    service.translate(QStringLiteral("안녕하세요"), QStringLiteral("en"));
    QCOMPARE(service.hits(), 1);
}

void TstTranslationService::firstInFirstOutAfter500Texts() {
    Translating service;
    const QString first = QStringLiteral("the first text");
    service.translate(first);
    // Starts at 1 because the first text already takes one place: 1 and 499 more fill the cache to
    // its limit of 500.
    for (int i = 1; i < Translator::cacheLimit; ++i)
        QVERIFY(service.translate(QStringLiteral("text %1").arg(i)).ok());
    QCOMPARE(service.translator.cachedCount(), 500);
    // Still held, and reading it does not renew it.
    service.translate(first);
    QCOMPARE(service.hits(), 500);
    // The 501st text pushes out the oldest entry, which is the first text, so the size stays at
    // 500.
    service.translate(QStringLiteral("text 500"));
    QCOMPARE(service.translator.cachedCount(), 500);
    // No longer held, so it is requested again: 500 requests, one for the text before this and one
    // here make 502. Had the earlier read renewed its place, it would still be cached and the
    // count would be 501.
    service.translate(first);
    QCOMPARE(service.hits(), 502);
    // "text 1" was the earliest left, so inserting the first text again evicted it.
    service.translate(QStringLiteral("text 2"));
    QCOMPARE(service.hits(), 502);
    // Has to come after the check of "text 2": fetching this one stores it again and pushes out
    // the oldest entry left, which is "text 2".
    service.translate(QStringLiteral("text 1"));
    QCOMPARE(service.hits(), 503);
}

// Built by hand from its parts, so that the translator can be destroyed alone while the router and
// the server live on.
void TstTranslationService::destroyedWhileInFlight() {
    ProxyFixture server;
    // The shared service is not used here, so the echoing answer has to be set up first.
    answerByEcho(server);
    RequestRouter router(server.bridge());
    auto translator =
        std::make_unique<Translator>(router, server.translateEndpoint(), [] { return QStringLiteral("en"); });
    server.holdAnswers(true);
    auto pending = translator->translateText(QStringLiteral("Γειά σου κόσμε"), QStringLiteral("en"));
    // Waits until the request is at the server, so the translator really is destroyed between
    // request and answer.
    QTRY_COMPARE(server.hits(path), 1);
    translator.reset();
    server.release();
    // The caller still gets its answer; nothing touches the translator that is gone.
    QCOMPARE(QCoro::waitFor(pending).value.translatedText, QStringLiteral("[en] Γειά σου κόσμε"));
}

void TstTranslationService::endpointOutsideTheAllowListIsRefused() {
    // The host allows the configured endpoint only; any other target is refused before the network.
    Translating service;
    // Only the host differs from the configured endpoint, and it is still a loopback one, so being
    // local is not enough to be allowed.
    Translator elsewhere(service.router, service.server.translateEndpoint().replace("127.0.0.1", "127.0.0.2"),
                         [] { return QStringLiteral("en"); });
    const Fetched<Translation> result =
        QCoro::waitFor(elsewhere.translateText(QStringLiteral("Привет"), QStringLiteral("en")));
    // Only the start of the message is compared, which leaves the wording after it open.
    QVERIFY(result.error.startsWith(QStringLiteral("url not allowed on the configured scope")));
    // A refusal must not be stored, just like the other failures.
    QCOMPARE(elsewhere.cachedCount(), 0);
}

QTEST_MAIN(TstTranslationService)
#include "tst_translationservice.moc"
