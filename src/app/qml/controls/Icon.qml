import QtQuick
import Ostrivane.Settings

// A line icon of the program's set in any colour; `sizePx` is in px at font scale 1.
Image {
    id: icon

    property string name
    property color tint: Theme.text
    property bool filled: false
    property real sizePx: 18

    width: sizePx * Theme.fontScale
    height: width
    sourceSize.width: Math.ceil(width * 2)
    sourceSize.height: Math.ceil(height * 2)
    fillMode: Image.PreserveAspectFit
    smooth: true
    source: name.length > 0
            ? "image://icons/" + name + "?color=" + encodeURIComponent(tint.toString()) + (filled ? "&filled=1" : "")
            : ""
}
