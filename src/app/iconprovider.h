#pragma once

#include <QQuickImageProvider>

// Line icons drawn from small SVG paths in any colour: "image://icons/<name>?color=<#rrggbb>",
// with "&filled=1" for the filled form. An unknown name draws nothing.
class IconProvider : public QQuickImageProvider {
public:
    static constexpr auto providerId = "icons";

    IconProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    [[nodiscard]] static bool hasIcon(const QString& name);
};
