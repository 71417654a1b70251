#pragma once

#include <ScreenWipeMode/Common/Sources/Input/HeldExitKeysReadingType.hpp>
#include <ScreenWipeMode/Common/Sources/Input/InputEventMonitoring.hpp>
#include <ScreenWipeMode/Common/Sources/Input/InputSuppressionHostType.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ScreenWipeMode::Testing {

/// Records what is installed and removed, refuses on request, and hands events to the installed handler.
class RecordingInputEventMonitor final : public InputEventMonitoring {
public:
    bool refuses = false;
    std::uint64_t modifierFlags = 0;
    std::vector<std::uint64_t> installedMasks;
    std::vector<Token> removed;

    [[nodiscard]] std::optional<Token> install(std::uint64_t mask, Handler handler) override {
        if (refuses) {
            return std::nullopt;
        }
        installedMasks.push_back(mask);
        handler_ = std::move(handler);
        return ++lastToken_;
    }
    void remove(Token token) override {
        removed.push_back(token);
        handler_ = nullptr;
    }
    [[nodiscard]] std::uint64_t currentModifierFlags() const override { return modifierFlags; }

    [[nodiscard]] bool isInstalled() const { return static_cast<bool>(handler_); }
    /// Whether the event would go on to the application; true without a monitor.
    bool send(const InputEvent& event) { return handler_ ? handler_(event) : true; }

private:
    Handler handler_;
    Token lastToken_ = 0;
};

/// The keyboard's state as the test sets it.
class FakeKeyboard final : public HeldExitKeysReadingType {
public:
    HeldExitKeys held;
    [[nodiscard]] HeldExitKeys heldExitKeys() const override { return held; }
};

/// Records every call in order ("options 490", "activate", "hide cursor", "unhide cursor"), and the primary cover.
class RecordingHost final : public InputSuppressionHostType {
public:
    PresentationOptions options = 0;
    std::vector<std::string> calls;

    [[nodiscard]] PresentationOptions presentationOptions() const override { return options; }
    void setPresentationOptions(PresentationOptions value) override {
        options = value;
        calls.push_back("options " + std::to_string(value));
    }
    void activate() override { calls.emplace_back("activate"); }
    /// Kept apart from `calls`.
    void setPrimaryCover(CoverWindow* cover) override { primaryCover = cover; }
    CoverWindow* primaryCover = nullptr;
    void hideCursor() override { calls.emplace_back("hide cursor"); }
    void unhideCursor() override { calls.emplace_back("unhide cursor"); }
};

} // namespace ScreenWipeMode::Testing
