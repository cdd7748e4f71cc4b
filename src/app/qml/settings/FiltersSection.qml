import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Library

// The Filters section: the content filters box (profiles, add form, rule list) and the rule tester.
// Its view state lives in an editor made for this view and gone with it.
SettingsSection {
    id: section

    readonly property FilterEditor editor: FiltersStore.createEditor(section)

    objectName: "filtersSection"
    title: "Filters"

    SettingsBox {
        width: parent.width

        Item {
            width: parent.width
            implicitHeight: Math.max(intro.implicitHeight, clearAll.implicitHeight)

            Column {
                id: intro
                anchors.left: parent.left
                anchors.right: clearAll.left
                anchors.rightMargin: Theme.rootPixelSize
                spacing: 0.25 * Theme.rootPixelSize

                AppText {
                    text: "Content Filters"
                    size: 1.05
                    font.weight: Font.DemiBold
                }

                AppText {
                    width: parent.width
                    text: "Hide or highlight posts and threads by keyword, regex, poster ID, tripcode, country, or image hash."
                    tone: "muted"
                    size: 0.85
                    wrapMode: Text.Wrap
                }
            }

            TipButton {
                id: clearAll
                objectName: "clearAll"
                anchors.right: parent.right
                anchors.top: parent.top
                text: "Clear All"
                available: section.editor.hasRules
                tooltip: section.editor.clearAllTip
                onClicked: FiltersStore.clearAll()
            }
        }

        FilterProfilesBox {
            width: parent.width
            editor: section.editor
        }

        FilterAddForm {
            width: parent.width
            editor: section.editor
        }

        FilterRuleList {
            width: parent.width
            editor: section.editor
        }
    }

    FilterRuleTester {
        width: parent.width
        editor: section.editor
    }
}
