// A skill-host scan call's arguments as a model sends them: every tool reads them into a request of its own
// categories, in its order and never none, or refuses them as invalid input with a field and a reason.
#include "FuzzCheck.hpp"

#include <CapabilityFront/Cleanup/ScanRequest.hpp>

#include <AgentAbilitiesCore/Testing/CapabilityArgumentsAccess.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/JSONReader.hpp>

#include <algorithm>

using namespace CapabilityFront;
using namespace AgentAbilitiesCore;
namespace Categories = CleanupTreeCategories;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CapabilityJSON json;
    try {
        json = Platform::Foundation::JSONReader::read(RuvoFuzz::text(data, size));
    } catch (const Platform::Foundation::DecodingError&) {
        return 0;
    }
    const auto* object = json.objectValue();
    if (object == nullptr) {
        return 0;
    }
    CapabilityArgumentMap map;
    for (const auto& [key, value] : *object) {
        map.insert_or_assign(key, value);
    }
    const auto arguments = CapabilityArgumentsAccess::make(std::move(map));
    const std::pair<const CapabilityID*, std::span<const CleanupTreeCategory>> tools[] = {
        {&CapabilityID::scanJunk, Categories::junkCleanup()},
        {&CapabilityID::scanAppLeftovers, Categories::applications()},
        {&CapabilityID::scanApps32Bit, Categories::apps32BitOnly()},
        {&CapabilityID::scanApplications, Categories::uninstallerOnly()},
        {&CapabilityID::scanAppUpdates, Categories::appUpdatesOnly()},
        {&CapabilityID::scanDuplicates, Categories::duplicatesOnly()},
        {&CapabilityID::scanPurgeableSpace, Categories::purgeableSpaceOnly()},
        {&CapabilityID::scanSpanView, Categories::spanViewOnly()},
    };
    for (const auto& [id, categories] : tools) {
        const auto request = scanRequest(*id, categories, arguments);
        if (!request) {
            RUVO_FUZZ_CHECK(request.error().code() == "invalid_input");
            RUVO_FUZZ_CHECK(!request.error().message().empty());
            continue;
        }
        RUVO_FUZZ_CHECK(!request->categories.empty());
        // A subsequence of the tool's own list; junk groups may pick any junk category.
        const auto owned = *id == CapabilityID::scanJunk ? Categories::junkCleanup() : categories;
        auto next = owned.begin();
        for (const auto category : request->categories) {
            next = std::find(next, owned.end(), category);
            RUVO_FUZZ_CHECK(next != owned.end());
            ++next;
        }
        RUVO_FUZZ_CHECK(std::ranges::none_of(request->filters.apps, [](const auto& name) { return name.empty(); }));
    }
    return 0;
}
