import QtQuick
import QtQuick.Pdf
import Ostrivane
import Ostrivane.Core

// The pages of a local PDF file, scrolled one under another, each as wide as the frame allows, on
// white with a gap between pages so their edges show.
ListView {
    id: pages

    property url source

    objectName: "viewerPdfPages"
    spacing: Theme.rootPixelSize
    boundsBehavior: Flickable.StopAtBounds
    // Only pages in view are made: Qt may render a page on its picture loader thread even when
    // asked not to, and a page still rendering there when the document goes crashes the program.
    cacheBuffer: 0
    model: pdf.status === PdfDocument.Ready ? pdf.pageCount : 0

    PdfDocument {
        id: pdf
        source: pages.source
    }

    delegate: Rectangle {
        required property int index
        readonly property size pagePoints: pdf.pagePointSize(index)

        objectName: "viewerPdfPage"
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        width: Math.min(pages.width, 60 * Theme.rootPixelSize)
        height: width * pagePoints.height / Math.max(1, pagePoints.width)
        color: "white"

        PdfPageImage {
            objectName: "viewerPdfPageImage"
            anchors.fill: parent
            document: pdf
            currentFrame: index
            sourceSize.width: width * 2
            sourceSize.height: height * 2
            fillMode: Image.PreserveAspectFit
            // Rendered here, not on the picture loader's thread: a page still rendering there when
            // its document goes (the viewer closed or moved on) crashes the program.
            asynchronous: false
        }
    }
}
