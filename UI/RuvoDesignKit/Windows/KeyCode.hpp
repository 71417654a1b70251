#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoDesignKit {

/// Keys with a control meaning, whatever they type.
enum class ControlKey {
    returnKey,
    tab,
    space,
    deleteKey,
    escape,
    leftArrow,
    rightArrow,
    downArrow,
    upArrow,
    home,
    end,
    pageUp,
    pageDown,
};

/// Keys by name, valued by their virtual key codes: the kit's own vocabulary, kept whatever the toolkit reports.
enum class KeyCode : std::uint16_t {
    a = 0x00,
    s = 0x01,
    d = 0x02,
    f = 0x03,
    h = 0x04,
    g = 0x05,
    z = 0x06,
    x = 0x07,
    c = 0x08,
    v = 0x09,
    b = 0x0B,
    q = 0x0C,
    w = 0x0D,
    e = 0x0E,
    r = 0x0F,
    y = 0x10,
    t = 0x11,
    one = 0x12,
    two = 0x13,
    three = 0x14,
    four = 0x15,
    six = 0x16,
    five = 0x17,
    equal = 0x18,
    nine = 0x19,
    seven = 0x1A,
    minus = 0x1B,
    eight = 0x1C,
    zero = 0x1D,
    rightBracket = 0x1E,
    o = 0x1F,
    u = 0x20,
    leftBracket = 0x21,
    i = 0x22,
    p = 0x23,
    l = 0x25,
    j = 0x26,
    quote = 0x27,
    k = 0x28,
    semicolon = 0x29,
    backslash = 0x2A,
    comma = 0x2B,
    slash = 0x2C,
    n = 0x2D,
    m = 0x2E,
    period = 0x2F,
    grave = 0x32,
    returnKey = 0x24,
    tab = 0x30,
    space = 0x31,
    deleteKey = 0x33,
    escape = 0x35,
    forwardDelete = 0x75,
    leftArrow = 0x7B,
    rightArrow = 0x7C,
    downArrow = 0x7D,
    upArrow = 0x7E,
    home = 0x73,
    end = 0x77,
    pageUp = 0x74,
    pageDown = 0x79,
};

/// The case of `raw`; none for any code without one.
[[nodiscard]] std::optional<KeyCode> keyCode(std::uint16_t raw);
[[nodiscard]] constexpr std::uint16_t rawValue(KeyCode code) { return static_cast<std::uint16_t>(code); }
/// The control meaning of the key; none for letters, digits and punctuation. Both delete keys give `deleteKey`.
[[nodiscard]] std::optional<ControlKey> controlKey(KeyCode code);

/// Modifier keys held with an event, valued like the platform's device-independent flags.
struct ModifierFlags {
    enum : std::uint32_t {
        capsLock = 1U << 16,
        shift = 1U << 17,
        control = 1U << 18,
        option = 1U << 19,
        command = 1U << 20,
        numericPad = 1U << 21,
        function = 1U << 23,
    };
    std::uint32_t rawValue = 0;

    [[nodiscard]] constexpr bool contains(ModifierFlags other) const {
        return (rawValue & other.rawValue) == other.rawValue;
    }
    friend constexpr ModifierFlags operator|(ModifierFlags lhs, ModifierFlags rhs) {
        return {lhs.rawValue | rhs.rawValue};
    }
    friend constexpr bool operator==(ModifierFlags, ModifierFlags) = default;
};

/// What a key-down typed.
struct KeyInput {
    enum class Kind { character, control, characterAndControl };
    Kind kind = Kind::character;
    char32_t character = 0;
    ControlKey control = ControlKey::returnKey;

    friend bool operator==(const KeyInput&, const KeyInput&) = default;
};

/// The input of a key whose event typed `characters`; none when the key neither types nor has a control meaning.
[[nodiscard]] std::optional<KeyInput> keyInput(KeyCode code, std::u32string_view characters);

/// A key-down event as the kit sees it: the raw key code, what it typed and the modifiers held.
struct KeyDownEvent {
    std::uint16_t keyCode = 0;
    std::u32string characters;
    ModifierFlags modifierFlags;
};

enum class KeyPressResult { handled, ignored };

/// A key-down handler the event monitor calls; `handled` stops the event.
using KeyDownHandler = std::function<KeyPressResult(const KeyDownEvent&)>;
using CharacterSet = std::function<bool(char32_t)>;

/// Every key that yields key input.
[[nodiscard]] KeyDownHandler keyDownHandler(std::function<KeyPressResult(KeyCode, ModifierFlags)> handler);
/// Keys whose control meaning is one of `keys`; the flags are not filtered.
[[nodiscard]] KeyDownHandler keyDownHandler(std::vector<ControlKey> keys,
                                            std::function<KeyPressResult(ModifierFlags)> handler);
[[nodiscard]] KeyDownHandler keyDownHandler(std::vector<ControlKey> keys,
                                            std::function<KeyPressResult(ControlKey, ModifierFlags)> handler);
/// Typed characters of `set` held with every required flag and no disallowed one that is not also required.
[[nodiscard]] KeyDownHandler keyDownHandler(CharacterSet set, ModifierFlags required, ModifierFlags disallowed,
                                            std::function<KeyPressResult(char32_t)> handler);

} // namespace RuvoDesignKit
