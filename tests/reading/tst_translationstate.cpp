// One post's translation state over the real translator, settings store and a loopback stand-in of
// the translation endpoint: the control's states, automatic translation by site, script and target,
// resets, answers that arrive too late, and failures.
#include "sitesnet/translationtesthelpers.h"

#include "storage/persistenceadapter.h"
#include "ui/reading/post/posttranslation.h"
#include "ui/settings/settingsstore.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using namespace translationtest;

// The Service base is built before these members, so its server already exists when the adapter
// takes its bridge, and the members are destroyed before the base. Every state made by post() is
// handed raw pointers to the translator and settings, which is why each test declares its Fixture
// first and the state after it: the state then goes first.
struct Fixture : Service {
    PersistenceAdapter adapter{&server.bridge()};
    SettingsStore settings{&adapter};

    Fixture() {
        // Settings load asynchronously. Waiting here, with the event loop running for at most five
        // seconds, lets each test start from loaded values instead of racing the load.
        QVERIFY(QTest::qWaitFor([&] { return settings.hasHydrated(); }, 5000));
    }

    // Sets the inputs one by one through the same setters a view would use, and hands ownership to
    // the caller. With automatic translation on, these calls alone can start a request, so the
    // settings a test depends on must be in place before it calls this. The tests here leave the
    // site empty; automatic() chooses the site through the selected source setting instead.
    std::unique_ptr<PostTranslation> post(qint64 postNo, const QString& comment, const QString& site = {}) {
        auto state = std::make_unique<PostTranslation>(&translator, &settings);
        state->setPostNo(postNo);
        state->setComment(comment);
        state->setSite(site);
        return state;
    }
    // Gives the source language code that went out with the request, such as "ja" for a Japanese
    // post.
    [[nodiscard]] QString sentSource() const { return sent(server, QStringLiteral("sl")); }
};

} // namespace

class TstTranslationState : public QObject {
    Q_OBJECT

private slots:
    void toggleTranslatesOnceThenSwitches();
    void automatic_data();
    void automatic();
    void inputChangesReset();
    void targetChangeTranslatesAgain();
    void lateAnswersAreDropped();
    void failures_data();
    void failures();
};

// Walks the control through its full cycle: Translate, Translating..., Original, Translation and
// back to Original. The hit count at each stage shows which steps may reach the network.
void TstTranslationState::toggleTranslatesOnceThenSwitches() {
    Fixture f;
    auto state = f.post(7, QStringLiteral("あいうえお<br>かきくけこ"));
    QVERIFY(state->hasText());
    QCOMPARE(state->controlLabel(), QStringLiteral("Translate"));
    QCOMPARE(state->controlTooltip(), QStringLiteral("Translate this post"));
    // The absence of a request cannot be polled for, so the event loop runs for a moment to let an
    // unwanted one show up before the count is read.
    QTest::qWait(20);
    QCOMPARE(f.hits(), 0); // automatic translation is off by default

    // With the answer held back, the translating state lasts long enough to be examined; otherwise
    // it could be over before the checks below.
    f.server.holdAnswers(true);
    state->toggle();
    QVERIFY(state->translating());
    QCOMPARE(state->controlLabel(), QStringLiteral("Translating..."));
    // If this call were not ignored, it would send a second request or flip the state. The single
    // hit and the "Original" label further down rule out both.
    state->toggle(); // unavailable while translating
    // The request has to reach the server before release(), so that there is a held answer to let
    // go.
    QTRY_COMPARE(f.hits(), 1);
    f.server.release();
    QTRY_VERIFY(!state->translating());
    QCOMPARE(state->controlLabel(), QStringLiteral("Original"));
    QCOMPARE(state->controlTooltip(), QStringLiteral("Show original post text"));
    QVERIFY(state->showingTranslation());
    QCOMPARE(state->translatedHeading(), QStringLiteral("Translated from Japanese"));
    // The comment's line break reaches the translation.
    QCOMPARE(state->translatedText(), QStringLiteral("[en] あいうえお\nかきくけこ"));
    QCOMPARE(f.sentSource(), QStringLiteral("ja"));

    // "Translation" means a finished translation is kept but hidden, while "Translate" means there
    // is none yet. The tooltip is the same for both.
    state->toggle();
    QCOMPARE(state->controlLabel(), QStringLiteral("Translation"));
    QVERIFY(!state->showingTranslation());
    QCOMPARE(state->controlTooltip(), QStringLiteral("Translate this post"));
    state->toggle();
    QCOMPARE(state->controlLabel(), QStringLiteral("Original"));
    // Showing the translation a second time used the kept text: three effective toggles, one
    // request.
    QCOMPARE(f.hits(), 1);
}

// Each row combines the setting, the target language, the selected site and a comment. The source
// column also decides which branch of automatic() runs: an empty value means that no request may
// be sent.
void TstTranslationState::automatic_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("source"); // the source sent; empty when nothing is sent
    QTest::newRow("2chan kanji with kana, target en") << true << "en"
                                                      << "2chan"
                                                      << "日本語ですね"
                                                      << "ja";
    // Kana marks the text as Japanese, which is already the target language, so there is nothing
    // to translate.
    QTest::newRow("2chan kana, target ja") << true << "ja"
                                           << "2chan"
                                           << "ですね"
                                           << "";
    // Han characters without any kana count as Chinese, whereas the first row's mix of kanji and
    // kana counts as Japanese. The row needs the system language to resolve to something other
    // than Chinese.
    QTest::newRow("kanji alone is Chinese") << true << "system"
                                            << "4chan"
                                            << "今天天气很好"
                                            << "zh";
    QTest::newRow("Russian on 4chan") << true << "de"
                                      << "4chan"
                                      << "Привет, мир"
                                      << "ru";
    // Letters with diacritics are still Latin script, and such a post is left alone even though it
    // is not in the target language.
    QTest::newRow("Polish") << true << "en"
                            << "4chan"
                            << "Zażółć gęślą jaźń"
                            << "";
    QTest::newRow("switched off") << false << "en"
                                  << "2chan"
                                  << "日本語ですね"
                                  << "";
    // Nothing is left of this comment once its tags are gone, so there is no text to send.
    QTest::newRow("comment without text") << true << "en"
                                          << "4chan"
                                          << "<br><wbr>"
                                          << "";
}

void TstTranslationState::automatic() {
    QFETCH(bool, enabled);
    QFETCH(QString, target);
    QFETCH(QString, selected);
    QFETCH(QString, comment);
    QFETCH(QString, source);
    Fixture f;
    f.settings.setShowNsfw(true);
    f.settings.setSelectedSource(selected);
    f.settings.setTranslationTargetLanguage(target);
    // All settings are in place before the post is created, and toggle() is not called in this
    // test. Any translation that appears was therefore started by the inputs and settings alone.
    f.settings.setAutoTranslatePosts(enabled);
    auto state = f.post(1, comment);
    if (source.isEmpty()) {
        // A fixed wait is needed to show that nothing happens; a polling check would pass at once,
        // before a wrongly started request could arrive.
        QTest::qWait(50);
        QCOMPARE(f.hits(), 0);
        QCOMPARE(state->controlLabel(), QStringLiteral("Translate"));
        return;
    }
    QTRY_VERIFY(state->showingTranslation());
    QCOMPARE(f.hits(), 1);
    QCOMPARE(f.sentSource(), source);
    QCOMPARE(state->controlLabel(), QStringLiteral("Original"));
}

// Changing the post number or the text drops the shown translation, while setting an equal value
// must not even emit a signal.
void TstTranslationState::inputChangesReset() {
    Fixture f;
    auto state = f.post(1, QStringLiteral("Привет"));
    state->toggle();
    QTRY_VERIFY(state->showingTranslation());
    // Attached after the translation has arrived, so the count covers just the call that follows.
    QSignalSpy changed(state.get(), &PostTranslation::stateChanged);
    state->setComment(QStringLiteral("Привет")); // the same text: nothing happens
    QCOMPARE(changed.count(), 0);

    // The text stays the same here; a new post number alone is enough to return the control to its
    // initial state.
    state->setPostNo(2);
    QCOMPARE(state->controlLabel(), QStringLiteral("Translate"));
    QVERIFY(!state->showingTranslation());
    QVERIFY(state->translatedText().isEmpty());
    // A translated text is found in the cache again.
    state->toggle();
    // The hit count stays at 1 although the state was reset: the translator finds the text again
    // under another post number, so post 2 is served by the request made for post 1.
    QTRY_VERIFY(state->showingTranslation());
    QCOMPARE(f.hits(), 1);
    state->setComment(QStringLiteral("Пока"));
    QCOMPARE(state->controlLabel(), QStringLiteral("Translate"));
    QVERIFY(state->translatedHeading().isEmpty());
}

void TstTranslationState::targetChangeTranslatesAgain() {
    Fixture f;
    f.settings.setAutoTranslatePosts(true);
    auto state = f.post(1, QStringLiteral("Привет"));
    QTRY_COMPARE(state->translatedText(), QStringLiteral("[en] Привет"));
    // The region is dropped before the request: "de_AT" comes back from the echoing server as
    // "[de]".
    f.settings.setTranslationTargetLanguage(QStringLiteral("de_AT"));
    // Checked without waiting, because the old English text must be gone as soon as the setter
    // returns, not when the German answer arrives.
    QVERIFY(state->translatedText().isEmpty());
    QTRY_COMPARE(state->translatedText(), QStringLiteral("[de] Привет"));
    QCOMPARE(f.hits(), 2);
    // Russian into Russian: the post is no longer translated.
    f.settings.setTranslationTargetLanguage(QStringLiteral("ru"));
    // The count was 2 after English and German, and it must still be 2 once this wait has given a
    // third request time to appear.
    QTest::qWait(50);
    QVERIFY(!state->showingTranslation());
    QCOMPARE(f.hits(), 2);
}

void TstTranslationState::lateAnswersAreDropped() {
    Fixture f;
    f.server.holdAnswers(true);
    auto state = f.post(1, QStringLiteral("Привет"));
    state->toggle();
    // The request must be on its way before the text changes; otherwise the test would not produce
    // a late answer at all.
    QTRY_COMPARE(f.hits(), 1);
    state->setComment(QStringLiteral("Другой текст"));
    // The new text ends the waiting state at once, without the old answer having to arrive first.
    QVERIFY(!state->translating());
    f.server.release();
    // Gives the released answer for "Привет" time to come in. Were it accepted, the new comment
    // would show the translation of the old one.
    QTest::qWait(100);
    QCOMPARE(state->controlLabel(), QStringLiteral("Translate"));
    QVERIFY(state->translatedText().isEmpty());

    // A view that goes while its answer is on the way.
    f.server.holdAnswers(true);
    state->toggle();
    QTRY_COMPARE(f.hits(), 2);
    // Destroys the state while its request is still open. No check follows the wait: the test
    // passes if delivering the answer does not touch the destroyed object and crash.
    state.reset();
    f.server.release();
    QTest::qWait(100);
}

// The requests column is the number of hits after the first attempt. Zero marks text that is
// turned down locally, before the server is asked, which is why its status of 200 plays no part.
void TstTranslationState::failures_data() {
    QTest::addColumn<QString>("comment");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("requests");
    QTest::newRow("one character") << "w" << 200 << "Text is too short to translate." << 0;
    QTest::newRow("refused") << "Привет" << 500 << "Translation request failed (500)." << 1;
    QTest::newRow("malformed") << "Привет" << 200 << "Translation response was empty." << 1;
}

void TstTranslationState::failures() {
    QFETCH(QString, comment);
    QFETCH(int, status);
    QFETCH(QString, error);
    QFETCH(int, requests);
    Fixture f;
    answerWith(f.server, status, "{}");
    auto state = f.post(1, comment);
    QVERIFY(state->hasText());
    state->toggle();
    // A local refusal is already over when toggle() returns, so this passes at once for the
    // one-character row. The other rows wait here for the server's answer.
    QTRY_VERIFY(!state->translating());
    QCOMPARE(state->translationError(), error);
    QCOMPARE(state->controlLabel(), QStringLiteral("Translate"));
    QVERIFY(!state->showingTranslation());
    QCOMPARE(f.hits(), requests);
    // Trying again asks again, and a success clears the error.
    answerByEcho(f.server);
    // The comment is unchanged, so the one-character row fails again in the same way. The other
    // rows now get a good answer, which also shows that a failed answer was not kept as the result
    // for that text.
    state->toggle();
    QTRY_VERIFY(!state->translating());
    QCOMPARE(state->translationError().isEmpty(), requests > 0);
    // Each attempt costs the same number of requests: 2 * 1 = 2 for the server failures and 2 * 0
    // = 0 for the short text.
    QCOMPARE(f.hits(), 2 * requests);
    QCOMPARE(state->showingTranslation(), requests > 0);
}

QTEST_MAIN(TstTranslationState)
#include "tst_translationstate.moc"
