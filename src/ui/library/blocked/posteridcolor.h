#pragma once

#include <QColor>
#include <QString>

// The colour of a poster ID, the same for the ID wherever it shows: a hue from a 32-bit string
// hash of its UTF-16 code units, at 50 % saturation and 45 % lightness.
[[nodiscard]] int posterIdHue(const QString& posterId);
[[nodiscard]] QColor posterIdColor(const QString& posterId);
// "hsl(H, 50%, 45%)"
[[nodiscard]] QString posterIdColorText(const QString& posterId);
