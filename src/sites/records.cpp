/*
 * Reads typed fields out of a shared, immutable JSON object at each call, so a record converts and
 * caches nothing when it is built. The media helpers at the end decide whether a post still has a
 * file and which kind an extension stands for.
 */
#include "sites/records.h"

#include "host/json.h"

#include <cmath>

namespace {

const std::shared_ptr<const boost::json::object>& emptyObject() {
    // Default-constructed records share this one object, which keeps m_object non-null; the
    // accessors dereference it without a check.
    static const auto empty = std::make_shared<const boost::json::object>();
    return empty;
}

} // namespace

JsonRecord::JsonRecord()
    : m_object(emptyObject()) {}

JsonRecord::JsonRecord(boost::json::object object)
    : m_object(std::make_shared<const boost::json::object>(std::move(object))) {}

// Text fields may arrive as numbers on some sites (ids, media ids): they read as their decimal text.
QString JsonRecord::text(std::string_view key) const {
    return json::textOf(m_object->if_contains(key));
}

qint64 JsonRecord::integer(std::string_view key) const {
    return json::integerAt(*m_object, key, 0);
}

std::optional<qint64> JsonRecord::optionalInteger(std::string_view key) const {
    return json::integerOf(m_object->if_contains(key));
}

bool JsonRecord::flag(std::string_view key) const {
    const auto* value = m_object->if_contains(key);
    if (value == nullptr)
        return false;
    // Doubles are compared directly: 1.0 counts as set, 1.5 does not.
    if (value->is_double())
        return value->get_double() == 1.0;
    return json::integerOf(value) == 1;
}

QString Post::tim() const {
    return text("tim");
}

bool Post::hasLiveMedia() const {
    return !fileDeleted() && !tim().isEmpty() && !ext().isEmpty();
}

QString mediaKindOf(const QString& ext) {
    // The comparison is case-sensitive and includes the dot, so ".MP4" or "mp4" falls through to
    // "image".
    if (ext == u".webm" || ext == u".mp4" || ext == u".mov")
        return QStringLiteral("video");
    if (ext == u".gif")
        return QStringLiteral("gif");
    if (ext == u".pdf")
        return QStringLiteral("pdf");
    return QStringLiteral("image");
}
