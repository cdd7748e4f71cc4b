#pragma once

#include <QStringView>

#include <array>
#include <utility>
#include <vector>

// Finds which of many keywords occur in a text in one pass over it (Aho–Corasick over UTF-16 code
// units, as a full transition table over the code units the keywords use), so a hundred keyword rules
// cost about as much as one substring search: one table step per code unit of the text.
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
        std::vector<std::pair<char16_t, int>> edges; // the trie, while building
        std::vector<int> tags;                       // the keywords ending here
        int fail = 0;
        int nextWithTags = -1; // the nearest node along the fail links that ends keywords
    };

    // The code unit's column in the table; 0 for units no keyword uses.
    [[nodiscard]] int symbolOf(char16_t unit) const;

    std::vector<Node> m_nodes{Node{}};
    std::array<int, 128> m_asciiSymbols{};
    std::vector<std::pair<char16_t, int>> m_otherSymbols; // sorted by code unit
    int m_symbolCount = 1;
    std::vector<int> m_table;    // node * m_symbolCount + symbol -> next node
    std::vector<char> m_reports; // the node ends a keyword, itself or along its fail links
    int m_keywordCount = 0;
};
