import QtQuick
import Ostrivane
import Ostrivane.Core

// The replies to a post, nested: each reply's card and, under it, its own replies one level
// deeper, down to the maximum depth (where quote cycles end too). Deep levels start collapsed
// behind a "[n replies hidden]" button; levels below the third offer "[collapse]". A level leaves
// out the posts on its path from the root, so quote cycles never show a post inside itself.
Column {
    id: level

    property var postNo: 0
    // ThreadCards of the open thread.
    property QtObject thread: null
    // The post numbers of the levels above this one.
    property var parentPath: []
    property int depth: 0
    property int maxDepth: 12
    property bool blurNsfw: false
    property bool collapsed: ReplyTreeRules.startsCollapsed(depth)
    signal quoteLinkPressed(var postNo)
    signal backlinkJumpPressed(var postNo)

    readonly property var path: ReplyTreeRules.pathOf(parentPath, postNo)
    readonly property var replies: thread ? ReplyTreeRules.shownReplyViews(thread.replyViews(postNo), path) : []
    readonly property color tint: ReplyTreeRules.depthColor(depth, Theme.accent)

    objectName: "replyTree"
    visible: ReplyTreeRules.isShown(replies.length, depth, maxDepth)
    spacing: 0.4 * Theme.rootPixelSize

    ReplyTreeButton {
        objectName: "replyTreeExpand"
        visible: level.collapsed
        tint: level.tint
        text: ReplyTreeRules.hiddenLabel(level.replies.length)
        onPressed: level.collapsed = false
    }

    Loader {
        width: parent.width
        active: level.visible && !level.collapsed
        visible: active
        sourceComponent: Item {
            implicitHeight: levels.implicitHeight

            Rectangle {
                // The rail of this level.
                width: 2
                height: parent.height
                color: level.tint
                opacity: ReplyTreeRules.railOpacity(level.depth)
            }

            Column {
                id: levels
                x: 0.9 * Theme.rootPixelSize
                width: parent.width - x
                spacing: 0.5 * Theme.rootPixelSize

                ReplyTreeButton {
                    objectName: "replyTreeCollapse"
                    visible: ReplyTreeRules.hasCollapseButton(level.depth)
                    tint: level.tint
                    text: "[collapse]"
                    onPressed: level.collapsed = true
                }

                Repeater {
                    model: level.replies
                    delegate: ReplyTreeEntry {
                        width: levels.width
                        tree: level
                    }
                }
            }
        }
    }
}
