/*
 * Runs the translation of one post's text as a small state machine behind the translate control.
 * Each input change goes through inputsChanged, which drops the held result at once and queues one
 * automatic decision for the next event loop pass. Both that decision and a press of the control
 * end in translate, whose answer counts only if no reset happened in between. A view made by QML
 * holds all this back between classBegin and componentComplete, while one built in C++ is ready
 * from the start.
 */
#include "ui/reading/post/posttranslation.h"

#include "host/qmlinstances.h"
#include "sites/languages.h"
#include "sites/textformat.h"
#include "ui/settings/settingsstore.h"

#include <QQmlEngine>
#include <QTimer>

PostTranslation::PostTranslation(QObject* parent)
    : QObject(parent) {}

PostTranslation::PostTranslation(Translator* translator, SettingsStore* settings, QObject* parent)
    : QObject(parent) {
    setServices(translator, settings);
}

void PostTranslation::setServices(Translator* translator, SettingsStore* settings) {
    m_translator = translator;
    m_settings = settings;
    // Without settings the target is never resolved here and stays empty.
    if (settings == nullptr)
        return;
    connect(settings, &SettingsStore::translationTargetLanguageChanged, this, [this] {
        // A changed setting may resolve to the same language as before; the held translation is
        // then still valid and is kept.
        const QString previous = m_target;
        refreshTarget();
        if (m_target != previous)
            inputsChanged();
    });
    // These two settings do not invalidate a translation, so they only ask for a new automatic
    // decision and reset nothing.
    connect(settings, &SettingsStore::autoTranslatePostsChanged, this,
            &PostTranslation::scheduleAutoTranslation);
    connect(settings, &SettingsStore::selectedSourceChanged, this, &PostTranslation::scheduleAutoTranslation);
    refreshTarget();
}

void PostTranslation::classBegin() {
    // QML calls this before it assigns the properties, so the setters that follow store their
    // values without starting any work.
    setReady(false);
    if (const QmlInstances* instances = QmlInstances::of(qmlEngine(this)))
        setServices(instances->find<Translator>(), instances->find<SettingsStore>());
}

void PostTranslation::componentComplete() {
    setReady(true);
}

void PostTranslation::setReady(bool ready) {
    m_ready = ready;
    // One call stands for all the property writes that were held back.
    if (ready)
        inputsChanged();
}

void PostTranslation::setPostNo(qint64 postNo) {
    if (postNo == m_postNo)
        return;
    m_postNo = postNo;
    emit postNoChanged();
    inputsChanged();
}

void PostTranslation::setComment(const QString& comment) {
    if (comment == m_comment)
        return;
    m_comment = comment;
    // Must be read before m_text is replaced, since hasText() looks at m_text. Going from one
    // non-empty text to another then emits no hasTextChanged.
    const bool hadText = hasText();
    m_text = plainTextOf(comment);
    emit commentChanged();
    if (hasText() != hadText)
        emit hasTextChanged();
    inputsChanged();
}

void PostTranslation::setSite(const QString& site) {
    if (site == m_site)
        return;
    m_site = site;
    emit siteChanged();
    inputsChanged();
}

QString PostTranslation::translatedText() const {
    return m_translation ? m_translation->translatedText : QString();
}

QString PostTranslation::translatedHeading() const {
    return m_translation
               ? QStringLiteral("Translated from ") + languageDisplayName(m_translation->sourceLanguage)
               : QString();
}

// The order of the tests matters: a running request hides the other states, and a translation that
// is held but hidden reads "Translation", not "Translate".
QString PostTranslation::controlLabel() const {
    if (m_translating)
        return QStringLiteral("Translating...");
    if (m_showing)
        return QStringLiteral("Original");
    if (m_translation)
        return QStringLiteral("Translation");
    return QStringLiteral("Translate");
}

QString PostTranslation::controlTooltip() const {
    return m_showing ? QStringLiteral("Show original post text") : QStringLiteral("Translate this post");
}

void PostTranslation::toggle() {
    // Presses during a request are ignored, so the control cannot start a second one for the same
    // inputs.
    if (m_translating || !hasText())
        return;
    if (m_showing) {
        m_showing = false;
        emit stateChanged();
    } else if (m_translation) {
        m_showing = true;
        emit stateChanged();
    } else {
        // Also reached after a failure, which leaves no translation behind, so pressing again
        // retries.
        translate();
    }
}

void PostTranslation::inputsChanged() {
    if (!m_ready)
        return;
    reset();
    scheduleAutoTranslation();
}

void PostTranslation::refreshTarget() {
    const QString setting = m_settings != nullptr ? m_settings->translationTargetLanguage() : QString();
    m_target =
        m_translator != nullptr ? m_translator->resolveTarget(setting) : resolveTargetLanguage(setting);
}

void PostTranslation::reset() {
    // The running request is not cancelled; the new number makes its answer stale, and
    // m_translating can be cleared at once for the next request.
    ++m_generation;
    m_translation.reset();
    m_showing = false;
    m_translating = false;
    m_error.clear();
    emit stateChanged();
}

void PostTranslation::scheduleAutoTranslation() {
    // Inputs often change together (a reused view gets a new post): decide once they settle.
    if (m_autoScheduled || !m_ready)
        return;
    m_autoScheduled = true;
    // A zero timer fires once control is back in the event loop. Setting number, comment and site
    // in one go makes three resets but one decision. The flag is cleared first so that later
    // changes can queue again.
    QTimer::singleShot(0, this, [this] {
        m_autoScheduled = false;
        autoTranslate();
    });
}

void PostTranslation::autoTranslate() {
    // Checked when the timer fires, not when it was queued, because the user may have started a
    // translation by hand in between.
    if (m_settings == nullptr || !m_settings->autoTranslatePosts() || !hasText() || m_translation ||
        m_translating)
        return;
    if (shouldAutoTranslate(m_text, m_target, m_settings->selectedSource()))
        translate();
}

QString PostTranslation::selectedSite() const {
    // The post's own site wins; without one and without settings the result is empty.
    if (!m_site.isEmpty() || m_settings == nullptr)
        return m_site;
    return m_settings->selectedSource();
}

QString PostTranslation::sourceLanguage() const {
    // 2chan text with kana is Japanese even where kanji dominate.
    if (selectedSite() == QLatin1String("2chan") && hasJapaneseKana(m_text))
        return QStringLiteral("ja");
    return detectScriptLanguage(m_text);
}

void PostTranslation::translate() {
    m_translating = true;
    m_error.clear();
    emit stateChanged();
    // Copied into the lambda, this ties the answer to the inputs the request was started with.
    const quint64 generation = m_generation;
    const auto settle = [this, generation](const Fetched<Translation>& result) {
        if (generation != m_generation)
            return; // the post, its text or the target changed meanwhile
        m_translating = false;
        if (result.ok()) {
            m_translation = result.value;
            // A fresh translation is shown right away, whether the user or the automatic decision
            // asked for it.
            m_showing = true;
        } else {
            m_error = result.error.isEmpty() ? QStringLiteral("Translation failed.") : result.error;
            m_showing = false;
        }
        emit stateChanged();
    };
    if (m_translator == nullptr) {
        // A missing translator fails through the same path as a real answer, so m_translating is
        // cleared and the error shown.
        settle({{}, QStringLiteral("Translation failed.")});
        return;
    }
    // QCoro::connect drops the answer when this object is gone.
    QCoro::connect(m_translator->translateText(m_text, m_target, sourceLanguage()), this, settle);
}
