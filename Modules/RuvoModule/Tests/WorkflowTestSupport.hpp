/*
 * Gives tests a small capability catalog built from id and enabled pairs, and the expected texts
 * they compare against. The two helpers share no state.
 */
#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityDescriptor.hpp>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

namespace RuvoModuleTests {

/// A catalog of the named capabilities, each enabled or not as paired.
inline AgentAbilitiesCore::CapabilityCatalog catalogOf(std::initializer_list<std::pair<std::string, bool>> entries) {
    using namespace AgentAbilitiesCore;
    std::vector<CapabilityDescriptor> descriptors;
    for (const auto& [id, enabled] : entries) {
        // The id is dereferenced unchecked, so each name must be one that `CapabilityID::make`
        // accepts. Only the id, the text derived from it and the enabled flag vary between
        // entries.
        descriptors.push_back(CapabilityDescriptor{*CapabilityID::make(id),
                                                   "Does " + id + ".",
                                                   CapabilitySchema::empty,
                                                   CapabilityEffect::readOnly,
                                                   std::nullopt,
                                                   enabled,
                                                   {},
                                                   true});
    }
    return CapabilityCatalog({8, 0}, std::move(descriptors));
}

/// A file of Tests/Golden, without its trailing line breaks.
inline std::string golden(const std::string& name) {
    // A file that cannot be opened gives an empty text, not an error.
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Golden/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::string content = text.str();
    // Strips every trailing '\n', so "a\n\n" becomes "a"; other trailing whitespace stays.
    while (!content.empty() && content.back() == '\n') {
        content.pop_back();
    }
    return content;
}

} // namespace RuvoModuleTests
