import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Library

// The actions of selection mode: select all, clear, export and remove the selection.
Row {
    id: bar

    required property CollectionsBrowser browser

    spacing: 0.5 * Theme.rootPixelSize

    AppButton {
        objectName: "selectAll"
        text: "Select All"
        onClicked: bar.browser.selectAll()
    }

    AppButton {
        objectName: "clearSelection"
        text: "Clear"
        onClicked: bar.browser.clearSelection()
    }

    AppButton {
        objectName: "exportSelection"
        text: bar.browser.exportText
        accent: true
        enabled: bar.browser.selectedCount > 0
        opacity: enabled ? 1 : 0.5
        onClicked: bar.browser.exportSelection()
    }

    AppButton {
        objectName: "removeSelection"
        text: bar.browser.removeText
        enabled: bar.browser.selectedCount > 0
        opacity: enabled ? 1 : 0.5
        onClicked: bar.browser.removeSelection()
    }
}
