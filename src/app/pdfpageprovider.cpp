#include "app/pdfpageprovider.h"

#include <QHash>
#include <QMutex>
#include <QPdfDocument>

namespace {

QMutex registryMutex;
QHash<QString, std::shared_ptr<QPdfDocument>> registry;
quint64 lastKey = 0;

} // namespace

PdfPageProvider::PdfPageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image, QQuickImageProvider::ForceAsynchronousImageLoading) {}

QString PdfPageProvider::add(std::shared_ptr<QPdfDocument> document) {
    const QMutexLocker lock(&registryMutex);
    const QString key = QString::number(++lastKey);
    registry.insert(key, std::move(document));
    return key;
}

void PdfPageProvider::remove(const QString& key) {
    const QMutexLocker lock(&registryMutex);
    registry.remove(key);
}

std::shared_ptr<QPdfDocument> PdfPageProvider::find(const QString& key) {
    const QMutexLocker lock(&registryMutex);
    return registry.value(key);
}

QImage PdfPageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const qsizetype slash = id.lastIndexOf(u'/');
    bool ok = false;
    const int page = slash > 0 ? id.mid(slash + 1).toInt(&ok) : -1;
    const std::shared_ptr<QPdfDocument> document = ok ? find(id.left(slash)) : nullptr;
    if (!document || page < 0 || page >= document->pageCount())
        return {};
    QSize target = requestedSize;
    if (target.width() <= 0 || target.height() <= 0)
        target = (document->pagePointSize(page) * 2).toSize();
    const QImage image = document->render(page, target);
    if (size != nullptr)
        *size = image.size();
    return image;
}
