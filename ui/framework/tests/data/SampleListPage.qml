import QtQuick
import QtQuick.Controls.Basic
import Brivan

// A list page as the guide writes one: its view model, loaded when shown, a two-way search box,
// item templates over records, and commands.
Page {
    id: page
    viewModelInterface: "ISampleListViewModel"
    property int completedLoads: 0
    // What the markup holds of its view model, for the collector test.
    property var held: []

    onLoaded: load("Load")
    onLoadCompleted: completedLoads++

    function holdEverything() {
        held = [viewModel, viewModel.Child(), viewModel.Items.get(0)]
        gc()
    }

    PageStates {
        id: states
        model: page.viewModel
    }

    Column {
        Text {
            objectName: "title"
            Bind on text { path: "Title" }
        }
        TextField {
            objectName: "search"
            width: 200
            Bind on text { path: "Search"; mode: Bind.TwoWay }
        }
        Text {
            objectName: "progress"
            text: "Loading"
            visible: states.loading
        }
        ListView {
            objectName: "list"
            width: 200
            height: 120
            visible: states.loaded
            model: page.viewModel ? page.viewModel.Items : null
            delegate: ItemDelegate {
                required property var modelData
                required property int index
                objectName: "item" + index
                width: 200
                Bind on text { source: modelData; path: "Name" }
                onClicked: page.invoke("Open", [modelData])
            }
        }
    }
}
