#include "app/glyphprovider.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QUrl>
#include <QUrlQuery>

namespace {

// A sign is a few code points; anything longer is not one of ours.
constexpr qsizetype maxSignLength = 8;

} // namespace

GlyphProvider::GlyphProvider()
    : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage GlyphProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const QSize side = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(32, 32);
    QImage image(side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (size != nullptr)
        *size = side;
    const qsizetype mark = id.indexOf(u'?');
    const QString sign = QUrl::fromPercentEncoding(id.left(mark).toUtf8());
    QColor color(QUrlQuery(mark < 0 ? QString() : id.mid(mark + 1))
                     .queryItemValue(QStringLiteral("color"), QUrl::FullyDecoded));
    if (sign.isEmpty() || sign.size() > maxSignLength)
        return image;

    QFont font = QGuiApplication::font();
    font.setPixelSize(qMax(1, qRound(side.height() * 0.8)));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    // Signs without a colour form in the fonts are drawn in the text colour.
    painter.setPen(color.isValid() ? color : QColor(Qt::black));
    painter.drawText(QRect(QPoint(0, 0), side), Qt::AlignCenter, sign);
    return image;
}
