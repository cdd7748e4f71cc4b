pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// The "gallery" layout: every file of the thread, whatever the filters, as large thumbnails in 3
// to 6 columns.
GridView {
    id: grid

    property real headerSpace
    readonly property real pad: Theme.rootPixelSize
    readonly property int columns: ThreadPage.galleryColumns(width / Theme.fontScale)

    objectName: "threadGallery"
    topMargin: headerSpace
    // The header grows or shrinks (title loaded, jump box): a list at its top stays at its top.
    property real shownMargin: headerSpace
    onTopMarginChanged: {
        if (contentY <= originY - shownMargin + 1)
            contentY = originY - topMargin
        shownMargin = topMargin
    }
    bottomMargin: 3 * Theme.rootPixelSize
    leftMargin: pad
    rightMargin: pad
    cellWidth: Math.floor((width - 2 * pad) / columns)
    cellHeight: cellWidth
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false
    model: ThreadPage.gallery
    delegate: Item {
        id: tile
        required property var postNo
        width: grid.cellWidth
        height: grid.cellHeight

        PostThumbnail {
            anchors.centerIn: parent
            width: parent.width - 0.6 * Theme.rootPixelSize
            height: width
            size: "lg"
            view: ThreadCards.view(tile.postNo)
            thread: ThreadCards
            blur: ThreadPage.blurNsfw
        }
    }

    // The scrolling keys, and the place the focus comes back to after overlays and inputs.
    ScrollKeys {
        target: grid
        step: 3 * Theme.rootPixelSize
        topInset: grid.headerSpace
    }
}
