import QtQuick
import Ostrivane
import Ostrivane.Library

// "/blocked": the blocked poster IDs, newest first, each with a way to unblock it.
LibraryPage {
    title: "Blocked Users"
    subtitle: BlockedUsersStore.countText
    empty: BlockedUsersStore.count === 0
    emptyContent: BlockedUsersEmpty {}
    model: BlockedUsersStore.model

    AppButton {
        objectName: "unblockAll"
        visible: BlockedUsersStore.count > 0
        text: "Unblock All"
        onClicked: BlockedUsersStore.clearAll()
    }

    delegate: BlockedUserRow {
        width: parent ? parent.width : 0
        onUnblock: BlockedUsersStore.unblockUser(posterId)
    }
}
