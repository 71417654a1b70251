#pragma once

#include <InboxSweepModuleDomain/Mail/MailErrors.hpp>

#include <Platform/Cleaning/ErrorHandlerType.hpp>

namespace InboxSweepModule {

/// The clean log's message for a failed mail action; none for a cancelled one.
struct MailActionErrorHandler final : Platform::Cleaning::ErrorHandlerType<InboxSweepModuleDomain::MailActionError> {
    [[nodiscard]] std::optional<std::string>
    message(const InboxSweepModuleDomain::MailActionError& error) const override;
};

} // namespace InboxSweepModule
