import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// Components a Loader creates here reach this file's ids from inside. They cannot be bound
// components (the 6.4 Loader creates its item in a context of its own, where a bound component
// refuses to be created), so those lines are marked for the linter.

// The header line of a post card, left to right: subject (opening posts), OP and NEW badges,
// name and tripcode, poster ID, flags, capcode, time, number, state glyphs, the backlink jump and
// the reply-tree toggle. The card places the translate control and the bookmark toggle after it.
Flow {
    id: header

    required property PostView view
    property bool isOp: false
    property bool isNew: false
    property string highlightedId
    property bool highlightGets: false
    property int replyCount: 0
    property var firstBacklinkPostNo: null
    property bool canJumpToBacklink: false
    property bool canToggleReplyTree: false
    property bool replyTreeShown: false
    signal posterIdPressed(string posterId)
    signal backlinkJumpPressed(var postNo)
    signal replyTreeToggled

    spacing: 0.45 * Theme.rootPixelSize

    AppText {
        objectName: "postSubject"
        visible: header.isOp && text.length > 0
        // Received text may hold no break at all: it wraps anywhere rather than leave the card.
        width: Math.min(implicitWidth, header.width)
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        text: header.view.subject
        tone: "accent"
        size: 0.9
        font.weight: Font.DemiBold
    }

    Loader {
        active: header.isOp
        visible: active
        sourceComponent: HeaderChip {
            text: "OP"
            tint: Theme.accent
        }
    }

    Loader {
        active: header.isNew
        visible: active
        sourceComponent: HeaderChip {
            text: "NEW"
            tint: Theme.success
        }
    }

    AppText {
        objectName: "postName"
        width: Math.min(implicitWidth, header.width)
        elide: Text.ElideRight
        text: header.view.name
        size: 0.85
        font.weight: Font.DemiBold
        color: header.view.nameColor.length > 0 ? header.view.nameColor : Theme.textMuted
    }

    AppText {
        visible: text.length > 0
        width: Math.min(implicitWidth, header.width)
        elide: Text.ElideRight
        text: header.view.trip
        size: 0.8
        mono: true
        tone: "muted"
    }

    Loader {
        active: header.view.posterId.length > 0
        visible: active
        sourceComponent: HeaderChip {
            objectName: "posterIdChip"
            maxWidth: header.width // qmllint disable unqualified
            text: "ID:" + header.view.posterIdText // qmllint disable unqualified
            mono: true
            tint: header.view.idChipText.valid ? header.view.idChipText : Theme.textMuted // qmllint disable unqualified
            fill: header.view.idChipBackground.valid ? header.view.idChipBackground : Theme.surfaceRaised // qmllint disable unqualified
            ringed: header.highlightedId.length > 0 && header.highlightedId === header.view.posterId // qmllint disable unqualified
            title: "Click to highlight all posts by this ID"
            pressable: true
            onPressed: header.posterIdPressed(header.view.posterId) // qmllint disable unqualified
        }
    }

    Repeater {
        model: header.view.flags
        delegate: FlagMark {}
    }

    Loader {
        active: header.view.capcode.length > 0
        visible: active
        sourceComponent: HeaderChip {
            maxWidth: header.width // qmllint disable unqualified
            text: header.view.capcode // qmllint disable unqualified
            tint: Theme.danger
        }
    }

    AppText {
        objectName: "postTime"
        text: header.view.timeText()
        size: 0.8
        tone: "muted"
    }

    AppText {
        objectName: "postNumber"
        text: header.view.numberText
        size: 0.8
        mono: true
        color: !header.highlightGets || header.view.getColor === "" ? Theme.textMuted
             : header.view.getColor === "accent" ? Theme.accent : header.view.getColor
        font.weight: header.highlightGets && header.view.getBold ? Font.Bold : Font.Normal
    }

    Loader {
        active: header.view.sticky
        visible: active
        sourceComponent: StateGlyph {
            glyph: "📌"
            title: "Sticky"
        }
    }

    Loader {
        active: header.view.closed
        visible: active
        sourceComponent: StateGlyph {
            glyph: "🔒"
            title: "Closed"
        }
    }

    Loader {
        active: header.view.archived
        visible: active
        sourceComponent: StateGlyph {
            glyph: "🗄"
            title: "Archived"
        }
    }

    Loader {
        active: header.canJumpToBacklink && header.replyCount > 0 && header.firstBacklinkPostNo !== null && header.firstBacklinkPostNo !== undefined
        visible: active
        sourceComponent: HeaderChip {
            objectName: "backlinkJump"
            text: "↩ " + header.replyCount // qmllint disable unqualified
            title: "Jump to first reply (No." + header.firstBacklinkPostNo + ")" // qmllint disable unqualified
            pressable: true
            onPressed: header.backlinkJumpPressed(header.firstBacklinkPostNo) // qmllint disable unqualified
        }
    }

    Loader {
        active: header.canToggleReplyTree && header.replyCount > 0
        visible: active
        sourceComponent: HeaderChip {
            objectName: "replyTreeToggle"
            glyph: "💬"
            text: header.replyCount // qmllint disable unqualified
            tint: Theme.accent
            textColor: header.replyTreeShown ? Theme.onAccent : Theme.accent // qmllint disable unqualified
            fill: header.replyTreeShown ? Theme.accent : Theme.accentTint // qmllint disable unqualified
            pressable: true
            onPressed: header.replyTreeToggled() // qmllint disable unqualified
        }
    }
}
