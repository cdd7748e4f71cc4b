#pragma once

#include "ui/library/filters/filterrule.h"
#include "ui/library/filters/keywordautomaton.h"

#include <QList>

#include <vector>

class Post;

// What the rules say about one post: every matching rule in list order, and per action.
struct FilterVerdict {
    bool hide = false;
    bool highlight = false;
    QList<FilterRule> matches;
    QList<FilterRule> hideMatches;
    QList<FilterRule> highlightMatches;
};

// hide and highlight alone. A post can be both; every consumer treats hide as winning.
struct FilterFlags {
    bool hide = false;
    bool highlight = false;
    bool operator==(const FilterFlags&) const = default;
};

// A rule list prepared for matching many posts: keyword rules are searched together in one pass over
// the post's filter text, the filter text and its lower-cased form are made once per post, and the
// other rule types compare prepared patterns. Immutable and thread-safe once made.
class FilterMatcher {
public:
    FilterMatcher() = default;
    explicit FilterMatcher(QList<FilterRule> rules);

    [[nodiscard]] const QList<FilterRule>& rules() const { return m_rules; }
    [[nodiscard]] FilterVerdict evaluate(const Post& post) const;
    [[nodiscard]] FilterFlags flags(const Post& post) const;

    // One rule against one post, without preparing a matcher.
    [[nodiscard]] static bool matches(const Post& post, const FilterRule& rule);

private:
    // Sets hits[i] for each active rule i that matches.
    void collect(const Post& post, std::vector<char>& hits) const;

    QList<FilterRule> m_rules;
    std::vector<int> m_otherRules; // active rules of the types not searched by the automata
    KeywordAutomaton m_foldedKeywords;
    KeywordAutomaton m_exactKeywords;
};
