#pragma once

#include <Platform/Core/Error.hpp>
#include <Platform/HTTP/URLError.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace DravixPlatformService {

/// The failure of a platform operation.
class DravixPlatformError final : public Platform::Core::Error {
public:
    enum class Case { network, unexpectedResponse, credentialMissing, credentialUnknown };

    /// The request did not go through; a cancelled operation carries the cancelled kind.
    [[nodiscard]] static DravixPlatformError network(Platform::HTTP::URLError error);
    [[nodiscard]] static DravixPlatformError cancelled();
    /// A status or body the operation cannot use; the status is absent when the failure came with none.
    [[nodiscard]] static DravixPlatformError unexpectedResponse(std::optional<std::int64_t> statusCode);
    [[nodiscard]] static DravixPlatformError credentialMissing();
    [[nodiscard]] static DravixPlatformError credentialUnknown();

    [[nodiscard]] Case kind() const { return case_; }
    /// For `network` only.
    [[nodiscard]] const std::optional<Platform::HTTP::URLError>& urlError() const { return urlError_; }
    /// For `unexpectedResponse` only.
    [[nodiscard]] std::optional<std::int64_t> statusCode() const { return statusCode_; }

    /// Names the case and its payload: "unexpectedResponse(statusCode: 401)", "network(URLError(badURL))".
    [[nodiscard]] std::string description() const override;

    /// `network` failures are equal by the kind of their URL error.
    friend bool operator==(const DravixPlatformError& a, const DravixPlatformError& b);

private:
    explicit DravixPlatformError(Case value) : case_(value) {}
    Case case_;
    std::optional<Platform::HTTP::URLError> urlError_;
    std::optional<std::int64_t> statusCode_;
};

} // namespace DravixPlatformService
