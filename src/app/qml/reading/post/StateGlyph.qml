import QtQuick
import Ostrivane

// A titled glyph of the post header (sticky, closed, archived).
Glyph {
    id: mark

    property string title

    size: 0.8

    HoverTitle {
        text: mark.title
    }
}
