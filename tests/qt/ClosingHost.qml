import QtQuick
import QtQuick.Controls
import QtQuick.Window

// A window with one field, for the qml runtime: says what the field holds as
// the window manager closes it.
Window {
    width: 400
    height: 200
    visible: true
    title: "fumblo-qml-host"
    onClosing: console.log("typed:" + field.text)
    TextField { id: field; x: 10; y: 10; width: 380 }
}
