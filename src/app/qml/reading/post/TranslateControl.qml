import QtQuick
import Ostrivane
import Ostrivane.Settings

// A post's translate control: the globe sign and the translation state's label, tinted while the
// translation is shown and unavailable while it is being made. Shown only for posts with text.
Rectangle {
    id: control

    // The post's PostTranslation.
    property var translation: null

    readonly property bool shown: translation !== null && translation.showingTranslation

    objectName: "translateControl"
    visible: translation !== null && translation.hasText
    enabled: visible && !translation.translating
    opacity: enabled ? 1 : 0.6
    implicitWidth: row.implicitWidth + 0.75 * Theme.rootPixelSize
    implicitHeight: row.implicitHeight + 0.3 * Theme.rootPixelSize
    radius: 0.375 * Theme.rootPixelSize
    color: mouse.containsMouse ? Theme.surfaceRaised : "transparent"
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.description: tip.text

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 0.25 * Theme.rootPixelSize

        Glyph {
            anchors.verticalCenter: parent.verticalCenter
            glyph: "🌐"
            size: 0.75
        }

        AppText {
            id: label
            objectName: "translateLabel"
            text: control.translation !== null ? control.translation.controlLabel : ""
            size: 0.75
            tone: control.shown ? "accent" : "muted"
            font.weight: Font.DemiBold
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: control.translation.toggle()
    }

    AppToolTip {
        id: tip
        objectName: "translateTooltip"
        text: control.translation !== null ? control.translation.controlTooltip : ""
        shown: mouse.containsMouse
    }

    Keys.onReturnPressed: translation.toggle()
    Keys.onSpacePressed: translation.toggle()
}
