import QtQuick
import QtQuick.Controls.Basic as Controls
import Ostrivane

// Components a Loader creates here reach this file's ids from inside. They cannot be bound
// components (the 6.4 Loader creates its item in a context of its own, where a bound component
// refuses to be created), so those lines are marked for the linter.

// The title of the item it fills, as a desktop tooltip; the tooltip is created only while the
// pointer rests on the item, so a card with many titled marks stays cheap.
Item {
    id: title

    property string text

    anchors.fill: parent

    HoverHandler {
        id: hover
    }

    Loader {
        active: hover.hovered && title.text.length > 0
        sourceComponent: AppToolTip {
            parent: title // qmllint disable unqualified
            shown: true
            text: title.text // qmllint disable unqualified
            // A title never takes a press meant for the item under it.
            closePolicy: Controls.Popup.NoAutoClose
        }
    }
}
