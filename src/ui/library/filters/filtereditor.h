#pragma once

#include "ui/library/filters/filterrule.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class FilterProfileListModel;
class FilterRuleListModel;
class FiltersStore;
class Post;

// The view state of the Filters section, kept while its view lives: the add form's draft rule, the
// rule and profile lists, the profile name field and the rule tester with its sample post. Every text
// the section shows that depends on state (placeholders, option labels, the tester's verdict) is made
// here; the view binds to it and calls the store's actions.
class FilterEditor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a store")
    Q_MOC_INCLUDE("ui/library/filters/filterprofilelistmodel.h")
    Q_MOC_INCLUDE("ui/library/filters/filterrulelistmodel.h")
    // Fixed choices, [{value, label}].
    Q_PROPERTY(QVariantList actionOptions READ actionOptions CONSTANT)
    Q_PROPERTY(QVariantList draftTypeOptions READ draftTypeOptions CONSTANT)
    Q_PROPERTY(QVariantList ruleTypeOptions READ ruleTypeOptions CONSTANT)
    Q_PROPERTY(FilterRuleListModel* rules READ rules CONSTANT)
    Q_PROPERTY(FilterProfileListModel* profiles READ profiles CONSTANT)

    // The "Content Filters" box.
    Q_PROPERTY(bool hasRules READ hasRules NOTIFY rulesChanged)
    Q_PROPERTY(QString clearAllTip READ clearAllTip NOTIFY rulesChanged)

    // The profiles box.
    Q_PROPERTY(QString profileName READ profileName WRITE setProfileName NOTIFY profileNameChanged)
    Q_PROPERTY(QString profileCountText READ profileCountText NOTIFY profilesChanged)
    Q_PROPERTY(bool hasProfiles READ hasProfiles NOTIFY profilesChanged)

    // The add form.
    Q_PROPERTY(QString draftAction READ draftAction WRITE setDraftAction NOTIFY draftChanged)
    Q_PROPERTY(QString draftType READ draftType WRITE setDraftType NOTIFY draftChanged)
    Q_PROPERTY(
        bool draftCaseSensitive READ draftCaseSensitive WRITE setDraftCaseSensitive NOTIFY draftChanged)
    Q_PROPERTY(QString draftPattern READ draftPattern WRITE setDraftPattern NOTIFY draftChanged)
    Q_PROPERTY(QString draftPlaceholder READ draftPlaceholder NOTIFY draftChanged)
    Q_PROPERTY(bool draftCaseAware READ draftCaseAware NOTIFY draftChanged)
    // The engine's message while the draft is a regex that does not compile, else "".
    Q_PROPERTY(QString draftError READ draftError NOTIFY draftChanged)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY draftChanged)

    // The rule tester.
    Q_PROPERTY(QVariantList testerOptions READ testerOptions NOTIFY testerChanged)
    Q_PROPERTY(QString testerRuleId READ testerRuleId WRITE setTesterRuleId NOTIFY testerChanged)
    Q_PROPERTY(bool testerHasRule READ testerHasRule NOTIFY testerChanged)
    Q_PROPERTY(bool testerMatches READ testerMatches NOTIFY testerChanged)
    Q_PROPERTY(QString testerResult READ testerResult NOTIFY testerChanged)
    Q_PROPERTY(bool testerSwitchedOff READ testerSwitchedOff NOTIFY testerChanged)
    Q_PROPERTY(QString sampleSubject READ sampleSubject WRITE setSampleSubject NOTIFY sampleChanged)
    Q_PROPERTY(QString sampleName READ sampleName WRITE setSampleName NOTIFY sampleChanged)
    Q_PROPERTY(QString samplePosterId READ samplePosterId WRITE setSamplePosterId NOTIFY sampleChanged)
    Q_PROPERTY(QString sampleTripcode READ sampleTripcode WRITE setSampleTripcode NOTIFY sampleChanged)
    Q_PROPERTY(QString sampleCountry READ sampleCountry WRITE setSampleCountry NOTIFY sampleChanged)
    Q_PROPERTY(QString sampleImageHash READ sampleImageHash WRITE setSampleImageHash NOTIFY sampleChanged)
    Q_PROPERTY(QString sampleFilename READ sampleFilename WRITE setSampleFilename NOTIFY sampleChanged)
    Q_PROPERTY(QString sampleComment READ sampleComment WRITE setSampleComment NOTIFY sampleChanged)

public:
    static const QString draftId; // "__draft__"

    enum class TesterVerdict {
        NoRule,      // "Add or select a rule to test."
        Matches,     // "Matches Sample"
        NoMatch,     // "No Match"
        Invalid,     // "Invalid Pattern": a regex that does not compile
        TooSlow,     // "Too Slow for This Sample": the sample exceeds the matching bound
        SwitchedOff, // "Switched Off: Too Slow": the rule was switched off while matching posts
    };
    Q_ENUM(TesterVerdict)

    FilterEditor(FiltersStore* store, QObject* parent = nullptr);
    ~FilterEditor() override;

    [[nodiscard]] static QVariantList actionOptions();
    [[nodiscard]] static QVariantList draftTypeOptions();
    [[nodiscard]] static QVariantList ruleTypeOptions();
    // "Keyword", "Regex", "Poster ID", "Tripcode", "Country", "Image Hash" (longImageHash: "Image Hash
    // (md5)"); an unknown type shows as it is.
    [[nodiscard]] static QString typeLabel(const QString& type, bool longImageHash = false);
    // The pattern field's placeholder for a type.
    [[nodiscard]] static QString placeholderFor(const QString& type);
    // A rule as the tester's choice names it: "Hide Keyword: pattern" (patterns past 20 characters cut
    // to 20 and "...").
    [[nodiscard]] static QString ruleLabel(const FilterRule& rule);

    [[nodiscard]] FilterRuleListModel* rules() const { return m_rules; }
    [[nodiscard]] FilterProfileListModel* profiles() const { return m_profiles; }
    [[nodiscard]] bool hasRules() const;
    [[nodiscard]] QString clearAllTip() const;

    [[nodiscard]] QString profileName() const { return m_profileName; }
    void setProfileName(const QString& name);
    [[nodiscard]] QString profileCountText() const;
    [[nodiscard]] bool hasProfiles() const;

    [[nodiscard]] QString draftAction() const { return m_draftAction; }
    void setDraftAction(const QString& action);
    [[nodiscard]] QString draftType() const { return m_draftType; }
    void setDraftType(const QString& type);
    [[nodiscard]] bool draftCaseSensitive() const { return m_draftCaseSensitive; }
    void setDraftCaseSensitive(bool caseSensitive);
    [[nodiscard]] QString draftPattern() const { return m_draftPattern; }
    void setDraftPattern(const QString& pattern);
    [[nodiscard]] QString draftPlaceholder() const { return placeholderFor(m_draftType); }
    [[nodiscard]] bool draftCaseAware() const;
    [[nodiscard]] QString draftError() const;
    [[nodiscard]] bool canAdd() const {
        return !m_draftPattern.trimmed().isEmpty() && draftError().isEmpty();
    }
    // The engine's message when a rule of this type cannot take the pattern (only regex rules can
    // refuse one), else "".
    [[nodiscard]] static QString patternError(const QString& ruleId, const QString& type,
                                              const QString& pattern, bool caseSensitive);

    [[nodiscard]] QVariantList testerOptions() const;
    [[nodiscard]] QString testerRuleId() const { return m_testerRuleId; }
    void setTesterRuleId(const QString& id);
    [[nodiscard]] bool testerHasRule() const { return testedRule().has_value(); }
    // The rule under test against the sample. The tester searches without switching the rule off,
    // so a slow sample says so and the next sample is tested as usual.
    [[nodiscard]] TesterVerdict testerVerdict() const;
    [[nodiscard]] bool testerMatches() const { return testerVerdict() == TesterVerdict::Matches; }
    // The text of the verdict (see TesterVerdict).
    [[nodiscard]] QString testerResult() const;
    [[nodiscard]] bool testerSwitchedOff() const { return testerVerdict() == TesterVerdict::SwitchedOff; }
    // The rule under test: the draft (while its pattern is not blank) or the chosen rule, looked up by
    // id each time.
    [[nodiscard]] std::optional<FilterRule> testedRule() const;
    // Post 1 of thread 0 with each non-empty sample field.
    [[nodiscard]] Post samplePost() const;

    [[nodiscard]] QString sampleSubject() const { return m_sample.subject; }
    void setSampleSubject(const QString& text) { setSample(&Sample::subject, text); }
    [[nodiscard]] QString sampleName() const { return m_sample.name; }
    void setSampleName(const QString& text) { setSample(&Sample::name, text); }
    [[nodiscard]] QString samplePosterId() const { return m_sample.posterId; }
    void setSamplePosterId(const QString& text) { setSample(&Sample::posterId, text); }
    [[nodiscard]] QString sampleTripcode() const { return m_sample.tripcode; }
    void setSampleTripcode(const QString& text) { setSample(&Sample::tripcode, text); }
    [[nodiscard]] QString sampleCountry() const { return m_sample.country; }
    void setSampleCountry(const QString& text) { setSample(&Sample::country, text); }
    [[nodiscard]] QString sampleImageHash() const { return m_sample.imageHash; }
    void setSampleImageHash(const QString& text) { setSample(&Sample::imageHash, text); }
    [[nodiscard]] QString sampleFilename() const { return m_sample.filename; }
    void setSampleFilename(const QString& text) { setSample(&Sample::filename, text); }
    [[nodiscard]] QString sampleComment() const { return m_sample.comment; }
    void setSampleComment(const QString& text) { setSample(&Sample::comment, text); }

    // addFilter with the draft (enabled, trimmed pattern, caseSensitive for the case-aware types),
    // then empties the pattern; type, action and check box stay. Nothing while the pattern is blank.
    Q_INVOKABLE void addDraft();
    // createProfileFromCurrent with the name field, then empties it.
    Q_INVOKABLE void saveProfile();
    // A rule's pattern field as typed: applied to the rule at once (stored trimmed) while the field
    // keeps the text as typed. A regex the engine refuses is not applied: the field keeps it with
    // the engine's message and the rule its last pattern.
    Q_INVOKABLE void editPattern(const QString& ruleId, const QString& text);
    // Switches the rule under test on again after it was switched off for being too slow.
    Q_INVOKABLE void resumeTested();
    // Empties every sample field and sets the name back to "Anonymous".
    Q_INVOKABLE void resetSample();

signals:
    void rulesChanged();
    void profilesChanged();
    void profileNameChanged();
    void draftChanged();
    void testerChanged();
    void sampleChanged();

private:
    struct Sample {
        QString subject;
        QString name = QStringLiteral("Anonymous");
        QString posterId;
        QString tripcode;
        QString country;
        QString imageHash;
        QString filename;
        QString comment;
        bool operator==(const Sample&) const = default;
    };

    void setSample(QString Sample::*field, const QString& text);
    void syncRules();
    void syncProfiles();

    QPointer<FiltersStore> m_store;
    FilterRuleListModel* m_rules;
    FilterProfileListModel* m_profiles;
    QString m_profileName;
    QString m_draftAction = QStringLiteral("hide");
    QString m_draftType = QStringLiteral("keyword");
    bool m_draftCaseSensitive = false;
    QString m_draftPattern;
    QString m_testerRuleId = draftId;
    Sample m_sample;
};
