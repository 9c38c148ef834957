#pragma once

#include <Qt>

namespace brivan::ui {

// The pages compare keys by the virtual-key codes of the platform they were written for (Enter 13,
// Escape 27, the main keyboard's 0 is 48, its plus 187...). Keys without such a code give 0.
int VirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers);

namespace VirtualKey {
inline constexpr int Enter = 13;
inline constexpr int Escape = 27;
} // namespace VirtualKey

} // namespace brivan::ui
