import QtQuick
import Brivan

// A long-lived page whose item templates come and go with its list.
Page {
    viewModelInterface: "IListHolder"

    Column {
        Text {
            Bind on text { source: "List"; mode: Bind.OneWay }
        }
        Repeater {
            model: viewModel.Items
            delegate: Text {
                required property string modelData
                Bind on text { source: modelData; mode: Bind.OneWay }
            }
        }
    }
}
