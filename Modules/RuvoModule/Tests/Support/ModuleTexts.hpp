#pragma once

#include <RuvoModule/Resources/RuvoModuleStrings.hpp>

#include <RuvoDomain/Turn/ToolParameterValue.hpp>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RuvoModule::TestSupport {

/// The text of a constant key, read through its generated accessor.
inline std::string text(std::string_view key) {
    for (const auto& entry : RuvoModuleStrings::keyEntries()) {
        if (entry.key == key && entry.constant) {
            return entry.constant();
        }
    }
    ADD_FAILURE() << "no constant key " << key;
    return {};
}

/// The text of a formatting key with `argument` put in.
inline std::string text(std::string_view key, std::string_view argument) {
    for (const auto& entry : RuvoModuleStrings::keyEntries()) {
        if (entry.key == key && entry.format) {
            return entry.format(argument);
        }
    }
    ADD_FAILURE() << "no formatting key " << key;
    return {};
}

inline RuvoDomain::ToolParameterValue value(std::string text) {
    return RuvoDomain::ToolParameterValue(std::move(text));
}

inline RuvoDomain::ToolParameterValue value(std::vector<std::string> texts) {
    RuvoDomain::ToolParameterValue::Array list;
    for (auto& text : texts) {
        list.emplace_back(std::move(text));
    }
    return RuvoDomain::ToolParameterValue(std::move(list));
}

} // namespace RuvoModule::TestSupport
