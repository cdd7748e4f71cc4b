import QtQuick
import Ostrivane
import Ostrivane.Core

// A state glyph of a card with its title as a tooltip (built only while the pointer rests on it).
Glyph {
    id: marker

    property string title

    objectName: "cardMarker"
    size: 0.75
    Accessible.name: title

    HoverHandler {
        id: hover
    }

    Loader {
        active: hover.hovered
        sourceComponent: AppToolTip {
            text: marker.title
            shown: true
        }
    }
}
