// The companion app's report screen: it draws the blocks the `report` bridge
// describes (texts, cards, the language tabs, the thumb map, the banner
// switch and the wipe button) in the bridge's colours and spacing.
// Every control is at least 44 points each way, for a thumb.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Pane {
    id: root
    // The screen's bridge, from the page that shows it.
    property QtObject report: null
    // Dark when the app is (the screen's own palette follows this).
    property bool dark: false
    readonly property string display: report.displayFamily
    readonly property var colours: report.palette(dark)
    readonly property var metrics: report.metrics
    readonly property var blocks: report.blocks
    padding: 0
    palette.windowText: colours.text
    palette.text: colours.text
    palette.buttonText: colours.accent
    palette.button: colours.card
    palette.base: colours.card
    palette.window: colours.background
    background: Rectangle { color: root.colours.background }

    // A text's font: its size and weight, or the display font (the app's
    // bold font without it). Body text keeps the app's own text size.
    function fontOf(spec) {
        var font = { weight: spec.weight }
        if (!spec.body) font.pixelSize = spec.points
        if (spec.display && root.display !== "") font.family = root.display
        else if (spec.display) font.weight = Font.Bold
        return Qt.font(font)
    }

    component ReportLabel: Label {
        property var spec: ({ text: "", ink: "text", weight: Font.Normal, body: true })
        text: spec.text
        color: root.colours[spec.ink]
        font: root.fontOf(spec)
    }

    // A row of a block; the loaded item reads it as parent.row.
    component BlockRow: Loader {
        property var row
        Layout.fillWidth: true
        Layout.leftMargin: row.kind === "keys" ? row.inset : 0
        Layout.rightMargin: row.kind === "keys" ? row.inset : 0
        sourceComponent: ({ text: textRow, pair: pairRow, choice: choiceRow, keys: keysRow,
                            switch: switchRow, button: buttonRow })[row.kind]
    }

    Component {
        id: textRow
        ReportLabel { spec: parent.row; wrapMode: Text.Wrap }
    }
    Component {
        id: pairRow
        RowLayout {
            id: pair
            readonly property var row: parent.row
            ReportLabel { spec: pair.row.left }
            Item { Layout.fillWidth: true }
            ReportLabel { spec: pair.row.right }
        }
    }
    Component {
        id: choiceRow
        TabBar {
            id: tabs
            readonly property var row: parent.row
            currentIndex: tabs.row.chosen
            // Only a change of language: setting up the tabs moves the index too.
            onCurrentIndexChanged: if ((currentIndex === 1) !== report.english) report.english = currentIndex === 1
            Repeater {
                model: tabs.row.names
                TabButton { text: modelData; implicitHeight: 44; font.pixelSize: 15 }
            }
        }
    }
    Component {
        id: keysRow
        RowLayout {
            id: keys
            readonly property var row: parent.row
            spacing: root.metrics.keyGap
            Repeater {
                model: keys.row.cells
                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 10
                    implicitHeight: root.metrics.keyHeight
                    radius: root.metrics.keyRadius
                    color: root.colours.cell
                    Column {
                        anchors.centerIn: parent
                        ReportLabel { anchors.horizontalCenter: parent.horizontalCenter; spec: modelData.key }
                        ReportLabel { anchors.horizontalCenter: parent.horizontalCenter; spec: modelData.arrow }
                    }
                }
            }
        }
    }
    Component {
        id: switchRow
        RowLayout {
            id: toggle
            readonly property var row: parent.row
            ReportLabel { spec: toggle.row.label }
            Item { Layout.fillWidth: true }
            TouchSwitch {
                objectName: "toastSwitch"
                dark: root.dark
                checked: toggle.row.on
                onToggled: report.toastOn = checked
            }
        }
    }
    Component {
        id: buttonRow
        Button {
            objectName: "wipe"
            implicitHeight: 44
            font.pixelSize: 15
            flat: true
            enabled: parent.row.enabled
            text: parent.row.label.text
            // The app's button keeps the light look's red in both looks.
            palette.buttonText: report.palette(false).destructive
            onClicked: report.pressWipe()
        }
    }

    // Blocks of the form; the loaded item reads it as parent.block.
    Component {
        id: headerBlock
        ReportLabel {
            spec: parent.block.text
            topPadding: root.metrics.headerAbove
            bottomPadding: root.metrics.headerBelow
        }
    }
    Component {
        id: cardBlock
        Rectangle {
            id: card
            readonly property var rows: parent.block.rows
            implicitHeight: inner.implicitHeight + 2 * root.metrics.cardPadding
            radius: root.metrics.cardRadius
            color: root.colours.card
            ColumnLayout {
                id: inner
                anchors.fill: parent
                anchors.margins: root.metrics.cardPadding
                spacing: root.metrics.cardSpacing
                Repeater {
                    model: card.rows.length
                    BlockRow { row: card.rows[index] }
                }
            }
        }
    }
    Component {
        id: rowsBlock
        ColumnLayout {
            id: lines
            readonly property var rows: parent.block.rows
            spacing: root.metrics.lineSpacing
            Repeater {
                model: lines.rows.length
                BlockRow { row: lines.rows[index] }
            }
        }
    }

    Flickable {
        id: list
        anchors.fill: parent
        contentHeight: form.implicitHeight + root.metrics.endSpace
        clip: true
        // Pull down to refresh.
        onDragEnded: if (contentY < -root.metrics.pullToReload) report.reload()

        ColumnLayout {
            id: form
            x: root.metrics.formInset
            width: list.width - 2 * root.metrics.formInset
            spacing: root.metrics.formSpacing

            // A block's items stay while its kind does: bindings bring the
            // new values in, so a switch slides and the list keeps its place.
            Repeater {
                model: root.blocks.length
                Loader {
                    readonly property var block: root.blocks[index]
                    Layout.fillWidth: true
                    Layout.topMargin: block.topMargin || 0
                    sourceComponent: ({ header: headerBlock, card: cardBlock, rows: rowsBlock })[block.kind]
                }
            }
        }
    }

    Dialog {
        id: confirm
        visible: report.askReset
        anchors.centerIn: parent
        modal: true
        title: report.question.title
        Label {
            width: parent ? parent.width : 260
            wrapMode: Text.Wrap
            text: report.question.message
        }
        footer: DialogButtonBox {
            Button { text: report.question.confirm; implicitHeight: 44; implicitWidth: 88; DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole; palette.buttonText: report.palette(false).destructive; onClicked: report.confirmReset() }
            Button { text: report.question.cancel; implicitHeight: 44; implicitWidth: 88; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole; onClicked: report.cancelReset() }
        }
        onRejected: report.cancelReset()
    }
}
