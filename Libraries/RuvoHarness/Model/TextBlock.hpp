#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <cstddef>
#include <string>

namespace RuvoHarness {

/// Plain text of the user or the model.
struct TextBlock {
    std::string text;

    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static TextBlock decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const TextBlock&, const TextBlock&) = default;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::TextBlock> {
    std::size_t operator()(const RuvoHarness::TextBlock& block) const noexcept;
};
