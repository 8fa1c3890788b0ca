import QtQuick
import QtQuick.Controls

// Two QML fields for the input-method test: an ordinary one and a password.
Column {
    width: 390
    height: 300
    TextField { objectName: "field"; width: parent.width }
    TextField { objectName: "password"; width: parent.width; echoMode: TextInput.Password }
}
