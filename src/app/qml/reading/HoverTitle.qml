import QtQuick
import QtQuick.Controls.Basic as Controls
import Ostrivane
import Ostrivane.Core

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
            parent: title
            shown: true
            text: title.text
            // A title never takes a press meant for the item under it.
            closePolicy: Controls.Popup.NoAutoClose
        }
    }
}
