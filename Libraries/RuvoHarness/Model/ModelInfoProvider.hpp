#pragma once

#include <RuvoHarness/Model/Model.hpp>

#include <string_view>

namespace RuvoHarness {

/// Turns a configured model identifier into a `Model`.
class ModelInfoProvider {
public:
    virtual ~ModelInfoProvider() = default;

    [[nodiscard]] virtual Model model(std::string_view modelID) const = 0;
};

} // namespace RuvoHarness
