/*
 * Checks the status and disk-space handlers against in-memory ports and compares what each kind of
 * host would be shown with golden files. One helper calls a handler with empty validated input,
 * another renders the result as text plus encoded document for both hosts, and a third hands that
 * text to the golden comparison. The tests also look at the typed payload or failure directly, so
 * a broken value is told apart from a change in its rendering.
 */
#include "CleanupFixtures.hpp"

#include <CapabilityFront/System/DiskSpaceHandler.hpp>
#include <CapabilityFront/System/StatusHandler.hpp>
#include <CapabilityFront/Testing/InMemorySystemPorts.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityInputValidator.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityResponse.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace CapabilityFront;
using namespace AgentAbilitiesCore;

// Fixed, so that a response built from it cannot differ from its golden file because of when the
// test ran.
const Platform::Foundation::Date now = Platform::Foundation::Date::fromTimeIntervalSince1970(1741083300);

CapabilityResult callSystemTool(const CapabilityHandling& handler) {
    const CapabilityInvocation invocation{Platform::Foundation::UUID(), handler.id(), {}, CapabilityCaller::rSkill};
    // The validation result is dereferenced unchecked, which fits only tools that take no
    // arguments: empty input against the empty schema.
    return handler.handle(invocation, *CapabilityInputValidator().validate({}, CapabilitySchema::empty), nullptr);
}

/// The text and document of a response for each host, one block per host.
std::string responses(const CapabilityResult& result) {
    std::string text;
    // The order of this list is the order of the blocks in the golden files.
    for (const auto& [name, host] :
         {std::pair{"in-app chat", CapabilityHost::inAppChat}, std::pair{"skill host", CapabilityHost::rSkill}}) {
        const CapabilityResponse response(result, host, now);
        text += std::string("## ") + name + (response.isError() ? " (error)" : "") + "\n" + response.text() + "\n" +
                CleanupFixtures::handlerEncoder().encode(response.structured()) + "\n";
    }
    return text;
}

void expectSystemGolden(const std::string& name, const std::string& actual) {
    EXPECT_EQ(actual, CleanupFixtures::golden(name, actual)) << name;
}

TEST(SystemHandlerTests, StatusIsASuccessWhateverTheSwitch) {
    auto enablement = std::make_shared<InMemoryServerEnablement>(false);
    const StatusHandler handler("5.2.1", enablement, ContractVersion{8, 0});
    EXPECT_EQ(handler.id(), CapabilityID::getStatus);
    const auto off = callSystemTool(handler);
    ASSERT_NE(off.payload(), nullptr);
    const auto& status = std::get<SparrowickStatus>(off.payload()->value());
    EXPECT_TRUE(status.isRunning);
    EXPECT_FALSE(status.isAccessEnabled);
    EXPECT_EQ(status.contractVersion, "8.0");
    expectSystemGolden("system_status_off.txt", responses(off));
    // The same handler is called again, so the second golden file depends on it reading the switch
    // at call time and not at construction.
    enablement->set(true);
    expectSystemGolden("system_status_on.txt", responses(callSystemTool(handler)));
}

TEST(SystemHandlerTests, DiskSpacePassesTheRecordOrFails) {
    // No record has been set yet, which is how this port stands for an unreadable disk.
    auto port = std::make_shared<InMemoryDiskSpacePort>();
    const DiskSpaceHandler handler(port);
    EXPECT_EQ(handler.id(), CapabilityID::getDiskSpace);
    const auto failed = callSystemTool(handler);
    ASSERT_NE(failed.failure(), nullptr);
    EXPECT_EQ(*failed.failure(), CapabilityFailure::unavailable("The startup disk's space couldn't be read.", false));
    expectSystemGolden("system_disk_unreadable.txt", responses(failed));

    struct Case {
        const char* golden;
        std::optional<std::int64_t> purgeable;
    };
    // An absent purgeable amount and an amount of 0 are separate cases, each with its own golden
    // file.
    for (const auto& testCase :
         {Case{"system_disk_no_purgeable.txt", std::nullopt}, Case{"system_disk_zero_purgeable.txt", 0},
          Case{"system_disk_purgeable.txt", 7'000'000'000}}) {
        const DiskSpace space{"Macintosh HD", 500'000'000'000, 120'000'000'000, 125'000'000'000, testCase.purgeable};
        port->set(space);
        const auto result = callSystemTool(handler);
        ASSERT_NE(result.payload(), nullptr);
        EXPECT_EQ(std::get<DiskSpace>(result.payload()->value()), space);
        expectSystemGolden(testCase.golden, responses(result));
    }
    // One failed call and three successful ones make 4 reads, so a failed read counts and
    // rendering for two hosts reads nothing more.
    EXPECT_EQ(port->reads(), 4);
}

} // namespace
