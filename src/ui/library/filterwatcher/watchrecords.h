#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <boost/json/object.hpp>

#include <optional>

// The records of the filter-watcher store, read leniently from their stored JSON (a number may
// arrive as text, a flag counts by truthiness, anything missing reads as empty) and written back in
// the field order of the tables below.

// A watch rule (a "saved search"): a regular expression searched in the opening posts of the
// catalogs of up to ten boards.
struct WatchRule {
    QString id;
    std::optional<QString> name; // trimmed, never empty
    QString pattern;
    QStringList boards;
    bool enabled = true;
    qint64 createdAt = 0;
    qint64 matchCount = 0;
    std::optional<qint64> lastMatchAt;
    // Not saved: its expression was switched off for being too slow, for the rest of the run.
    bool switchedOff = false;

    // The name when there is one, else the pattern (how tags and notifications name the rule).
    [[nodiscard]] QString label() const { return name.value_or(pattern); }

    [[nodiscard]] static WatchRule fromJson(const boost::json::object& json);
    // {"id", ["name"], "pattern", "boards", "enabled", "createdAt", "matchCount", ["lastMatchAt"]}
    [[nodiscard]] boost::json::object toJson() const;

    friend bool operator==(const WatchRule&, const WatchRule&) = default;
};

// A hit: a catalog thread whose opening post matched a rule.
struct WatchMatch {
    QString id;
    QString patternId;
    QString boardId;
    qint64 threadNo = 0;
    QString subject;
    QString snippet;
    std::optional<QString> thumbnailUrl;
    qint64 matchedAt = 0;
    bool seen = false;

    [[nodiscard]] static WatchMatch fromJson(const boost::json::object& json);
    // {"id", "patternId", "boardId", "threadNo", "subject", "snippet", ["thumbnailUrl"], "matchedAt",
    // "seen"}
    [[nodiscard]] boost::json::object toJson() const;

    friend bool operator==(const WatchMatch&, const WatchMatch&) = default;
};

// The name a rule is stored under: the trimmed text, absent when that is empty.
[[nodiscard]] std::optional<QString> storedWatchName(const QString& name);

// The current time in milliseconds in base 36 followed by 6 random base-36 characters.
[[nodiscard]] QString newWatchId(qint64 nowMs);
