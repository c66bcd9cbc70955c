#pragma once
// The key codes the settings screen's function keys are known by: the virtual key codes of
// the keyboard the screens were written for (F5 is 96, F8 is 100), which service staff read
// from the console line each key-down prints. Qt names keys by what they mean, so the codes
// come from a table: letters, digits and punctuation by their place on the US keyboard, the
// keypad by Qt's keypad modifier. Modifier keys are no key-down events there and have no code.
#include <QKeyEvent>

#include <optional>

namespace tessarin {

inline constexpr int kVirtualKeyF5 = 96;
inline constexpr int kVirtualKeyF6 = 97;
inline constexpr int kVirtualKeyF7 = 98;
inline constexpr int kVirtualKeyF8 = 100;
inline constexpr int kVirtualKeyF9 = 101;

// The code of `key`; none for a key the table does not know (modifiers among them).
std::optional<int> virtualKeyCode(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
std::optional<int> virtualKeyCode(const QKeyEvent& event);

} // namespace tessarin
