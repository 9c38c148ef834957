import QtQuick
import Brivan

// The three visual states of a page, LoadingState, LoadedState and ErrorState, each active while
// the page's view model is in the page state of its name; none is active in None or without a
// view model. The parts of the page follow the flags:
//
//     PageStates { id: states; model: page.viewModel }
//     ProgressBar { visible: states.loading }
//     Item { visible: states.loaded }
//     Column { visible: states.error }
//
// A page without an error state sets `withErrorState: false`: an Error then activates nothing.
StateGroup {
    id: group

    // The page view model; anything else is refused by the triggers with a warning.
    property QtObject model
    property bool withErrorState: true

    readonly property bool loading: state === "LoadingState"
    readonly property bool loaded: state === "LoadedState"
    readonly property bool error: state === "ErrorState"

    readonly property DataTrigger loadingTrigger: DataTrigger {
        stateOfModel: "Loading"
        model: group.model
    }
    readonly property DataTrigger loadedTrigger: DataTrigger {
        stateOfModel: "Loaded"
        model: group.model
    }
    readonly property DataTrigger errorTrigger: DataTrigger {
        stateOfModel: "Error"
        model: group.model
    }

    states: [
        State {
            name: "LoadingState"
            when: group.loadingTrigger.active
        },
        State {
            name: "LoadedState"
            when: group.loadedTrigger.active
        },
        State {
            name: "ErrorState"
            when: group.withErrorState && group.errorTrigger.active
        }
    ]
}
