#pragma once

#include <QString>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <memory>
#include <optional>

class FilterRegex;

// A content filter rule (FilterRule), read leniently from its stored JSON: a text field may arrive
// as a number, `enabled` and `caseSensitive` count by truthiness, anything missing reads as empty.
// Immutable; what matching needs (the trimmed pattern, its folded form, the compiled expression of
// a regex rule) is prepared when the rule is made, so matching many posts repeats none of it.
class FilterRule {
public:
    enum class Type { Keyword, Regex, UserId, Tripcode, Country, ImageHash, Other };

    FilterRule() = default;
    explicit FilterRule(const boost::json::value& json);
    FilterRule(QString id, bool enabled, QString type, QString action, QString pattern,
               std::optional<bool> caseSensitive = std::nullopt);

    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] bool enabled() const { return m_enabled; }
    [[nodiscard]] const QString& type() const { return m_type; }
    [[nodiscard]] Type kind() const { return m_kind; }
    [[nodiscard]] const QString& action() const { return m_action; }
    [[nodiscard]] bool hides() const { return m_action == u"hide"; }
    [[nodiscard]] bool highlights() const { return m_action == u"highlight"; }
    // The pattern as stored, and trimmed (what matching uses).
    [[nodiscard]] const QString& storedPattern() const { return m_storedPattern; }
    [[nodiscard]] const QString& pattern() const { return m_pattern; }
    // True only when `caseSensitive` is set and true; the other types ignore it.
    [[nodiscard]] bool caseSensitive() const { return m_caseSensitive; }
    // Whether the type honours caseSensitive ("keyword", "regex", "tripcode").
    [[nodiscard]] bool caseAware() const { return isCaseAware(m_type); }
    // Enabled with a non-blank pattern: only such rules are ever evaluated.
    [[nodiscard]] bool active() const { return m_enabled && !m_pattern.isEmpty(); }

    // The pattern as matching compares it: lower-cased for case-insensitive keywords and tripcodes
    // and for poster IDs, upper-cased for countries, else unchanged.
    [[nodiscard]] const QString& foldedPattern() const { return m_foldedPattern; }
    // The compiled expression of a regex rule with a pattern; null when it does not compile.
    [[nodiscard]] const FilterRegex* regex() const { return m_regex.get(); }
    // The engine's message when a regex rule's pattern does not compile, else empty.
    [[nodiscard]] const QString& regexError() const { return m_regexError; }
    // A regex rule switched off for exceeding the matching bound (it matches nothing until switched
    // on again). Read live: the expression is shared by every copy of the rule.
    [[nodiscard]] bool switchedOff() const;

    // {"id","enabled","type","action","pattern"[,"caseSensitive"]}, for rules made from fields.
    [[nodiscard]] boost::json::object toJson() const;

    [[nodiscard]] static Type kindOf(const QString& type);
    [[nodiscard]] static bool isCaseAware(const QString& type);

private:
    void prepare();

    QString m_id;
    bool m_enabled = false;
    QString m_type;
    Type m_kind = Type::Other;
    QString m_action;
    QString m_storedPattern;
    QString m_pattern;
    std::optional<bool> m_caseSensitiveField;
    bool m_caseSensitive = false;
    QString m_foldedPattern;
    std::shared_ptr<const FilterRegex> m_regex;
    QString m_regexError;
};
