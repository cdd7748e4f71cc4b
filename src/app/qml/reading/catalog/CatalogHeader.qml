import QtQuick
import Ostrivane
import Ostrivane.Sites
import Ostrivane.Settings
import Ostrivane.Reading

// The catalog's floating header: the board, its title and thread count, refresh, the sort menu,
// the view-mode buttons and the search field.
Rectangle {
    id: header

    function focusSearch() {
        search.focusField()
    }

    implicitHeight: column.implicitHeight + 1.5 * Theme.rootPixelSize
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

        Column {
            width: parent.width
            spacing: 0.6 * Theme.rootPixelSize

            Row {
                id: titleRow
                height: 2.25 * Theme.rootPixelSize
                spacing: 0.6 * Theme.rootPixelSize

                AppText {
                    id: boardLabel
                    objectName: "catalogBoard"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "/" + CatalogPage.boardId + "/"
                    textFormat: Text.PlainText
                    tone: "accent"
                    mono: true
                    size: 1.2
                    font.weight: Font.Bold
                }
                AppText {
                    objectName: "catalogTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    // The board's own title: the count stays in view however long it is.
                    width: Math.min(implicitWidth, titleRow.parent.width - boardLabel.width - countLabel.width
                                                   - 2 * titleRow.spacing)
                    elide: Text.ElideRight
                    visible: text.length > 0
                    text: CatalogPage.boardTitle
                    textFormat: Text.PlainText
                    size: 1.05
                    font.weight: Font.DemiBold
                }
                AppText {
                    id: countLabel
                    objectName: "catalogCount"
                    anchors.verticalCenter: parent.verticalCenter
                    text: CatalogPage.threadCountText
                    tone: "muted"
                    size: 0.85
                }
            }

            Flow {
                width: parent.width
                spacing: 0.5 * Theme.rootPixelSize

                AppButton {
                    objectName: "catalogRefresh"
                    width: height
                    text: "↻"
                    Accessible.name: "Refresh"
                    onClicked: CatalogPage.refresh()

                    HoverHandler { id: refreshHover }
                    AppToolTip {
                        text: "Refresh"
                        shown: refreshHover.hovered
                    }
                }

                SelectMenu {
                    objectName: "catalogSort"
                    options: CatalogPage.sortOptions
                    value: CatalogStore.sortOption
                    Accessible.name: "Sort threads"
                    onActivated: value => CatalogStore.sortOption = value
                }

                Row {
                    spacing: 0.25 * Theme.rootPixelSize

                    Repeater {
                        model: CatalogPage.modeButtons

                        ViewModeButton {
                            required property string value
                            required property string text
                            required property bool disabled
                            required title
                            required active
                            label: text
                            unavailable: disabled
                            onClicked: CatalogPage.pickViewMode(value)
                        }
                    }
                }
            }
        }

        SearchField {
            id: search
            objectName: "catalogSearch"
            width: parent.width
            placeholder: CatalogPage.searchPlaceholder
            text: CatalogStore.searchText
            onTextChanged: CatalogStore.searchText = text
        }
    }
}
