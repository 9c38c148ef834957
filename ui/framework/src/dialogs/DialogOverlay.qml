import QtQuick
import QtQuick.Controls.Basic

// The visuals of the one open dialog. The host sets the texts and commands and hears `answered`;
// Enter and Escape are the host's, so only the buttons answer here.
FocusScope {
    id: overlay
    objectName: "dialogOverlay"

    property string title
    property string content
    property var commands: []
    property int defaultCommand: -1

    signal answered(int index)

    anchors.fill: parent
    // Above the window's popup layer, so a menu or a combo list opened meanwhile stays below.
    z: 2000000
    visible: false

    // Keeps pointer input from the page behind.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        anchors.fill: parent
        color: "#80000000"
    }

    Rectangle {
        id: panel
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, Math.max(360, buttons.implicitWidth + 48))
        height: column.implicitHeight + 48
        color: "#ffffff"
        border.color: "#c8c8c8"
        radius: 4

        Column {
            id: column
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 16

            Text {
                objectName: "dialogTitle"
                width: parent.width
                visible: overlay.title.length > 0
                text: overlay.title
                font.pixelSize: 20
                font.bold: true
                wrapMode: Text.Wrap
            }

            Text {
                objectName: "dialogContent"
                width: parent.width
                text: overlay.content
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }

            Row {
                id: buttons
                anchors.right: parent.right
                spacing: 8

                Repeater {
                    model: overlay.commands

                    Button {
                        required property int index
                        required property string modelData
                        objectName: "dialogCommand" + index
                        text: modelData
                        highlighted: index === overlay.defaultCommand
                        onClicked: overlay.answered(index)
                    }
                }
            }
        }
    }
}
