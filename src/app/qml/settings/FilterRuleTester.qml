import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Library

// The rule tester: a rule to test (the draft or a current rule), a sample post, and whether the rule
// matches it, recomputed on every edit.
SettingsBox {
    id: tester

    property FilterEditor editor
    readonly property real half: (width - 2 * padding - Theme.rootPixelSize) / 2

    objectName: "ruleTester"

    AppText {
        text: "Rule Tester"
        size: 1.05
        font.weight: Font.DemiBold
    }

    SelectMenu {
        objectName: "testerRule"
        width: parent.width
        options: tester.editor.testerOptions
        value: tester.editor.testerRuleId
        onActivated: (value) => tester.editor.testerRuleId = value
    }

    Grid {
        columns: 2
        columnSpacing: Theme.rootPixelSize
        rowSpacing: 0.6 * Theme.rootPixelSize

        SampleField {
            objectName: "sampleSubject"
            width: tester.half
            label: "Subject"
            text: tester.editor.sampleSubject
            onEdited: (text) => tester.editor.sampleSubject = text
        }

        SampleField {
            objectName: "sampleName"
            width: tester.half
            label: "Name"
            text: tester.editor.sampleName
            onEdited: (text) => tester.editor.sampleName = text
        }

        SampleField {
            objectName: "samplePosterId"
            width: tester.half
            label: "Poster ID"
            text: tester.editor.samplePosterId
            onEdited: (text) => tester.editor.samplePosterId = text
        }

        SampleField {
            objectName: "sampleTripcode"
            width: tester.half
            label: "Tripcode"
            text: tester.editor.sampleTripcode
            onEdited: (text) => tester.editor.sampleTripcode = text
        }

        SampleField {
            objectName: "sampleCountry"
            width: tester.half
            label: "Country (e.g. US)"
            text: tester.editor.sampleCountry
            onEdited: (text) => tester.editor.sampleCountry = text
        }

        SampleField {
            objectName: "sampleImageHash"
            width: tester.half
            label: "Image Hash (md5)"
            text: tester.editor.sampleImageHash
            onEdited: (text) => tester.editor.sampleImageHash = text
        }

        SampleField {
            objectName: "sampleFilename"
            width: tester.half
            label: "Filename"
            text: tester.editor.sampleFilename
            onEdited: (text) => tester.editor.sampleFilename = text
        }
    }

    AppTextArea {
        objectName: "sampleComment"
        width: parent.width
        lines: 4
        placeholder: "Comment text"
        text: tester.editor.sampleComment
        onTextChanged: tester.editor.sampleComment = text
    }

    Item {
        width: parent.width
        implicitHeight: reset.implicitHeight

        AppTag {
            objectName: "testerVerdict"
            anchors.verticalCenter: parent.verticalCenter
            visible: tester.editor.testerHasRule
            text: tester.editor.testerResult
            tone: tester.editor.testerMatches ? "success" : "muted"
        }

        AppText {
            objectName: "testerHint"
            anchors.verticalCenter: parent.verticalCenter
            visible: !tester.editor.testerHasRule
            text: tester.editor.testerResult
            tone: "muted"
            size: 0.9
        }

        TipButton {
            objectName: "resumeTested"
            anchors.right: reset.left
            anchors.rightMargin: 0.5 * Theme.rootPixelSize
            visible: tester.editor.testerSwitchedOff
            text: "Switch On"
            tooltip: "Match posts with this rule again"
            onClicked: tester.editor.resumeTested()
        }

        TipButton {
            id: reset
            objectName: "resetSample"
            anchors.right: parent.right
            text: "Reset Sample"
            onClicked: tester.editor.resetSample()
        }
    }
}
