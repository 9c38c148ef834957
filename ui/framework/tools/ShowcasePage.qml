import QtQuick
import QtQuick.Controls.Basic
import Brivan

// A page that uses each kind of binding, shown behind an open dialog.
Page {
    id: page
    onNavigatedTo: parameter => {
        viewModel = parameter
        applicationView.title = "Framework"
    }

    Rectangle {
        anchors.fill: parent
        color: "#f4f4f4"
    }

    Column {
        x: 32
        y: 32
        spacing: 12

        Text {
            font.pixelSize: 24
            Bind on text { path: "Title" }
        }
        TextField {
            width: 320
            placeholderText: "Search"
            Bind on text { path: "Search"; mode: Bind.TwoWay }
        }
        Row {
            spacing: 4
            Text { Bind on text { path: "Artboards.count" } }
            Text {
                Bind on text { path: "Artboards.count"; converter: "Pluralize"; converterParameter: "artboard|artboards" }
            }
        }
        ListView {
            width: 320
            height: 200
            model: page.viewModel ? page.viewModel.Artboards : null
            delegate: ItemDelegate {
                required property string modelData
                width: 320
                text: modelData
            }
        }
    }
}
