#pragma once

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace CleanupLinkCore {

/// What the worker asks the user through the skill server. JSON: one object whose `kind` names the case, beside the
/// case's own members.
class BridgeQuestion {
public:
    /// Consent to quit the listed applications, named as the user knows them.
    struct QuitApps {
        std::vector<std::string> apps;
        friend bool operator==(const QuitApps&, const QuitApps&) = default;
    };

    enum class Kind { quitApps };
    using Value = std::variant<QuitApps>;

    BridgeQuestion(QuitApps value) : value_(std::move(value)) {} // NOLINT(google-explicit-constructor)
    [[nodiscard]] static BridgeQuestion quitApps(std::vector<std::string> apps) { return QuitApps{std::move(apps)}; }

    [[nodiscard]] const Value& value() const noexcept { return value_; }
    [[nodiscard]] Kind kind() const noexcept { return static_cast<Kind>(value_.index()); }

    friend bool operator==(const BridgeQuestion&, const BridgeQuestion&) = default;
    [[nodiscard]] std::size_t hash() const;

    void encode(Platform::Foundation::Encoder& encoder) const;
    /// Fails on a `kind` outside its set with "Unknown question kind `…`".
    static BridgeQuestion decode(const Platform::Foundation::Decoder& decoder);

private:
    Value value_;
};

constexpr auto rawValues(BridgeQuestion::Kind) {
    return std::to_array<std::pair<BridgeQuestion::Kind, std::string_view>>({
        {BridgeQuestion::Kind::quitApps, "quit_apps"},
    });
}

} // namespace CleanupLinkCore

template <> struct std::hash<CleanupLinkCore::BridgeQuestion> {
    std::size_t operator()(const CleanupLinkCore::BridgeQuestion& value) const { return value.hash(); }
};
