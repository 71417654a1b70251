#pragma once

#include <ScreenWipeMode/Common/Sources/Input/InputEventMonitoring.hpp>

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>

namespace ScreenWipeMode {

/// The event monitor on X11: active grabs of the keyboard and the pointer on the root window, so that input reaches
/// this application and no other client, plus filters that hand every monitored event to the handler and swallow
/// it unless the handler passes it on: a native filter for what the grabs deliver and an event filter on the
/// application for the events Qt makes. Refuses (answers no token) when the platform is not "xcb" or either grab
/// fails. One monitor at a time. Main thread only.
class X11InputEventMonitor final : public InputEventMonitoring {
public:
    /// Escape, known by its keysym, is reported as `InputSuppressor::escapeKeyCode`; every other key as its X keycode
    /// above this base. X keycodes lie within 8 to 255, and 53 is a letter's on common layouts, so no other key can
    /// pass for Escape.
    static constexpr std::uint16_t otherKeyCodeBase = 0x100;

    X11InputEventMonitor();
    ~X11InputEventMonitor() override;
    X11InputEventMonitor(const X11InputEventMonitor&) = delete;
    X11InputEventMonitor& operator=(const X11InputEventMonitor&) = delete;

    [[nodiscard]] std::optional<Token> install(std::uint64_t mask, Handler handler) override;
    void remove(Token token) override;
    /// Ctrl as `commandFlag` when the X server reports it held.
    [[nodiscard]] std::uint64_t currentModifierFlags() const override;

    /// The monitor's reading of an event Qt made; none for types it does not map. For tests.
    [[nodiscard]] static std::optional<InputEvent> translate(const QEvent& event);

private:
    class Filters;

    void ungrab();

    std::unique_ptr<Filters> filters_;
    std::optional<Token> installed_;
    Token lastToken_ = 0;
};

} // namespace ScreenWipeMode
