import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// The viewer's header bar: close, the file's name and facts with its chips, the position, and the
// actions from file info to compare.
Rectangle {
    id: header

    objectName: "viewerHeader"
    implicitHeight: 3.25 * Theme.rootPixelSize
    gradient: Gradient {
        GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.75) }
        GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0) }
    }

    // Presses on the bar's empty parts are not presses on the backdrop.
    MouseArea {
        anchors.fill: parent
    }

    Row {
        id: facts
        anchors.left: parent.left
        anchors.leftMargin: 0.75 * Theme.rootPixelSize
        anchors.right: actions.left
        anchors.rightMargin: Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0.6 * Theme.rootPixelSize
        clip: true

        ViewerHeaderButton {
            objectName: "viewerClose"
            icon: "close"
            tooltip: "Close"
            onClicked: MediaViewerState.close()
        }

        AppText {
            objectName: "viewerFileName"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 22 * Theme.rootPixelSize)
            elide: Text.ElideMiddle
            text: MediaViewerState.fileName
            color: "white"
            font.weight: Font.DemiBold
        }

        AppText {
            anchors.verticalCenter: parent.verticalCenter
            visible: text.length > 0
            text: MediaViewerState.dimensionsText
            size: 0.8
            color: "#b3ffffff"
        }

        AppText {
            anchors.verticalCenter: parent.verticalCenter
            visible: text.length > 0
            text: MediaViewerState.sizeText
            size: 0.8
            color: "#b3ffffff"
        }

        ViewerChip {
            visible: MediaViewerState.isGif
            text: "GIF"
            tint: Theme.accent
        }

        ViewerChip {
            objectName: "viewerHdChip"
            visible: MediaViewerState.isStill
            text: MediaViewerState.fullSize.hdText
            tint: MediaViewerState.fullSize.ready ? Theme.success : "#b3ffffff"
        }

        AppText {
            objectName: "viewerPosition"
            anchors.verticalCenter: parent.verticalCenter
            text: MediaViewerState.positionText
            size: 0.8
            color: "#b3ffffff"
        }
    }

    ViewerActions {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: 0.75 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
    }
}
