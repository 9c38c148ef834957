import QtQuick
import QtQuick.Controls.Basic
import Brivan

// The worked example of ui/framework/README.md: a page is this file, its view model and a
// registration line.
Page {
    id: page
    viewModelInterface: "IShowcaseViewModel"

    onNavigatedTo: applicationView.title = "Framework"
    onLoaded: load("Load")

    PageStates {
        id: states
        model: page.viewModel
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
            objectName: "progress"
            visible: states.loading
            text: "Loading..."
        }

        Column {
            visible: states.loaded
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
                Text { Bind on text { path: "Artboards.count"; mode: Bind.OneWay } }
                Text {
                    Bind on text {
                        path: "Artboards.count"
                        mode: Bind.OneWay
                        converter: "Pluralize"
                        converterParameter: "artboard|artboards"
                    }
                }
            }
            ListView {
                width: 320
                height: 200
                model: page.viewModel ? page.viewModel.Artboards : null
                delegate: ItemDelegate {
                    required property var modelData
                    width: 320
                    Bind on text { source: modelData; path: "Name" }
                }
            }
            Button {
                objectName: "cancel"
                text: "Cancel"
                onClicked: page.invoke("AskToCancel")
            }
        }
    }
}
