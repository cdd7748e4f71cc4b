/*
 * Converts watch rules and hits to and from the JSON objects they are saved as, and makes the
 * names and ids that new records need. Reading copes with absent fields: flags fall back to false,
 * and optional values stay unset. Writing leaves unset optional values out, so a record keeps the
 * difference between "not set" and a value across a save and load.
 */
#include "ui/library/filterwatcher/watchrecords.h"

#include "host/json.h"
#include "ui/library/records/librarytext.h"

#include <QRandomGenerator>
#include <boost/json/array.hpp>

namespace {

// JavaScript truthiness of a stored flag.
bool truthy(const boost::json::value* value, bool fallback) {
    // The fallback covers only a missing key; a stored null is false whatever the fallback is.
    if (value == nullptr)
        return fallback;
    switch (value->kind()) {
    case boost::json::kind::bool_:
        return value->get_bool();
    case boost::json::kind::int64:
        return value->get_int64() != 0;
    case boost::json::kind::uint64:
        return value->get_uint64() != 0;
    case boost::json::kind::double_:
        // The second comparison is false only for NaN, which does not equal itself and counts as
        // false in JavaScript.
        return value->get_double() != 0 && value->get_double() == value->get_double();
    case boost::json::kind::string:
        // Only the length matters, so the text "false" is true.
        return !value->get_string().empty();
    case boost::json::kind::null:
        return false;
    default:
        // Arrays and objects end up here and are true even when empty.
        return true;
    }
}

std::optional<QString> optionalText(const boost::json::object& json, std::string_view key) {
    const auto* value = json.if_contains(key);
    if (value == nullptr || value->is_null())
        return std::nullopt;
    const QString text = scalarText(value);
    // An empty text reads the same as a missing key, so callers have a single "no value" case to
    // handle.
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QStringList textList(const boost::json::object& json, std::string_view key) {
    QStringList list;
    const auto* value = json.if_contains(key);
    if (value == nullptr || !value->is_array())
        return list;
    // Items that give no text are skipped; the rest keep their order, duplicates included.
    for (const auto& item : value->get_array())
        if (const QString text = scalarText(&item); !text.isEmpty())
            list.append(text);
    return list;
}

} // namespace

WatchRule WatchRule::fromJson(const boost::json::object& json) {
    WatchRule rule;
    rule.id = scalarTextAt(json, "id");
    // Goes through the same trimming as any other name, so a saved name of blanks loads as no
    // name.
    rule.name = storedWatchName(scalarTextAt(json, "name"));
    rule.pattern = scalarTextAt(json, "pattern");
    rule.boards = textList(json, "boards");
    // A rule saved without this flag loads switched off and takes no part in scans.
    rule.enabled = truthy(json.if_contains("enabled"), false);
    rule.createdAt = timeAt(json, "createdAt");
    rule.matchCount = json::integerAt(json, "matchCount");
    // Checked first because assigning a time would set the optional, and a rule that never matched
    // would seem to have a last hit.
    if (const auto* last = json.if_contains("lastMatchAt"); last != nullptr && !last->is_null())
        rule.lastMatchAt = timeAt(json, "lastMatchAt");
    return rule;
}

boost::json::object WatchRule::toJson() const {
    boost::json::object json;
    json["id"] = json::fromQString(id);
    if (name)
        json["name"] = json::fromQString(*name);
    json["pattern"] = json::fromQString(pattern);
    boost::json::array boardArray;
    for (const QString& board : boards)
        boardArray.push_back(json::fromQString(board));
    json["boards"] = std::move(boardArray);
    json["enabled"] = enabled;
    json["createdAt"] = createdAt;
    json["matchCount"] = matchCount;
    if (lastMatchAt)
        json["lastMatchAt"] = *lastMatchAt;
    return json;
}

WatchMatch WatchMatch::fromJson(const boost::json::object& json) {
    WatchMatch match;
    match.id = scalarTextAt(json, "id");
    match.patternId = scalarTextAt(json, "patternId");
    match.boardId = scalarTextAt(json, "boardId");
    match.threadNo = json::integerAt(json, "threadNo");
    match.subject = scalarTextAt(json, "subject");
    match.snippet = scalarTextAt(json, "snippet");
    match.thumbnailUrl = optionalText(json, "thumbnailUrl");
    match.matchedAt = timeAt(json, "matchedAt");
    // Without a stored flag the hit counts as new.
    match.seen = truthy(json.if_contains("seen"), false);
    return match;
}

boost::json::object WatchMatch::toJson() const {
    boost::json::object json;
    json["id"] = json::fromQString(id);
    json["patternId"] = json::fromQString(patternId);
    json["boardId"] = json::fromQString(boardId);
    json["threadNo"] = threadNo;
    json["subject"] = json::fromQString(subject);
    json["snippet"] = json::fromQString(snippet);
    if (thumbnailUrl)
        json["thumbnailUrl"] = json::fromQString(*thumbnailUrl);
    json["matchedAt"] = matchedAt;
    json["seen"] = seen;
    return json;
}

// Keeps an empty name from being stored: "  cats " becomes "cats", while blanks alone give no
// value.
std::optional<QString> storedWatchName(const QString& name) {
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QString newWatchId(qint64 nowMs) {
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString id = QString::number(nowMs, 36);
    // bounded(36) yields 0 to 35, exactly the indexes of the digits; the two must change together,
    // or the terminating null could be picked.
    for (int i = 0; i < 6; ++i)
        id += QLatin1Char(digits[QRandomGenerator::global()->bounded(36)]);
    return id;
}
