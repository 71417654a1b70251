#include <RuvoDomain/Turn/ModelIdentifier.hpp>

namespace RuvoDomain {

const ModelIdentifier& ModelIdentifier::gateway() {
    static const ModelIdentifier identifier("anthropic/claude-sonnet-5-5");
    return identifier;
}

const ModelIdentifier& ModelIdentifier::defaultModel() {
    static const ModelIdentifier identifier("claude-sonnet-5-5");
    return identifier;
}

bool operator==(const ModelIdentifier& a, const ModelIdentifier& b) {
    return Platform::Foundation::Unicode::equivalent(a.rawValue_, b.rawValue_);
}

void ModelIdentifier::encode(Platform::Foundation::Encoder& encoder) const {
    encoder.container().encode("rawValue", rawValue_);
}

ModelIdentifier ModelIdentifier::decode(const Platform::Foundation::Decoder& decoder) {
    return ModelIdentifier(decoder.container().decode<std::string>("rawValue"));
}

} // namespace RuvoDomain
