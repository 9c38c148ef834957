import QtQuick
import Brivan

// A page in miniature: one-way bindings to a page view model, the converters by key and the
// three visual states driven by data triggers.
Item {
    id: page

    property PageViewModel viewModel: null

    readonly property string shownTitle: viewModel ? viewModel.Title : ""
    readonly property int shownCount: viewModel ? viewModel.Count : 0
    readonly property int shownState: viewModel ? viewModel.State : PageState.None
    readonly property string countText: Converters.Convert("Pluralize", shownCount, "artboard|artboards")
    readonly property bool listShown: Converters.Convert("BoolToVisibility", shownCount > 0) === Visibility.Visible
    readonly property bool emptyShown: Converters.Convert("InvertBoolToVisibility", shownCount > 0) === Visibility.Visible
    readonly property color spotColor: Converters.Convert("HexToColor", "#80ec4333")
    readonly property url picture: Converters.Convert("ImageUri", "https://cdn.example.com/p/1.png")
    readonly property string justNow: Converters.Convert("DateTimeOffset", new Date())
    readonly property bool checked: Converters.Convert("IsChecked", "#ec4333", "#ec4333")

    Text {
        objectName: "title"
        text: page.shownTitle
    }

    DataTrigger {
        id: loadingTrigger
        model: page.viewModel
        stateOfModel: "Loading"
    }
    DataTrigger {
        id: loadedTrigger
        model: page.viewModel
        stateOfModel: "Loaded"
    }
    DataTrigger {
        id: errorTrigger
        model: page.viewModel
        stateOfModel: "Error"
    }

    states: [
        State {
            name: "LoadingState"
            when: loadingTrigger.active
        },
        State {
            name: "LoadedState"
            when: loadedTrigger.active
        },
        State {
            name: "ErrorState"
            when: errorTrigger.active
        }
    ]
}
