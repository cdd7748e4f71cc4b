import QtQuick
import Ostrivane
import Ostrivane.Core

// One reply in a reply tree: its dot, its card and the replies to it one level deeper.
Column {
    id: entry

    required property var modelData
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
            color: entry.tree.tint
            opacity: ReplyTreeRules.dotOpacity(entry.tree.depth)
        }

        PostCard {
            width: parent.width - 0.85 * Theme.rootPixelSize
            view: entry.modelData
            thread: entry.tree.thread
            hasReplyTree: false
            replyCount: entry.tree.thread.replyCount(entry.modelData.no)
            firstBacklinkPostNo: entry.tree.thread.firstReply(entry.modelData.no)
            canJumpToBacklink: true
            blurNsfw: entry.tree.blurNsfw
            onQuoteLinkPressed: (postNo) => entry.tree.quoteLinkPressed(postNo)
            onBacklinkJumpPressed: (postNo) => entry.tree.backlinkJumpPressed(postNo)
        }
    }

    // The next level; none at the maximum depth.
    Loader {
        width: parent.width
        Component.onCompleted: {
            if (entry.tree.depth + 1 >= entry.tree.maxDepth)
                return
            setSource("ReplyTree.qml", {
                postNo: entry.modelData.no,
                thread: entry.tree.thread,
                parentPath: entry.tree.path,
                depth: entry.tree.depth + 1,
                maxDepth: entry.tree.maxDepth,
                blurNsfw: entry.tree.blurNsfw
            })
        }
        onLoaded: {
            item.quoteLinkPressed.connect(entry.tree.quoteLinkPressed)
            item.backlinkJumpPressed.connect(entry.tree.backlinkJumpPressed)
        }
    }
}
