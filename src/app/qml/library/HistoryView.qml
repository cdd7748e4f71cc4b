import QtQuick
import Ostrivane
import Ostrivane.Library

// "/history": the threads the user opened, most recent first.
LibraryPage {
    title: "History"
    empty: HistoryStore.count === 0
    emptyIcon: "↺"
    emptyTitle: "No history"
    emptyDescription: "Threads you visit will appear here"
    model: HistoryStore.model

    AppButton {
        objectName: "clearHistory"
        visible: HistoryStore.count > 0
        text: "Clear All"
        onClicked: HistoryStore.clearHistory()
    }

    delegate: ThreadRow {
        required thumbnailUrl
        required boardLabel
        required linkPath
        required facts
        required site
        required property string title
        required property string boardId
        required property string threadNo

        width: parent ? parent.width : 0
        snippet: title
        actionText: "✕"
        actionTitle: "Remove"
        onAction: HistoryStore.removeEntry(boardId, threadNo, site)
    }
}
