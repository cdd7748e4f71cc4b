import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// The highlight rules that matched a post: three chips at most, then "+n".
Flow {
    id: chips

    property var reasons: []

    visible: reasons.length > 0
    spacing: 0.35 * Theme.rootPixelSize

    Repeater {
        model: chips.reasons.length > 0 ? PostCards.reasonChips(chips.reasons) : []
        delegate: HeaderChip {
            required property var modelData
            objectName: "reasonChip"
            text: modelData.text
            title: modelData.title
            tint: Theme.accent
        }
    }
}
