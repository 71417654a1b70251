#pragma once

// What the index overview tools' tests share: a recording host around the fake reader, calls, and golden files of
// an answer's lead text and pretty document.

#include "CleanupFixtures.hpp"
#include "FolderEngineFixtures.hpp"

#include <CapabilityFront/Folders/FolderIndexReaderUnavailable.hpp>
#include <CapabilityFront/Folders/FolderIndexReading.hpp>
#include <CapabilityFront/Testing/FakeFolderIndexReader.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityInvocation.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityResult.hpp>
#include <AgentAbilitiesCore/Definitions/CleanupToolNames.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>
#include <AgentAbilitiesCore/Testing/CapabilityArgumentsAccess.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace OverviewHandlerFixtures {

/// The host's side of a handler: a fake reader, a clock that counts its calls and an app-name lookup that records
/// them. Names come from `appNames`; an id without an entry has no name.
struct Host {
    std::shared_ptr<CapabilityFront::FakeFolderIndexReader> reader =
        std::make_shared<CapabilityFront::FakeFolderIndexReader>();
    std::shared_ptr<std::atomic<int>> nowCalls = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();
    std::shared_ptr<std::vector<std::string>> lookups = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::map<std::string, std::string>> appNames =
        std::make_shared<std::map<std::string, std::string>>();

    [[nodiscard]] std::function<std::optional<std::string>(const std::string&)> appName() const {
        return [mutex = mutex, lookups = lookups, appNames = appNames](const std::string& id) {
            std::lock_guard lock(*mutex);
            lookups->push_back(id);
            const auto found = appNames->find(id);
            return found == appNames->end() ? std::optional<std::string>() : found->second;
        };
    }
    [[nodiscard]] std::function<Platform::Foundation::Date()> clock() const {
        return [nowCalls = nowCalls] {
            ++*nowCalls;
            return FolderEngineFixtures::overviewNow;
        };
    }
    [[nodiscard]] std::vector<std::string> lookedUp() const {
        std::lock_guard lock(*mutex);
        return *lookups;
    }
};

/// An overview folder with its id, name and size; the rest as the engine fixtures default it.
inline FolderEngineFixtures::Folder named(std::string id, std::string name, std::int64_t size = 1'000) {
    FolderEngineFixtures::Folder folder;
    folder.id = std::move(id);
    folder.name = std::move(name);
    folder.size = size;
    return folder;
}

/// The text prefix the goldens use, so that prefixed tool names show in the text and raw ones in the document.
inline const AgentAbilitiesCore::CleanupToolNames prefixed{"sparrowick_"};

template <typename Handler>
AgentAbilitiesCore::CapabilityResult callOverviewTool(const Handler& handler,
                                                      AgentAbilitiesCore::CapabilityArgumentMap arguments = {}) {
    const AgentAbilitiesCore::CapabilityInvocation invocation{
        Platform::Foundation::UUID::random(), handler.id(), {}, AgentAbilitiesCore::CapabilityCaller::rSkill};
    return handler.handle(invocation, AgentAbilitiesCore::CapabilityArgumentsAccess::make(std::move(arguments)), {});
}

/// A copy, so that it outlives a temporary result.
template <typename Output> Output outputAs(const AgentAbilitiesCore::CapabilityResult& result) {
    const auto* payload = result.payload();
    if (payload == nullptr || !std::holds_alternative<Output>(payload->value())) {
        ADD_FAILURE() << "not the tool's output";
        return {};
    }
    return std::get<Output>(payload->value());
}

/// The lead text (the lines, then the table between its markers), a blank line and the pretty document.
template <typename Output> std::string rendered(const Output& out) {
    auto options = AgentAbilitiesCore::CapabilityPayload::encoder().options();
    options.prettyPrinted = true;
    return out.leadText() + "\n\n" + Platform::Foundation::JSONEncoder(options).encode(out.structured) + "\n";
}

template <typename Output>
void expectGolden(const std::string& name, const AgentAbilitiesCore::CapabilityResult& result) {
    const std::string actual = rendered(outputAs<Output>(result));
    EXPECT_EQ(actual, CleanupFixtures::golden(name, actual)) << name;
}

/// The same unavailable answer for both reasons, with neither clock nor lookup called.
template <typename Make>
void expectUnavailable(const Make& make, AgentAbilitiesCore::CapabilityArgumentMap arguments = {}) {
    for (const auto reason : {CapabilityFront::FolderIndexReaderUnavailable::needsMacOS15,
                              CapabilityFront::FolderIndexReaderUnavailable::storageUnavailable}) {
        const Host host;
        const auto result = callOverviewTool(make(host, std::unexpected(reason)), arguments);
        ASSERT_NE(result.failure(), nullptr);
        EXPECT_EQ(result.failure()->code(), "unavailable");
        EXPECT_EQ(result.failure()->message(), "Sparrowick can't answer this on this Mac.");
        EXPECT_EQ(*host.nowCalls, 0);
        EXPECT_TRUE(host.lookedUp().empty());
    }
}

/// A read that throws: an internal error, nothing looked up.
template <typename Make> void expectReadFailure(const Make& make) {
    const Host host;
    host.reader->failing = true;
    const auto result = callOverviewTool(make(host, host.reader));
    ASSERT_NE(result.failure(), nullptr);
    EXPECT_EQ(result.failure()->code(), "internal_error");
    EXPECT_TRUE(host.lookedUp().empty());
    EXPECT_EQ(*host.nowCalls, 1);
}

} // namespace OverviewHandlerFixtures
