// The companion app: one window whose content is the main screen, with the
// report screen and the guide pushed on a navigation stack.
import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: window
    width: app.windowSize.width
    height: app.windowSize.height
    visible: true
    title: "펌블로"
    readonly property bool dark: app.dark
    color: dark ? "#141414" : "#faf2ea"
    palette.window: dark ? "#1c1c1e" : "#f2f2f7"
    palette.windowText: dark ? "#ffffff" : "#000000"
    palette.base: dark ? "#2c2c2e" : "#ffffff"
    palette.alternateBase: dark ? "#1c1c1e" : "#f2f2f7"
    palette.text: dark ? "#ffffff" : "#000000"
    palette.button: dark ? "#2c2c2e" : "#ffffff"
    palette.buttonText: dark ? "#ffffff" : "#000000"
    palette.placeholderText: "#8a8a8e"
    palette.highlight: Qt.rgba(1.0, 0.54, 0.42, 1)
    palette.highlightedText: "#ffffff"
    palette.light: dark ? "#3a3a3c" : "#ffffff"
    palette.mid: dark ? "#48484a" : "#c7c7cc"
    palette.dark: dark ? "#636366" : "#8e8e93"

    function showReport() { stack.push(reportPage, {}, StackView.Immediate) }
    function showGuide() { stack.push(guidePage, {}, StackView.Immediate) }

    // A back button and a title, 44 points high.
    component Bar: ToolBar {
        id: bar
        property string title
        implicitHeight: 44
        ToolButton {
            objectName: "back"
            implicitHeight: 44
            implicitWidth: Math.max(44, implicitContentWidth + leftPadding + rightPadding)
            font.pixelSize: 15
            text: "‹ 펌블로"
            onClicked: stack.pop()
        }
        Label { anchors.centerIn: parent; text: bar.title; font.bold: true; font.pixelSize: 17 }
    }

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: ContentView {
            onOpenReport: stack.push(reportPage)
            onOpenGuide: stack.push(guidePage)
        }
    }

    Component {
        id: reportPage
        Page {
            id: page
            readonly property QtObject report: app.newReport()
            background: Rectangle { color: window.color }
            header: Bar { title: page.report.title }
            ReportView {
                anchors.fill: parent
                dark: window.dark
                report: page.report
            }
        }
    }

    Component {
        id: guidePage
        Page {
            objectName: "guidePage"
            background: Rectangle { color: window.color }
            header: Bar { title: "키보드 켜기" }
            GuideView { anchors.fill: parent }
        }
    }
}
