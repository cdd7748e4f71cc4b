#include "ui/library/filters/filtermatcher.h"

#include "ui/library/filters/filtermatching.h"
#include "ui/library/filters/filterregex.h"
#include "ui/sites/records.h"

#include <optional>

namespace {

// The parts of one post that rules compare, each made on first use.
class Subject {
public:
    explicit Subject(const Post& post)
        : m_post(post) {}

    [[nodiscard]] const Post& post() const { return m_post; }
    const QString& text() {
        if (!m_text)
            m_text = postFilterText(m_post);
        return *m_text;
    }
    const QString& foldedText() {
        if (!m_foldedText)
            m_foldedText = text().toLower();
        return *m_foldedText;
    }
    // The filter text as the expression engine takes it.
    const QString& regexText() {
        if (!m_regexText)
            m_regexText = FilterRegex::validText(text());
        return *m_regexText;
    }

private:
    const Post& m_post;
    std::optional<QString> m_text;
    std::optional<QString> m_foldedText;
    std::optional<QString> m_regexText;
};

bool hasCountry(const Post& post, const QString& code) {
    for (const QString& value : {post.country(), post.boardFlag()}) {
        const QString trimmed = value.trimmed();
        if (!trimmed.isEmpty() && trimmed.toUpper() == code)
            return true;
    }
    return false;
}

// An active rule against a post.
bool matchOne(Subject& subject, const FilterRule& rule) {
    const Post& post = subject.post();
    switch (rule.kind()) {
    case FilterRule::Type::Keyword:
        return (rule.caseSensitive() ? subject.text() : subject.foldedText()).contains(rule.foldedPattern());
    case FilterRule::Type::Regex:
        return rule.regex() != nullptr && rule.regex()->matches(subject.regexText());
    case FilterRule::Type::UserId: {
        const QString id = post.posterId();
        return !id.isEmpty() && id.toLower() == rule.foldedPattern();
    }
    case FilterRule::Type::Tripcode: {
        const QString trip = post.trip();
        return !trip.isEmpty() &&
               (rule.caseSensitive() ? trip : trip.toLower()).contains(rule.foldedPattern());
    }
    case FilterRule::Type::Country:
        return hasCountry(post, rule.foldedPattern());
    case FilterRule::Type::ImageHash: {
        const QString md5 = post.md5();
        return !md5.isEmpty() && md5 == rule.pattern();
    }
    case FilterRule::Type::Other:
        return false;
    }
    return false;
}

} // namespace

FilterMatcher::FilterMatcher(QList<FilterRule> rules)
    : m_rules(std::move(rules)) {
    for (int i = 0; i < int(m_rules.size()); ++i) {
        const FilterRule& rule = m_rules.at(i);
        if (!rule.active())
            continue;
        if (rule.kind() == FilterRule::Type::Keyword)
            (rule.caseSensitive() ? m_exactKeywords : m_foldedKeywords).add(rule.foldedPattern(), i);
        else
            m_otherRules.push_back(i);
    }
    m_foldedKeywords.build();
    m_exactKeywords.build();
}

void FilterMatcher::collect(const Post& post, std::vector<char>& hits) const {
    Subject subject(post);
    if (!m_foldedKeywords.empty())
        m_foldedKeywords.scan(subject.foldedText(), hits);
    if (!m_exactKeywords.empty())
        m_exactKeywords.scan(subject.text(), hits);
    for (const int index : m_otherRules)
        if (matchOne(subject, m_rules.at(index)))
            hits[size_t(index)] = 1;
}

FilterVerdict FilterMatcher::evaluate(const Post& post) const {
    FilterVerdict verdict;
    if (m_rules.isEmpty())
        return verdict;
    std::vector<char> hits(size_t(m_rules.size()), 0);
    collect(post, hits);
    for (int i = 0; i < int(m_rules.size()); ++i) {
        if (hits[size_t(i)] == 0)
            continue;
        const FilterRule& rule = m_rules.at(i);
        verdict.matches.append(rule);
        if (rule.hides()) {
            verdict.hide = true;
            verdict.hideMatches.append(rule);
        }
        if (rule.highlights()) {
            verdict.highlight = true;
            verdict.highlightMatches.append(rule);
        }
    }
    return verdict;
}

FilterFlags FilterMatcher::flags(const Post& post) const {
    FilterFlags flags;
    if (m_rules.isEmpty())
        return flags;
    std::vector<char> hits(size_t(m_rules.size()), 0);
    collect(post, hits);
    for (int i = 0; i < int(m_rules.size()); ++i) {
        if (hits[size_t(i)] == 0)
            continue;
        flags.hide = flags.hide || m_rules.at(i).hides();
        flags.highlight = flags.highlight || m_rules.at(i).highlights();
    }
    return flags;
}

bool FilterMatcher::matches(const Post& post, const FilterRule& rule) {
    if (!rule.active())
        return false;
    Subject subject(post);
    return matchOne(subject, rule);
}
