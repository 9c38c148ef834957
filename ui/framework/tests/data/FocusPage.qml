import QtQuick
import QtQuick.Controls.Basic
import Brivan

Page {
    TextField {
        objectName: "search"
        focus: true
    }
}
