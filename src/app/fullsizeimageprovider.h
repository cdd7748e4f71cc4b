#pragma once

#include <QQuickImageProvider>

class DecodedPictures;

// Draws the viewer's decoded full-size pictures (image://fullsize/<n>) without decoding again:
// the picture is handed over as it is kept, so a preloaded one shows in the next frame.
class FullSizeImageProvider : public QQuickImageProvider {
public:
    explicit FullSizeImageProvider(const DecodedPictures& pictures);
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    const DecodedPictures& m_pictures;
};
