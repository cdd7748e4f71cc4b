import QtQuick
import Ostrivane

// Components a Loader creates here reach this file's ids from inside. They cannot be bound
// components (the 6.4 Loader creates its item in a context of its own, where a bound component
// refuses to be created), so those lines are marked for the linter.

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
            text: marker.title // qmllint disable unqualified
            shown: true
        }
    }
}
