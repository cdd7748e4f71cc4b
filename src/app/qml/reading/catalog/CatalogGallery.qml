pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// The "Gallery" layout: masonry columns (2 to 6) of pictures at their own aspect ratio. Only the
// tiles near the viewport exist.
Flickable {
    id: gallery

    property real headerSpace
    readonly property real gap: 0.75 * Theme.rootPixelSize

    objectName: "catalogGallery"
    topMargin: headerSpace
    bottomMargin: Theme.rootPixelSize
    contentWidth: width
    contentHeight: layout.contentHeight
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    GalleryLayoutModel {
        id: layout
        source: CatalogPage.cards
        columns: CatalogPage.columnCount(gallery.width)
        width: gallery.width - 2 * Theme.rootPixelSize
        spacing: gallery.gap
        viewportTop: gallery.contentY
        viewportHeight: gallery.height
        margin: gallery.height / 2
    }

    Repeater {
        model: layout

        CatalogGalleryCard {
            required property real tileX
            required property real tileY
            required property real tileHeight
            x: Theme.rootPixelSize + tileX
            y: tileY
            width: (layout.width - layout.spacing * (layout.columns - 1)) / layout.columns
            height: tileHeight
        }
    }

    // The scrolling keys, and the place the focus comes back to after overlays and inputs.
    ScrollKeys {
        target: gallery
        step: 3 * Theme.rootPixelSize
        topInset: gallery.headerSpace
    }
}
