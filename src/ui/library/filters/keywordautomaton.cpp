/*
 * Matches many keywords at once by turning them into a state machine. add grows a trie in which
 * keywords share their prefixes, build gives each used code unit a column and fills a table with
 * the next node for each node and column, and scan walks the text through that table. Code units
 * are compared exactly, so any case folding has to happen before add and scan.
 */
#include "ui/library/filters/keywordautomaton.h"

#include <algorithm>

void KeywordAutomaton::add(QStringView keyword, int tag) {
    // An empty keyword would put its tag on the root, which scan never reports.
    if (keyword.isEmpty())
        return;
    int node = 0;
    for (const QChar c : keyword) {
        const char16_t unit = c.unicode();
        auto& edges = m_nodes[size_t(node)].edges;
        const auto edge =
            std::find_if(edges.begin(), edges.end(), [unit](const auto& e) { return e.first == unit; });
        if (edge != edges.end()) {
            node = edge->second;
            continue;
        }
        const int created = int(m_nodes.size());
        // The edge goes in before m_nodes grows, since growing may move the nodes and leave the
        // edges reference dangling.
        edges.emplace_back(unit, created);
        m_nodes.emplace_back();
        node = created;
    }
    // A keyword added twice keeps both tags on one node.
    m_nodes[size_t(node)].tags.push_back(tag);
    ++m_keywordCount;
}

void KeywordAutomaton::build() {
    // A column per code unit the keywords use.
    m_asciiSymbols.fill(0);
    m_otherSymbols.clear();
    m_symbolCount = 1;
    for (const Node& node : m_nodes) {
        for (const auto& [unit, target] : node.edges) {
            // Column 0 means that the unit has no column yet, which is why the old numbers are
            // cleared first.
            if (symbolOf(unit) != 0)
                continue;
            if (unit < 128) {
                m_asciiSymbols[unit] = m_symbolCount++;
            } else {
                const auto at =
                    std::lower_bound(m_otherSymbols.begin(), m_otherSymbols.end(), unit,
                                     [](const auto& entry, char16_t u) { return entry.first < u; });
                // Inserted in order, because symbolOf searches this list with lower_bound even
                // while it is being filled.
                m_otherSymbols.insert(at, {unit, m_symbolCount++});
            }
        }
    }

    // Breadth first, so a node's fail target (shallower) has its row before the node does.
    const size_t columns = size_t(m_symbolCount);
    m_table.assign(m_nodes.size() * columns, 0);
    std::vector<int> order{0};
    for (size_t next = 0; next < order.size(); ++next) {
        const int node = order[next];
        Node& current = m_nodes[size_t(node)];
        int* row = &m_table[size_t(node) * columns];
        // Starting from the fail node's row sends a unit without an edge here where the longest
        // shorter suffix would go; the node's own edges then overwrite their columns.
        if (node != 0)
            std::copy_n(&m_table[size_t(current.fail) * columns], columns, row);
        for (const auto& [unit, target] : current.edges) {
            const int symbol = symbolOf(unit);
            Node& child = m_nodes[size_t(target)];
            // With "he" and "she", the node for "sh" fails to "h", whose row leads on e to "he",
            // so "she" fails to "he".
            child.fail = node == 0 ? 0 : m_table[size_t(current.fail) * columns + size_t(symbol)];
            const Node& failNode = m_nodes[size_t(child.fail)];
            child.nextWithTags = !failNode.tags.empty() ? child.fail : failNode.nextWithTags;
            row[symbol] = target;
            order.push_back(target);
        }
    }
    m_reports.assign(m_nodes.size(), 0);
    for (size_t node = 1; node < m_nodes.size(); ++node)
        m_reports[node] = !m_nodes[node].tags.empty() || m_nodes[node].nextWithTags > 0 ? 1 : 0;
}

int KeywordAutomaton::symbolOf(char16_t unit) const {
    if (unit < 128)
        return m_asciiSymbols[unit];
    const auto at = std::lower_bound(m_otherSymbols.begin(), m_otherSymbols.end(), unit,
                                     [](const auto& entry, char16_t u) { return entry.first < u; });
    return at != m_otherSymbols.end() && at->first == unit ? at->second : 0;
}

// Flags are set but never cleared, so hits gathers over several calls until the caller resets it.
void KeywordAutomaton::scan(QStringView text, std::vector<char>& hits) const {
    if (m_keywordCount == 0)
        return;
    const size_t columns = size_t(m_symbolCount);
    int state = 0;
    for (const QChar c : text) {
        state = m_table[size_t(state) * columns + size_t(symbolOf(c.unicode()))];
        if (m_reports[size_t(state)] == 0)
            continue;
        // At the end of "she" this sets its tag, then follows nextWithTags to "he" and sets that
        // one; the chain ends at -1.
        for (int node = m_nodes[size_t(state)].tags.empty() ? m_nodes[size_t(state)].nextWithTags : state;
             node > 0; node = m_nodes[size_t(node)].nextWithTags)
            for (const int tag : m_nodes[size_t(node)].tags)
                hits[size_t(tag)] = 1;
    }
}
