/*
 * Defines a one-string value whose equality and hash both come from its field table.
 */
#pragma once

#include <Platform/Foundation/FieldTable.hpp>

#include <cstddef>
#include <string>

namespace RuvoHarness {

/// Plain text of the user or the model.
struct TextBlock {
    std::string text;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("text", &TextBlock::text));
    }();
    // The constraint accepts only TextBlock itself, so a string is not converted in order to
    // compare.
    template <std::same_as<TextBlock> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::TextBlock> : Platform::Foundation::FieldTableHash<RuvoHarness::TextBlock> {};
