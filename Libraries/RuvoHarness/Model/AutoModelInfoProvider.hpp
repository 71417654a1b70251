#pragma once

#include <RuvoHarness/Model/ModelInfoProvider.hpp>

namespace RuvoHarness {

/// Infers the vendor from the identifier's text: an "anthropic/" or "openai/" prefix, else the model family
/// ("claude…", "gpt…", or "o" followed by a numeric character). The wire identifier is the text unchanged.
class AutoModelInfoProvider final : public ModelInfoProvider {
public:
    [[nodiscard]] Model model(std::string_view modelID) const override;
};

} // namespace RuvoHarness
