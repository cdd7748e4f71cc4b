import QtQuick
import Ostrivane
import Ostrivane.Library

// "/bookmarks": the bookmarked posts, most recently added first.
LibraryPage {
    title: "Bookmarks"
    empty: BookmarksStore.count === 0
    emptyIcon: "★"
    emptyTitle: "No bookmarks yet"
    emptyDescription: "Bookmark posts in threads to save them here"
    model: BookmarksStore.model

    delegate: ThreadRow {
        required thumbnailUrl
        required boardLabel
        required linkPath
        required facts
        required snippet
        required site
        required property string boardId
        required property string postNo

        width: parent ? parent.width : 0
        actionText: "✕"
        actionTitle: "Remove bookmark"
        onAction: BookmarksStore.removeBookmark(postNo, boardId, site)
    }
}
