/*
 * Draws an icon by looking its name up in one table of SVG path texts, wrapping the path in a
 * small SVG document and painting that into a transparent image. The id carries the name and,
 * after a "?", the colour and the filled form. The same table answers whether a name exists, so
 * that answer agrees with what can be drawn. The table is the only shared state and does not
 * change once built, which matters because Qt Quick may ask for images from several threads at
 * once.
 */
#include "app/iconprovider.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <QUrlQuery>

namespace {

// 24 × 24 outlines; drawn with round 2 px strokes.
const QHash<QString, QString>& iconPaths() {
    // Built on the first call and kept until the program ends. The values go into the SVG
    // unescaped, so they may hold path commands and numbers only, no quotes or "&". Half of the 2
    // px stroke lies outside the outline: "checker" runs from 1 to 23 and so covers 0 to 24
    // exactly. Circles are written as two half arcs, as in "clock", because an SVG arc that ends
    // where it starts draws nothing.
    static const QHash<QString, QString> paths = {
        {QStringLiteral("home"),
         QStringLiteral("M3 11 L12 3.5 L21 11 M5.5 9 V20.5 H18.5 V9 M10 20.5 V14.5 H14 V20.5")},
        {QStringLiteral("sparkles"),
         QStringLiteral("M12 3 L13.9 10.1 L21 12 L13.9 13.9 L12 21 L10.1 13.9 L3 12 L10.1 10.1 Z")},
        {QStringLiteral("play"), QStringLiteral("M7 4.5 L19.5 12 L7 19.5 Z")},
        {QStringLiteral("bookmark"), QStringLiteral("M6.5 3.5 H17.5 V20.5 L12 16.5 L6.5 20.5 Z")},
        {QStringLiteral("eye"), QStringLiteral("M2 12 C5.5 5.5 18.5 5.5 22 12 C18.5 18.5 5.5 18.5 2 12 Z M12 "
                                               "9 A3 3 0 1 0 12 15 A3 3 0 1 0 12 9 Z")},
        {QStringLiteral("chart"), QStringLiteral("M5 20 V12 M12 20 V5 M19 20 V15 M3 20.5 H21")},
        {QStringLiteral("library"), QStringLiteral("M5 4 V20 M10 4 V20 M14.5 4.5 L19 19.5")},
        {QStringLiteral("folder"), QStringLiteral("M3 6 H9.5 L11.5 8 H21 V19 H3 Z")},
        {QStringLiteral("archive"),
         QStringLiteral("M3 4.5 H21 V8.5 H3 Z M5 8.5 V19.5 H19 V8.5 M10 12.5 H14")},
        {QStringLiteral("clock"),
         QStringLiteral("M12 3 A9 9 0 1 0 12 21 A9 9 0 1 0 12 3 Z M12 7 V12 L15.5 14")},
        {QStringLiteral("download"), QStringLiteral("M12 3.5 V15 M7 10 L12 15 L17 10 M4 20 H20")},
        {QStringLiteral("close"), QStringLiteral("M6 6 L18 18 M18 6 L6 18")},
        {QStringLiteral("check"), QStringLiteral("M5 12.5 L10 17.5 L19 7")},
        {QStringLiteral("trash"),
         QStringLiteral("M4 6.5 H20 M9.5 6.5 V4 H14.5 V6.5 M6 6.5 L7 20.5 H17 L18 6.5 M10 10.5 V16.5 "
                        "M14 10.5 V16.5")},
        {QStringLiteral("eyeOff"),
         QStringLiteral("M2 12 C5.5 5.5 18.5 5.5 22 12 C18.5 18.5 5.5 18.5 2 12 Z M12 9 A3 3 0 1 0 12 15 A3 "
                        "3 0 1 0 12 9 Z M3.5 3.5 L20.5 20.5")},
        {QStringLiteral("bell"),
         QStringLiteral("M6 16 V11 A6 6 0 0 1 18 11 V16 L19.5 17.5 H4.5 Z M10 20.5 H14")},
        {QStringLiteral("ban"),
         QStringLiteral("M12 3 A9 9 0 1 0 12 21 A9 9 0 1 0 12 3 Z M5.6 5.6 L18.4 18.4")},
        {QStringLiteral("settings"), QStringLiteral("M4 7 H20 M4 17 H20 M9 4.5 V9.5 M15 14.5 V19.5")},
        {QStringLiteral("search"),
         QStringLiteral("M10.5 4 A6.5 6.5 0 1 0 10.5 17 A6.5 6.5 0 1 0 10.5 4 Z M15.5 15.5 L20.5 20.5")},
        {QStringLiteral("chevronLeft"), QStringLiteral("M14.5 5.5 L8 12 L14.5 18.5")},
        {QStringLiteral("chevronRight"), QStringLiteral("M9.5 5.5 L16 12 L9.5 18.5")},
        {QStringLiteral("chevronDown"), QStringLiteral("M5.5 9 L12 15.5 L18.5 9")},
        {QStringLiteral("chevronUp"), QStringLiteral("M5.5 15 L12 8.5 L18.5 15")},
        {QStringLiteral("user"),
         QStringLiteral("M12 3.5 A4 4 0 1 0 12 11.5 A4 4 0 1 0 12 3.5 Z M4.5 20.5 A7.5 7.5 0 0 1 19.5 20.5")},
        {QStringLiteral("fileDown"),
         QStringLiteral("M14 3 H6 V21 H18 V7 Z M14 3 V7 H18 M12 10.5 V17 M9 14 L12 17 L15 14")},
        {QStringLiteral("star"),
         QStringLiteral(
             "M12 3 L14.8 8.8 L21 9.6 L16.5 14 L17.6 20.2 L12 17.3 L6.4 20.2 L7.5 14 L3 9.6 L9.2 8.8 Z")},
        {QStringLiteral("refresh"), QStringLiteral("M19.5 12 A7.5 7.5 0 1 1 17.3 6.7 M19.5 3.5 V8.5 H14.5")},
        {QStringLiteral("hash"), QStringLiteral("M10 4 L8 20 M16 4 L14 20 M4.5 9 H20 M4 15 H19.5")},
        {QStringLiteral("sort"),
         QStringLiteral("M8 4 V20 M4.5 16.5 L8 20 L11.5 16.5 M16 20 V4 M12.5 7.5 L16 4 L19.5 7.5")},
        {QStringLiteral("arrowLeft"), QStringLiteral("M19 12 H5 M11 5.5 L4.5 12 L11 18.5")},
        {QStringLiteral("info"),
         QStringLiteral("M12 3 A9 9 0 1 0 12 21 A9 9 0 1 0 12 3 Z M12 11 V16.5 M12 7.5 V8")},
        {QStringLiteral("pictureInPicture"), QStringLiteral("M3 5 H21 V19 H3 Z M12.5 12 H19 V17 H12.5 Z")},
        {QStringLiteral("folderPlus"),
         QStringLiteral("M3 6 H9.5 L11.5 8 H21 V19 H3 Z M12 10.5 V16.5 M9 13.5 H15")},
        {QStringLiteral("zap"), QStringLiteral("M13 2.5 L4.5 13.5 H11.5 L10.5 21.5 L19.5 10 H12.5 Z")},
        {QStringLiteral("copy"), QStringLiteral("M8.5 8.5 H20 V20 H8.5 Z M15.5 8.5 V4 H4 V15.5 H8.5")},
        {QStringLiteral("external"), QStringLiteral("M14 4 H20 V10 M20 4 L11 13 M18 14 V20 H4 V6 H10")},
        {QStringLiteral("pause"), QStringLiteral("M8 5 V19 M16 5 V19")},
        {QStringLiteral("rotate"), QStringLiteral("M4.5 12 A7.5 7.5 0 1 0 6.7 6.7 M4.5 3.5 V8.5 H9.5")},
        {QStringLiteral("maximize"), QStringLiteral("M4 9 V4 H9 M15 4 H20 V9 M20 15 V20 H15 M9 20 H4 V15")},
        {QStringLiteral("minimize"), QStringLiteral("M9 4 V9 H4 M20 9 H15 V4 M15 20 V15 H20 M4 15 H9 V20")},
        {QStringLiteral("columns"), QStringLiteral("M3 4.5 H21 V19.5 H3 Z M12 4.5 V19.5")},
        // A tile of a checkerboard: two of four squares, inset by half the stroke so tiles meet.
        {QStringLiteral("checker"), QStringLiteral("M1 1 H11 V11 H1 Z M13 13 H23 V23 H13 Z")},
        {QStringLiteral("imageSearch"),
         QStringLiteral(
             "M3 4 H15 M3 4 V16 H9 M10 10 A4 4 0 1 0 10 18 A4 4 0 1 0 10 10 Z M13 17 L17 21 M15 4 V7")},
        {QStringLiteral("volume"),
         QStringLiteral(
             "M4 9.5 H8 L13 5 V19 L8 14.5 H4 Z M16.5 9 A4 4 0 0 1 16.5 15 M19 6.5 A7.5 7.5 0 0 1 19 17.5")},
        {QStringLiteral("mute"),
         QStringLiteral("M4 9.5 H8 L13 5 V19 L8 14.5 H4 Z M16.5 9.5 L21 14 M21 9.5 L16.5 14")},
    };
    return paths;
}

} // namespace

// The Image type makes the engine call requestImage, not the pixmap or texture variants.
IconProvider::IconProvider()
    : QQuickImageProvider(QQuickImageProvider::Image) {}

// Takes the bare name, matched exactly and with case: "eyeOff" is found, "eyeoff" and
// "home?filled=1" are not.
bool IconProvider::hasIcon(const QString& name) {
    return iconPaths().contains(name);
}

// With "star?color=%23ff0000&filled=1" the name is "star", the colour red and the form filled. An
// unknown name still returns a transparent image of the right size, since Qt Quick treats a null
// image as a failed load.
QImage IconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    // Without a "?" this is -1, and left(-1) returns the whole id as the name.
    const qsizetype mark = id.indexOf(u'?');
    const QString name = id.left(mark);
    const QUrlQuery query(mark < 0 ? QString() : id.mid(mark + 1));
    // The colour's "#" has to travel as "%23", since a bare one would start the URL's fragment;
    // full decoding turns it back. A missing or unreadable colour is invalid and becomes black.
    QColor color(query.queryItemValue(QStringLiteral("color"), QUrl::FullyDecoded));
    if (!color.isValid())
        color = Qt::black;
    // Only the exact value "1" fills; "true" leaves the outline.
    const bool filled = query.queryItemValue(QStringLiteral("filled")) == u"1";

    // isEmpty is true when either side is zero or less, so a request that gives only a width falls
    // back to 24 × 24 as well.
    const QSize side = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(24, 24);
    QImage image(side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, which would show through around the strokes.
    image.fill(Qt::transparent);
    if (size != nullptr)
        *size = side;
    const QString path = iconPaths().value(name);
    if (path.isEmpty())
        return image;
    // HexRgb drops the alpha, which is applied as the painter's opacity instead: "#80ff0000" gives
    // "#ff0000" here and an opacity of about 0.5 below.
    const QString hex = color.name(QColor::HexRgb);
    // The stroke is drawn in both forms, so a filled icon keeps the outer edge of its line form.
    // The view box scales everything together: at 48 px one unit is 2 px and the stroke 4 px wide.
    const QString svg =
        QStringLiteral(
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="%1" fill="%2" )"
            R"(stroke="%3" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/></svg>)")
            .arg(path, filled ? hex : QStringLiteral("none"), hex);
    QSvgRenderer renderer(svg.toUtf8());
    QPainter painter(&image);
    painter.setOpacity(color.alphaF());
    // Fills the whole image, so a size that is not square stretches the icon.
    renderer.render(&painter);
    return image;
}
