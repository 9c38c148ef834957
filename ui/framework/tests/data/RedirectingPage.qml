import QtQuick

RecordingPage {
    redirectTo: "Views.B"
}
