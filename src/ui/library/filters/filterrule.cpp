/*
 * Reads filter rules from JSON or from separate fields and derives what matching needs. Both of
 * these constructors fill the stored fields first and then call prepare, which works out the rest
 * and fetches a regex rule's shared expression from the cache. The stored pattern stays beside the
 * derived ones, so toJson can write it untrimmed.
 */
#include "ui/library/filters/filterrule.h"

#include "host/json.h"
#include "ui/library/filters/filterregex.h"
#include "ui/library/filters/filterregexcache.h"

#include <cmath>

namespace {

// Follows JavaScript: missing, null, false, 0, NaN and "" are false. Arrays and objects are true
// even when empty, and so is the string "false".
bool truthy(const boost::json::value* value) {
    if (value == nullptr)
        return false;
    switch (value->kind()) {
    case boost::json::kind::null:
        return false;
    case boost::json::kind::bool_:
        return value->get_bool();
    case boost::json::kind::string:
        return !value->get_string().empty();
    case boost::json::kind::int64:
    case boost::json::kind::uint64:
    case boost::json::kind::double_: {
        const double number = value->to_number<double>();
        return number != 0 && !std::isnan(number);
    }
    default:
        return true;
    }
}

} // namespace

FilterRule::FilterRule(const boost::json::value& json) {
    if (const auto* object = json.if_object()) {
        m_id = json::textOf(object->if_contains("id"));
        m_enabled = truthy(object->if_contains("enabled"));
        m_type = json::textOf(object->if_contains("type"));
        m_action = json::textOf(object->if_contains("action"));
        m_storedPattern = json::textOf(object->if_contains("pattern"));
        // A missing field stays unset and toJson leaves it out again; a present null becomes false
        // and is written as false.
        if (const auto* caseSensitive = object->if_contains("caseSensitive"))
            m_caseSensitiveField = truthy(caseSensitive);
    }
    // Also runs when the value is not an object: the rule is then disabled with an empty pattern,
    // so it is never active.
    prepare();
}

FilterRule::FilterRule(QString id, bool enabled, QString type, QString action, QString pattern,
                       std::optional<bool> caseSensitive)
    : m_id(std::move(id))
    , m_enabled(enabled)
    , m_type(std::move(type))
    , m_action(std::move(action))
    , m_storedPattern(std::move(pattern))
    , m_caseSensitiveField(caseSensitive) {
    prepare();
}

// Kind, trimmed pattern and case setting come first, because the folding and the cache lookup
// depend on them. A keyword " AbC " that ignores case gets the pattern "AbC" and the folded form
// "abc". A blank regex pattern is not compiled and so reports no error.
void FilterRule::prepare() {
    m_kind = kindOf(m_type);
    m_pattern = m_storedPattern.trimmed();
    m_caseSensitive = m_caseSensitiveField.value_or(false);
    switch (m_kind) {
    case Type::Keyword:
    case Type::Tripcode:
        m_foldedPattern = m_caseSensitive ? m_pattern : m_pattern.toLower();
        break;
    case Type::UserId:
        m_foldedPattern = m_pattern.toLower();
        break;
    case Type::Country:
        m_foldedPattern = m_pattern.toUpper();
        break;
    default:
        m_foldedPattern = m_pattern;
        break;
    }
    // Disabled rules are compiled too, so a broken pattern is shown before the rule is switched on.
    if (m_kind == Type::Regex && !m_pattern.isEmpty())
        m_regex = FilterRegexCache::instance().lookup(m_id, m_pattern, m_caseSensitive, &m_regexError);
}

bool FilterRule::switchedOff() const {
    return m_regex != nullptr && m_regex->exceeded();
}

boost::json::object FilterRule::toJson() const {
    boost::json::object object;
    object["id"] = json::fromQString(m_id);
    object["enabled"] = m_enabled;
    object["type"] = json::fromQString(m_type);
    object["action"] = json::fromQString(m_action);
    object["pattern"] = json::fromQString(m_storedPattern);
    if (m_caseSensitiveField)
        object["caseSensitive"] = *m_caseSensitiveField;
    return object;
}

// The comparison is exact, so "Keyword" gives Other. The type's text is kept separately, and
// toJson writes an unknown type back unchanged.
FilterRule::Type FilterRule::kindOf(const QString& type) {
    if (type == u"keyword")
        return Type::Keyword;
    if (type == u"regex")
        return Type::Regex;
    if (type == u"userId")
        return Type::UserId;
    if (type == u"tripcode")
        return Type::Tripcode;
    if (type == u"country")
        return Type::Country;
    if (type == u"imageHash")
        return Type::ImageHash;
    return Type::Other;
}

// Has to agree with the kinds for which prepare uses the case setting: keyword and tripcode
// folding, and regex compilation.
bool FilterRule::isCaseAware(const QString& type) {
    return type == u"keyword" || type == u"regex" || type == u"tripcode";
}
