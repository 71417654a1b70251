#pragma once

#include <Platform/Core/Error.hpp>

#include <exception>
#include <string>

namespace RuvoDesignKit {

/// A failure of the icon step, named by an error domain and a code: "POSIX" with the errno of a file that cannot be
/// examined, or `iconDomain` with `noIconCode` when no icon could be loaded for the file's type.
class AttachmentThumbnailError final : public Platform::Core::Error {
public:
    static constexpr const char* posixDomain = "POSIX";
    static constexpr const char* iconDomain = "AttachmentIcon";
    static constexpr int noIconCode = 1;

    AttachmentThumbnailError(std::string domain, int code) : domain_(std::move(domain)), code_(code) {}

    [[nodiscard]] const std::string& domain() const noexcept { return domain_; }
    [[nodiscard]] int code() const noexcept { return code_; }
    /// "<domain> <code>".
    [[nodiscard]] std::string description() const override;

private:
    std::string domain_;
    int code_;
};

/// The domain and code of any caught error, "<domain> <code>": ours as they are; any other exception by its type
/// name with the code 0.
[[nodiscard]] std::string thumbnailErrorDomainAndCode(const std::exception_ptr& error);

} // namespace RuvoDesignKit
