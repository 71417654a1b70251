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

    friend bool operator==(const ModelIdentifier& a, const ModelIdentifier& b);

    void encode(Platform::Foundation::Encoder& encoder) const;
    static ModelIdentifier decode(const Platform::Foundation::Decoder& decoder);

private:
    std::string rawValue_;
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::ModelIdentifier> {
    std::size_t operator()(const RuvoDomain::ModelIdentifier& identifier) const {
        return Platform::Foundation::hashValues(identifier.rawValue());
    }
};
