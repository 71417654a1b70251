#pragma once

#include <InboxSweepModuleDomain/Contracts/MailServiceContracts.hpp>

#include <MailboxGateway/Model/GmailCheckpointSlot.hpp>
#include <MailboxGateway/Store/GmailMessagesStorageType.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/LogKit/LogCategory.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace InboxSweepModule {

/// The cleanup's own state in the library's shared store, on the caller's thread: the checkpoint of a run as the
/// store's execution checkpoint in slot "cleanup_run" (operation kind: action raw name, "@", category raw name),
/// remembered tokens as endpoint records, and the wipe of a disconnected account. Addresses go to the store as the
/// account's `email` unchanged.
class GmailMailStorage final : public InboxSweepModuleDomain::MailStorageType {
public:
    using Now = std::function<Platform::Foundation::Date()>;

    static const MailboxGateway::GmailCheckpointSlot cleanupRunSlot;

    explicit GmailMailStorage(std::shared_ptr<MailboxGateway::GmailMessagesStorageType> storage,
                              Now now = Platform::Foundation::Date::now,
                              Platform::LogKit::LogCategory category = Platform::LogKit::LogCategory("email.cleanup"));

    void dropMails(const std::vector<InboxSweepModuleDomain::MailID>& ids,
                   const InboxSweepModuleDomain::EmailAccount& account) override;
    /// Both stored dates are one reading of the clock.
    void saveCheckpoint(const InboxSweepModuleDomain::CleanupCheckpoint& checkpoint) override;
    /// Carries `account` itself; none, silently, on a store failure or an operation kind that does not decode.
    std::optional<InboxSweepModuleDomain::CleanupCheckpoint>
    loadCheckpoint(const InboxSweepModuleDomain::EmailAccount& account) override;
    void clearCheckpoint(const InboxSweepModuleDomain::EmailAccount& account) override;
    /// Drops the mails, then clears checkpoints, listing checkpoint and endpoints whatever happened (a failing
    /// clear is logged); the drop's failure is thrown last.
    void dropSnapshot(const InboxSweepModuleDomain::EmailAccount& account) override;
    void rememberUnsubscribedEndpoints(const std::vector<std::string>& tokens,
                                       const InboxSweepModuleDomain::EmailAccount& account) override;
    InboxSweepModuleDomain::UnsubscribedEndpoints
    unsubscribedEndpoints(const InboxSweepModuleDomain::EmailAccount& account) override;

    [[nodiscard]] static std::string_view rawName(InboxSweepModuleDomain::CleanupAction action);
    [[nodiscard]] static std::string_view rawName(InboxSweepModuleDomain::MailCategory category);
    /// "action@category" read back: split once at the first "@" with empty pieces left out, names matched exactly.
    [[nodiscard]] static std::optional<
        std::pair<InboxSweepModuleDomain::CleanupAction, InboxSweepModuleDomain::MailCategory>>
    decodeOperationKind(std::string_view operationKind);

private:
    void logError(std::string text) const;

    const std::shared_ptr<MailboxGateway::GmailMessagesStorageType> storage_;
    const Now now_;
    const Platform::LogKit::LogCategory category_;
};

} // namespace InboxSweepModule
