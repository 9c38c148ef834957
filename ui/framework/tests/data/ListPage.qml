import QtQuick
import Brivan

Page {
    id: page
    property string lastAdded

    SelectionHelper {
        id: selection
        model: people
        onSelectionChanged: (added, removed) => {
            if (added.length > 0)
                page.lastAdded = added[0].Name
        }
    }

    ListView {
        anchors.fill: parent
        model: people
        delegate: Text {
            required property int index
            required property var modelData
            objectName: "person" + index
            width: 200
            height: 30
            color: selection.selectedRows.indexOf(index) >= 0 ? "red" : "black"
            Bind on text { source: modelData; path: "Name"; mode: Bind.OneWay }

            TapHandler { onTapped: selection.toggle(index) }
        }
    }
}
