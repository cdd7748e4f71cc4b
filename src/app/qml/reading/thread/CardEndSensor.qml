import QtQuick
import Ostrivane
import Ostrivane.Reading

// The bottom edge of a thread card or compact line: once it has stayed in view a moment, the
// reader has seen the post, and the reading position may move down to it.
ViewportSensor {
    required property var postNo

    objectName: "cardEndSensor"
    anchors.left: parent.left
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    height: 1
    onNearChanged: if (near) ThreadPage.markPostSeen(postNo)
}
