import QtQuick
import Ostrivane
import Ostrivane.Settings

// A square picture of a media URL, loaded through the program's media path: direct URLs by the
// image policy, proxied ones through the proxied-media cache. A surface shows while it loads or
// when there is nothing to show.
Rectangle {
    id: thumbnail

    property string url
    // In px at font scale 1.
    property real sizePx: 48

    width: sizePx * Theme.fontScale
    height: width
    radius: 0.375 * Theme.rootPixelSize
    color: Theme.surfaceRaised
    clip: true

    MediaSource {
        id: media
        url: thumbnail.url
    }

    Image {
        anchors.fill: parent
        source: media.src
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        sourceSize.width: thumbnail.width * 2
        sourceSize.height: thumbnail.height * 2
    }
}
