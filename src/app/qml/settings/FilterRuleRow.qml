import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Library

// One rule of the list: action and type choices, the on/off switch, "Delete", and the pattern field,
// whose edits apply as the person types; the engine's message for a pattern it refuses, and the
// notice of a regex switched off for being too slow with the button that switches it on again.
Rectangle {
    id: row

    required property string ruleId
    required property bool ruleEnabled
    required property string ruleType
    required property string ruleAction
    required property string patternText
    required property bool caseSensitive
    required property bool caseAware
    required property string patternError
    required property bool switchedOff
    property FilterEditor editor

    objectName: "filterRule"
    implicitHeight: column.implicitHeight + 1.5 * Theme.rootPixelSize
    radius: 0.6 * Theme.rootPixelSize
    color: Theme.background
    border.color: Theme.border

    Column {
        id: column
        x: 0.75 * Theme.rootPixelSize
        y: 0.75 * Theme.rootPixelSize
        width: row.width - 1.5 * Theme.rootPixelSize
        spacing: 0.5 * Theme.rootPixelSize

        Item {
            width: parent.width
            implicitHeight: choices.implicitHeight

            Row {
                id: choices
                spacing: 0.5 * Theme.rootPixelSize

                SelectMenu {
                    objectName: "ruleAction"
                    options: row.editor.actionOptions
                    value: row.ruleAction
                    onActivated: (value) => FiltersStore.updateFilter(row.ruleId, { action: value })
                }

                SelectMenu {
                    objectName: "ruleType"
                    options: row.editor.ruleTypeOptions
                    value: row.ruleType
                    onActivated: (value) => FiltersStore.updateFilter(row.ruleId, { type: value })
                }
            }

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0.75 * Theme.rootPixelSize

                PillSwitch {
                    objectName: "ruleEnabled"
                    anchors.verticalCenter: parent.verticalCenter
                    name: "Enabled"
                    checked: row.ruleEnabled
                    onToggled: FiltersStore.toggleEnabled(row.ruleId)
                }

                TipButton {
                    objectName: "deleteRule"
                    text: "Delete"
                    tooltip: "Delete filter"
                    onClicked: FiltersStore.removeFilter(row.ruleId)
                }
            }
        }

        Item {
            width: parent.width
            implicitHeight: pattern.implicitHeight

            AppTextField {
                id: pattern
                objectName: "rulePattern"
                anchors.left: parent.left
                anchors.right: caseBox.visible ? caseBox.left : parent.right
                anchors.rightMargin: caseBox.visible ? Theme.rootPixelSize : 0
                mono: true
                opacity: row.ruleEnabled ? 1 : 0.6
                text: row.patternText
                onTextEdited: row.editor.editPattern(row.ruleId, text)
            }

            AppCheckBox {
                id: caseBox
                objectName: "ruleCaseSensitive"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: row.caseAware
                text: "Case sensitive"
                checked: row.caseSensitive
                onToggled: (checked) => FiltersStore.updateFilter(row.ruleId, { caseSensitive: checked })
            }
        }

        AppText {
            objectName: "rulePatternError"
            width: parent.width
            visible: row.patternError.length > 0
            text: row.patternError
            tone: "danger"
            size: 0.85
            wrapMode: Text.Wrap
        }

        Item {
            width: parent.width
            implicitHeight: resume.implicitHeight
            visible: row.switchedOff

            AppText {
                objectName: "ruleSwitchedOff"
                anchors.left: parent.left
                anchors.right: resume.left
                anchors.rightMargin: Theme.rootPixelSize
                anchors.verticalCenter: parent.verticalCenter
                text: "Switched off: too slow on a post. It matches nothing until switched on again."
                tone: "danger"
                size: 0.85
                wrapMode: Text.Wrap
            }

            TipButton {
                id: resume
                objectName: "resumeRule"
                anchors.right: parent.right
                text: "Switch On"
                tooltip: "Match posts with this rule again"
                onClicked: FiltersStore.resumeFilter(row.ruleId)
            }
        }
    }
}
