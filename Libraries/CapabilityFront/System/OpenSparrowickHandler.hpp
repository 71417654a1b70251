#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>

#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace CapabilityFront {

/// "open_sparrowick": opens the host's uninstaller or its update check and says what the user should do there.
class OpenSparrowickHandler final : public CapabilityHandling {
public:
    enum class Screen { uninstallSparrowick, checkForUpdates };

    /// This copy updates through a store, named as the user knows it, not by itself.
    struct UpdatesThrough {
        std::string store;
        friend bool operator==(const UpdatesThrough&, const UpdatesThrough&) = default;
    };
    struct Opened {
        friend bool operator==(const Opened&, const Opened&) = default;
    };
    struct NotOpened {
        friend bool operator==(const NotOpened&, const NotOpened&) = default;
    };
    using Outcome = std::variant<UpdatesThrough, Opened, NotOpened>;

    [[nodiscard]] static std::string_view rawValue(Screen screen);
    /// Exactly one of the raw values, case included.
    [[nodiscard]] static std::optional<Screen> screen(std::string_view raw);

    /// `open` blocks until the host has tried and never throws.
    explicit OpenSparrowickHandler(std::function<Outcome(Screen)> open);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override { return id_; }
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

private:
    AgentAbilitiesCore::CapabilityID id_;
    std::function<Outcome(Screen)> open_;
};

} // namespace CapabilityFront
