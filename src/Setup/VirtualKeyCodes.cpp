/*
 * Turns a Qt key and its modifiers into the virtual key code that keyDown and the console log use.
 * There are two lookup tables of (Qt key, code) pairs. With the keypad modifier the keypad table
 * is tried first, and anything not found there falls back to the main table. The QKeyEvent
 * overload just passes the event's key and modifiers on.
 */
#include "VirtualKeyCodes.h"

#include <array>
#include <utility>

namespace tessarin {
namespace {

using Entry = std::pair<int, int>; // Qt key, virtual key code

// The main keyboard. Qt names a letter by its capital whatever the case typed, and a shifted
// symbol has the code of the key it is typed with ('!' that of '1').
constexpr std::array kMainKeys{
    Entry{Qt::Key_A, 0},  Entry{Qt::Key_S, 1},  Entry{Qt::Key_D, 2},  Entry{Qt::Key_F, 3},
    Entry{Qt::Key_H, 4},  Entry{Qt::Key_G, 5},  Entry{Qt::Key_Z, 6},  Entry{Qt::Key_X, 7},
    Entry{Qt::Key_C, 8},  Entry{Qt::Key_V, 9},  Entry{Qt::Key_B, 11}, Entry{Qt::Key_Q, 12},
    Entry{Qt::Key_W, 13}, Entry{Qt::Key_E, 14}, Entry{Qt::Key_R, 15}, Entry{Qt::Key_Y, 16},
    Entry{Qt::Key_T, 17}, Entry{Qt::Key_O, 31}, Entry{Qt::Key_U, 32}, Entry{Qt::Key_I, 34},
    Entry{Qt::Key_P, 35}, Entry{Qt::Key_L, 37}, Entry{Qt::Key_J, 38}, Entry{Qt::Key_K, 40},
    Entry{Qt::Key_N, 45}, Entry{Qt::Key_M, 46},

    Entry{Qt::Key_1, 18}, Entry{Qt::Key_Exclam, 18},      Entry{Qt::Key_2, 19}, Entry{Qt::Key_At, 19},
    Entry{Qt::Key_3, 20}, Entry{Qt::Key_NumberSign, 20},  Entry{Qt::Key_4, 21}, Entry{Qt::Key_Dollar, 21},
    Entry{Qt::Key_6, 22}, Entry{Qt::Key_AsciiCircum, 22}, Entry{Qt::Key_5, 23}, Entry{Qt::Key_Percent, 23},
    Entry{Qt::Key_9, 25}, Entry{Qt::Key_ParenLeft, 25},   Entry{Qt::Key_7, 26}, Entry{Qt::Key_Ampersand, 26},
    Entry{Qt::Key_8, 28}, Entry{Qt::Key_Asterisk, 28},    Entry{Qt::Key_0, 29}, Entry{Qt::Key_ParenRight, 29},

    Entry{Qt::Key_Equal, 24},        Entry{Qt::Key_Plus, 24},       Entry{Qt::Key_Minus, 27},
    Entry{Qt::Key_Underscore, 27},   Entry{Qt::Key_BracketRight, 30}, Entry{Qt::Key_BraceRight, 30},
    Entry{Qt::Key_BracketLeft, 33},  Entry{Qt::Key_BraceLeft, 33},  Entry{Qt::Key_Apostrophe, 39},
    Entry{Qt::Key_QuoteDbl, 39},     Entry{Qt::Key_Semicolon, 41},  Entry{Qt::Key_Colon, 41},
    Entry{Qt::Key_Backslash, 42},    Entry{Qt::Key_Bar, 42},        Entry{Qt::Key_Comma, 43},
    Entry{Qt::Key_Less, 43},         Entry{Qt::Key_Slash, 44},      Entry{Qt::Key_Question, 44},
    Entry{Qt::Key_Period, 47},       Entry{Qt::Key_Greater, 47},    Entry{Qt::Key_QuoteLeft, 50},
    Entry{Qt::Key_AsciiTilde, 50},

    Entry{Qt::Key_Return, 36}, Entry{Qt::Key_Tab, 48}, Entry{Qt::Key_Backtab, 48}, Entry{Qt::Key_Space, 49},
    Entry{Qt::Key_Backspace, 51}, Entry{Qt::Key_Escape, 53}, Entry{Qt::Key_Enter, 76},

    Entry{Qt::Key_F1, 122},  Entry{Qt::Key_F2, 120},  Entry{Qt::Key_F3, 99},   Entry{Qt::Key_F4, 118},
    Entry{Qt::Key_F5, kVirtualKeyF5}, Entry{Qt::Key_F6, kVirtualKeyF6}, Entry{Qt::Key_F7, kVirtualKeyF7},
    Entry{Qt::Key_F8, kVirtualKeyF8}, Entry{Qt::Key_F9, kVirtualKeyF9}, Entry{Qt::Key_F10, 109},
    Entry{Qt::Key_F11, 103}, Entry{Qt::Key_F12, 111}, Entry{Qt::Key_F13, 105}, Entry{Qt::Key_F14, 107},
    Entry{Qt::Key_F15, 113}, Entry{Qt::Key_F16, 106}, Entry{Qt::Key_F17, 64},  Entry{Qt::Key_F18, 79},
    Entry{Qt::Key_F19, 80},  Entry{Qt::Key_F20, 90},

    // Insert sits where that keyboard has its Help key.
    Entry{Qt::Key_Help, 114},   Entry{Qt::Key_Insert, 114}, Entry{Qt::Key_Home, 115},  Entry{Qt::Key_PageUp, 116},
    Entry{Qt::Key_Delete, 117}, Entry{Qt::Key_End, 119},    Entry{Qt::Key_PageDown, 121},
    Entry{Qt::Key_Left, 123},   Entry{Qt::Key_Right, 124},  Entry{Qt::Key_Down, 125},  Entry{Qt::Key_Up, 126},
};

// Digits are not consecutive here: keypad 7 is 89 but 8 is 91. A code therefore has to be looked
// up, not computed from the digit. Period and Comma share 65, and Clear and NumLock share 71.
// Enter is 76 in both tables, so it gets the same code whether or not the keypad modifier is set.
constexpr std::array kKeypadKeys{
    Entry{Qt::Key_Period, 65}, Entry{Qt::Key_Comma, 65}, Entry{Qt::Key_Asterisk, 67}, Entry{Qt::Key_Plus, 69},
    Entry{Qt::Key_Clear, 71},  Entry{Qt::Key_NumLock, 71}, Entry{Qt::Key_Slash, 75}, Entry{Qt::Key_Enter, 76},
    Entry{Qt::Key_Minus, 78},  Entry{Qt::Key_Equal, 81},
    Entry{Qt::Key_0, 82}, Entry{Qt::Key_1, 83}, Entry{Qt::Key_2, 84}, Entry{Qt::Key_3, 85}, Entry{Qt::Key_4, 86},
    Entry{Qt::Key_5, 87}, Entry{Qt::Key_6, 88}, Entry{Qt::Key_7, 89}, Entry{Qt::Key_8, 91}, Entry{Qt::Key_9, 92},
};

// A linear scan that returns the code of the first entry with a matching Qt key, or nullopt. It
// runs once per key press.
template <std::size_t N>
std::optional<int> lookUp(const std::array<Entry, N>& table, int key)
{
    for (const auto& [qtKey, code] : table)
        if (qtKey == key)
            return code;
    return std::nullopt;
}

} // namespace

std::optional<int> virtualKeyCode(int key, Qt::KeyboardModifiers modifiers)
{
    // Example: keypad 5 with the keypad modifier gives 87, but the same Qt key without it gives 23
    // from the main table. A keypad Home is not in the keypad table and falls through to 115.
    if (modifiers.testFlag(Qt::KeypadModifier))
        if (auto code = lookUp(kKeypadKeys, key))
            return code;
    return lookUp(kMainKeys, key);
}

std::optional<int> virtualKeyCode(const QKeyEvent& event)
{
    return virtualKeyCode(event.key(), event.modifiers());
}

} // namespace tessarin
