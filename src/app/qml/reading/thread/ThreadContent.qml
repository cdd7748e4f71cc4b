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
