import QtQuick
import Ostrivane
import Ostrivane.Sites
import Ostrivane.Reading

// The thread below the header: the skeleton, the error or empty panel, or the layout of the view
// mode. scrollTop is the offset the auto-hiding header follows.
Item {
    id: content

    property real headerSpace
    // The layout of the view mode; null while a panel shows.
    readonly property Flickable flickable: layout.item as Flickable
    readonly property real scrollTop: flickable ? flickable.contentY + flickable.topMargin : 0

    function scrollToRow(row, alignment) {
        const posts = layout.item as ThreadPostListView
        if (posts)
            posts.scrollToRow(row, alignment)
        const compact = layout.item as ThreadCompactList
        if (compact)
            compact.scrollToRow(row, alignment)
    }

    function scrollToTop() {
        if (flickable)
            flickable.contentY = -flickable.topMargin
    }

    // The scrolled distance, the whole scrollable height and the visible height, as the thread
    // map measures them.
    readonly property real scrollOffset: flickable ? flickable.contentY - flickable.originY + flickable.topMargin : 0
    readonly property real scrollHeight: flickable
                                         ? flickable.contentHeight + flickable.topMargin + flickable.bottomMargin : 0
    readonly property real visibleHeight: flickable ? flickable.height : 0

    // Moves to a scrolled distance, gliding when smooth.
    function scrollToOffset(offset, smooth) {
        if (!flickable)
            return
        glide.atEnd = false
        glide.stop()
        const to = flickable.originY - flickable.topMargin + offset
        if (!smooth) {
            flickable.contentY = to
            return
        }
        glide.target = flickable
        glide.to = to
        glide.start()
    }

    // The top or the end of the posts. A list knows its end only once the last rows exist, so the
    // glide ends with the list placed at its last row.
    function scrollToStart(smooth) {
        scrollToOffset(0, smooth)
    }

    function scrollToEnd(smooth) {
        if (!flickable)
            return
        const list = flickable as ListView
        scrollToOffset(Math.max(0, scrollHeight - visibleHeight), smooth)
        if (list && !smooth)
            list.positionViewAtEnd()
        else if (list)
            glide.atEnd = true
    }

    NumberAnimation {
        id: glide
        property bool atEnd: false
        property: "contentY"
        duration: 320
        easing.type: Easing.OutCubic
        onStopped: {
            const list = target as ListView
            if (atEnd && list)
                list.positionViewAtEnd()
            atEnd = false
        }
    }

    Loader {
        id: layout
        anchors.fill: parent
        sourceComponent: {
            switch (ThreadPage.viewState) {
            case ThreadPage.ViewState.Skeleton: return skeleton
            case ThreadPage.ViewState.Error: return errorPanel
            case ThreadPage.ViewState.Empty: return emptyPanel
            case ThreadPage.ViewState.TextOnlyGallery: return textOnlyPanel
            case ThreadPage.ViewState.Compact: return compactMode
            case ThreadPage.ViewState.Gallery: return galleryMode
            }
            return normalMode
        }
    }

    // The components below reach this file's ids from inside, which the linter cannot follow.
    // They cannot be bound components: the 6.4 Loader creates its item in a context of its own,
    // where a bound component refuses to be created.
    Component {
        id: skeleton
        ThreadSkeleton {
            headerSpace: content.headerSpace // qmllint disable unqualified
        }
    }

    Component {
        id: errorPanel
        Item {
            StatePanel {
                objectName: "threadError"
                anchors.fill: parent
                anchors.topMargin: content.headerSpace // qmllint disable unqualified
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
                anchors.topMargin: content.headerSpace // qmllint disable unqualified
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
                anchors.topMargin: content.headerSpace // qmllint disable unqualified
                title: "Text-only mode enabled"
                description: "Disable text-only mode in Settings to view the media gallery."
            }
        }
    }

    Component {
        id: normalMode
        ThreadPostListView {
            headerSpace: content.headerSpace // qmllint disable unqualified
        }
    }

    Component {
        id: compactMode
        ThreadCompactList {
            headerSpace: content.headerSpace // qmllint disable unqualified
        }
    }

    Component {
        id: galleryMode
        ThreadGallery {
            headerSpace: content.headerSpace // qmllint disable unqualified
        }
    }
}
