import QtQuick
import Brivan

// Resolves its view model when navigated to (a page reached by Back has none) and hands it the
// record it was navigated with.
Page {
    viewModelInterface: "ISampleDetailViewModel"
    resolveOnNavigation: true

    onLoaded: load("Load", { Record: navigationParameter })

    Text {
        objectName: "name"
        Bind on text { path: "Record.Name" }
    }
}
