#pragma once

#include <Platform/Core/Error.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace MailboxGateway {

/// The local store could not be opened, so nothing was read or written; the store logs the reason itself. All
/// values are equal.
class GmailMessagesStorageError final : public Platform::Core::Error {
public:
    enum class Case { unavailable };

    GmailMessagesStorageError(Case value = Case::unavailable) : value_(value) {}

    [[nodiscard]] Case value() const noexcept { return value_; }
    [[nodiscard]] std::string description() const override;

    friend bool operator==(const GmailMessagesStorageError&, const GmailMessagesStorageError&) { return true; }

private:
    Case value_;
};

} // namespace MailboxGateway

template <> struct std::hash<MailboxGateway::GmailMessagesStorageError> {
    std::size_t operator()(const MailboxGateway::GmailMessagesStorageError&) const noexcept { return 0; }
};
