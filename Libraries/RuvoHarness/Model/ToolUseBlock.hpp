#pragma once

#include <Platform/Foundation/FieldTable.hpp>

#include <RuvoHarness/Model/JSONValue.hpp>

#include <cstddef>
#include <string>

namespace RuvoHarness {

/// One tool call the model asked for.
struct ToolUseBlock {
    /// The call's identifier as the model's provider gave it.
    std::string id;
    /// The argument object of the call.
    JSONValue::Object input;
    std::string name;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("id", &ToolUseBlock::id), field("input", &ToolUseBlock::input),
                                               field("name", &ToolUseBlock::name));
    }();
    template <std::same_as<ToolUseBlock> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoHarness

template <>
struct std::hash<RuvoHarness::ToolUseBlock> : Platform::Foundation::FieldTableHash<RuvoHarness::ToolUseBlock> {};
