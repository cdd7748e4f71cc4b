pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Library

// The current rules, one box each in list order, or "No filters yet.".
Column {
    id: list

    property FilterEditor editor

    spacing: 0.5 * Theme.rootPixelSize

    AppText {
        objectName: "noFilters"
        visible: !list.editor.hasRules
        text: "No filters yet."
        tone: "muted"
        size: 0.9
    }

    Repeater {
        model: list.editor.rules

        FilterRuleRow {
            width: list.width
            editor: list.editor
        }
    }
}
