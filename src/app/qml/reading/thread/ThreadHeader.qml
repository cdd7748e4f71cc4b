import QtQuick
import Ostrivane
import Ostrivane.Sites
import Ostrivane.Settings
import Ostrivane.Reading

// The thread's floating header: back link, title and counts, the controls, the jump box, the
// search field with the key hint, the quick-filter chips and the bump-limit gauge.
Rectangle {
    id: header

    // On a short window the key hint gives its line to the posts.
    property bool compact: false

    function focusSearch() {
        search.focusField()
    }

    implicitHeight: column.implicitHeight + 1.5 * Theme.rootPixelSize
    height: implicitHeight
    // Opaque: text scrolling beneath must not show through.
    color: Theme.background
    border.color: Theme.border
    radius: 0.75 * Theme.rootPixelSize

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 0.75 * Theme.rootPixelSize
        spacing: 0.6 * Theme.rootPixelSize

        ThreadTitleLine {
            width: parent.width
        }

        ThreadControls {
            width: parent.width
        }

        ThreadJumpBox {
            visible: ThreadKeys.jumpBoxOpen
            width: parent.width
        }

        SearchField {
            id: search
            objectName: "threadSearch"
            width: parent.width
            placeholder: "Search in thread..."
            text: ThreadStore.searchText
            onTextChanged: ThreadStore.searchText = text
        }

        AppText {
            objectName: "threadKeyHint"
            visible: !header.compact
            width: parent.width
            text: "Reader keys: J/K next-prev, U unread, [ quoted post, ] first reply"
            tone: "muted"
            size: 0.75
            elide: Text.ElideRight
        }

        Flow {
            objectName: "quickFilters"
            width: parent.width
            spacing: 0.4 * Theme.rootPixelSize

            Repeater {
                model: ThreadPage.quickFilterChips

                ViewModeButton {
                    required property string value
                    required property string text
                    required title
                    required active
                    objectName: "quickFilter_" + value
                    implicitHeight: 1.9 * Theme.rootPixelSize
                    label: text
                    onClicked: ThreadPage.setQuickFilter(value)
                }
            }
        }

        BumpGauge {
            width: parent.width
            visible: ThreadAids.lifetimeShown
        }
    }
}
