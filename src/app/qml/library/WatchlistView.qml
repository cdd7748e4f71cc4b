import QtQuick
import Ostrivane
import Ostrivane.Shell
import Ostrivane.Library

// "/watchlist": the watched threads with the posts that arrived since the user last looked. The
// counts are refreshed when the view opens and on "Check for Updates"; nothing polls.
LibraryPage {
    // Ctrl/Cmd+R checks the watched threads, as "Check for Updates" does.
    property Connections refreshRequests: Connections {
        target: AppEvents
        function onRefresh(target) {
            if (AppEvents.accepts("watchlist", target))
                WatchlistStore.checkForUpdates()
        }
    }

    title: "Watchlist"
    empty: WatchlistStore.count === 0
    headingWhenEmpty: false
    emptyIcon: "👁"
    emptyTitle: "No watched threads"
    emptyDescription: "Watch a thread by clicking the eye icon in the thread header. You'll be notified of new replies."
    model: WatchlistStore.model

    Component.onCompleted: WatchlistStore.checkForUpdates()

    AppButton {
        objectName: "checkForUpdates"
        text: "Check for Updates"
        accent: true
        onClicked: WatchlistStore.checkForUpdates()
    }

    delegate: WatchlistRow {
        width: parent ? parent.width : 0
    }
}
