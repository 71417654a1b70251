/*
 * Wraps a vendor name in its own type, compared and hashed by exact text, so "anthropic" is not
 * equal to the constant holding "Anthropic".
 */
#pragma once

#include <cstddef>
#include <string>

namespace RuvoHarness {

/// Who made a model; an open vocabulary.
struct ModelVendor {
    std::string rawValue;

    // Not explicit, so a plain string can be passed where a vendor is expected.
    ModelVendor(std::string rawValue) : rawValue(std::move(rawValue)) {}
    ModelVendor(const char* rawValue) : rawValue(rawValue) {}

    // Only declared here because the struct is still incomplete; the inline definitions follow it.
    static const ModelVendor anthropic;
    static const ModelVendor openAI;
    static const ModelVendor unknown;

    friend bool operator==(const ModelVendor&, const ModelVendor&) = default;
};

inline const ModelVendor ModelVendor::anthropic{"Anthropic"};
inline const ModelVendor ModelVendor::openAI{"OpenAI"};
inline const ModelVendor ModelVendor::unknown{"Unknown"};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::ModelVendor> {
    std::size_t operator()(const RuvoHarness::ModelVendor& vendor) const noexcept {
        return std::hash<std::string>{}(vendor.rawValue);
    }
};
