// The companion app's report screen: the latest report snapshot, the banner
// switch and the wipe button. Every value comes from the `report` bridge.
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
    readonly property color secondary: "#8a8a8e"
    readonly property color cell: dark ? "#3a3a3c" : "#e5e5ea"
    padding: 0
    palette.windowText: dark ? "#ffffff" : "#000000"
    palette.text: dark ? "#ffffff" : "#000000"
    palette.buttonText: dark ? "#0a84ff" : "#007aff"
    palette.button: dark ? "#2c2c2e" : "#ffffff"
    palette.base: dark ? "#2c2c2e" : "#ffffff"
    palette.window: dark ? "#1c1c1e" : "#f2f2f7"
    background: Rectangle { color: root.dark ? "#1c1c1e" : "#f2f2f7" }

    component Header: Label {
        font.family: root.display
        font.bold: root.display === ""
        font.pixelSize: 15
        topPadding: 14
        bottomPadding: 4
    }
    component Card: Rectangle {
        default property alias content: inner.data
        Layout.fillWidth: true
        implicitHeight: inner.implicitHeight + 20
        radius: 10
        color: root.dark ? "#2c2c2e" : "white"
        ColumnLayout {
            id: inner
            anchors.fill: parent
            anchors.margins: 10
            spacing: 6
        }
    }

    Item {
        id: page
        anchors.fill: parent

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Flickable {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: form.implicitHeight + 24
            clip: true
            // Pull down to refresh.
            onDragEnded: if (contentY < -60) report.reload()

            ColumnLayout {
                id: form
                x: 16
                width: list.width - 32
                spacing: 4

                // With a report.
                Column {
                    visible: report.hasReport
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    spacing: 3
                    Label { text: report.headline; font.pixelSize: 16; font.bold: true; color: root.dark ? "#7fd27a" : "#2e5a28" }
                    Label { text: report.nextLine; font.pixelSize: 13; color: root.secondary }
                }
                TabBar {
                    visible: report.hasReport
                    Layout.fillWidth: true
                    currentIndex: report.english ? 1 : 0
                    onCurrentIndexChanged: report.english = currentIndex === 1
                    TabButton { text: "한글"; implicitHeight: 44; font.pixelSize: 15 }
                    TabButton { text: "영어"; implicitHeight: 44; font.pixelSize: 15 }
                }
                Header { visible: report.hasReport; text: "리포트 직전 7일 동안 고친 오타" }
                Card {
                    visible: report.hasReport
                    RowLayout {
                        Layout.fillWidth: true
                        Label { text: report.weekThis; font.family: root.display; font.pixelSize: 34 }
                        Item { Layout.fillWidth: true }
                        Label { text: report.weekBefore; color: root.secondary }
                    }
                    Label { text: report.totalsLine; font.pixelSize: 13; color: root.secondary }
                }
                Header { visible: report.hasReport; text: "자주 헷갈리는 키" }
                Card {
                    visible: report.hasReport
                    Repeater {
                        model: report.confusions
                        RowLayout {
                            Layout.fillWidth: true
                            Label { text: modelData.label; font.pixelSize: 17; font.weight: Font.Medium }
                            Item { Layout.fillWidth: true }
                            Label { text: modelData.count; color: root.secondary }
                        }
                    }
                    Label {
                        visible: report.confusions.length === 0
                        text: "조금 더 써보면 보여요"
                        color: root.secondary
                    }
                }
                Header { visible: report.hasReport; text: "내 엄지 지도" }
                Card {
                    visible: report.hasReport
                    Repeater {
                        model: report.thumbRows
                        RowLayout {
                            Layout.fillWidth: true
                            Layout.leftMargin: index === 1 ? 14 : 0
                            Layout.rightMargin: index === 1 ? 14 : 0
                            spacing: 4
                            Repeater {
                                model: modelData
                                Rectangle {
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 10
                                    implicitHeight: 40
                                    radius: 6
                                    color: root.cell
                                    Column {
                                        anchors.centerIn: parent
                                        Label { anchors.horizontalCenter: parent.horizontalCenter; text: modelData.key; font.pixelSize: 13; color: root.secondary }
                                        Label { anchors.horizontalCenter: parent.horizontalCenter; text: modelData.arrow; font.pixelSize: 17; font.bold: true }
                                    }
                                }
                            }
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: "화살표는 그 키를 누를 때 엄지가 대략 쏠리는 쪽이에요."
                        font.pixelSize: 13
                        color: root.secondary
                    }
                }
                Header { visible: report.hasReport; text: "받은 기념일" }
                Card {
                    visible: report.hasReport
                    Repeater {
                        model: report.reached
                        Label { text: modelData }
                    }
                    Label {
                        visible: report.reached.length === 0
                        text: "첫 기념일은 오타 22개 (투투)!"
                        color: root.secondary
                    }
                }

                // Without a report.
                Card {
                    visible: !report.hasReport
                    Layout.topMargin: 12
                    Label { text: "첫 리포트를 기다리는 중이에요"; font.family: root.display; font.pixelSize: 18 }
                    Label {
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: report.waitingText
                        font.pixelSize: 13
                        color: root.secondary
                    }
                }

                // Always.
                Card {
                    Layout.topMargin: 16
                    RowLayout {
                        Layout.fillWidth: true
                        Label { text: "기념일 알림"; font.pixelSize: 17 }
                        Item { Layout.fillWidth: true }
                        TouchSwitch {
                            objectName: "toastSwitch"
                            dark: root.dark
                            checked: report.toastOn
                            onToggled: report.toastOn = checked
                        }
                    }
                }
                Label {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: "이 기록은 폰 안에만 있고, 친 글은 저장하지 않아요."
                    font.pixelSize: 13
                    color: root.secondary
                }
                Card {
                    Layout.topMargin: 12
                    Button {
                        objectName: "wipe"
                        Layout.fillWidth: true
                        implicitHeight: 44
                        font.pixelSize: 15
                        flat: true
                        enabled: report.wipeEnabled
                        text: report.wipeLabel
                        palette.buttonText: "#ff3b30"
                        onClicked: report.pressWipe()
                    }
                }
                Label {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: "엄지 습관, 고친 오타 수, 리포트, 기념일이 모두 지워지고 처음부터 다시 배워요. 테마와 설정은 그대로예요."
                    font.pixelSize: 13
                    color: root.secondary
                }
            }
        }
    }

    }

    Dialog {
        id: confirm
        visible: report.askReset
        anchors.centerIn: parent
        modal: true
        title: "데이터를 초기화할까요?"
        Label {
            width: parent ? parent.width : 260
            wrapMode: Text.Wrap
            text: "지금까지 배운 엄지 습관과 리포트가 모두 지워져요. 되돌릴 수 없어요."
        }
        footer: DialogButtonBox {
            Button { text: "초기화"; implicitHeight: 44; implicitWidth: 88; DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole; palette.buttonText: "#ff3b30"; onClicked: report.confirmReset() }
            Button { text: "취소"; implicitHeight: 44; implicitWidth: 88; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole; onClicked: report.cancelReset() }
        }
        onRejected: report.cancelReset()
    }
}
