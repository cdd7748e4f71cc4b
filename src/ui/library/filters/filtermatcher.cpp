/*
 * Tests posts against a fixed list of filter rules. The constructor sorts the active rules into
 * two keyword scanners, one for each kind of case handling, and a list of rules to be tried one at
 * a time. For each post, collect marks the rules that hit in a buffer indexed by rule position,
 * and evaluate or flags turns those marks into a full verdict or just two booleans. The forms of
 * the post's text that rules compare are made on demand and shared by the rules of that pass.
 */
#include "ui/library/filters/filtermatcher.h"

#include "sites/records.h"
#include "ui/library/filters/filtermatching.h"
#include "ui/library/filters/filterregex.h"

#include <QStringList>

#include <optional>

namespace {

// The lower-cased text. Most posts are plain ASCII, which is lowered here in one pass (several times
// faster than the full Unicode mapping); any other text takes the full mapping.
QString lowered(const QString& text) {
    const auto* data = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype size = text.size();
    bool upper = false;
    for (qsizetype i = 0; i < size; ++i) {
        // A single unit outside ASCII hands the whole text to the full mapping, since the +32 step
        // below is right only for A to Z.
        if (data[i] >= 0x80)
            return text.toLower();
        upper = upper || (data[i] >= u'A' && data[i] <= u'Z');
    }
    // Without capitals the text is returned as it is, and Qt's implicit sharing makes that copy
    // cheap.
    if (!upper)
        return text;
    // The memory starts uninitialized, so the loop below has to write all size units.
    QString out(size, Qt::Uninitialized);
    char16_t* target = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < size; ++i)
        target[i] = data[i] >= u'A' && data[i] <= u'Z' ? char16_t(data[i] + 32) : data[i];
    return out;
}

// The parts of one post that rules compare, each read from the record once and made on first use.
class Subject {
public:
    // Keeps a reference, so the post must outlive the Subject; here both live within one call.
    explicit Subject(const Post& post)
        : m_post(post) {}

    const QString& text() {
        if (!m_text)
            m_text = postFilterText(m_post);
        return *m_text;
    }
    const QString& foldedText() {
        if (!m_foldedText)
            m_foldedText = lowered(text());
        return *m_foldedText;
    }
    // The filter text as the expression engine takes it.
    const QString& regexText() {
        if (!m_regexText)
            m_regexText = FilterRegex::validText(text());
        return *m_regexText;
    }
    const QString& foldedPosterId() {
        if (!m_foldedPosterId)
            m_foldedPosterId = m_post.posterId().toLower();
        return *m_foldedPosterId;
    }
    const QString& trip() {
        if (!m_trip)
            m_trip = m_post.trip();
        return *m_trip;
    }
    const QString& foldedTrip() {
        if (!m_foldedTrip)
            m_foldedTrip = trip().toLower();
        return *m_foldedTrip;
    }
    // The country and flag codes: trimmed, non-empty, upper-cased.
    const QStringList& countryCodes() {
        // The optional records that the value was worked out, even when it is empty, so a post
        // with no codes is not read again for the next country rule. The other accessors rely on
        // the same distinction.
        if (!m_countryCodes) {
            m_countryCodes.emplace();
            for (const QString& value : {m_post.country(), m_post.boardFlag()})
                if (const QString code = value.trimmed(); !code.isEmpty())
                    m_countryCodes->append(code.toUpper());
        }
        return *m_countryCodes;
    }
    const QString& md5() {
        if (!m_md5)
            m_md5 = m_post.md5();
        return *m_md5;
    }

private:
    const Post& m_post;
    std::optional<QString> m_text;
    std::optional<QString> m_foldedText;
    std::optional<QString> m_regexText;
    std::optional<QString> m_foldedPosterId;
    std::optional<QString> m_trip;
    std::optional<QString> m_foldedTrip;
    std::optional<QStringList> m_countryCodes;
    std::optional<QString> m_md5;
};

// An active rule against a post.
bool matchOne(Subject& subject, const FilterRule& rule) {
    // The caller must have checked rule.active(), as this switch does not. foldedPattern() is
    // compared directly, so it has to be in the same case as the text chosen for it.
    switch (rule.kind()) {
    // Reached through matches() only, because collect leaves keyword rules to the scanners.
    case FilterRule::Type::Keyword:
        return (rule.caseSensitive() ? subject.text() : subject.foldedText()).contains(rule.foldedPattern());
    case FilterRule::Type::Regex:
        return rule.regex() != nullptr && rule.regex()->matches(subject.regexText());
    case FilterRule::Type::UserId: {
        const QString& id = subject.foldedPosterId();
        // A post without an ID never matches. The comparison covers the whole ID, whereas
        // tripcodes below match on any part.
        return !id.isEmpty() && id == rule.foldedPattern();
    }
    case FilterRule::Type::Tripcode: {
        if (subject.trip().isEmpty())
            return false;
        return (rule.caseSensitive() ? subject.trip() : subject.foldedTrip()).contains(rule.foldedPattern());
    }
    case FilterRule::Type::Country:
        return subject.countryCodes().contains(rule.foldedPattern());
    case FilterRule::Type::ImageHash:
        // Compared exactly, with no case folding, because base64 text is case-sensitive.
        return !subject.md5().isEmpty() && subject.md5() == rule.pattern();
    case FilterRule::Type::Other:
        return false;
    }
    return false;
}

// A per-thread buffer of rule hits, cleared for each post.
std::vector<char>& hitBuffer(qsizetype size) {
    // The vector keeps its capacity between posts, so repeated calls seldom allocate. The next
    // call on the same thread overwrites it, so a caller must finish with the reference first.
    thread_local std::vector<char> hits;
    hits.assign(size_t(size), 0);
    return hits;
}

} // namespace

FilterMatcher::FilterMatcher(QList<FilterRule> rules)
    : m_rules(std::move(rules)) {
    // Rules are known by their position i in m_rules, both in the scanners and in m_otherRules, so
    // that list must not be reordered afterwards. Inactive rules are registered nowhere and their
    // marks stay 0.
    for (int i = 0; i < int(m_rules.size()); ++i) {
        const FilterRule& rule = m_rules.at(i);
        if (!rule.active())
            continue;
        if (rule.kind() == FilterRule::Type::Keyword)
            (rule.caseSensitive() ? m_exactKeywords : m_foldedKeywords).add(rule.foldedPattern(), i);
        else
            m_otherRules.push_back(i);
    }
    // Building comes after the last add and before any scan.
    m_foldedKeywords.build();
    m_exactKeywords.build();
}

// Needs one zeroed slot in hits per rule. It only sets marks and never clears them, so the order
// of the three steps does not affect the result.
void FilterMatcher::collect(const Post& post, std::vector<char>& hits) const {
    Subject subject(post);
    // The test also saves making the lower-cased text when no rule would use it.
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
    std::vector<char>& hits = hitBuffer(m_rules.size());
    collect(post, hits);
    // Walking by position lists the matches in rule order, whichever step found them. With marks
    // 0, 1, 1, where rule 1 hides and rule 2 highlights, matches holds both rules and each of the
    // other lists holds one.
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

// The same pass as evaluate without copying any rules, for callers that need only the outcome.
FilterFlags FilterMatcher::flags(const Post& post) const {
    FilterFlags flags;
    if (m_rules.isEmpty())
        return flags;
    std::vector<char>& hits = hitBuffer(m_rules.size());
    collect(post, hits);
    for (int i = 0; i < int(m_rules.size()); ++i) {
        if (hits[size_t(i)] == 0)
            continue;
        flags.hide = flags.hide || m_rules.at(i).hides();
        flags.highlight = flags.highlight || m_rules.at(i).highlights();
    }
    return flags;
}

// Checks a single rule directly, without building scanners. An inactive rule gives false before
// the post is read.
bool FilterMatcher::matches(const Post& post, const FilterRule& rule) {
    if (!rule.active())
        return false;
    Subject subject(post);
    return matchOne(subject, rule);
}
