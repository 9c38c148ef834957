import QtQuick

// Asks for another navigation while the frame is still constructing it.
RecordingPage {
    property var answerWhileConstructed
    Component.onCompleted: answerWhileConstructed = frame.Navigate("Views.C", "nested")
}
