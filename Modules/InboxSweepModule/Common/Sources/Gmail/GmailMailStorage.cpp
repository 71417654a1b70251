/*
 * Keeps the cleanup's lasting state in the mail library's store: the checkpoint of a run and the
 * endpoints already unsubscribed, along with the removal of mails. A checkpoint's action and
 * category are saved as one string, joined by "@", which `rawName` writes and
 * `decodeOperationKind` reads from the same two tables. Failed reads yield nothing or an empty
 * set, whereas failed saves and removals throw to the caller. `dropSnapshot` is the exception, as
 * it attempts all its steps and throws only for the first.
 */
#include <InboxSweepModule/Common/Sources/Gmail/GmailMailStorage.hpp>

#include <Platform/Core/Error.hpp>

#include <array>

namespace InboxSweepModule {

using InboxSweepModuleDomain::CleanupAction;
using InboxSweepModuleDomain::CleanupCheckpoint;
using InboxSweepModuleDomain::EmailAccount;
using InboxSweepModuleDomain::MailCategory;
using InboxSweepModuleDomain::MailID;

// Saving, loading and clearing must use the same slot, otherwise a saved run would not be found or
// removed.
const MailboxGateway::GmailCheckpointSlot GmailMailStorage::cleanupRunSlot{"cleanup_run"};

namespace {

constexpr std::string_view storageFile = "InboxSweepModule/GmailMailStorage";

// These names end up in stored checkpoints, so changing one makes checkpoints saved under the old
// name undecodable. Names must be unique and free of "@". An action without an entry here is saved
// with an empty name, and its checkpoint cannot be loaded again.
constexpr std::array<std::pair<CleanupAction::Case, std::string_view>, 5> actionNames{{
    {CleanupAction::remove, "remove"},
    {CleanupAction::justUnsubscribe, "just_unsubscribe"},
    {CleanupAction::justArchive, "just_archive"},
    {CleanupAction::unsubscribeAndRemove, "unsubscribe_and_remove"},
    {CleanupAction::unsubscribeAndArchive, "unsubscribe_and_archive"},
}};

// The same rules apply as for the action names. A stored name need not follow its case name:
// `manageSubscriptions` is saved as "subscriptions".
constexpr std::array<std::pair<MailCategory::Case, std::string_view>, 6> categoryNames{{
    {MailCategory::smartCleanup, "smart_cleanup"},
    {MailCategory::newslettersAndPromotions, "newsletters_and_promotions"},
    {MailCategory::manageSubscriptions, "subscriptions"},
    {MailCategory::spam, "spam"},
    {MailCategory::drafts, "drafts"},
    {MailCategory::senders, "senders"},
}};

} // namespace

GmailMailStorage::GmailMailStorage(std::shared_ptr<MailboxGateway::GmailMessagesStorageType> storage, Now now,
                                   Platform::LogKit::LogCategory category)
    : storage_(std::move(storage)), now_(std::move(now)), category_(std::move(category)) {}

// The returned view points at a string literal and stays valid for the whole run of the program;
// it is empty when the action is not in the table.
std::string_view GmailMailStorage::rawName(CleanupAction action) {
    for (const auto& [value, name] : actionNames) {
        if (value == static_cast<CleanupAction::Case>(action)) {
            return name;
        }
    }
    return {};
}

std::string_view GmailMailStorage::rawName(MailCategory category) {
    for (const auto& [value, name] : categoryNames) {
        if (value == static_cast<MailCategory::Case>(category)) {
            return name;
        }
    }
    return {};
}

// "remove@spam" and "@@remove@spam" both give `remove` and `spam`. "remove@" has no category and
// gives nothing, and so does "remove@@spam", whose category piece is "@spam" and matches no name.
std::optional<std::pair<CleanupAction, MailCategory>> GmailMailStorage::decodeOperationKind(std::string_view kind) {
    // Empty pieces are left out and do not use up the one split.
    const auto first = kind.find_first_not_of('@');
    // True for an empty string and for one made up only of "@".
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    kind.remove_prefix(first);
    const auto at = kind.find('@');
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const auto actionPiece = kind.substr(0, at);
    auto categoryPiece = kind.substr(at + 1);
    if (categoryPiece.empty()) {
        return std::nullopt;
    }
    // Pieces must match a table name exactly, including letter case.
    std::optional<CleanupAction> action;
    for (const auto& [value, name] : actionNames) {
        if (name == actionPiece) {
            action = value;
            break;
        }
    }
    std::optional<MailCategory> category;
    for (const auto& [value, name] : categoryNames) {
        if (name == categoryPiece) {
            category = value;
            break;
        }
    }
    // One unknown half rejects the whole string, so a checkpoint is never rebuilt with a guessed
    // action or category.
    if (!action || !category) {
        return std::nullopt;
    }
    return std::pair(*action, *category);
}

void GmailMailStorage::dropMails(const std::vector<MailID>& ids, const EmailAccount& account) {
    std::vector<std::string> raw;
    raw.reserve(ids.size());
    for (const auto& id : ids) {
        raw.push_back(id.rawValue());
    }
    storage_->removeMessages(raw, account.email());
}

void GmailMailStorage::saveCheckpoint(const CleanupCheckpoint& checkpoint) {
    MailboxGateway::GmailExecutionCheckpoint stored;
    stored.executionID = checkpoint.planId();
    stored.accountEmail = checkpoint.account().email();
    // Unsubscribing and archiving in the senders category, for example, is stored as
    // "unsubscribe_and_archive@senders".
    stored.operationKind =
        std::string(rawName(checkpoint.action())) + "@" + std::string(rawName(checkpoint.category()));
    for (const auto& id : checkpoint.processedIds()) {
        stored.processedIDs.insert(id.rawValue());
    }
    stored.targetCount = checkpoint.targetCount();
    // One clock reading fills both times, so they are equal in every record written here.
    stored.createdAt = now_();
    stored.updatedAt = stored.createdAt;
    storage_->saveCheckpoint(stored, cleanupRunSlot);
}

std::optional<CleanupCheckpoint> GmailMailStorage::loadCheckpoint(const EmailAccount& account) {
    std::optional<MailboxGateway::GmailExecutionCheckpoint> stored;
    // A failed read, a missing record and an undecodable kind all give the same empty answer, so
    // the caller cannot tell them apart, and the failure is not logged.
    try {
        stored = storage_->loadCheckpoint(account.email(), cleanupRunSlot);
    } catch (...) {
        return std::nullopt;
    }
    if (!stored) {
        return std::nullopt;
    }
    const auto kind = decodeOperationKind(stored->operationKind);
    if (!kind) {
        return std::nullopt;
    }
    std::unordered_set<MailID> processed;
    for (const auto& id : stored->processedIDs) {
        processed.emplace(id);
    }
    // The account is the caller's own object, not one rebuilt from the stored address.
    return CleanupCheckpoint(stored->executionID, kind->first, kind->second, std::move(processed), stored->targetCount,
                             account);
}

void GmailMailStorage::clearCheckpoint(const EmailAccount& account) {
    storage_->clearCheckpoint(account.email(), cleanupRunSlot);
}

void GmailMailStorage::dropSnapshot(const EmailAccount& account) {
    const auto& email = account.email();
    // Holds a failure of the main drop until the end, so that the remaining clears still run.
    std::exception_ptr dropFailure;
    try {
        storage_->dropAll(email);
    } catch (...) {
        dropFailure = std::current_exception();
    }
    // Gives each clear its own `try`, so one failure is logged and the next clear goes ahead. If
    // `dropAll` and the listing clear both throw, the listing error is logged, the other two
    // clears still run and the caller receives the `dropAll` exception.
    const auto clearing = [&](const char* what, auto&& clear) {
        try {
            clear();
        } catch (...) {
            logError(std::string(what) + Platform::Core::describe(std::current_exception()));
        }
    };
    clearing("Failed to clear the checkpoints of a disconnected account: ",
             [&] { storage_->clearAllCheckpoints(email); });
    clearing("Failed to clear the listing checkpoint of a disconnected account: ",
             [&] { storage_->clearListingCheckpoint(email); });
    clearing("Failed to clear the unsubscribed endpoints of a disconnected account: ",
             [&] { storage_->clearUnsubscribedEndpoints(email); });
    // Comes last because throwing earlier would skip the clears; failures of the clears alone do
    // not reach the caller.
    if (dropFailure) {
        std::rethrow_exception(dropFailure);
    }
}

void GmailMailStorage::rememberUnsubscribedEndpoints(const std::vector<std::string>& tokens,
                                                     const EmailAccount& account) {
    // With no tokens the store is not called at all.
    if (tokens.empty()) {
        return;
    }
    std::vector<MailboxGateway::GmailUnsubscribedEndpointRecord> records;
    records.reserve(tokens.size());
    // Each token becomes its own record under the account's address, and repeated tokens are
    // passed on as they are.
    for (const auto& token : tokens) {
        records.push_back({account.email(), token});
    }
    storage_->saveUnsubscribedEndpoints(records);
}

InboxSweepModuleDomain::UnsubscribedEndpoints GmailMailStorage::unsubscribedEndpoints(const EmailAccount& account) {
    // The set is built inside the `try` as well, so a failure midway gives an empty answer and not
    // a partial one.
    try {
        InboxSweepModuleDomain::UnsubscribedEndpoints::TokenSet tokens;
        for (const auto& record : storage_->loadUnsubscribedEndpoints(account.email())) {
            tokens.insert(record.endpoint);
        }
        return InboxSweepModuleDomain::UnsubscribedEndpoints(std::move(tokens));
    } catch (...) {
        logError("Failed to read the unsubscribed endpoints: " + Platform::Core::describe(std::current_exception()));
        return InboxSweepModuleDomain::UnsubscribedEndpoints::empty();
    }
}

void GmailMailStorage::logError(std::string text) const {
    Platform::LogKit::log(
        Platform::LogKit::LogLevel::error, category_, [text = std::move(text)] { return text; }, 0, true, storageFile);
}

} // namespace InboxSweepModule
