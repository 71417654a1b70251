#pragma once

#include <InboxSweepModule/Common/Sources/Cleanup/CleanupBatchSizing.hpp>
#include <InboxSweepModule/Common/Sources/Logging/EmailCleanupLogCategory.hpp>
#include <InboxSweepModule/Common/Sources/NFR/NFRTrackerTypes.hpp>

#include <InboxSweepModuleDomain/Cleanup/CleanupAction.hpp>
#include <InboxSweepModuleDomain/Cleanup/CleanupConsequence.hpp>
#include <InboxSweepModuleDomain/Cleanup/CleanupExecution.hpp>
#include <InboxSweepModuleDomain/Contracts/MailServiceContracts.hpp>
#include <InboxSweepModuleDomain/Events/EmailCleanupDomainEvent.hpp>
#include <InboxSweepModuleDomain/Mail/MailCategory.hpp>

#include <Platform/Cleaning/CleanQueueProgressValue.hpp>
#include <Platform/Cleaning/CleanTask.hpp>
#include <Platform/Concurrency/Clock.hpp>
#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/ScanTasks/TypedTask.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace InboxSweepModule {

class MailNode;

/// What every task of one account shares, as its factory hands it on.
struct MailCleanupTaskSettings {
    InboxSweepModuleDomain::EmailAccount account;
    std::shared_ptr<InboxSweepModuleDomain::MailActionPerformerType> performer;
    /// None: no checkpoints and no remembered endpoints.
    std::shared_ptr<InboxSweepModuleDomain::MailStorageType> storage;
    CleanupBatchSizing batchSizing = CleanupBatchSizing::progressive();
    /// Called on the run's thread after each batch with the mails it processed.
    std::function<void(const std::vector<InboxSweepModuleDomain::MailID>&)> onMailsProcessed;
    /// Called on the run's thread once at the end of each run with the execution's drained events.
    std::function<void(const std::vector<InboxSweepModuleDomain::EmailCleanupDomainEvent>&)> onExecutionEvents;
    std::shared_ptr<EmailCleanupNFRTrackingType> nfr;
    /// Run and call times and the pause poll; the continuous clock when none.
    std::shared_ptr<const Platform::Concurrency::Clock> clock;
    Platform::LogKit::LogCategory logCategory = emailCleanupLogCategory();
};

/// One confirmed cleanup of mail rows of one category, run once on a thread of the host's queue: it plans the run,
/// resumes from the account's stored checkpoint, unsubscribes first when the action does, then acts on the mails
/// batch by batch, saving the checkpoint after each, and answers one result per row.
class MailCleanupTask final
    : public Platform::ScanTasks::TypedTask<std::vector<std::shared_ptr<MailNode>>, Platform::Cleaning::CleanTaskOutput,
                                            Platform::Cleaning::CleanQueueProgressValue> {
public:
    using Nodes = std::vector<std::shared_ptr<MailNode>>;

    /// Reads each node's mail here, on the caller's (main) thread; the run never reads the nodes again.
    MailCleanupTask(InboxSweepModuleDomain::CleanupAction action, InboxSweepModuleDomain::MailCategory category,
                    const Nodes& nodes, MailCleanupTaskSettings settings);

    /// Runs the whole cleanup and blocks until it ends; call once. Never throws.
    Platform::Cleaning::CleanTaskOutput execute() override;

    /// The localised progress title of `action` with `runConsequence`.
    [[nodiscard]] static std::string progressTitle(InboxSweepModuleDomain::CleanupAction action,
                                                   const InboxSweepModuleDomain::CleanupRunConsequence& runConsequence);

    [[nodiscard]] InboxSweepModuleDomain::CleanupAction action() const { return action_; }
    [[nodiscard]] InboxSweepModuleDomain::MailCategory mailCategory() const { return mailCategory_; }
    [[nodiscard]] const std::vector<InboxSweepModuleDomain::Mail>& mailModels() const { return mailModels_; }
    [[nodiscard]] const std::unordered_set<InboxSweepModuleDomain::MailID>& permanentMailIDs() const {
        return permanentMailIDs_;
    }
    /// Positive sizes only.
    [[nodiscard]] std::int64_t totalBytes() const { return totalBytes_; }
    // The run's figures; read them once `execute` has returned.
    [[nodiscard]] std::int64_t freedBytes() const { return freedBytes_; }
    [[nodiscard]] std::int64_t processedMailsCount() const { return processedMailsCount_; }
    [[nodiscard]] const InboxSweepModuleDomain::SenderResults& unsubscribeResults() const {
        return unsubscribeResults_;
    }

private:
    template <typename Output> struct Waited {
        std::optional<Output> value;
        std::optional<InboxSweepModuleDomain::MailActionError> error;
    };
    struct PerformedBatch {
        std::vector<InboxSweepModuleDomain::MailID> processed;
        std::vector<InboxSweepModuleDomain::MailID> rejected;
        std::optional<InboxSweepModuleDomain::MailActionError> error;
    };
    template <typename Output>
    Waited<Output>
    waitFor(const InboxSweepModuleDomain::MailPublisher<Output, InboxSweepModuleDomain::MailActionError>& publisher);
    [[nodiscard]] double now() const;
    /// The log bracket: "🧹 Email cleanup [" action "/" category.
    [[nodiscard]] std::string linePrefix() const;
    void log(Platform::LogKit::LogLevel level, std::string message) const;

    [[nodiscard]] std::optional<InboxSweepModuleDomain::MailActionError>
    unsubscribeStep(InboxSweepModuleDomain::CleanupExecution& execution);
    void rememberEndpoints(const std::vector<InboxSweepModuleDomain::Sender>& senders);
    [[nodiscard]] std::optional<InboxSweepModuleDomain::MailActionError>
    batchLoop(InboxSweepModuleDomain::CleanupExecution& execution, std::int64_t batchSize);
    [[nodiscard]] PerformedBatch performBatch(const std::vector<InboxSweepModuleDomain::MailID>& ids);
    void finish(InboxSweepModuleDomain::CleanupExecution& execution,
                const std::optional<InboxSweepModuleDomain::MailActionError>& stopError);
    [[nodiscard]] Platform::Cleaning::CleanTaskOutput
    results(const InboxSweepModuleDomain::CleanupExecution& execution,
            const std::optional<InboxSweepModuleDomain::MailActionError>& stopError);
    void showMailProgress();

    const InboxSweepModuleDomain::CleanupAction action_;
    const InboxSweepModuleDomain::MailCategory mailCategory_;
    const MailCleanupTaskSettings settings_;
    const std::vector<InboxSweepModuleDomain::Mail> mailModels_;
    const std::unordered_set<InboxSweepModuleDomain::MailID> permanentMailIDs_;
    const std::int64_t totalBytes_;
    // Set by the run, on its thread.
    std::unordered_map<InboxSweepModuleDomain::MailID, std::int64_t> mailSizes_;
    double runStart_ = 0;
    double unsubscribeSeconds_ = 0;
    std::int64_t freedBytes_ = 0;
    std::int64_t processedMailsCount_ = 0;
    InboxSweepModuleDomain::SenderResults unsubscribeResults_;
};

} // namespace InboxSweepModule
