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
    model: pdf.status === PdfDocument.Ready ? pdf.pageCount : 0

    PdfDocument {
        id: pdf
        source: pages.source
    }

    delegate: PdfPageImage {
        required property int index
        readonly property size pagePoints: pdf.pagePointSize(index)

        objectName: "viewerPdfPage"
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        width: Math.min(pages.width - 2 * pages.spacing, 60 * Theme.rootPixelSize)
        height: width * pagePoints.height / Math.max(1, pagePoints.width)
        document: pdf
        currentFrame: index
        sourceSize.width: width * 2
        sourceSize.height: height * 2
        fillMode: Image.PreserveAspectFit
        asynchronous: true
    }
}
