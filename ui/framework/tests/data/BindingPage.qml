import QtQuick
import QtQuick.Controls.Basic
import Brivan

Page {
    viewModelInterface: "IBindingViewModel"

    Column {
        Text {
            objectName: "oneTime"
            Bind on text { path: "Title" }
        }
        Text {
            objectName: "oneWay"
            Bind on text { path: "Title"; mode: Bind.OneWay }
        }
        Text {
            objectName: "count"
            Bind on text { path: "Count"; mode: Bind.OneWay }
        }
        Text {
            objectName: "childName"
            Bind on text { path: "Child.Name"; mode: Bind.OneWay }
        }
        Text {
            objectName: "notified"
            Bind on text { path: "Notified"; mode: Bind.OneWay }
        }
        Text {
            objectName: "recordName"
            Bind on text { path: "Record.Name"; mode: Bind.OneWay }
        }
        Text {
            objectName: "sourced"
            Bind on text { source: null; path: "Name"; mode: Bind.OneWay }
        }
        Text {
            objectName: "shouted"
            Bind on text { path: "Title"; mode: Bind.OneWay; converter: "Shout"; converterParameter: "!" }
        }
        TextField {
            objectName: "search"
            width: 200
            Bind on text { path: "Search"; mode: Bind.TwoWay; converter: "Shout"; converterParameter: "" }
        }
    }
}
