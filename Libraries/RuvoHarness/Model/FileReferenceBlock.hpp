#pragma once

#include <RuvoHarness/Model/FileURLRef.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <cstddef>
#include <string>

namespace RuvoHarness {

/// A file the user attached; the model reads it with its tools.
struct FileReferenceBlock {
    FileURLRef ref;

    /// The file's decoded path, escaped, inside `<file-attachment>…</file-attachment>`.
    [[nodiscard]] std::string wireText() const;

    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static FileReferenceBlock decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const FileReferenceBlock&, const FileReferenceBlock&) = default;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::FileReferenceBlock> {
    std::size_t operator()(const RuvoHarness::FileReferenceBlock& block) const noexcept {
        return std::hash<RuvoHarness::FileURLRef>{}(block.ref);
    }
};
