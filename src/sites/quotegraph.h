#pragma once

#include <QHash>
#include <QList>
#include <QStringView>
#include <optional>

class Post;

// One quote in comment HTML: ">>" or "&gt;&gt;", optional white space, then the post number.
struct QuoteMatch {
    qsizetype start = 0;
    qsizetype length = 0;
    qint64 postNo = 0;
};

// The first quote at or after `from`. Numbers too long for 64 bits are skipped.
[[nodiscard]] std::optional<QuoteMatch> findQuote(QStringView html, qsizetype from = 0);

// Every quoted number in order of appearance, repeats included.
[[nodiscard]] QList<qint64> quotedPostNumbers(QStringView html);

// Both directions of a thread's quotes; every list ascending without repeats.
struct QuoteGraph {
    QHash<qint64, QList<qint64>> replyMap; // post -> posts quoting it (backlinks)
    QHash<qint64, QList<qint64>> quoteMap; // post -> posts it quotes
};

// Incremental form for callers that already hold each comment as text: add every post in thread
// order, then finish once (sorts and de-duplicates the lists).
void addPostQuotes(QuoteGraph& graph, qint64 postNo, QStringView com);
void finishQuoteGraph(QuoteGraph& graph);
[[nodiscard]] QuoteGraph buildQuoteGraph(const QList<Post>& posts);
[[nodiscard]] QHash<qint64, QList<qint64>> buildReplyMap(const QList<Post>& posts);
[[nodiscard]] QHash<qint64, QList<qint64>> buildQuoteMap(const QList<Post>& posts);
