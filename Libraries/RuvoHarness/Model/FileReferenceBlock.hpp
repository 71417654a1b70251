#pragma once

#include <RuvoHarness/Model/FileURLRef.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <cstddef>
#include <string>

namespace RuvoHarness {

/// A file the user attached; the model reads it with its tools.
struct FileReferenceBlock {
    FileURLRef ref;

    /// The file's decoded path, escaped, inside `<file-attachment>…</file-attachment>`.
    [[nodiscard]] std::string wireText() const;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("ref", &FileReferenceBlock::ref));
    }();
    template <std::same_as<FileReferenceBlock> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoHarness

template <>
struct std::hash<RuvoHarness::FileReferenceBlock>
    : Platform::Foundation::FieldTableHash<RuvoHarness::FileReferenceBlock> {};
