import QtQuick
import QtQuick.Controls.Basic
import Brivan

// A page with what a dialog must keep its hands off: a focused text field, a shortcut, a button,
// a menu and a popup.
Page {
    id: page
    property int shortcuts: 0
    property int clicks: 0
    property int menuChoices: 0
    property int accepted: 0

    function openMenu() { menu.open() }
    function openPopup() { popup.open() }

    Shortcut {
        sequence: "Ctrl+S"
        onActivated: page.shortcuts++
    }

    Column {
        TextField {
            objectName: "search"
            width: 200
            focus: true
            onAccepted: page.accepted++
        }
        Button {
            objectName: "pageButton"
            text: "Page"
            onClicked: page.clicks++
        }
    }

    Menu {
        id: menu
        objectName: "menu"
        MenuItem {
            text: "Choose"
            onTriggered: page.menuChoices++
        }
    }

    // Covers the whole window, the dialog's buttons included.
    Popup {
        id: popup
        objectName: "popup"
        x: 0
        y: 0
        width: 640
        height: 480
        padding: 0
        Button {
            objectName: "popupButton"
            anchors.fill: parent
            onClicked: page.clicks++
        }
    }
}
