import QtQuick
import Ostrivane.Settings

// Text in the appearance settings: the font stack, a size in root font sizes (scales with the font
// scale), the line height for text that wraps, and a colour role.
Text {
    // "normal", "muted", "accent", "danger" or "onAccent".
    property string tone: "normal"
    // In root font sizes (rem).
    property real size: 1
    property bool mono: false

    // Text from boards, files and links is never markup: only the comment renderer's own output
    // opts into styled text.
    textFormat: Text.PlainText

    font.family: mono ? Theme.monoFontFamily : Theme.fontFamily
    font.pixelSize: size * Theme.rootPixelSize
    color: tone === "muted" ? Theme.textMuted
         : tone === "accent" ? Theme.accent
         : tone === "danger" ? Theme.danger
         : tone === "onAccent" ? Theme.onAccent
         : Theme.text
    // A line box of lineHeight font sizes, as on the web; single-line labels keep their natural box
    // so they centre in rows and buttons.
    lineHeightMode: wrapMode === Text.NoWrap ? Text.ProportionalHeight : Text.FixedHeight
    lineHeight: wrapMode === Text.NoWrap ? 1 : Math.round(Theme.lineHeight * font.pixelSize)
}
