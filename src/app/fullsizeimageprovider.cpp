/*
 * Answers QML image requests by looking up the id among the kept pictures.
 */
#include "app/fullsizeimageprovider.h"

#include "app/decodedpictures.h"

FullSizeImageProvider::FullSizeImageProvider(const DecodedPictures& pictures)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_pictures(pictures) {}

QImage FullSizeImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    // Pictures are delivered at full size; an unknown id yields a null image.
    Q_UNUSED(requestedSize)
    const QImage image = m_pictures.imageOf(id);
    if (size != nullptr)
        *size = image.size();
    return image;
}
