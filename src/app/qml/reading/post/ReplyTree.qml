import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// Components a Loader creates here reach this file's ids from inside. They cannot be bound
// components (the 6.4 Loader creates its item in a context of its own, where a bound component
// refuses to be created), so those lines are marked for the linter.

// The replies to a post, nested: each reply's card and, under it, its own replies one level
// deeper, down to the maximum depth (where quote cycles end too). Deep levels start collapsed
// behind a "[n replies hidden]" button; levels below the third offer "[collapse]". A level leaves
// out the posts on its path from the root, so quote cycles never show a post inside itself.
Column {
    id: level

    property var postNo: 0
    // ThreadCards of the open thread.
    property ThreadCards thread: null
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
                color: level.tint // qmllint disable unqualified
                opacity: ReplyTreeRules.railOpacity(level.depth) // qmllint disable unqualified
            }

            Column {
                id: levels
                x: 0.9 * Theme.rootPixelSize
                width: parent.width - x
                spacing: 0.5 * Theme.rootPixelSize

                ReplyTreeButton {
                    objectName: "replyTreeCollapse"
                    visible: ReplyTreeRules.hasCollapseButton(level.depth) // qmllint disable unqualified
                    tint: level.tint // qmllint disable unqualified
                    text: "[collapse]"
                    onPressed: level.collapsed = true // qmllint disable unqualified
                }

                Repeater {
                    model: level.replies // qmllint disable unqualified
                    delegate: ReplyTreeEntry {
                        width: levels.width // qmllint disable unqualified
                        tree: level // qmllint disable unqualified
                    }
                }
            }
        }
    }
}
