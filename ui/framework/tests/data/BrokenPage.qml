import QtQuick
import Brivan

Page {
    NoSuchElement {}
}
