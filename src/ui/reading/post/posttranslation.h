#pragma once

#include "sites/translator.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQmlIntegration/qqmlintegration.h>
#include <optional>

class SettingsStore;

// The translation state of one post view: the held translation, whether it is shown, the request
// running and the last error, with the translate control's label and tooltip. Changing the post,
// its comment, its site or the target language resets it; an answer for earlier inputs is dropped.
// With autoTranslatePosts on, a post whose script differs from the target is translated as soon as
// its inputs settle.
class PostTranslation : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // A number in QML, which cannot assign 64-bit integers (post numbers stay far below 2^53).
    Q_PROPERTY(double postNo READ postNumber WRITE setPostNumber NOTIFY postNoChanged)
    // The post's comment markup (`com`).
    Q_PROPERTY(QString comment READ comment WRITE setComment NOTIFY commentChanged)
    // The site the post comes from; the selected site when empty.
    Q_PROPERTY(QString site READ site WRITE setSite NOTIFY siteChanged)
    // Whether the comment has text; the translate control is shown only then.
    Q_PROPERTY(bool hasText READ hasText NOTIFY hasTextChanged)
    Q_PROPERTY(bool translating READ translating NOTIFY stateChanged)
    Q_PROPERTY(bool showingTranslation READ showingTranslation NOTIFY stateChanged)
    Q_PROPERTY(QString translatedText READ translatedText NOTIFY stateChanged)
    // "Translated from <language>" for the held translation.
    Q_PROPERTY(QString translatedHeading READ translatedHeading NOTIFY stateChanged)
    Q_PROPERTY(QString translationError READ translationError NOTIFY stateChanged)
    Q_PROPERTY(QString controlLabel READ controlLabel NOTIFY stateChanged)
    Q_PROPERTY(QString controlTooltip READ controlTooltip NOTIFY stateChanged)
public:
    explicit PostTranslation(QObject* parent = nullptr);
    PostTranslation(Translator* translator, SettingsStore* settings, QObject* parent = nullptr);

    [[nodiscard]] qint64 postNo() const { return m_postNo; }
    [[nodiscard]] QString comment() const { return m_comment; }
    [[nodiscard]] QString site() const { return m_site; }
    [[nodiscard]] bool hasText() const { return !m_text.isEmpty(); }
    [[nodiscard]] bool translating() const { return m_translating; }
    [[nodiscard]] bool showingTranslation() const { return m_showing; }
    [[nodiscard]] QString translatedText() const;
    [[nodiscard]] QString translatedHeading() const;
    [[nodiscard]] QString translationError() const { return m_error; }
    [[nodiscard]] QString controlLabel() const;
    [[nodiscard]] QString controlTooltip() const;
    // The comment as plain text, the text that is translated.
    [[nodiscard]] QString text() const { return m_text; }

    void setPostNo(qint64 postNo);
    void setComment(const QString& comment);
    void setSite(const QString& site);

    // The translate control: hide a shown translation, show a held one, or translate now.
    Q_INVOKABLE void toggle();

    // Created by QML, it finds the translator and the settings through its engine and decides
    // about automatic translation once all its properties are set.
    void classBegin() override;
    void componentComplete() override;

signals:
    void postNoChanged();
    void commentChanged();
    void siteChanged();
    void hasTextChanged();
    void stateChanged();

private:
    // Connects to the services; until then nothing is translated.
    void setServices(Translator* translator, SettingsStore* settings);
    // While false, input changes wait; set to true once every input of a new view is in place.
    void setReady(bool ready);
    [[nodiscard]] double postNumber() const { return double(m_postNo); }
    void setPostNumber(double postNo) { setPostNo(qint64(postNo)); }
    void inputsChanged();
    void refreshTarget();
    void reset();
    void scheduleAutoTranslation();
    void autoTranslate();
    void translate();
    [[nodiscard]] QString selectedSite() const;
    [[nodiscard]] QString sourceLanguage() const;

    QPointer<Translator> m_translator;
    QPointer<SettingsStore> m_settings;
    qint64 m_postNo = 0;
    QString m_comment;
    QString m_site;
    QString m_text;
    QString m_target;
    std::optional<Translation> m_translation;
    bool m_showing = false;
    bool m_translating = false;
    QString m_error;
    bool m_ready = true;
    bool m_autoScheduled = false;
    // Bumped by every reset: an answer started under another generation is dropped.
    quint64 m_generation = 0;
};
