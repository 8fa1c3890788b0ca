// The companion app: one window whose content is the main screen, with the
// report screen pushed on a navigation stack.
import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: window
    width: 390
    height: 844
    visible: true
    title: "펌블로"
    readonly property bool dark: palette.window.hslLightness < 0.5
    color: dark ? "#141414" : "#faf2ea"

    function showReport() { stack.push(reportPage, {}, StackView.Immediate) }

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: ContentView {
            onOpenReport: stack.push(reportPage)
        }
    }

    Component {
        id: reportPage
        Page {
            background: Rectangle { color: window.color }
            header: ToolBar {
                ToolButton { text: "‹ 펌블로"; onClicked: stack.pop() }
                Label { anchors.centerIn: parent; text: "내 엄지 리포트"; font.bold: true; font.pixelSize: 17 }
            }
            ReportView {
                anchors.fill: parent
                report: app.newReport()
            }
        }
    }
}
