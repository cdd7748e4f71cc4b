import QtQuick
import Ostrivane
import Ostrivane.Shell
import Ostrivane.Reading

// The frame of "/": sidebar on the left, the routed main pane, and the overlay layer on top.
Item {
    Sidebar {
        id: sidebar
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: implicitWidth
    }

    MainPane {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: sidebar.right
        anchors.right: parent.right
    }

    // Back and forward through the router's history: Alt+Left/Alt+Right, the Back and Forward
    // keys, the mouse's back and forward buttons, and Backspace outside text inputs. The media
    // viewer keeps its own keys while it is shown.
    WindowKeySensor {
        id: navigationKeys
        visible: !MediaViewerState.shown
        onKeyPressed: (key, text, modifiers, typing) => {
            if (Router.handleNavigationKey(key, modifiers, typing))
                navigationKeys.accept()
        }
        onButtonPressed: (button) => {
            if (Router.handleNavigationButton(button))
                navigationKeys.accept()
        }
    }

    // From the bottom: media viewer, shortcut help, context menu, command palette, then notices.
    Item {
        objectName: "overlayLayer"
        anchors.fill: parent

        // Created the first time media are opened, then kept.
        Loader {
            anchors.fill: parent
            active: MediaViewerState.mounted
            sourceComponent: Component {
                MediaViewer {}
            }
        }

        ShortcutHelpLayer {
            anchors.fill: parent
        }

        ContextMenuLayer {
            anchors.fill: parent
        }

        CommandPaletteLayer {
            anchors.fill: parent
        }

        NoticeHost {
            anchors.fill: parent
        }
    }
}
