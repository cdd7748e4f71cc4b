import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// Above the first post: the resume banner and the hidden-read notice.
Column {
    id: banners

    spacing: 0.6 * Theme.rootPixelSize
    bottomPadding: visibleChildren.length > 0 ? 0.75 * Theme.rootPixelSize : 0

    Rectangle {
        objectName: "resumeBanner"
        visible: ThreadPage.resumeBannerText.length > 0
        width: banners.width
        height: resumeColumn.implicitHeight + 1.2 * Theme.rootPixelSize
        radius: 0.75 * Theme.rootPixelSize
        color: resumeHover.hovered ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.2)
                                   : Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.12)
        border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.45)
        Accessible.role: Accessible.Button
        Accessible.name: ThreadPage.resumeBannerText

        Column {
            id: resumeColumn
            anchors.centerIn: parent
            spacing: 0.15 * Theme.rootPixelSize

            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: ThreadPage.resumeBannerText
                textFormat: Text.PlainText
                tone: "accent"
                font.weight: Font.DemiBold
            }
            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: ThreadPage.resumeBannerDetail
                textFormat: Text.PlainText
                tone: "muted"
                size: 0.8
            }
        }

        HoverHandler {
            id: resumeHover
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            onTapped: ThreadPage.pressResumeBanner()
        }
    }

    Rectangle {
        objectName: "hiddenReadNotice"
        visible: ThreadPage.hiddenReadNotice.length > 0
        width: banners.width
        height: Math.max(noticeText.implicitHeight, showAll.implicitHeight) + 0.9 * Theme.rootPixelSize
        radius: 0.6 * Theme.rootPixelSize
        color: Theme.surface
        border.color: Theme.border

        AppText {
            id: noticeText
            anchors.left: parent.left
            anchors.leftMargin: 0.9 * Theme.rootPixelSize
            anchors.verticalCenter: parent.verticalCenter
            text: ThreadPage.hiddenReadNotice
            textFormat: Text.PlainText
            tone: "muted"
            size: 0.85
        }
        AppButton {
            id: showAll
            objectName: "showAllRead"
            anchors.right: parent.right
            anchors.rightMargin: 0.5 * Theme.rootPixelSize
            anchors.verticalCenter: parent.verticalCenter
            text: "Show all"
            onClicked: ThreadPage.toggleHideRead()
        }
    }
}
