import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Shell
import Ostrivane.Library
import Ostrivane.Reading

// The board route: the catalog in a resizable column beside the thread pane, or, without the
// three-pane layout or on a page too narrow for both, the child route over the whole area.
Item {
    id: page

    readonly property string boardId: Router.boardId
    readonly property bool threadOpen: Router.threadNo.length > 0

    objectName: "boardPage"
    onBoardIdChanged: StatsStore.trackBoardVisit(boardId)
    Component.onCompleted: StatsStore.trackBoardVisit(boardId)

    Loader {
        anchors.fill: parent
        sourceComponent: SettingsStore.useTriPaneLayout && !BoardLayout.stacksPanes(page.width / Theme.fontScale)
                         ? triPane : singlePane
    }

    // The components below reach this file's ids from inside, which the linter cannot follow.
    // They cannot be bound components: the 6.4 Loader creates its item in a context of its own,
    // where a bound component refuses to be created.
    Component {
        id: singlePane
        RouteOutlet {
            objectName: "boardChildOutlet"
            source: AppShell.childViewSource
        }
    }

    Component {
        id: triPane
        Item {
            Item {
                id: catalogColumn
                objectName: "catalogColumn"
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: BoardLayout.catalogWidthIn(page.width / Theme.fontScale, SettingsStore.catalogPaneWidth) // qmllint disable unqualified
                       * Theme.fontScale

                CatalogView {
                    anchors.fill: parent
                }

                Rectangle {
                    anchors.right: parent.right
                    width: 1
                    height: parent.height
                    color: Theme.border
                }
            }

            PaneResizeHandle {
                id: handle
                anchors.left: catalogColumn.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
            }

            Item {
                objectName: "threadPane"
                anchors.left: handle.right
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom

                RouteOutlet {
                    objectName: "threadOutlet"
                    anchors.fill: parent
                    source: page.threadOpen ? AppShell.childViewSource : "" // qmllint disable unqualified
                }

                ThreadPanePlaceholder {
                    anchors.fill: parent
                    visible: !page.threadOpen // qmllint disable unqualified
                }
            }
        }
    }

    Rectangle {
        objectName: "refreshingPill"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.rootPixelSize
        visible: CatalogPage.refreshingShown && CatalogPage.boardId.length > 0
        width: pillText.implicitWidth + 1.6 * Theme.rootPixelSize
        height: pillText.implicitHeight + 0.8 * Theme.rootPixelSize
        radius: height / 2
        color: Theme.surfaceRaised
        border.color: Theme.border

        AppText {
            id: pillText
            anchors.centerIn: parent
            text: CatalogPage.refreshingText
            textFormat: Text.PlainText
            tone: "muted"
            size: 0.8
        }
    }
}
