#include "ui/library/blocked/posteridcolor.h"

#include <cstdint>

int posterIdHue(const QString& posterId) {
    // h = c + ((h << 5) - h), where only the shift wraps to 32 bits (as a JavaScript number hash
    // does): the shift reads h as a signed 32-bit integer, the sum and difference stay exact.
    std::int64_t hash = 0;
    for (const QChar unit : posterId) {
        const auto asInt32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(hash));
        const auto shifted = static_cast<std::int32_t>(static_cast<std::uint32_t>(asInt32) << 5);
        hash = std::int64_t(unit.unicode()) + (std::int64_t(shifted) - hash);
    }
    const std::int64_t magnitude = hash < 0 ? -hash : hash;
    return int(magnitude % 360);
}

QColor posterIdColor(const QString& posterId) {
    return QColor::fromHslF(float(posterIdHue(posterId)) / 360.0f, 0.5f, 0.45f);
}

QString posterIdColorText(const QString& posterId) {
    return QStringLiteral("hsl(%1, 50%, 45%)").arg(posterIdHue(posterId));
}
