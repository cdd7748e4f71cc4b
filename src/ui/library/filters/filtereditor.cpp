/*
 * Holds the state behind the filter settings view: a draft rule, the lists of rules and profiles,
 * and a tester that runs one rule on a made-up post. Changes flow through the store: actions such
 * as addDraft and editPattern call it, and its change signals come back through syncRules and
 * syncProfiles, which refill the list models and notify the view. The setters emit only on a real
 * change, and a change to the rules, the draft or the sample also raises testerChanged, so the
 * verdict is worked out again from current state. The store is held by a QPointer that turns null
 * when the store is destroyed, which is why methods test it before use.
 */
#include "ui/library/filters/filtereditor.h"

#include "host/json.h"
#include "sites/records.h"
#include "ui/library/filters/filtermatching.h"
#include "ui/library/filters/filterprofilelistmodel.h"
#include "ui/library/filters/filterregex.h"
#include "ui/library/filters/filterregexcache.h"
#include "ui/library/filters/filterrule.h"
#include "ui/library/filters/filterrulelistmodel.h"
#include "ui/library/filters/filtersstore.h"

// Stands in for a rule id wherever the draft is meant. It has to differ from the id of any stored
// rule, because testedRule and resumeTested tell the draft from a saved rule by this comparison
// alone.
const QString FilterEditor::draftId = QStringLiteral("__draft__");

namespace {

// Counted in UTF-16 units, as QString::size() does, and without the "..." that ruleLabel adds.
constexpr qsizetype labelPatternLength = 20;

// The order in which the type choices are listed. Each string is also the value stored in a rule,
// so it must be one that FilterRule::kindOf recognises, or typeLabel would show the raw string.
const char* const typeOrder[] = {"keyword", "regex", "userId", "tripcode", "country", "imageHash"};

QVariantMap option(const QString& value, const QString& label) {
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

QVariantList typeOptions(bool longImageHash) {
    QVariantList options;
    for (const char* type : typeOrder)
        options.append(option(QString::fromLatin1(type),
                              FilterEditor::typeLabel(QString::fromLatin1(type), longImageHash)));
    return options;
}

// An action other than these two is shown by its raw name, so a rule holding one still gets a
// readable label.
QString actionLabel(const QString& action) {
    if (action == u"hide")
        return QStringLiteral("Hide");
    if (action == u"highlight")
        return QStringLiteral("Highlight");
    return action;
}

} // namespace

// Both models are children of the editor and are destroyed with it. The store may be null, in
// which case the lists stay as constructed and nothing is connected to it.
FilterEditor::FilterEditor(FiltersStore* store, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_rules(new FilterRuleListModel(this))
    , m_profiles(new FilterProfileListModel(this)) {
    // The models are filled here because the store's signals report only later changes; without
    // these calls the lists would stay empty until the first one.
    syncRules();
    syncProfiles();
    if (store != nullptr) {
        connect(store, &FiltersStore::filtersChanged, this, &FilterEditor::syncRules);
        connect(store, &FiltersStore::profilesChanged, this, &FilterEditor::syncProfiles);
        connect(store, &FiltersStore::activeProfileIdChanged, this, &FilterEditor::syncProfiles);
    }
    // The verdict follows every input of the tester.
    connect(this, &FilterEditor::rulesChanged, this, &FilterEditor::testerChanged);
    // Signals are chained here: setDraftPattern emits draftChanged, which emits testerChanged, and
    // bindings on testerResult then read it again. setTesterRuleId is outside this chain and emits
    // testerChanged itself.
    connect(this, &FilterEditor::draftChanged, this, &FilterEditor::testerChanged);
    connect(this, &FilterEditor::sampleChanged, this, &FilterEditor::testerChanged);
}

FilterEditor::~FilterEditor() = default;

QVariantList FilterEditor::actionOptions() {
    return {option(QStringLiteral("hide"), QStringLiteral("Hide")),
            option(QStringLiteral("highlight"), QStringLiteral("Highlight"))};
}

QVariantList FilterEditor::draftTypeOptions() {
    return typeOptions(true);
}

QVariantList FilterEditor::ruleTypeOptions() {
    return typeOptions(false);
}

QString FilterEditor::typeLabel(const QString& type, bool longImageHash) {
    switch (FilterRule::kindOf(type)) {
    case FilterRule::Type::Keyword:
        return QStringLiteral("Keyword");
    case FilterRule::Type::Regex:
        return QStringLiteral("Regex");
    case FilterRule::Type::UserId:
        return QStringLiteral("Poster ID");
    case FilterRule::Type::Tripcode:
        return QStringLiteral("Tripcode");
    case FilterRule::Type::Country:
        return QStringLiteral("Country");
    case FilterRule::Type::ImageHash:
        return longImageHash ? QStringLiteral("Image Hash (md5)") : QStringLiteral("Image Hash");
    // No default label is used, so an unrecognised type leaves the switch and is returned
    // unchanged below.
    case FilterRule::Type::Other:
        break;
    }
    return type;
}

QString FilterEditor::placeholderFor(const QString& type) {
    switch (FilterRule::kindOf(type)) {
    case FilterRule::Type::Regex:
        return QStringLiteral("Regex...");
    case FilterRule::Type::UserId:
        return QStringLiteral("e.g. AbCDeF12");
    case FilterRule::Type::Tripcode:
        return QStringLiteral("e.g. !TripCode");
    case FilterRule::Type::Country:
        return QStringLiteral("e.g. US");
    case FilterRule::Type::ImageHash:
        return QStringLiteral("Exact md5...");
    // Keywords and unknown types share the general placeholder after the switch.
    case FilterRule::Type::Keyword:
    case FilterRule::Type::Other:
        break;
    }
    return QStringLiteral("Pattern...");
}

QString FilterEditor::ruleLabel(const FilterRule& rule) {
    const QString& pattern = rule.pattern();
    // A pattern of exactly 20 units is shown whole; one of 25 becomes its first 20 plus "...", 23
    // in all.
    const QString shown = pattern.size() > labelPatternLength
                              ? pattern.left(labelPatternLength) + QStringLiteral("...")
                              : pattern;
    return actionLabel(rule.action()) + u' ' + typeLabel(rule.type()) + QStringLiteral(": ") + shown;
}

bool FilterEditor::hasRules() const {
    return m_store != nullptr && m_store->ruleCount() > 0;
}

QString FilterEditor::clearAllTip() const {
    return hasRules() ? QStringLiteral("Clear all filters") : QStringLiteral("No filters to clear");
}

void FilterEditor::setProfileName(const QString& name) {
    if (m_profileName == name)
        return;
    m_profileName = name;
    emit profileNameChanged();
}

// Gives "3 saved" for three profiles, and "0 saved" when there is no store.
QString FilterEditor::profileCountText() const {
    return QStringLiteral("%1 saved").arg(m_store != nullptr ? m_store->profileCount() : 0);
}

bool FilterEditor::hasProfiles() const {
    return m_store != nullptr && m_store->profileCount() > 0;
}

void FilterEditor::setDraftAction(const QString& action) {
    if (m_draftAction == action)
        return;
    m_draftAction = action;
    emit draftChanged();
}

void FilterEditor::setDraftType(const QString& type) {
    if (m_draftType == type)
        return;
    m_draftType = type;
    emit draftChanged();
}

void FilterEditor::setDraftCaseSensitive(bool caseSensitive) {
    if (m_draftCaseSensitive == caseSensitive)
        return;
    m_draftCaseSensitive = caseSensitive;
    emit draftChanged();
}

void FilterEditor::setDraftPattern(const QString& pattern) {
    if (m_draftPattern == pattern)
        return;
    m_draftPattern = pattern;
    emit draftChanged();
}

// The check is a trial lookup in the regex cache: a null result means the pattern was refused, and
// the message is then in error. The pattern is trimmed first, as addDraft and testedRule do, so
// the text checked is the text used.
QString FilterEditor::patternError(const QString& ruleId, const QString& type, const QString& pattern,
                                   bool caseSensitive) {
    const QString trimmed = pattern.trimmed();
    // A blank regex gives no error, so an empty form shows no message; canAdd rejects blank
    // patterns by its own test.
    if (FilterRule::kindOf(type) != FilterRule::Type::Regex || trimmed.isEmpty())
        return {};
    QString error;
    if (FilterRegexCache::instance().lookup(ruleId, trimmed, caseSensitive, &error) != nullptr)
        return {};
    return error;
}

QString FilterEditor::draftError() const {
    // The check box keeps its value when the type changes, so it is masked here for types that
    // ignore case sensitivity.
    return patternError(draftId, m_draftType, m_draftPattern, draftCaseAware() && m_draftCaseSensitive);
}

bool FilterEditor::draftCaseAware() const {
    return FilterRule::isCaseAware(m_draftType);
}

// The draft comes first and is present even without a store, matching the initial value of
// m_testerRuleId.
QVariantList FilterEditor::testerOptions() const {
    QVariantList options{option(draftId, QStringLiteral("Draft Rule"))};
    if (m_store != nullptr)
        for (const FilterRule& rule : m_store->rules())
            options.append(option(rule.id(), ruleLabel(rule)));
    return options;
}

void FilterEditor::setTesterRuleId(const QString& id) {
    if (m_testerRuleId == id)
        return;
    m_testerRuleId = id;
    emit testerChanged();
}

// Returns a copy, so the result stays valid when the store's list changes. A chosen rule that has
// since been deleted is not found and gives nullopt, which testerVerdict reports as NoRule.
std::optional<FilterRule> FilterEditor::testedRule() const {
    if (m_testerRuleId == draftId) {
        if (m_draftPattern.trimmed().isEmpty())
            return std::nullopt;
        // Built to resemble what addDraft would store: enabled, with a trimmed pattern, and with
        // no case setting at all for types that do not use one.
        return FilterRule(draftId, true, m_draftType, m_draftAction, m_draftPattern.trimmed(),
                          draftCaseAware() ? std::optional<bool>(m_draftCaseSensitive) : std::nullopt);
    }
    if (m_store != nullptr)
        for (const FilterRule& rule : m_store->rules())
            if (rule.id() == m_testerRuleId)
                return rule;
    return std::nullopt;
}

FilterEditor::TesterVerdict FilterEditor::testerVerdict() const {
    const std::optional<FilterRule> rule = testedRule();
    if (!rule)
        return TesterVerdict::NoRule;
    const Post sample = samplePost();
    // Only an active regex rule goes on to the steps below, which can tell invalid, switched off
    // and too slow apart. Other rules have just two outcomes, so the general matcher answers for
    // them.
    if (rule->kind() != FilterRule::Type::Regex || !rule->active())
        return matchesFilter(sample, *rule) ? TesterVerdict::Matches : TesterVerdict::NoMatch;
    // This test must come before the search, which dereferences the regex.
    if (rule->regex() == nullptr)
        return TesterVerdict::Invalid;
    if (rule->switchedOff())
        return TesterVerdict::SwitchedOff;
    // The sample takes the same path as a real post in the matcher: filter text first, then
    // validText, then the expression. Calling search directly keeps the Exceeded outcome visible,
    // where a plain yes or no would hide it.
    switch (rule->regex()->search(FilterRegex::validText(postFilterText(sample)))) {
    case FilterRegex::Outcome::Match:
        return TesterVerdict::Matches;
    case FilterRegex::Outcome::NoMatch:
        break;
    case FilterRegex::Outcome::Exceeded:
        return TesterVerdict::TooSlow;
    }
    return TesterVerdict::NoMatch;
}

QString FilterEditor::testerResult() const {
    switch (testerVerdict()) {
    case TesterVerdict::NoRule:
        return QStringLiteral("Add or select a rule to test.");
    case TesterVerdict::Matches:
        return QStringLiteral("Matches Sample");
    case TesterVerdict::NoMatch:
        break;
    case TesterVerdict::Invalid:
        return QStringLiteral("Invalid Pattern");
    case TesterVerdict::TooSlow:
        return QStringLiteral("Too Slow for This Sample");
    case TesterVerdict::SwitchedOff:
        return QStringLiteral("Switched Off: Too Slow");
    }
    return QStringLiteral("No Match");
}

// The sample is built as a JSON record, so the rules read it through the same Post accessors as
// any other post.
Post FilterEditor::samplePost() const {
    boost::json::object post;
    post["no"] = 1;
    post["resto"] = 0;
    // Pairs each record key with a pointer to its sample field, which avoids copying the strings;
    // the pointers are used only within this call.
    const std::pair<const char*, const QString*> fields[] = {
        {"sub", &m_sample.subject},       {"name", &m_sample.name},       {"id", &m_sample.posterId},
        {"trip", &m_sample.tripcode},     {"country", &m_sample.country}, {"md5", &m_sample.imageHash},
        {"filename", &m_sample.filename}, {"com", &m_sample.comment},
    };
    for (const auto& [key, value] : fields)
        if (!value->isEmpty())
            post[key] = json::fromQString(*value);
    return Post(std::move(post));
}

void FilterEditor::addDraft() {
    // canAdd is tested again here because this method can be invoked whatever state the view's
    // button is in.
    if (!canAdd() || m_store == nullptr)
        return;
    boost::json::object rule;
    rule["enabled"] = true;
    rule["type"] = json::fromQString(m_draftType);
    rule["action"] = json::fromQString(m_draftAction);
    rule["pattern"] = json::fromQString(m_draftPattern.trimmed());
    // The key is written only for types that use it, so other stored rules carry no case setting.
    if (draftCaseAware())
        rule["caseSensitive"] = m_draftCaseSensitive;
    m_store->addFilter(rule);
    // Comes last because the rule above is built from the draft pattern. It also emits
    // draftChanged, which turns canAdd false.
    setDraftPattern(QString());
}

void FilterEditor::saveProfile() {
    if (m_store == nullptr)
        return;
    m_store->createProfileFromCurrent(m_profileName);
    setProfileName(QString());
}

void FilterEditor::editPattern(const QString& ruleId, const QString& text) {
    if (m_store == nullptr)
        return;
    for (const FilterRule& rule : m_store->rules()) {
        if (rule.id() != ruleId)
            continue;
        // The pattern is checked with the stored rule's type and case setting, since the caller
        // passes only the text. On refusal the store is not touched, so the rule keeps its last
        // accepted pattern.
        if (const QString error = patternError(ruleId, rule.type(), text, rule.caseSensitive());
            !error.isEmpty()) {
            m_rules->setTypedPattern(ruleId, text, error);
            return;
        }
        // Leaving the loop before updateFilter means the rule list is not changed while it is
        // being walked.
        break;
    }
    // The typed text is recorded before the store is updated, so a refresh of the list set off by
    // the update already finds it. No error is passed, unlike in the refusal above.
    m_rules->setTypedPattern(ruleId, text);
    m_store->updateFilter(ruleId, boost::json::object{{"pattern", json::fromQString(text)}});
}

void FilterEditor::resumeTested() {
    // The draft is not in the store, so there is nothing to resume for it.
    if (m_store != nullptr && m_testerRuleId != draftId)
        m_store->resumeFilter(m_testerRuleId);
}

void FilterEditor::resetSample() {
    if (m_sample == Sample{})
        return;
    // A fresh Sample brings back the default name as well as the empty fields.
    m_sample = Sample{};
    emit sampleChanged();
}

// The one setter behind all the sample properties; the pointer to member picks the field. An
// unchanged text emits nothing, so a two-way binding in the view does not loop.
void FilterEditor::setSample(QString Sample::*field, const QString& text) {
    if (m_sample.*field == text)
        return;
    m_sample.*field = text;
    emit sampleChanged();
}

void FilterEditor::syncRules() {
    if (m_store != nullptr)
        m_rules->setRules(m_store->rules());
    // Emitted after the model is filled, so listeners that read the model see the new rules.
    emit rulesChanged();
}

void FilterEditor::syncProfiles() {
    // The active profile is passed along with the list, which is why activeProfileIdChanged is
    // connected to this method too.
    if (m_store != nullptr)
        m_profiles->setProfiles(m_store->profileList(), m_store->activeProfile());
    emit profilesChanged();
}
