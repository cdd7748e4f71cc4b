import QtQuick
import Ostrivane.Settings

// A sign (an emoji such as "🌐") at a text size in rem, drawn as a picture shared by every item
// that shows it at that size.
Image {
    property string glyph
    // In root font sizes, as AppText's size.
    property real size: 1
    property color tint: Theme.text

    width: Math.round(1.25 * size * Theme.rootPixelSize)
    height: width
    sourceSize.width: 2 * width
    sourceSize.height: 2 * height
    smooth: true
    source: glyph.length > 0 ? "image://glyphs/" + encodeURIComponent(glyph) + "?color="
                               + encodeURIComponent(tint.toString()) : ""
    Accessible.role: Accessible.StaticText
    Accessible.name: glyph
}
