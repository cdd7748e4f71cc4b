import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// A post of the compact layout: number, the poster's name unless anonymous, the text's start,
// and "[file]" when it has one.
Rectangle {
    id: line

    required property var postNo
    required property string compactName
    required property string compactText
    required property bool hasFile
    required property bool focused
    required property bool flashed

    objectName: "p" + postNo
    height: 2 * Theme.rootPixelSize

    CardEndSensor {
        postNo: line.postNo
    }
    radius: 0.4 * Theme.rootPixelSize
    color: flashed ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.18)
         : focused ? Qt.rgba(0.5, 0.5, 0.5, 0.18)
         : hover.hovered ? Theme.surface : "transparent"

    AppText {
        id: number
        anchors.left: parent.left
        anchors.leftMargin: 0.6 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        text: line.postNo
        textFormat: Text.PlainText
        mono: true
        size: 0.8
        tone: "muted"
    }
    AppText {
        id: name
        anchors.left: number.right
        anchors.leftMargin: 0.6 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        // A long name takes at most a third of the row.
        width: visible ? Math.min(implicitWidth, (line.width - number.width) / 3) : 0
        visible: line.compactName.length > 0
        text: line.compactName
        textFormat: Text.PlainText
        tone: "accent"
        size: 0.85
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }
    AppText {
        objectName: "compactText"
        anchors.left: name.visible ? name.right : number.right
        anchors.leftMargin: 0.6 * Theme.rootPixelSize
        anchors.right: file.visible ? file.left : parent.right
        anchors.rightMargin: 0.6 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        text: line.compactText
        textFormat: Text.PlainText
        size: 0.85
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    AppText {
        id: file
        anchors.right: parent.right
        anchors.rightMargin: 0.6 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        visible: line.hasFile
        text: "[file]"
        mono: true
        size: 0.8
        tone: "muted"
    }

    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: ThreadPage.focusPost(line.postNo)
    }
}
