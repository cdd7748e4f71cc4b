#pragma once

#include <QString>
#include <QVariant>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <string_view>

// Shared text of the library's stores and rows.

// A scalar as the text it reads as in keys and labels: text as it is, numbers in decimal (123.0 is
// "123"), true/false, and empty for null, absent or structured values. Keys compare this text, so
// a post number stored as 123 or as "123" is the same post.
[[nodiscard]] QString scalarText(const boost::json::value* value);
[[nodiscard]] QString scalarText(const QVariant& value);
[[nodiscard]] QString scalarTextAt(const boost::json::object& record, std::string_view key);

// board id + "/" + number: the identity of a post or a thread.
[[nodiscard]] QString recordKey(const QString& boardId, const QString& number);
// The site a record belongs to: its "site" member, or "4chan" for records saved before sites were
// kept, whose keys are 4chan's (see siteRecordKey); the other sites are offered only in NSFW mode,
// so most of those records were read there.
[[nodiscard]] QString siteOf(const boost::json::object& record);
// The identity of a post or thread on a site: 4chan keys are recordKey as before, so saved keys
// keep their meaning; other sites' keys carry the site id and ":" in front.
[[nodiscard]] QString siteRecordKey(const QString& site, const QString& boardId, const QString& number);

// "/g/"
[[nodiscard]] QString boardLabel(const QString& boardId);
// "/board/g/thread/123"
[[nodiscard]] QString threadPath(const QString& boardId, const QString& threadNo);
// The day of an epoch-milliseconds time in the local time zone, in the locale's short numeric
// form with the whole year ("12/15/2026" in US English).
[[nodiscard]] QString localDateText(qint64 epochMs);
// The local date and time of an epoch-milliseconds time in the locale's short form.
[[nodiscard]] QString localDateTimeText(qint64 epochMs);
// A stored epoch-milliseconds time read leniently; 0 when unreadable.
[[nodiscard]] qint64 timeAt(const boost::json::object& record, std::string_view key);
