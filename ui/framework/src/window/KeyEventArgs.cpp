/*
 * Derives the virtual-key code once, at construction, from the key and its modifiers together.
 */
#include "KeyEventArgs.h"

#include "VirtualKey.h"

namespace brivan::ui {

KeyEventArgs::KeyEventArgs(EventType type, int key, Qt::KeyboardModifiers modifiers)
    : m_type(type), m_key(key), m_virtualKey(VirtualKeyFromQt(key, modifiers)), m_modifiers(modifiers) {}

} // namespace brivan::ui
