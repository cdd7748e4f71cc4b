pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings

// The pages of a local PDF file, scrolled one under another, each as wide as the frame allows, on
// white with a gap between pages so their edges show.
ListView {
    id: pages

    property url source

    objectName: "viewerPdfPages"
    spacing: Theme.rootPixelSize
    boundsBehavior: Flickable.StopAtBounds
    model: document.pageCount

    PdfPages {
        id: document
        source: pages.source
    }

    delegate: Rectangle {
        id: page
        required property int index
        readonly property size pagePoints: document.pagePointSize(index)

        objectName: "viewerPdfPage"
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        width: Math.min(pages.width, 60 * Theme.rootPixelSize)
        height: width * pagePoints.height / Math.max(1, pagePoints.width)
        color: "white"

        Image {
            objectName: "viewerPdfPageImage"
            anchors.fill: parent
            source: document.pageSource(page.index)
            sourceSize.width: width * 2
            sourceSize.height: height * 2
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            cache: false
        }
    }
}
