#pragma once

#include <Platform/Foundation/JSONCoding.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace RuvoDomain {

/// The language model the assistant asks for, stored exactly as given.
///
/// JSON: {"rawValue": …}, never a bare string.
class ModelIdentifier {
public:
    explicit ModelIdentifier(std::string rawValue) : rawValue_(std::move(rawValue)) {}

    /// "anthropic/claude-sonnet-5-5": vendor and model, the form the gateway expects.
    [[nodiscard]] static const ModelIdentifier& gateway();
    /// "claude-sonnet-5-5", the bare model name of the same model.
    [[nodiscard]] static const ModelIdentifier& defaultModel();

    [[nodiscard]] const std::string& rawValue() const { return rawValue_; }

    template <std::same_as<ModelIdentifier> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }

private:
    std::string rawValue_;

public:
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(field("rawValue", &ModelIdentifier::rawValue_));
    }();
};

} // namespace RuvoDomain

template <>
struct std::hash<RuvoDomain::ModelIdentifier> : Platform::Foundation::FieldTableHash<RuvoDomain::ModelIdentifier> {};
