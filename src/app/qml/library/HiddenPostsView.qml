import QtQuick
import Ostrivane
import Ostrivane.Library

// "/hidden": the posts the user hid, newest first, each with a way to show it again.
LibraryPage {
    title: "Hidden Posts"
    empty: HiddenPostsStore.count === 0
    emptyIcon: "⊘"
    emptyTitle: "No hidden posts"
    emptyDescription: "Right-click a post and select 'Hide Post' to hide it"
    model: HiddenPostsStore.model

    AppButton {
        objectName: "unhideAll"
        visible: HiddenPostsStore.count > 0
        text: "Unhide All"
        onClicked: HiddenPostsStore.clearAll()
    }

    delegate: ThreadRow {
        required boardLabel
        required linkPath
        required facts
        required snippet
        required property string boardId
        required property string postNo

        width: parent ? parent.width : 0
        actionText: "Unhide"
        actionOnHover: false
        onAction: HiddenPostsStore.unhidePost(boardId, postNo)
    }
}
