/*
 * Turns a Qt key into a virtual-key code: digits and letters by their distance from the first of
 * their range, the other known keys by a switch.
 */
#include "VirtualKey.h"

namespace brivan::ui {

int VirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // The 5 gives 96 + 5 = 101 on the keypad and 48 + 5 = 53 on the main keyboard.
        return keypad ? 96 + (key - Qt::Key_0) : 48 + (key - Qt::Key_0);
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        // C gives 65 + 2 = 67 with or without Shift, as the modifiers play no part here.
        return 65 + (key - Qt::Key_A);
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VirtualKey::Enter;
    case Qt::Key_Escape:
        return VirtualKey::Escape;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Plus:
        return keypad ? 107 : 187;
    case Qt::Key_Minus:
        return keypad ? 109 : 189;
    // Plus shares its key with equals on the main keyboard.
    case Qt::Key_Equal:
        return 187;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Alt:
        return 18;
    default:
        return 0;
    }
}

} // namespace brivan::ui
