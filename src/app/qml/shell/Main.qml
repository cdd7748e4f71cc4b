import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Shell

// The UI layer's root: the error boundary around the application body.
Item {
    id: root

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Loader {
        anchors.fill: parent
        sourceComponent: ErrorBoundary.hasError ? errorCard : body
    }

    Component {
        id: body
        AppBody {}
    }

    Component {
        id: errorCard
        ErrorBoundaryCard {}
    }
}
