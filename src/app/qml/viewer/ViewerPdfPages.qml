import QtQuick
import QtQuick.Pdf
import Ostrivane
import Ostrivane.Core

// The pages of a local PDF file, scrolled one under another, each as wide as the frame allows.
ListView {
    id: pages

    property url source

    objectName: "viewerPdfPages"
    spacing: 0.5 * Theme.rootPixelSize
    topMargin: spacing
    bottomMargin: spacing
    boundsBehavior: Flickable.StopAtBounds
    model: document.status === PdfDocument.Ready ? document.pageCount : 0

    PdfDocument {
        id: document
        source: pages.source
    }

    delegate: PdfPageImage {
        required property int index

        objectName: "viewerPdfPage"
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        width: Math.min(pages.width - 2 * pages.spacing, 60 * Theme.rootPixelSize)
        height: width * implicitHeight / Math.max(1, implicitWidth)
        document: document
        currentFrame: index
        sourceSize.width: width * 2
        fillMode: Image.PreserveAspectFit
        asynchronous: true
    }
}
