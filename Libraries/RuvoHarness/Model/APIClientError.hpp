#pragma once

#include <RuvoHarness/Model/APIErrorSeal.hpp>
#include <RuvoHarness/Model/TurnSealBlock.hpp>

#include <Platform/Core/Error.hpp>

#include <string>

namespace RuvoHarness {

/// An error that ends a provider stream. Besides its description it names the failure kind and the detail that the
/// turn seal records; conformers that supply neither seal as `apiError` with their description.
class APIClientError : public Platform::Core::Error {
public:
    [[nodiscard]] virtual TurnSealBlock::FailureKind sealKind() const { return TurnSealBlock::FailureKind::apiError; }
    [[nodiscard]] virtual std::string sealDetail() const { return description(); }

    [[nodiscard]] APIErrorSeal seal() const { return APIErrorSeal{sealKind(), sealDetail()}; }
};

} // namespace RuvoHarness
