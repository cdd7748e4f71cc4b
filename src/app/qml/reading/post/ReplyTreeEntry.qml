import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// One reply in a reply tree: its dot, its card and the replies to it one level deeper.
Column {
    id: entry

    required property var modelData
    // The ReplyTree this entry belongs to. Its type cannot be named here (the tree creates its
    // entries, so naming it back would make the two types depend on each other), so the linter
    // cannot check what is read from it.
    required property Item tree

    spacing: 0.4 * Theme.rootPixelSize

    Row {
        width: parent.width
        spacing: 0.4 * Theme.rootPixelSize

        Rectangle {
            y: 1.1 * Theme.rootPixelSize
            width: 0.45 * Theme.rootPixelSize
            height: width
            radius: width / 2
            color: entry.tree.tint // qmllint disable type
            opacity: ReplyTreeRules.dotOpacity(entry.tree.depth) // qmllint disable type
        }

        PostCard {
            width: parent.width - 0.85 * Theme.rootPixelSize
            view: entry.modelData
            thread: entry.tree.thread // qmllint disable type
            hasReplyTree: false
            replyCount: entry.tree.thread.replyCount(entry.modelData.no) // qmllint disable type
            firstBacklinkPostNo: entry.tree.thread.firstReply(entry.modelData.no) // qmllint disable type
            canJumpToBacklink: true
            blurNsfw: entry.tree.blurNsfw // qmllint disable type
            onQuoteLinkPressed: (postNo) => entry.tree.quoteLinkPressed(postNo)
            onBacklinkJumpPressed: (postNo) => entry.tree.backlinkJumpPressed(postNo)
        }
    }

    // The next level; none at the maximum depth.
    Loader {
        width: parent.width
        Component.onCompleted: {
            if (entry.tree.depth + 1 >= entry.tree.maxDepth) // qmllint disable type
                return
            setSource("ReplyTree.qml", {
                postNo: entry.modelData.no,
                thread: entry.tree.thread, // qmllint disable type
                parentPath: entry.tree.path,
                depth: entry.tree.depth + 1,
                maxDepth: entry.tree.maxDepth,
                blurNsfw: entry.tree.blurNsfw // qmllint disable type
            })
        }
        onLoaded: {
            item.quoteLinkPressed.connect(entry.tree.quoteLinkPressed) // qmllint disable type
            item.backlinkJumpPressed.connect(entry.tree.backlinkJumpPressed) // qmllint disable type
        }
    }
}
