/*
 * Watches the item it is attached to and turns first presses and real releases into signals, then
 * lets the event go on to the item.
 */
#include "KeyEvents.h"

#include "core/Spawn.h"

#include <QKeyEvent>

namespace brivan::ui {

KeyEvents::KeyEvents(QObject *item) : QObject(item) {
    item->installEventFilter(this);
}

KeyEvents *KeyEvents::qmlAttachedProperties(QObject *item) {
    return new KeyEvents(item);
}

bool KeyEvents::eventFilter(QObject *watched, QEvent *event) {
    if (watched != parent() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)) {
        return false;
    }
    const auto &key = static_cast<const QKeyEvent &>(*event);
    if (key.isAutoRepeat()) {
        return false;
    }
    const bool press = event->type() == QEvent::KeyPress;
    // Lives on the stack, so a handler must not keep the pointer after it returns.
    KeyEventArgs args(press ? KeyEventArgs::EventType::KeyDown : KeyEventArgs::EventType::KeyUp, key.key(),
                      key.modifiers());
    // An exception must not travel through Qt's event delivery, so it is reported here.
    try {
        if (press) {
            emit keyDown(&args);
        } else {
            emit keyUp(&args);
        }
    } catch (...) {
        ReportUnhandled(std::current_exception());
    }
    return false;
}

} // namespace brivan::ui
