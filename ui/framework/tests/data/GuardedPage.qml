import QtQuick
import BrivanTest

GuardedPage {}
