// How to make Fumblo the keyboard on Linux, in Korean: one card per kind of
// session (the one the app runs in first), its steps and the commands.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Flickable {
    id: guide
    readonly property color secondary: "#8a8a8e"
    contentHeight: form.implicitHeight + 24
    clip: true

    ColumnLayout {
        id: form
        x: 16
        width: guide.width - 32
        spacing: 4

        Label {
            Layout.fillWidth: true
            Layout.topMargin: 12
            wrapMode: Text.Wrap
            text: "펌블로를 쓰는 곳에 맞춰 골라요. 맨 위가 지금 이 앱이 도는 곳이에요."
            font.pixelSize: 13
            color: guide.secondary
        }
        Repeater {
            model: app.guide
            ColumnLayout {
                objectName: "guide_" + modelData.id
                Layout.fillWidth: true
                spacing: 4
                Label {
                    text: modelData.title
                    font.pixelSize: 15
                    font.bold: true
                    topPadding: 16
                    bottomPadding: 4
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: steps.implicitHeight + 20
                    radius: 10
                    color: window.dark ? "#1c1c1e" : "white"
                    ColumnLayout {
                        id: steps
                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: 8
                        Repeater {
                            model: modelData.steps
                            Label {
                                Layout.fillWidth: true
                                wrapMode: Text.Wrap
                                text: modelData
                                font.pixelSize: 15
                            }
                        }
                    }
                }
            }
        }
    }
}
