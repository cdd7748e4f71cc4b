pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// Placeholders in the shape of the shown view mode while the catalog loads.
Flow {
    id: skeleton

    property real headerSpace
    readonly property string mode: CatalogPage.effectiveViewMode
    readonly property bool rows: mode === "list" || mode === "large"
    readonly property real gap: 0.75 * Theme.rootPixelSize
    readonly property int columns: CatalogPage.columnCount(width)
    readonly property real cellWidth: (width - 2 * Theme.rootPixelSize - gap * (columns - 1)) / columns

    objectName: "catalogSkeleton"
    topPadding: headerSpace
    leftPadding: Theme.rootPixelSize
    rightPadding: Theme.rootPixelSize
    spacing: gap
    clip: true

    Repeater {
        model: CatalogPage.skeletonCount

        ShimmerBlock {
            objectName: "skeletonBlock"
            width: skeleton.rows ? Math.min(skeleton.width - 2 * Theme.rootPixelSize,
                                            skeleton.mode === "large" ? 672 * Theme.fontScale : skeleton.width)
                                 : skeleton.cellWidth
            height: skeleton.mode === "large" ? 22 * Theme.rootPixelSize
                  : skeleton.mode === "list" ? 7 * Theme.rootPixelSize
                  : skeleton.cellWidth * 3 / 4 + 6 * Theme.rootPixelSize
        }
    }
}
