import QtQuick
import Ostrivane
import Ostrivane.Core

// The application body: the routed layout, or the route error page in its place.
Item {
    Loader {
        anchors.fill: parent
        active: !Shell.routeError
        sourceComponent: AppLayout {}
    }

    RouteErrorPage {
        anchors.fill: parent
        visible: Shell.routeError
    }
}
