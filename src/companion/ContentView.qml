// The app's main screen: the report link, how to start the keyboard, the cap
// shape, the theme cards, a practice field and how the learning works. Every
// control is at least 44 points each way, for a thumb.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Page {
    id: page
    signal openReport()
    signal openGuide()
    readonly property string display: app.displayFamily
    readonly property color secondary: "#8a8a8e"
    readonly property color accent: Qt.rgba(1.0, 0.54, 0.42, 1)
    background: Item {}
    palette.highlight: accent

    header: ToolBar {
        background: Item {}
        implicitHeight: 44
        Label { anchors.centerIn: parent; text: "펌블로"; font.bold: true; font.pixelSize: 17 }
    }

    component Header: Label {
        property bool display: false
        font.family: display ? page.display : ""
        font.bold: display && page.display === ""
        font.pixelSize: display ? 15 : 13
        color: display ? palette.windowText : page.secondary
        topPadding: 16
        bottomPadding: 4
    }
    component Card: Rectangle {
        default property alias content: inner.data
        Layout.fillWidth: true
        implicitHeight: inner.implicitHeight + 20
        radius: 10
        color: window.dark ? "#1c1c1e" : "white"
        ColumnLayout { id: inner; anchors.fill: parent; anchors.margins: 10; spacing: 8 }
    }

    Flickable {
        id: list
        anchors.fill: parent
        anchors.bottomMargin: version.height
        contentHeight: form.implicitHeight + 24
        clip: true

        ColumnLayout {
            id: form
            x: 16
            width: list.width - 32
            spacing: 4

            // Settings cannot be kept: the data folder cannot be written.
            Label {
                objectName: "storageProblem"
                Layout.fillWidth: true
                Layout.topMargin: 8
                visible: app.storageProblem !== ""
                text: "설정을 저장할 수 없어요: " + app.storageProblem
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: "#d93025"
            }

            Card {
                Layout.topMargin: 8
                RowLayout {
                    spacing: 12
                    Label { text: "📊"; font.pixelSize: 22 }
                    ColumnLayout {
                        spacing: 2
                        Label { text: "내 엄지 리포트"; font.family: page.display; font.bold: page.display === ""; font.pixelSize: 19 }
                        Label { text: "고친 오타 · 자주 헷갈리는 키 · 받은 기념일"; font.pixelSize: 12; color: page.secondary }
                    }
                    Item { Layout.fillWidth: true }
                    Label { text: "›"; color: page.secondary; font.pixelSize: 20 }
                }
                TapHandler { onTapped: page.openReport() }
            }

            Header { text: "키보드 켜는 법" }
            Card {
                Repeater { model: app.setupSteps; Label { Layout.fillWidth: true; wrapMode: Text.Wrap; text: modelData } }
                Button {
                    objectName: "openGuide"
                    text: "켜는 방법 자세히 보기"
                    flat: true
                    implicitHeight: 44
                    font.pixelSize: 15
                    palette.buttonText: page.accent
                    onClicked: page.openGuide()
                }
            }

            Header { display: true; text: "키캡 모양 · 컬러 테마에 적용" }
            Card {
                RowLayout {
                    Layout.fillWidth: true
                    Label { text: "키캡 모양" }
                    Item { Layout.fillWidth: true }
                    ComboBox {
                        id: capPicker
                        objectName: "capPicker"
                        implicitWidth: 168
                        implicitHeight: 44
                        font.pixelSize: 15
                        model: app.capNames
                        currentIndex: app.capIndex
                        onActivated: (index) => app.capIndex = index
                        // A drawn arrow: the style's picture of one is never freed by Qt.
                        indicator: Label {
                            x: capPicker.width - width - 12
                            y: (capPicker.height - height) / 2
                            text: "▾"
                            font.pixelSize: 18
                            color: page.secondary
                        }
                        delegate: ItemDelegate {
                            width: capPicker.width
                            implicitHeight: 44
                            text: modelData
                            font.pixelSize: 15
                            highlighted: capPicker.highlightedIndex === index
                        }
                    }
                }
            }

            Header { text: "키 고르기" }
            Card {
                RowLayout {
                    Layout.fillWidth: true
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label { text: "똑똑한 키 고르기" }
                        Label {
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: app.smartPickingText
                            font.pixelSize: 12
                            color: page.secondary
                        }
                    }
                    TouchSwitch {
                        objectName: "smartPicking"
                        dark: window.dark
                        checked: app.smartPicking
                        onToggled: app.smartPicking = checked
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label { text: app.digitHoldTitle }
                        Label {
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: app.digitHoldText
                            font.pixelSize: 12
                            color: page.secondary
                        }
                    }
                    TouchSwitch {
                        objectName: "digitHold"
                        dark: window.dark
                        checked: app.digitHold
                        onToggled: app.digitHold = checked
                    }
                }
            }

            Repeater {
                model: app.groups
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Header { display: true; text: modelData.title }
                    Card {
                        Repeater {
                            model: modelData.cards
                            ColumnLayout {
                                objectName: "card_" + modelData.id
                                Layout.fillWidth: true
                                Layout.topMargin: 4
                                Layout.bottomMargin: 4
                                spacing: 8
                                RowLayout {
                                    Layout.fillWidth: true
                                    Label { text: modelData.name; font.family: page.display; font.bold: page.display === ""; font.pixelSize: 19 }
                                    Item { Layout.fillWidth: true }
                                    Label { visible: modelData.chosen; text: "✔"; color: "#34c759"; font.pixelSize: 18 }
                                }
                                Rectangle {
                                    // The preview, its shadow and the green outline of the chosen card.
                                    Layout.fillWidth: true
                                    Layout.preferredHeight: (form.width - 20) * app.previewAspect
                                    Layout.preferredWidth: form.width - 20
                                    radius: 10
                                    color: "#12000000"
                                    Rectangle { anchors.fill: parent; anchors.topMargin: 4; radius: 10; color: "#1f000000"; z: -1 }
                                    Image {
                                        anchors.fill: parent
                                        source: modelData.preview
                                        fillMode: Image.PreserveAspectFit
                                        visible: source != ""
                                    }
                                    Rectangle {
                                        anchors.fill: parent
                                        radius: 10
                                        color: "transparent"
                                        border.width: 3
                                        border.color: modelData.chosen ? "#34c759" : "transparent"
                                    }
                                    TapHandler { onTapped: app.chooseTheme(modelData.id) }
                                }
                            }
                        }
                    }
                    Label {
                        visible: modelData.footer !== ""
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: modelData.footer
                        font.pixelSize: 13
                        color: page.secondary
                    }
                }
            }

            Header { text: "여기서 바로 연습" }
            Card {
                TextArea {
                    // Only in memory while the app runs.
                    Layout.fillWidth: true
                    placeholderText: "펌블로로 쳐보세요"
                    wrapMode: TextEdit.Wrap
                    Layout.minimumHeight: font.pixelSize * 3 * 1.4
                    Layout.maximumHeight: font.pixelSize * 8 * 1.4
                }
            }

            Header { text: "학습 방식" }
            Card {
                Label { Layout.fillWidth: true; wrapMode: Text.Wrap; text: app.learningText; font.pixelSize: 13 }
            }
        }
    }

    Label {
        id: version
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 8
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        padding: 4
        text: app.versionLine
        font.pixelSize: 11
        color: page.secondary
    }
}
