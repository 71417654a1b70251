#pragma once

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Views/EnvironmentKey.hpp>
#include <Platform/Views/EnvironmentValues.hpp>

namespace RuvoDesignKit {

/// The form the assistant's window is shown in: the narrow companion form, or the classic form, possibly full.
/// Coded as a one-key union: {"companion": {}} or {"classic": {"isFull": <bool>}}.
class WindowForm {
public:
    [[nodiscard]] static constexpr WindowForm companion() { return WindowForm(false, false); }
    [[nodiscard]] static constexpr WindowForm classic(bool isFull) { return WindowForm(true, isFull); }

    [[nodiscard]] constexpr bool isClassic() const { return classic_; }
    [[nodiscard]] constexpr bool isCompanion() const { return !classic_; }
    [[nodiscard]] constexpr bool isFull() const { return classic_ && full_; }
    /// Width of the input area in points.
    [[nodiscard]] constexpr double inputWidth() const { return classic_ ? 900 : 380; }

    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static WindowForm decode(const Platform::Foundation::Decoder& decoder);

    friend constexpr bool operator==(WindowForm, WindowForm) = default;

private:
    constexpr WindowForm(bool classic, bool full) : classic_(classic), full_(full) {}
    bool classic_;
    bool full_;
};

/// The environment key behind `windowForm`; a tree nobody gave a form reads `companion`.
struct WindowFormKey {
    static const Platform::Views::EnvironmentKey<WindowForm> key;
};

[[nodiscard]] WindowForm windowForm(const Platform::Views::EnvironmentValues& environment);
/// Writes the form; false, and nothing written, when the environment already reads an equal one.
bool setWindowForm(Platform::Views::EnvironmentValues& environment, WindowForm form);

} // namespace RuvoDesignKit
