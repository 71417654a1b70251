#pragma once

#include <InboxSweepModule/Common/Sources/Cleanup/MailCleanupTaskProviding.hpp>
#include <InboxSweepModule/Common/Sources/Logging/EmailCleanupLogCategory.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupRootNode.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/MailCategoryNode.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/RowKey.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/SenderGroupNode.hpp>

#include <InboxSweepModuleDomain/Contracts/MailServiceContracts.hpp>
#include <InboxSweepModuleDomain/Scan/MailboxSnapshot.hpp>
#include <InboxSweepModuleDomain/Subscriptions/UnsubscribedEndpoints.hpp>

#include <Platform/Cleaning/CleanQueueResultNodesUpdater.hpp>
#include <Platform/Foundation/Calendar.hpp>
#include <Platform/Foundation/Date.hpp>
#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/ModuleKit/Module/ScanningModel.hpp>
#include <Platform/Publishers/AnyScheduler.hpp>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace InboxSweepModule {

/// The results tree of one scan of one account: folds the scanner's snapshots in incrementally, applies refreshed
/// and vanished mails, hides subscription rows after an unsubscribe, gives every category node its cleaner, applies
/// clean results and starts over for a new scan. Made with `make`; main thread only. Closures it installs in the
/// tree hold it weakly.
class EmailCleanupNodesContainer final : public Platform::ModuleKit::ModuleNodesContainerType<EmailCleanupRootNode>,
                                         public std::enable_shared_from_this<EmailCleanupNodesContainer> {
    struct Token {};

public:
    using RowMap = std::unordered_map<RowKey, std::shared_ptr<SenderGroupNode>>;

    /// Without a provider no cleaners are installed; without storage no endpoints are remembered. `referenceDate`
    /// is the scan's "now" for every root the container makes (the current date when none).
    [[nodiscard]] static std::shared_ptr<EmailCleanupNodesContainer>
    make(InboxSweepModuleDomain::EmailAccount account, std::shared_ptr<MailCleanupTaskProviding> cleanupTaskProvider,
         std::shared_ptr<InboxSweepModuleDomain::MailStorageType> storage, Platform::Publishers::AnyScheduler scheduler,
         std::optional<Platform::Foundation::Date> referenceDate = std::nullopt,
         Platform::LogKit::LogCategory logCategory = emailCleanupLogCategory());

    EmailCleanupNodesContainer(Token, InboxSweepModuleDomain::EmailAccount account,
                               std::shared_ptr<MailCleanupTaskProviding> cleanupTaskProvider,
                               std::shared_ptr<InboxSweepModuleDomain::MailStorageType> storage,
                               Platform::Publishers::AnyScheduler scheduler, Platform::Foundation::Date referenceDate,
                               Platform::LogKit::LogCategory logCategory);

    [[nodiscard]] std::shared_ptr<EmailCleanupRootNode> moduleTypedNode() const override { return root_; }
    [[nodiscard]] std::shared_ptr<Platform::ModuleKit::ModuleTilesStore> tilesStore() const override {
        return tilesStore_;
    }
    /// Takes the cleaned mail rows out of the tree in one batched selection update, then forgets their mails.
    void applyCleanResult(const Platform::Cleaning::CleanQueueResult& result) override;
    /// Back to an empty tree under a new root, with the endpoints reloaded from storage; the reference date stays.
    void reset() override;

    /// Places the snapshot's mails that are new to the tree; parks the snapshot while the root holds arrivals.
    void fold(const std::shared_ptr<const InboxSweepModuleDomain::MailboxSnapshot>& snapshot);
    /// Hands the newer versions of mails (the last one per id) to every category node.
    void applyRefreshedMails(const std::vector<InboxSweepModuleDomain::Mail>& mails);
    void removeMails(const std::unordered_set<InboxSweepModuleDomain::MailID>& ids);
    /// Hides the subscription rows held entirely by `senders` and keeps their endpoints out of later folds.
    void hideSubscriptionRows(const std::unordered_set<InboxSweepModuleDomain::Sender>& senders);
    /// Folds the snapshot parked during a hold; the root calls it when the hold ends.
    void foldHeldSnapshot();

    /// Gives every category node of `root` its cleaner; nothing without a task provider.
    void installCleaners(EmailCleanupRootNode& root);
    template <typename Row>
    static void makeCleaner(const std::shared_ptr<MailCategoryNode<Row>>& node,
                            const std::shared_ptr<MailCleanupTaskProviding>& provider);

    [[nodiscard]] Platform::Foundation::Date referenceDate() const { return referenceDate_; }
    [[nodiscard]] const InboxSweepModuleDomain::UnsubscribedEndpoints& unsubscribedEndpoints() const {
        return unsubscribedEndpoints_;
    }
    /// The rows of a grouped category by key; none before the category received mails.
    [[nodiscard]] const RowMap* rows(InboxSweepModuleDomain::MailCategory category) const;
    [[nodiscard]] const std::unordered_set<InboxSweepModuleDomain::MailID>& knownMailIDs() const {
        return knownMailIDs_;
    }

private:
    /// The row names of one fold's mails, each worked out when first asked for: a mail has a row in every category
    /// that takes it.
    class FoldRowNames {
    public:
        explicit FoldRowNames(const std::vector<InboxSweepModuleDomain::Mail>& mails)
            : mails_(mails), names_(mails.size()) {}
        /// `mail` is one of the fold's mails.
        [[nodiscard]] const std::string& of(const InboxSweepModuleDomain::Mail& mail);

    private:
        const std::vector<InboxSweepModuleDomain::Mail>& mails_;
        std::vector<std::optional<std::string>> names_;
    };

    void makeRoot();
    /// `calendar` is the one for the rows this fold makes, taken when the first is made.
    void addMails(const std::vector<const InboxSweepModuleDomain::Mail*>& mails,
                  InboxSweepModuleDomain::MailCategory category,
                  std::optional<Platform::Foundation::Calendar>& calendar, FoldRowNames& names);
    void groupMails(const std::vector<const InboxSweepModuleDomain::Mail*>& mails, SenderRowsCategoryNode& node,
                    bool bySubscription, std::optional<Platform::Foundation::Calendar>& calendar, FoldRowNames& names);
    void hideRows(const std::vector<std::shared_ptr<SenderGroupNode>>& rows, SenderRowsCategoryNode& node);

    const std::shared_ptr<Platform::ModuleKit::ModuleTilesStore> tilesStore_;
    const Platform::Cleaning::CleanQueueResultNodesUpdater resultsUpdater_;
    const std::shared_ptr<MailCleanupTaskProviding> cleanupTaskProvider_;
    const std::function<InboxSweepModuleDomain::UnsubscribedEndpoints()> loadUnsubscribedEndpoints_;
    InboxSweepModuleDomain::UnsubscribedEndpoints unsubscribedEndpoints_;
    const Platform::Foundation::Date referenceDate_;
    const Platform::Publishers::AnyScheduler scheduler_;
    const Platform::LogKit::LogCategory logCategory_;
    std::shared_ptr<EmailCleanupRootNode> root_;
    std::weak_ptr<const InboxSweepModuleDomain::MailboxSnapshot> foldedSnapshot_;
    InboxSweepModuleDomain::MailboxSnapshot::ReadCursor foldCursor_ =
        InboxSweepModuleDomain::MailboxSnapshot::ReadCursor::start();
    std::shared_ptr<const InboxSweepModuleDomain::MailboxSnapshot> heldSnapshot_;
    std::unordered_set<InboxSweepModuleDomain::MailID> knownMailIDs_;
    std::map<InboxSweepModuleDomain::MailCategory, RowMap> rowsByKey_;
};

} // namespace InboxSweepModule
