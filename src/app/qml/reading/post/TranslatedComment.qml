import QtQuick
import Ostrivane
import Ostrivane.Settings

// A post's translation under its heading, in place of the rendered comment while it is shown, and
// the translation error in small red type. Takes no room when there is neither.
Column {
    id: block

    // The post's PostTranslation.
    property var translation: null

    readonly property bool shown: translation !== null && translation.showingTranslation

    spacing: 0.25 * Theme.rootPixelSize

    AppText {
        objectName: "translatedHeading"
        visible: block.shown
        width: block.width
        text: block.shown ? block.translation.translatedHeading : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        size: 0.75
        tone: "accent"
        font.weight: Font.DemiBold
    }

    AppText {
        objectName: "translatedText"
        visible: block.shown
        width: block.width
        // Plain text keeps the line breaks and shows markup as typed.
        text: block.shown ? block.translation.translatedText : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }

    AppText {
        objectName: "translationError"
        visible: text.length > 0
        width: block.width
        text: block.translation !== null ? block.translation.translationError : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        size: 0.75
        tone: "danger"
    }
}
