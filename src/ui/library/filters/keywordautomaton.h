#pragma once

#include <QStringView>

#include <array>
#include <utility>
#include <vector>

// Finds which of many keywords occur in a text in one pass over it (Aho–Corasick over UTF-16 code
// units), so a hundred keyword rules cost about as much as one substring search.
class KeywordAutomaton {
public:
    // Empty keywords are ignored. Call build() after the last add().
    void add(QStringView keyword, int tag);
    void build();

    [[nodiscard]] bool empty() const { return m_keywordCount == 0; }
    // Sets hits[tag] for every keyword that occurs in text; hits must be large enough for every tag.
    void scan(QStringView text, std::vector<char>& hits) const;

private:
    struct Node {
        std::vector<std::pair<char16_t, int>> edges; // sorted by code unit
        std::vector<int> tags;                       // the keywords ending here
        int fail = 0;
        int nextWithTags = -1; // the nearest node along the fail links that ends keywords
    };

    [[nodiscard]] int child(int node, char16_t unit) const;

    std::vector<Node> m_nodes{Node{}};
    std::array<int, 128> m_rootAscii{}; // the root's ASCII edges, 0 where there is none
    int m_keywordCount = 0;
};
