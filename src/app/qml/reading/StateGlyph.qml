import QtQuick
import Ostrivane
import Ostrivane.Core

// A titled glyph of the post header (sticky, closed, archived).
AppText {
    id: mark

    property string glyph
    property string title

    text: glyph
    size: 0.8

    HoverTitle {
        text: mark.title
    }
}
