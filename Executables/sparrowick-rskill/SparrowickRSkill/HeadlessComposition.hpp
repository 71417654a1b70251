#pragma once

#include <SparrowickRSkill/CapabilityForwarding.hpp>
#include <SparrowickRSkill/CapabilityToolHandling.hpp>

#include <CleanupLinkCore/Client/CleanupBridgeClient.hpp>

#include <Platform/Foundation/Bundle.hpp>
#include <Platform/SkillServer/ToolCallOutcome.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace SparrowickRSkill {

/// The one place that picks implementations: from the skill bundle it finds the host application and its
/// executable, and wires the worker launcher, the bridge client and the handler's parts. Composing logs nothing
/// and starts nothing; the first worker starts with the bridge client's first call.
struct HeadlessComposition {
    HeadlessComposition() = delete;

    using Log = std::function<void(const std::string& message)>;

    /// The skill bundle's key for the host application's bundle identifier.
    static constexpr std::string_view hostBundleIdentifierKey = "SPWRSkillHostBundleIdentifier";

    /// "sparrowick-rskill: " + message + "\n" in one write to standard error; standard output carries MCP.
    static void log(const std::string& message);

    /// The bundle four folders above the skill bundle, when its extension is exactly "app".
    [[nodiscard]] static std::optional<std::filesystem::path>
    hostApplicationURL(const std::filesystem::path& skillBundle);

    /// The bridge client to the host's worker, or none when the host, its executable or a usable requirement
    /// cannot be found.
    [[nodiscard]] static std::shared_ptr<CleanupLinkCore::CleanupBridgeClient>
    makeBridgeClient(const Platform::Foundation::Bundle& bundle, const Log& log = HeadlessComposition::log);

    /// The live handler: the worker of `makeForwarding` and a new, empty call history and pair of confirmation
    /// actors, logging through `log`. Never fails.
    [[nodiscard]] static std::shared_ptr<const CapabilityToolHandling>
    makeHandler(const Platform::Foundation::Bundle& bundle, const Log& log = HeadlessComposition::log);

    /// The bridge client as forwarding, or `NoWorker` without one.
    [[nodiscard]] static std::shared_ptr<const CapabilityForwarding>
    makeForwarding(const Platform::Foundation::Bundle& bundle, const Log& log = HeadlessComposition::log);

    /// The server loop's own failures: the message, then for "invalid_input" and "internal_error" one blank and
    /// the rule of what to do next, as a failure document with "[code] " before its text.
    [[nodiscard]] static Platform::SkillServer::ToolCallOutcome errorOutcome(const std::string& code,
                                                                             const std::string& message);
};

} // namespace SparrowickRSkill
