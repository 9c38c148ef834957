import QtQuick
import Brivan

// Records what the frame does to it, in order.
Page {
    property string log: ""
    property var parameterSeen
    property int modeSeen: -1
    property bool refuseToLeave: false
    property string leavingTo
    property int leavingMode: -1
    property string redirectTo
    // A navigation asked for while the frame asks this page to let go, and what the frame answered.
    property string navigateWhileLeaving
    property var answerWhileLeaving

    onNavigatedTo: (parameter, mode) => {
        parameterSeen = parameter
        modeSeen = mode
        applicationView.title = "Title " + parameter
        applicationView.backButtonVisible = mode === NavigationMode.Back
        log += "navigatedTo;"
        if (redirectTo.length > 0)
            frame.Navigate(redirectTo, "redirected")
    }
    onLoaded: log += "loaded;"
    onNavigatingFrom: args => {
        leavingTo = args.sourcePageType
        leavingMode = args.navigationMode
        log += "navigatingFrom;"
        args.cancel = refuseToLeave
        if (navigateWhileLeaving.length > 0)
            answerWhileLeaving = frame.Navigate(navigateWhileLeaving, "nested")
    }
}
