#pragma once

#include <QQuickImageProvider>

// Signs such as "🌐" or "📌" drawn once per size into a picture that every card shares:
// "image://glyphs/<percent-encoded sign>?color=<#rrggbb>", the colour
// serving signs that have no colour form. A colour emoji laid out as text decodes its bitmap in
// every card that shows it; as a picture it is decoded once and kept by the engine's cache.
class GlyphProvider : public QQuickImageProvider {
public:
    static constexpr auto providerId = "glyphs";

    GlyphProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};
