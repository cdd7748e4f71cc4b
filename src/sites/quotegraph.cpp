/*
 * Scans comment HTML for quoted post numbers and turns them into a graph that can be read from
 * either end. findQuote does the matching, quotedPostNumbers repeats it from the end of each
 * match, and addPostQuotes files the numbers under both the quoted and the quoting post. The lists
 * collect repeats until finishQuoteGraph runs, so it has to follow the last addPostQuotes;
 * buildQuoteGraph does both steps in that order.
 */
#include "sites/quotegraph.h"

#include "sites/records.h"

#include <algorithm>

namespace {

// QChar::isDigit would also accept the decimal digits of other scripts.
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Length of the ">>" or "&gt;&gt;" opener at `at`, or 0.
qsizetype openerLength(QStringView html, qsizetype at) {
    // The caller must pass an index inside html; only the second character is bounds-checked here.
    if (html[at] == u'>')
        return at + 1 < html.size() && html[at + 1] == u'>' ? 2 : 0;
    if (html[at] == u'&')
        return html.mid(at).startsWith(u"&gt;&gt;") ? 8 : 0;
    return 0;
}

// Digits and blanks after an opener at `at`; the match (with its end) when digits follow.
std::optional<QuoteMatch> quoteAt(QStringView html, qsizetype at) {
    qsizetype i = at + openerLength(html, at);
    if (i == at)
        return std::nullopt;
    while (i < html.size() && html[i].isSpace())
        ++i;
    const qsizetype digits = i;
    while (i < html.size() && isAsciiDigit(html[i]))
        ++i;
    if (i == digits)
        return std::nullopt;
    // For ">> 12" at 0 the opener ends at 2, the blank at 3 and the digits at 5, so the length is
    // 5. The number stays 0 until findQuote parses it.
    return QuoteMatch{at, i - at, 0};
}

void sortDistinct(QHash<qint64, QList<qint64>>& map) {
    for (auto& list : map) {
        // std::unique removes only neighbouring repeats, so the sort has to come first.
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
}

} // namespace

std::optional<QuoteMatch> findQuote(QStringView html, qsizetype from) {
    for (qsizetype at = std::max<qsizetype>(from, 0); at < html.size(); ++at) {
        const QChar c = html[at];
        if (c != u'>' && c != u'&')
            continue;
        // A failed match advances by one character only: in ">>>12" the opener at 0 is followed by
        // ">", and the quote is found at 1.
        auto match = quoteAt(html, at);
        if (!match)
            continue;
        // The match does not record where its digits begin, so walk back from its end until a
        // blank or the opener stops the walk.
        qsizetype digits = at + match->length;
        while (digits > at && isAsciiDigit(html[digits - 1]))
            --digits;
        bool ok = false;
        match->postNo = html.mid(digits, at + match->length - digits).toLongLong(&ok);
        if (ok)
            return match;
        // Too long for a post number: skip the whole match, as a scan for the next quote would.
        at += match->length - 1;
    }
    return std::nullopt;
}

QList<qint64> quotedPostNumbers(QStringView html) {
    QList<qint64> numbers;
    for (auto match = findQuote(html); match; match = findQuote(html, match->start + match->length))
        numbers.append(match->postNo);
    return numbers;
}

void addPostQuotes(QuoteGraph& graph, qint64 postNo, QStringView com) {
    if (com.isEmpty())
        return;
    const QList<qint64> quoted = quotedPostNumbers(com);
    if (quoted.isEmpty())
        return;
    // The target need not be a post of this thread, so replyMap can hold keys for posts that were
    // never added.
    for (qint64 target : quoted)
        graph.replyMap[target].append(postNo);
    graph.quoteMap[postNo].append(quoted);
}

void finishQuoteGraph(QuoteGraph& graph) {
    sortDistinct(graph.replyMap);
    sortDistinct(graph.quoteMap);
}

QuoteGraph buildQuoteGraph(const QList<Post>& posts) {
    QuoteGraph graph;
    for (const Post& post : posts)
        addPostQuotes(graph, post.no(), post.com());
    finishQuoteGraph(graph);
    return graph;
}

QHash<qint64, QList<qint64>> buildReplyMap(const QList<Post>& posts) {
    // Both directions are built and one is discarded; use buildQuoteGraph when both are needed.
    return buildQuoteGraph(posts).replyMap;
}

QHash<qint64, QList<qint64>> buildQuoteMap(const QList<Post>& posts) {
    return buildQuoteGraph(posts).quoteMap;
}
