import QtQuick
import Ostrivane
import Ostrivane.Core

// The thread below the header: the skeleton, the error or empty panel, or the layout of the view
// mode. scrollTop is the offset the auto-hiding header follows.
Item {
    id: content

    property real headerSpace
    readonly property real scrollTop: layout.item && layout.item.contentY !== undefined
                                      ? layout.item.contentY + layout.item.topMargin : 0

    function scrollToRow(row, alignment) {
        if (layout.item && layout.item.scrollToRow)
            layout.item.scrollToRow(row, alignment)
    }

    function scrollToTop() {
        if (layout.item && layout.item.contentY !== undefined)
            layout.item.contentY = -layout.item.topMargin
    }

    Loader {
        id: layout
        anchors.fill: parent
        sourceComponent: {
            switch (ThreadPage.viewState) {
            case "skeleton": return skeleton
            case "error": return errorPanel
            case "empty": return emptyPanel
            case "textOnlyGallery": return textOnlyPanel
            case "compact": return compactMode
            case "gallery": return galleryMode
            }
            return normalMode
        }
    }

    Component {
        id: skeleton
        ThreadSkeleton {
            headerSpace: content.headerSpace
        }
    }

    Component {
        id: errorPanel
        Item {
            StatePanel {
                objectName: "threadError"
                anchors.fill: parent
                anchors.topMargin: content.headerSpace
                error: true
                icon: "!"
                title: ThreadPage.errorTitle
                description: ThreadPage.errorText
                actionText: ThreadPage.threadGone ? "" : "Retry"
                onAction: ThreadStore.refreshThread()
            }
        }
    }

    Component {
        id: emptyPanel
        Item {
            StatePanel {
                objectName: "threadEmpty"
                anchors.fill: parent
                anchors.topMargin: content.headerSpace
                title: "No posts match current filters"
                description: ThreadPage.emptyDescription
            }
        }
    }

    Component {
        id: textOnlyPanel
        Item {
            StatePanel {
                objectName: "threadTextOnlyGallery"
                anchors.fill: parent
                anchors.topMargin: content.headerSpace
                title: "Text-only mode enabled"
                description: "Disable text-only mode in Settings to view the media gallery."
            }
        }
    }

    Component {
        id: normalMode
        ThreadPostListView {
            headerSpace: content.headerSpace
        }
    }

    Component {
        id: compactMode
        ThreadCompactList {
            headerSpace: content.headerSpace
        }
    }

    Component {
        id: galleryMode
        ThreadGallery {
            headerSpace: content.headerSpace
        }
    }
}
