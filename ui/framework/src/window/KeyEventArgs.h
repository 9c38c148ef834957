#pragma once

#include "VirtualKey.h"

#include <QObject>

namespace brivan::ui {

// One key of the window, as the window's key-up and accelerator-key handlers see it. It lives only
// for the handler call: keep its values, never the object.
class KeyEventArgs : public QObject {
    Q_OBJECT
    Q_PROPERTY(int key READ Key CONSTANT)
    Q_PROPERTY(int virtualKey READ VirtualKey CONSTANT)
    Q_PROPERTY(Qt::KeyboardModifiers modifiers READ Modifiers CONSTANT)
    Q_PROPERTY(EventType eventType READ Type CONSTANT)
    Q_PROPERTY(bool controlDown READ ControlDown CONSTANT)

public:
    enum class EventType { KeyDown, KeyUp };
    Q_ENUM(EventType)
    // The virtual-key codes the pages compare with (`KeyEventArgs.Enter` in the markup).
    enum Code { Enter = VirtualKey::Enter, Escape = VirtualKey::Escape };
    Q_ENUM(Code)

    KeyEventArgs(EventType type, int key, Qt::KeyboardModifiers modifiers);

    EventType Type() const { return m_type; }
    // The Qt key code.
    int Key() const { return m_key; }
    // The platform virtual-key code (VirtualKey.h); 0 for keys without one.
    int VirtualKey() const { return m_virtualKey; }
    Qt::KeyboardModifiers Modifiers() const { return m_modifiers; }
    bool ControlDown() const { return m_modifiers.testFlag(Qt::ControlModifier); }

private:
    EventType m_type;
    int m_key;
    int m_virtualKey;
    Qt::KeyboardModifiers m_modifiers;
};

} // namespace brivan::ui
