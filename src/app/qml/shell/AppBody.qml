import QtQuick
import Ostrivane
import Ostrivane.Shell

// The application body: the routed layout, or the route error page in its place.
Item {
    Loader {
        anchors.fill: parent
        active: !AppShell.routeError
        sourceComponent: AppLayout {}
    }

    RouteErrorPage {
        anchors.fill: parent
        visible: AppShell.routeError
    }
}
