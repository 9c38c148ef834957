import QtQuick
import Brivan

Item {
    property var shown: Converters.Convert("Missing", 1)
}
