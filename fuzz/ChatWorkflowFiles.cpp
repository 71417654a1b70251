// Workflow files of the module's bundle: a parsed workflow has a name and a description, a trimmed body, only
// valid capability identifiers among its tools, no placeholder of an enabled capability left, and the same text
// always parses to the same workflow.
#include "FuzzCheck.hpp"

#include <RuvoModule/Workflows/ChatWorkflow.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityDescriptor.hpp>
#include <Platform/Foundation/Unicode.hpp>

namespace {

const AgentAbilitiesCore::CapabilityCatalog& catalog() {
    using namespace AgentAbilitiesCore;
    static const CapabilityCatalog catalog({8, 0}, {CapabilityDescriptor{CapabilityID::scanJunk,
                                                                         "Scans.",
                                                                         CapabilitySchema::empty,
                                                                         CapabilityEffect::scans,
                                                                         std::nullopt,
                                                                         true,
                                                                         {},
                                                                         true},
                                                    CapabilityDescriptor{CapabilityID::getStatus,
                                                                         "Tells.",
                                                                         CapabilitySchema::empty,
                                                                         CapabilityEffect::readOnly,
                                                                         std::nullopt,
                                                                         false,
                                                                         {},
                                                                         true}});
    return catalog;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = RuvoFuzz::text(data, size);
    const auto workflow = RuvoModule::ChatWorkflow::parse(text, catalog());
    RUVO_FUZZ_CHECK(RuvoModule::ChatWorkflow::parse(text, catalog()) == workflow);
    if (!workflow) {
        return 0;
    }
    RUVO_FUZZ_CHECK(text.starts_with("---\n"));
    RUVO_FUZZ_CHECK(!workflow->name.empty() && !workflow->description.empty());
    RUVO_FUZZ_CHECK(Platform::Foundation::Unicode::trimmingWhitespaceAndNewlines(workflow->body) == workflow->body);
    for (const auto& id : workflow->tools) {
        RUVO_FUZZ_CHECK(AgentAbilitiesCore::CapabilityID::isValidRawValue(id.rawValue()));
    }
    for (const auto* rewritten : {&workflow->description, &workflow->body}) {
        RUVO_FUZZ_CHECK(rewritten->find("{{tool:scan_junk}}") == std::string::npos);
    }
    return 0;
}
