#include "ui/library/filters/keywordautomaton.h"

#include <algorithm>
#include <deque>

void KeywordAutomaton::add(QStringView keyword, int tag) {
    if (keyword.isEmpty())
        return;
    int node = 0;
    for (const QChar c : keyword) {
        const char16_t unit = c.unicode();
        auto& edges = m_nodes[size_t(node)].edges;
        auto edge = std::lower_bound(edges.begin(), edges.end(), unit,
                                     [](const auto& e, char16_t u) { return e.first < u; });
        if (edge != edges.end() && edge->first == unit) {
            node = edge->second;
            continue;
        }
        const int created = int(m_nodes.size());
        edges.insert(edge, {unit, created});
        m_nodes.emplace_back();
        node = created;
    }
    m_nodes[size_t(node)].tags.push_back(tag);
    ++m_keywordCount;
}

void KeywordAutomaton::build() {
    m_rootAscii.fill(0);
    for (const auto& [unit, target] : m_nodes[0].edges)
        if (unit < 128)
            m_rootAscii[unit] = target;

    // Breadth first, so every fail link points at a node already finished.
    std::deque<int> queue;
    for (const auto& edge : m_nodes[0].edges) {
        m_nodes[size_t(edge.second)].fail = 0;
        queue.push_back(edge.second);
    }
    while (!queue.empty()) {
        const int node = queue.front();
        queue.pop_front();
        for (const auto& [unit, target] : m_nodes[size_t(node)].edges) {
            int fallback = m_nodes[size_t(node)].fail;
            int next = child(fallback, unit);
            while (next < 0 && fallback != 0) {
                fallback = m_nodes[size_t(fallback)].fail;
                next = child(fallback, unit);
            }
            Node& reached = m_nodes[size_t(target)];
            reached.fail = next < 0 || next == target ? 0 : next;
            const Node& failNode = m_nodes[size_t(reached.fail)];
            reached.nextWithTags = !failNode.tags.empty() ? reached.fail : failNode.nextWithTags;
            queue.push_back(target);
        }
    }
}

int KeywordAutomaton::child(int node, char16_t unit) const {
    if (node == 0 && unit < 128) {
        const int target = m_rootAscii[unit];
        return target == 0 ? -1 : target;
    }
    for (const auto& [edgeUnit, target] : m_nodes[size_t(node)].edges) {
        if (edgeUnit == unit)
            return target;
        if (edgeUnit > unit)
            break;
    }
    return -1;
}

void KeywordAutomaton::scan(QStringView text, std::vector<char>& hits) const {
    if (m_keywordCount == 0)
        return;
    int state = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        int next = child(state, unit);
        while (next < 0 && state != 0) {
            state = m_nodes[size_t(state)].fail;
            next = child(state, unit);
        }
        state = next < 0 ? 0 : next;
        for (int node = m_nodes[size_t(state)].tags.empty() ? m_nodes[size_t(state)].nextWithTags : state;
             node > 0; node = m_nodes[size_t(node)].nextWithTags)
            for (const int tag : m_nodes[size_t(node)].tags)
                hits[size_t(tag)] = 1;
    }
}
