import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// The header's controls: watch, refresh, go to post, hide read, order, collapse, the poster
// timeline, the Markdown export and the view modes.
Flow {
    spacing: 0.35 * Theme.rootPixelSize

    ThreadToggle {
        objectName: "watchToggle"
        icon: "eye"
        title: ThreadPage.watching ? "Stop watching" : "Watch thread"
        active: ThreadPage.watching
        onClicked: ThreadPage.toggleWatch()
    }

    ThreadToggle {
        objectName: "threadRefresh"
        icon: "refresh"
        title: "Refresh"
        onClicked: ThreadPage.refresh()
    }

    ThreadToggle {
        objectName: "jumpToggle"
        icon: "hash"
        title: "Go to post"
        active: ThreadKeys.jumpBoxOpen
        onClicked: ThreadKeys.toggleJumpBox()
    }

    ThreadToggle {
        objectName: "hideReadToggle"
        visible: ThreadPage.hideReadAvailable
        icon: ThreadPage.hideRead ? "eyeOff" : "eye"
        label: "Read"
        title: ThreadPage.hideRead ? "Show all posts" : "Hide read posts"
        active: ThreadPage.hideRead
        onClicked: ThreadPage.toggleHideRead()
    }

    ThreadToggle {
        objectName: "orderToggle"
        icon: "sort"
        title: ThreadPage.newestFirst ? "Newest first (flipped)" : "Oldest first"
        active: ThreadPage.newestFirst
        onClicked: ThreadPage.toggleNewestFirst()
    }

    ThreadToggle {
        objectName: "collapseToggle"
        label: ThreadPage.collapseText
        title: "Auto-collapse low-signal replies"
        active: ThreadPage.autoCollapse
        onClicked: ThreadPage.toggleAutoCollapse()
    }

    ThreadToggle {
        objectName: "timelineButton"
        visible: ThreadAids.highlightedId.length > 0
        icon: "user"
        title: "View poster timeline"
        active: ThreadAids.timelineOpen
        onClicked: ThreadAids.openTimeline()
    }

    ThreadToggle {
        objectName: "exportMarkdown"
        visible: ThreadPage.hasPosts
        icon: "fileDown"
        title: "Export thread as Markdown"
        onClicked: ThreadAids.exportMarkdown()
    }

    Item {
        width: 0.4 * Theme.rootPixelSize
        height: 1
    }

    Repeater {
        model: ThreadPage.modeButtons

        ViewModeButton {
            required property string value
            required property string text
            required property bool disabled
            required title
            required active
            label: text
            unavailable: disabled
            onClicked: if (!disabled) ThreadPage.setViewMode(value)
        }
    }
}
