/*
 * Keeps rules and profiles as JSON arrays and mirrors them in typed lists, one entry per element
 * at the same index, so a rule is found in the typed list and changed in the JSON. An action that
 * edits stored data changes the JSON, gathers Filters, Profiles and ActiveId bits for what it
 * touched, and passes them to commit, which rebuilds the lists, emits the signals and then saves.
 * setState does the same without the save. Switching a regex off or on only drops the cached
 * matcher and signals, since nothing stored has changed.
 */
#include "ui/library/filters/filtersstore.h"

#include "host/json.h"
#include "sites/records.h"
#include "ui/library/filters/filtereditor.h"
#include "ui/library/filters/filtermatcher.h"
#include "ui/library/filters/filterregex.h"
#include "ui/library/filters/filterregexcache.h"
#include "ui/library/filters/quickrules.h"
#include "ui/library/records/jsonvariant.h"

#include <QDateTime>
#include <QQmlEngine>
#include <QRandomGenerator>
#include <QUuid>

const QString FiltersStore::storeName = QStringLiteral("ostrivane-filters-v1");

namespace {

// Copies into the default memory resource, whatever the source document used.
boost::json::array ownedArray(const boost::json::array& array) {
    return boost::json::array(array, boost::json::storage_ptr());
}

// Anything but an object gives an empty one, so merging a change into a malformed entry starts
// afresh instead of failing.
boost::json::object objectOf(const boost::json::value& value) {
    return value.is_object() ? boost::json::object(value.get_object(), boost::json::storage_ptr())
                             : boost::json::object();
}

// A pattern that is missing or not text stays as it is.
void trimPattern(boost::json::object& rule) {
    if (auto* pattern = rule.if_contains("pattern"); pattern != nullptr && pattern->is_string())
        *pattern = json::fromQString(json::toQString(pattern->get_string()).trimmed());
}

// A new rule: the id first, then the fields in the order of the rule record, then any others.
boost::json::object newRule(const boost::json::object& given) {
    boost::json::object rule;
    rule["id"] = json::fromQString(FiltersStore::newFilterId());
    // A field that was not given stays absent; no default is written for it.
    for (const char* key : {"enabled", "type", "action", "pattern", "caseSensitive"})
        if (const auto* value = given.if_contains(key))
            rule[key] = *value;
    // The contains test also skips an id among the given fields, so a rule copied from another
    // still gets its own.
    for (const auto& member : given)
        if (!rule.contains(member.key()))
            rule[member.key()] = member.value();
    trimPattern(rule);
    return rule;
}

// A map that cannot be turned into an object counts as empty: updateFilter then changes nothing,
// and addFilter stores a rule with only an id.
boost::json::object mapToObject(const QVariantMap& map) {
    return jsonvariant::objectOf(map).value_or(boost::json::object());
}

} // namespace

FiltersStore::FiltersStore(PersistenceAdapter* storage, QObject* parent)
    : PersistedStore(storeName, storage, parent)
    , m_clock([] { return QDateTime::currentMSecsSinceEpoch(); }) {
    // Queued: the switch happens in the middle of some consumer's evaluation.
    connect(&FilterRegexCache::instance(), &FilterRegexCache::switchedOff, this,
            &FiltersStore::expressionSwitchedOff, Qt::QueuedConnection);
}

FiltersStore::~FiltersStore() = default;

// Built on first use and shared until the rules change. A caller still holding the previous
// matcher keeps it alive, because reset drops only the store's own reference.
std::shared_ptr<const FilterMatcher> FiltersStore::matcher() const {
    if (m_matcher == nullptr)
        m_matcher = std::make_shared<const FilterMatcher>(m_rules);
    return m_matcher;
}

QString FiltersStore::newFilterId() {
    const QUuid uuid = QUuid::createUuid();
    if (!uuid.isNull())
        return uuid.toString(QUuid::WithoutBraces);
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString id = QStringLiteral("f_") + QString::number(QDateTime::currentMSecsSinceEpoch(), 36) + u'_';
    // bounded(36) gives 0 to 35, one index for each of the 36 digits.
    for (int i = 0; i < 8; ++i)
        id += QLatin1Char(digits[QRandomGenerator::global()->bounded(36)]);
    return id;
}

void FiltersStore::addFilter(const QVariantMap& rule) {
    addFilter(mapToObject(rule));
}

// The map overload and the quick rules end here too, so each added rule gets its id and its
// trimming from newRule.
void FiltersStore::addFilter(const boost::json::object& rule) {
    m_filters.push_back(newRule(rule));
    commit(Filters);
}

void FiltersStore::updateFilter(const QString& id, const QVariantMap& changes) {
    updateFilter(id, mapToObject(changes));
}

// Walks the whole list, as several rules may carry the same id, and commits once at the end if at
// least one of them really changed.
void FiltersStore::updateFilter(const QString& id, const boost::json::object& changes) {
    bool changed = false;
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        if (m_rules.at(i).id() != id)
            continue;
        // Index i fits both lists because refresh builds m_rules with one entry per element of
        // m_filters.
        auto& stored = m_filters[size_t(i)];
        // Merges into a copy, so the result can still be compared with the stored rule.
        boost::json::object rule = objectOf(stored);
        for (const auto& change : changes)
            rule[change.key()] = change.value();
        if (changes.contains("pattern"))
            trimPattern(rule);
        // Compared after trimming, so " cat " given for a stored "cat" neither saves nor signals.
        if (stored.is_object() && stored.get_object() == rule)
            continue;
        stored = std::move(rule);
        changed = true;
    }
    if (changed)
        commit(Filters);
}

// m_rules stays as it was until commit, so the indexes keep matching while the remaining entries
// are copied.
void FiltersStore::removeFilter(const QString& id) {
    boost::json::array kept;
    for (qsizetype i = 0; i < m_rules.size(); ++i)
        if (m_rules.at(i).id() != id)
            kept.push_back(m_filters[size_t(i)]);
    // Equal sizes mean that no rule had the id.
    if (kept.size() == m_filters.size())
        return;
    m_filters = std::move(kept);
    commit(Filters);
}

void FiltersStore::toggleEnabled(const QString& id) {
    bool changed = false;
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        if (m_rules.at(i).id() != id)
            continue;
        boost::json::object rule = objectOf(m_filters[size_t(i)]);
        // Negates the value as FilterRule reads it, so a missing or malformed field ends up as a
        // plain true or false.
        rule["enabled"] = !m_rules.at(i).enabled();
        m_filters[size_t(i)] = std::move(rule);
        changed = true;
    }
    if (changed)
        commit(Filters);
}

void FiltersStore::resumeFilter(const QString& id) {
    bool resumed = false;
    for (const FilterRule& rule : std::as_const(m_rules)) {
        if (rule.id() == id && rule.switchedOff()) {
            // Acts on the compiled expression and not on the JSON, which is why commit is not
            // called.
            rule.regex()->resume();
            resumed = true;
        }
    }
    if (!resumed)
        return;
    m_matcher.reset();
    emit filtersChanged();
}

// The queued signal may arrive after the rule was edited or removed. The key is made from id,
// pattern and case flag, so one that fits no current rule is ignored.
void FiltersStore::expressionSwitchedOff(const QString& key) {
    for (const FilterRule& rule : std::as_const(m_rules)) {
        if (rule.kind() == FilterRule::Type::Regex &&
            FilterRegexCache::keyOf(rule.id(), rule.pattern(), rule.caseSensitive()) == key) {
            // One match is enough, since the new matcher and the signal cover the whole list.
            m_matcher.reset();
            emit filtersChanged();
            return;
        }
    }
}

void FiltersStore::clearAll() {
    // Without this return, a second clear on an empty list would replace the kept rules with
    // nothing and end the undo.
    if (m_filters.empty())
        return;
    m_cleared = std::exchange(m_filters, {});
    commit(Filters);
    // Sent after commit, so the typed lists have been rebuilt and filtersChanged has gone out
    // before it.
    emit filtersCleared(int(m_cleared.size()));
}

void FiltersStore::undoClearAll() {
    if (m_cleared.empty())
        return;
    // The exchange empties m_cleared, so a second undo finds nothing. With A and B cleared and C
    // added since, the result is A, B, C.
    boost::json::array restored = std::exchange(m_cleared, {});
    for (auto& rule : m_filters)
        restored.push_back(std::move(rule));
    m_filters = std::move(restored);
    commit(Filters);
}

void FiltersStore::createProfileFromCurrent(const QString& name) {
    QString profileName = name.trimmed();
    // With two profiles saved, a blank name becomes "Profile 3".
    if (profileName.isEmpty())
        profileName = QStringLiteral("Profile %1").arg(m_profiles.size() + 1);
    const QString id = newFilterId();
    // Read once, so both timestamps of a new profile are equal.
    const qint64 now = m_clock();
    boost::json::object profile;
    profile["id"] = json::fromQString(id);
    profile["name"] = json::fromQString(profileName);
    // A copy by value, so later edits of the rules do not reach the profile.
    profile["filters"] = m_filters;
    profile["createdAt"] = now;
    profile["updatedAt"] = now;
    m_profiles.insert(m_profiles.begin(), std::move(profile));
    // setActive adds its bit through the reference; with the new id this becomes Profiles |
    // ActiveId, 2 | 4 = 6.
    int parts = Profiles;
    setActive(id, parts);
    commit(parts);
}

void FiltersStore::loadProfile(const QString& id) {
    const int index = profileIndex(id);
    if (index < 0)
        return;
    m_cleared = {}; // an undo of an earlier clear would mix the two lists
    // get_object fits here because profileIndex returns only entries that are objects.
    const auto* filters = m_profiles[size_t(index)].get_object().if_contains("filters");
    m_filters =
        filters != nullptr && filters->is_array() ? ownedArray(filters->get_array()) : boost::json::array();
    int parts = Filters;
    setActive(id, parts);
    commit(parts);
}

void FiltersStore::overwriteProfileFromCurrent(const QString& id) {
    // Checked first, so an id that no profile carries cannot become active.
    if (profileIndex(id) < 0)
        return;
    const qint64 now = m_clock();
    for (qsizetype i = 0; i < m_profileList.size(); ++i) {
        if (m_profileList.at(i).id() != id || !m_profiles[size_t(i)].is_object())
            continue;
        // Only these two fields are replaced; the name, createdAt and unknown fields stay.
        auto& profile = m_profiles[size_t(i)].get_object();
        profile["filters"] = m_filters;
        profile["updatedAt"] = now;
    }
    int parts = Profiles;
    setActive(id, parts);
    commit(parts);
}

void FiltersStore::deleteProfile(const QString& id) {
    boost::json::array kept;
    for (qsizetype i = 0; i < m_profileList.size(); ++i)
        if (m_profileList.at(i).id() != id)
            kept.push_back(m_profiles[size_t(i)]);
    int parts = 0;
    if (kept.size() != m_profiles.size()) {
        m_profiles = std::move(kept);
        parts |= Profiles;
    }
    // Tested apart from the removal, so an active id that no profile carries is cleared too.
    if (m_activeProfileId == id)
        setActive(std::nullopt, parts);
    if (parts != 0)
        commit(parts);
}

void FiltersStore::replaceFromSync(const QVariant& filters, const QVariant& profiles,
                                   const QVariant& activeProfileId) {
    // An undefined active id is of no accepted form; give it one that is neither text nor null.
    const boost::json::value active = activeProfileId.isValid() ? jsonvariant::toJson(activeProfileId)
                                                                : boost::json::value(boost::json::array());
    replaceFromSync(jsonvariant::toJson(filters), jsonvariant::toJson(profiles), active);
}

void FiltersStore::replaceFromSync(const boost::json::value& filters, const boost::json::value& profiles,
                                   const boost::json::value& activeProfileId) {
    // The undo list goes whichever parts are accepted, so rules from before the import cannot be
    // put back into the imported list.
    m_cleared = {};
    int parts = 0;
    if (filters.is_array()) {
        m_filters = ownedArray(filters.get_array());
        parts |= Filters;
    }
    if (profiles.is_array()) {
        m_profiles = ownedArray(profiles.get_array());
        parts |= Profiles;
    }
    if (activeProfileId.is_string() || activeProfileId.is_null()) {
        m_activeProfileId = activeProfileId.is_string()
                                ? std::optional<QString>(json::toQString(activeProfileId.get_string()))
                                : std::nullopt;
        // Unlike setActive, this sets the bit without comparing, so importing the same id signals
        // again.
        parts |= ActiveId;
    }
    if (parts != 0)
        commit(parts);
}

QVariantList FiltersStore::quickRuleOptions(const QVariant& post, bool idPairOnly) const {
    // Stays a default Post when the value is neither a Post nor convertible to an object.
    Post record;
    if (post.metaType() == QMetaType::fromType<Post>()) {
        record = post.value<Post>();
    } else if (auto object = jsonvariant::objectOf(post)) {
        record = Post(std::move(*object));
    }
    QVariantList options;
    for (const QuickRule& rule : quickRulesFor(record, idPairOnly))
        options.append(QVariantMap{{QStringLiteral("label"), rule.label},
                                   {QStringLiteral("type"), rule.type},
                                   {QStringLiteral("action"), rule.action},
                                   {QStringLiteral("pattern"), rule.pattern}});
    return options;
}

void FiltersStore::addQuickRule(const QString& type, const QString& action, const QString& pattern) {
    boost::json::object rule;
    rule["enabled"] = true;
    rule["type"] = json::fromQString(type);
    rule["action"] = json::fromQString(action);
    rule["pattern"] = json::fromQString(pattern);
    addFilter(rule);
}

void FiltersStore::addQuickRule(const QuickRule& rule) {
    addQuickRule(rule.type, rule.action, rule.pattern);
}

FilterEditor* FiltersStore::createEditor(QObject* owner) {
    auto* editor = new FilterEditor(this, owner);
    // Owned by its view, not by the script engine's collector.
    QQmlEngine::setObjectOwnership(editor, QQmlEngine::CppOwnership);
    return editor;
}

boost::json::object FiltersStore::state() const {
    boost::json::object state;
    state["filters"] = m_filters;
    state["profiles"] = m_profiles;
    state["activeProfileId"] = m_activeProfileId ? boost::json::value(json::fromQString(*m_activeProfileId))
                                                 : boost::json::value(nullptr);
    return state;
}

void FiltersStore::setState(boost::json::object next) {
    m_cleared = {};
    const auto* filters = next.if_contains("filters");
    m_filters =
        filters != nullptr && filters->is_array() ? ownedArray(filters->get_array()) : boost::json::array();
    const auto* profiles = next.if_contains("profiles");
    m_profiles = profiles != nullptr && profiles->is_array() ? ownedArray(profiles->get_array())
                                                             : boost::json::array();
    const auto* active = next.if_contains("activeProfileId");
    m_activeProfileId = active != nullptr && active->is_string()
                            ? std::optional<QString>(json::toQString(active->get_string()))
                            : std::nullopt;
    // No list is derived from the active id, so its bit is not needed here. The signals follow
    // once all three parts are in place.
    refresh(Filters | Profiles);
    emit filtersChanged();
    emit profilesChanged();
    emit activeProfileIdChanged();
}

QVariantList FiltersStore::filtersVariant() const {
    return jsonvariant::toVariant(m_filters).toList();
}

QVariantList FiltersStore::profilesVariant() const {
    return jsonvariant::toVariant(m_profiles).toList();
}

QVariant FiltersStore::activeProfileIdVariant() const {
    // fromValue(nullptr) reaches QML as null, where an invalid QVariant would be undefined.
    return m_activeProfileId ? QVariant(*m_activeProfileId) : QVariant::fromValue(nullptr);
}

// The refresh runs before the signals, so handlers read the new rules, profiles and matcher.
void FiltersStore::commit(int parts) {
    refresh(parts);
    if (parts & Filters)
        emit filtersChanged();
    if (parts & Profiles)
        emit profilesChanged();
    if (parts & ActiveId)
        emit activeProfileIdChanged();
    saveState();
}

// Has to follow each change of m_filters or m_profiles, or the indexes of the JSON and typed lists
// no longer match.
void FiltersStore::refresh(int parts) {
    if (parts & Filters) {
        m_rules.clear();
        m_rules.reserve(qsizetype(m_filters.size()));
        for (const auto& rule : m_filters)
            m_rules.append(FilterRule(rule));
        m_matcher.reset();
    }
    if (parts & Profiles) {
        m_profileList.clear();
        m_profileList.reserve(qsizetype(m_profiles.size()));
        for (const auto& profile : m_profiles)
            m_profileList.append(FilterProfile(profile));
    }
}

// Gives the first match, or -1; an entry that is not an object is passed over even if its id fits.
int FiltersStore::profileIndex(const QString& id) const {
    for (qsizetype i = 0; i < m_profileList.size(); ++i)
        if (m_profileList.at(i).id() == id && m_profiles[size_t(i)].is_object())
            return int(i);
    return -1;
}

// Setting the id that is already active leaves parts alone, so overwriting the active profile
// emits profilesChanged but not activeProfileIdChanged.
void FiltersStore::setActive(std::optional<QString> id, int& parts) {
    if (m_activeProfileId == id)
        return;
    m_activeProfileId = std::move(id);
    parts |= ActiveId;
}
