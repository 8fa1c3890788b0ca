// A switch made for a thumb: a 51 × 31 track in a target 44 points high,
// legible in light and dark.
import QtQuick
import QtQuick.Controls

Switch {
    id: control
    property bool dark: false
    property color accent: "#34c759"
    padding: 0
    spacing: 0
    implicitWidth: 60
    implicitHeight: 44
    contentItem: Item {}
    indicator: Rectangle {
        implicitWidth: 51
        implicitHeight: 31
        x: (control.width - width) / 2
        y: (control.height - height) / 2
        radius: height / 2
        color: control.checked ? control.accent : (control.dark ? "#39393d" : "#e9e9eb")
        opacity: control.enabled ? 1 : 0.5
        Rectangle {
            width: 27
            height: 27
            radius: width / 2
            y: 2
            x: control.checked ? parent.width - width - 2 : 2
            color: "white"
            border.color: "#26000000"
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }
}
