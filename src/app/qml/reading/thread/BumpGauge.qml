import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// The thread's way to its bump limit: a thin track filled in the lifetime stage's colour.
Rectangle {
    objectName: "bumpGauge"
    implicitHeight: 4
    radius: height / 2
    color: Theme.surfaceRaised

    Rectangle {
        objectName: "bumpGaugeFill"
        width: parent.width * ThreadAids.gaugePercent / 100
        height: parent.height
        radius: parent.radius
        color: ThreadAids.lifetimeColor
    }

    HoverTitle {
        text: ThreadAids.gaugeTitle
    }
}
