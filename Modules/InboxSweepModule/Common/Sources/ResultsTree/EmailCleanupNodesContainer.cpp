/*
 * Builds the results tree from mailbox snapshots and keeps it in step with refreshes, cleanups and
 * unsubscribes. `fold` reads the unread part of a snapshot, drops mails it already knows and
 * offers the rest to each category; `addMails` gives drafts flat rows and sends the others to
 * `groupMails`, which collects them under sender or subscription rows. `knownMailIDs_`,
 * `rowsByKey_` and the tree describe the same rows, so code that removes rows has to update the
 * maps as well. While the root holds arrivals, the latest snapshot is parked and folded on resume.
 * `makeRoot` must run before anything is folded, because the other methods use the root unchecked.
 */
#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupNodesContainer.hpp>

#include <InboxSweepModule/Common/Sources/Cleanup/MailCleanupTask.hpp>
#include <InboxSweepModule/Common/Sources/Cleanup/MailCleanupTaskInfo.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/MailNode.hpp>

#include <InboxSweepModuleDomain/Subscriptions/MailSubscription.hpp>

#include <Platform/Cleaning/AnyNodeCleaner.hpp>
#include <Platform/Cleaning/OperationBasedNodeCleaner.hpp>
#include <Platform/TreeNodes/Selection.hpp>

#include <algorithm>
#include <string>
#include <string_view>

namespace InboxSweepModule {

using namespace InboxSweepModuleDomain;
using Platform::TreeNodes::Node;
using Platform::TreeNodes::Selection;
using Platform::TreeNodes::SelectionState;

namespace {

constexpr std::string_view sourceTag = "InboxSweepModule/EmailCleanupNodesContainer";

// A partly selected node does not count as selected. Both the restoring of row selection after a
// fold and the choice of mails to clean rely on this.
bool isSelected(const Platform::TreeNodes::Selectable& node) {
    return node.selection().state() == SelectionState::selected;
}

/// Whether `candidate` is the later mail of a key: the later date, or at an equal date the smaller id.
bool namesRowBefore(const Mail& candidate, const Mail& kept) {
    if (candidate.date() != kept.date()) {
        return candidate.date() > kept.date();
    }
    // The id breaks ties so that the outcome does not depend on the order in which the mails were
    // read.
    return candidate.id().rawValue() < kept.id().rawValue();
}

} // namespace

std::shared_ptr<EmailCleanupNodesContainer>
EmailCleanupNodesContainer::make(EmailAccount account, std::shared_ptr<MailCleanupTaskProviding> cleanupTaskProvider,
                                 std::shared_ptr<MailStorageType> storage, Platform::Publishers::AnyScheduler scheduler,
                                 std::optional<Platform::Foundation::Date> referenceDate,
                                 Platform::LogKit::LogCategory logCategory) {
    // The reference date is settled once, here, and reused for each new root, so a reset does not
    // move it.
    auto container = std::make_shared<EmailCleanupNodesContainer>(
        Token{}, std::move(account), std::move(cleanupTaskProvider), std::move(storage), std::move(scheduler),
        referenceDate.value_or(Platform::Foundation::Date::now()), std::move(logCategory));
    // Called after construction because `makeRoot` uses `weak_from_this`, which is empty while the
    // constructor runs.
    container->makeRoot();
    return container;
}

// The loader closure keeps the storage and the account so that `reset` can read the endpoints
// again. The first load happens in this initialiser list, so `loadUnsubscribedEndpoints_` has to
// be declared before `unsubscribedEndpoints_`. Without a storage the set is empty. The `typeid`
// test matches exactly `SenderGroupNode` and not a class derived from it.
EmailCleanupNodesContainer::EmailCleanupNodesContainer(Token, EmailAccount account,
                                                       std::shared_ptr<MailCleanupTaskProviding> cleanupTaskProvider,
                                                       std::shared_ptr<MailStorageType> storage,
                                                       Platform::Publishers::AnyScheduler scheduler,
                                                       Platform::Foundation::Date referenceDate,
                                                       Platform::LogKit::LogCategory logCategory)
    : tilesStore_(std::make_shared<Platform::ModuleKit::ModuleTilesStore>()),
      resultsUpdater_([](const Node& node) { return typeid(node) == typeid(SenderGroupNode); }),
      cleanupTaskProvider_(std::move(cleanupTaskProvider)),
      loadUnsubscribedEndpoints_([storage = std::move(storage), account = std::move(account)] {
          return storage ? storage->unsubscribedEndpoints(account) : UnsubscribedEndpoints::empty();
      }),
      unsubscribedEndpoints_(loadUnsubscribedEndpoints_()), referenceDate_(referenceDate),
      scheduler_(std::move(scheduler)), logCategory_(std::move(logCategory)) {}

void EmailCleanupNodesContainer::makeRoot() {
    root_ = EmailCleanupRootNode::make(referenceDate_, scheduler_);
    installCleaners(*root_);
    // The container owns the root and the root stores this callback, so a strong capture would be
    // a cycle.
    root_->setOnMailArrivalsResumed([weak = weak_from_this()] {
        if (auto container = weak.lock()) {
            container->foldHeldSnapshot();
        }
    });
}

// Null means that no rows have been recorded for the category yet. The pointer refers into
// `rowsByKey_`, so it must not be kept across `reset`.
const EmailCleanupNodesContainer::RowMap* EmailCleanupNodesContainer::rows(MailCategory category) const {
    const auto found = rowsByKey_.find(category);
    return found == rowsByKey_.end() ? nullptr : &found->second;
}

void EmailCleanupNodesContainer::fold(const std::shared_ptr<const MailboxSnapshot>& snapshot) {
    if (!snapshot) {
        return;
    }
    // Nothing is read while arrivals are held: the cursor and the known ids stay where they are,
    // so the parked mails still count as new later. A newer snapshot replaces the parked one.
    if (root_->isHoldingMailArrivals()) {
        heldSnapshot_ = snapshot;
        return;
    }
    const auto& smartCleanup = root_->smartCleanupNode();
    // Sent before the early return below, so completeness and address are updated even when a
    // snapshot brings no new mails.
    smartCleanup->scanCompletenessSubject().send(snapshot->isComplete());
    smartCleanup->setAccountAddress(snapshot->account().email());

    // A cursor is meaningful for the snapshot it came from, so another snapshot object is read
    // from the start. If 100 mails were folded and a new snapshot holds those and 20 more, all 120
    // are read and the known ids let 20 through. Comparing through a weak pointer also means that
    // a new snapshot allocated at the address of a destroyed one is not mistaken for it.
    if (foldedSnapshot_.lock() != snapshot) {
        foldedSnapshot_ = snapshot;
        foldCursor_ = MailboxSnapshot::ReadCursor::start();
    }
    auto read = snapshot->mails(foldCursor_);
    foldCursor_ = read.next;

    std::vector<Mail> fresh;
    for (auto& mail : read.mails) {
        // `insert` reports false for an id already present, which also drops a repeated mail
        // within the same read. The id is taken before the mail is moved away.
        if (knownMailIDs_.insert(mail.id()).second) {
            fresh.push_back(std::move(mail));
        }
    }
    if (fresh.empty()) {
        return;
    }
    // From here on `fresh` must neither grow nor be reordered: these pointers refer to its
    // elements, and `FoldRowNames` finds a mail's name by its position in it.
    std::vector<const Mail*> contained;
    contained.reserve(fresh.size());
    // The user's calendar as of this fold, shared by the rows it makes: taking it costs more than a row.
    std::optional<Platform::Foundation::Calendar> calendar;
    FoldRowNames names(fresh);
    // A mail can belong to several categories and gets a separate row in each, which is why
    // removals later visit all categories.
    for (const MailCategory category : MailCategory::displayOrder()) {
        contained.clear();
        for (const auto& mail : fresh) {
            if (category.contains(mail)) {
                contained.push_back(&mail);
            }
        }
        if (!contained.empty()) {
            addMails(contained, category, calendar, names);
        }
    }
}

void EmailCleanupNodesContainer::foldHeldSnapshot() {
    // Taken out of the member before folding, so that `fold` can park it again if the root is
    // holding arrivals once more.
    if (auto held = std::move(heldSnapshot_)) {
        heldSnapshot_.reset();
        fold(held);
    }
}

// The slot is the mail's offset in the batch, so the third mail uses index 2. `mail` must
// therefore be a reference to an element of that batch and not a copy. The name is built on first
// use and shared by the mail's rows in all categories.
const std::string& EmailCleanupNodesContainer::FoldRowNames::of(const Mail& mail) {
    auto& name = names_[static_cast<std::size_t>(&mail - mails_.data())];
    if (!name) {
        name = MailNode::rowName(mail);
    }
    return *name;
}

// Drafts have no sender level, so their mails become direct children of the category. The `true`
// passed for subscriptions makes `groupMails` group by subscription key and skip endpoints already
// unsubscribed.
void EmailCleanupNodesContainer::addMails(const std::vector<const Mail*>& mails, MailCategory category,
                                          std::optional<Platform::Foundation::Calendar>& calendar,
                                          FoldRowNames& names) {
    switch (category) {
    case MailCategory::drafts: {
        std::vector<std::shared_ptr<MailNode>> rows;
        rows.reserve(mails.size());
        for (const Mail* mail : mails) {
            rows.push_back(std::make_shared<MailNode>(*mail, MailRowLayout::standalone, names.of(*mail)));
        }
        const auto& drafts = root_->draftsNode();
        Selection::performBatchSelectionUpdate(nullptr, std::vector<Node*>{drafts.get()}, [&] { drafts->add(rows); });
        return;
    }
    case MailCategory::manageSubscriptions:
        groupMails(mails, *root_->subscriptionsNode(), true, calendar, names);
        return;
    case MailCategory::smartCleanup:
        groupMails(mails, *root_->smartCleanupNode(), false, calendar, names);
        return;
    case MailCategory::newslettersAndPromotions:
        groupMails(mails, *root_->newslettersNode(), false, calendar, names);
        return;
    case MailCategory::spam:
        groupMails(mails, *root_->spamNode(), false, calendar, names);
        return;
    case MailCategory::senders:
        groupMails(mails, *root_->sendersNode(), false, calendar, names);
        return;
    }
}

// Works in three passes: group the mails by row key, find or create the row of each group, then
// attach everything in one selection batch. Nothing in the tree changes before that batch, so the
// selection states read in the second pass are those from before the fold.
void EmailCleanupNodesContainer::groupMails(const std::vector<const Mail*>& mails, SenderRowsCategoryNode& node,
                                            bool bySubscription,
                                            std::optional<Platform::Foundation::Calendar>& calendar,
                                            FoldRowNames& names) {
    const auto category = node.mailCategory();
    // Changed in place: the keys of one batch are distinct, so a row created below is never looked up again.
    RowMap& rows = rowsByKey_[category];
    std::vector<const Mail*> kept;
    kept.reserve(mails.size());
    for (const Mail* mail : mails) {
        // Mails of an endpoint the user has unsubscribed from are kept out of the subscriptions
        // list alone; the other categories still show them.
        if (!bySubscription || !unsubscribedEndpoints_.covers(*mail)) {
            kept.push_back(mail);
        }
    }
    if (kept.empty()) {
        return;
    }
    const auto layout = bySubscription ? MailRowLayout::previewOnly : MailRowLayout::nestedUnderSender;

    // In the order their keys first appear; each key is hashed once per mail and looked up once in the row map.
    struct Group {
        RowKey key;
        std::vector<std::shared_ptr<MailNode>> mailRows;
        const Mail* latest = nullptr;
        std::shared_ptr<SenderGroupNode> row;
    };
    std::vector<Group> groups;
    // Reserved, so that the keys the index points at never move.
    groups.reserve(kept.size());
    // The index holds pointers to the keys inside `groups`, which saves copying them. Hash and
    // equality look through the pointer, so a lookup with the address of a local key finds an
    // equal stored one.
    const auto hashKey = [](const RowKey* key) { return std::hash<RowKey>{}(*key); };
    const auto sameKey = [](const RowKey* a, const RowKey* b) { return *a == *b; };
    // A listing folds a few mails at a time: their groups are searched by the keys' kept hashes, and only a larger
    // batch pays for an index.
    constexpr std::size_t fewMails = 32;
    // With 32 kept mails the groups are searched one by one; with 33 the index is built.
    const bool indexed = kept.size() > fewMails;
    std::unordered_map<const RowKey*, std::size_t, decltype(hashKey), decltype(sameKey)> groupOfKey(
        indexed ? kept.size() : 0, hashKey, sameKey);
    const auto groupOf = [&](const RowKey& key) -> std::optional<std::size_t> {
        if (indexed) {
            const auto found = groupOfKey.find(&key);
            return found == groupOfKey.end() ? std::nullopt : std::optional<std::size_t>(found->second);
        }
        const auto found =
            std::find_if(groups.begin(), groups.end(), [&](const Group& group) { return group.key == key; });
        return found == groups.end() ? std::nullopt : std::optional<std::size_t>(found - groups.begin());
    };
    for (const Mail* mail : kept) {
        std::optional<RowKey> key;
        if (bySubscription) {
            auto subscriptionKey = mail->subscriptionKey();
            // A mail without a subscription key has no row to go under and is left out of this
            // category.
            if (!subscriptionKey) {
                continue;
            }
            key = RowKey::subscription(std::move(*subscriptionKey));
        } else {
            key = RowKey::sender(SenderGroupKey::of(mail->sender()));
        }
        // Read before the push below, so for a new key it is already the position the new group
        // will get: with 3 groups present, the new one is at index 3.
        std::size_t index = groups.size();
        if (const auto found = groupOf(*key)) {
            index = *found;
        } else {
            groups.push_back(Group{std::move(*key), {}, nullptr, nullptr});
            if (indexed) {
                // The address has to be that of the key stored in the group; the local key has
                // been moved from by now.
                groupOfKey.emplace(&groups.back().key, index);
            }
        }
        auto& group = groups[index];
        group.mailRows.push_back(std::make_shared<MailNode>(*mail, layout, names.of(*mail)));
        // The first mail of a group sets `latest`, so it is not null for any group in the passes
        // below. The latest mail's sender becomes the identity of a newly made row.
        if (!group.latest || namesRowBefore(*mail, *group.latest)) {
            group.latest = mail;
        }
    }

    std::vector<Node*> targets{&node};
    targets.reserve(groups.size() + 1);
    std::vector<std::pair<std::shared_ptr<SenderGroupNode>, bool>> attached;
    attached.reserve(groups.size());
    std::vector<std::shared_ptr<SenderGroupNode>> created;
    for (auto& group : groups) {
        if (const auto found = rows.find(group.key); found != rows.end()) {
            group.row = found->second;
            // The selection is noted now because adding children below can change it. The flag is
            // used at the end of the batch to put a selected row back.
            if (group.row->parent()) {
                targets.push_back(group.row.get());
                attached.emplace_back(group.row, isSelected(*group.row));
            }
            continue;
        }
        const Sender& designated = group.latest->sender();
        // Taken when the first new row is needed, so a fold that merely extends existing rows does
        // not pay for it.
        if (!calendar) {
            calendar = Platform::Foundation::Calendar::current();
        }
        group.row = std::make_shared<SenderGroupNode>(
            bySubscription ? RowIdentity::subscription(*group.key.subscriptionKey(), designated)
                           : RowIdentity::sender(designated),
            std::nullopt, *calendar);
        // Recorded in the map so that a later fold with the same key extends this row and does not
        // make a second one.
        rows.emplace(group.key, group.row);
        created.push_back(group.row);
    }

    // Mail rows are added to their sender rows first, so a new sender row enters the category
    // already filled. Restoring comes last, after the children are in place: a sender that was
    // fully selected is selected again after its new mails arrive, while a partly selected one is
    // left as the batch computes it.
    Selection::performBatchSelectionUpdate(nullptr, targets, [&] {
        for (const auto& group : groups) {
            group.row->add(group.mailRows);
        }
        if (!created.empty()) {
            node.add(created);
        }
        for (const auto& [row, wasSelected] : attached) {
            if (wasSelected) {
                row->selection().restoreSelectedStateAfterChildRebuild(true);
            }
        }
    });
    // Sent when rows already in the tree received mails; a fold that just creates new rows does
    // not send it.
    if (!attached.empty()) {
        node.mailsFoldedSubject().send(std::monostate{});
    }
}

void EmailCleanupNodesContainer::applyRefreshedMails(const std::vector<Mail>& mails) {
    std::unordered_map<MailID, Mail> latest;
    for (const auto& mail : mails) {
        // If an id occurs twice in the list, the later entry wins.
        latest.insert_or_assign(mail.id(), mail);
    }
    if (latest.empty()) {
        return;
    }
    for (const auto& node : root_->categoryNodes()) {
        node->applyRefreshedMails(latest);
    }
}

// The ids are forgotten so that a mail which is read again later can be folded as new. The
// categories are updated before the maps, because the second step recognises removed rows by their
// missing parent. A row left in the map without a parent would be found by the next fold and
// filled outside the tree.
void EmailCleanupNodesContainer::removeMails(const std::unordered_set<MailID>& ids) {
    for (const auto& id : ids) {
        knownMailIDs_.erase(id);
    }
    for (const auto& node : root_->categoryNodes()) {
        node->removeMails(ids);
    }
    for (auto& [category, rows] : rowsByKey_) {
        std::erase_if(rows, [](const auto& entry) { return entry.second->parent() == nullptr; });
    }
}

void EmailCleanupNodesContainer::applyCleanResult(const Platform::Cleaning::CleanQueueResult& result) {
    std::vector<std::shared_ptr<MailNode>> cleaned;
    for (const auto& taskResult : result.operationResults) {
        // A task without results per node adds nothing here, and a failed node result is skipped
        // below, so the mails that failed are not passed to `removeMails`.
        if (const auto* nodes = taskResult.nodeResults()) {
            for (const auto& nodeResult : *nodes) {
                if (!nodeResult) {
                    continue;
                }
                if (auto row = std::dynamic_pointer_cast<MailNode>(*nodeResult)) {
                    cleaned.push_back(std::move(row));
                }
            }
        }
    }
    // The ids and the ancestors are collected before the tree is updated, because a row taken out
    // of it no longer leads to its parents.
    std::unordered_set<MailID> ids;
    for (const auto& row : cleaned) {
        ids.insert(row->model().id());
    }
    std::vector<Node*> ancestors;
    std::unordered_set<const Node*> collected;
    for (const auto& row : cleaned) {
        // Climbs from each cleaned row and stops at an ancestor already collected, since those
        // above it were handled then. Of two mails under one sender, the first collects the sender
        // and the selectable nodes above it, and the second stops at the sender. The climb also
        // ends at a node without a selection.
        for (Node* ancestor = row->parent(); ancestor; ancestor = ancestor->parent()) {
            if (collected.contains(ancestor) || !dynamic_cast<Platform::TreeNodes::Selectable*>(ancestor)) {
                break;
            }
            collected.insert(ancestor);
            ancestors.push_back(ancestor);
        }
    }
    Selection::performBatchSelectionUpdate(nullptr, ancestors, [&] { resultsUpdater_.update(*root_, result); });
    // The result names the rows that were cleaned; the same mails may have rows in other
    // categories too, and this call removes those by id.
    removeMails(ids);
}

// Clears all the state by which `fold` skips work, so the next snapshot is read from its start
// into an empty tree. The endpoints are loaded again from the storage, which replaces the set kept
// in memory. The new root gets its own cleaners and resume callback from `makeRoot`.
void EmailCleanupNodesContainer::reset() {
    knownMailIDs_.clear();
    heldSnapshot_.reset();
    foldedSnapshot_.reset();
    foldCursor_ = MailboxSnapshot::ReadCursor::start();
    rowsByKey_.clear();
    unsubscribedEndpoints_ = loadUnsubscribedEndpoints_();
    // The tiles store holds nothing to clear.
    makeRoot();
}

// A row is hidden when all addresses of its subscription are among `senders`. If a subscription
// sends from two addresses and one was reported, its row stays.
void EmailCleanupNodesContainer::hideSubscriptionRows(const std::unordered_set<Sender>& senders) {
    std::unordered_set<std::string> addresses;
    for (const auto& sender : senders) {
        addresses.insert(sender.address());
    }
    auto& node = *root_->subscriptionsNode();
    const auto total = static_cast<std::int64_t>(node.typedChildren().size());
    std::vector<std::shared_ptr<SenderGroupNode>> hidden;
    std::vector<MailSubscription> subscriptions;
    for (const auto& row : node.typedChildren()) {
        if (row->identity().kind() != RowIdentity::Case::subscription) {
            continue;
        }
        auto subscription = row->subscription();
        // The test for an empty address list is needed because `all_of` is true for an empty range
        // and would hide a row without any address.
        if (subscription && !subscription->addresses().empty() &&
            std::ranges::all_of(subscription->addresses(),
                                [&](const std::string& address) { return addresses.contains(address); })) {
            hidden.push_back(row);
            subscriptions.push_back(std::move(*subscription));
        }
    }
    const auto tokens = UnsubscribedEndpoints::tokens(senders, subscriptions);
    if (hidden.empty()) {
        Platform::LogKit::logInfo(
            logCategory_,
            [count = senders.size(), total] {
                return "🧹 Email cleanup: " + std::to_string(count) +
                       " senders reported unsubscribed, but no subscription row of " + std::to_string(total) +
                       " is held entirely by them — every row stays";
            },
            0, true, sourceTag);
        return;
    }
    // `groupMails` checks this set, so later mails covered by these tokens do not bring the row
    // back. When no row was hidden the method has already returned and the set is unchanged.
    unsubscribedEndpoints_ = unsubscribedEndpoints_.adding(tokens);
    Platform::LogKit::logInfo(
        logCategory_,
        [count = hidden.size(), total, tokenCount = tokens.size()] {
            return "🧹 Email cleanup: " + std::to_string(count) + " of " + std::to_string(total) +
                   " subscription rows hidden, " + std::to_string(tokenCount) +
                   " tokens remembered — a row that returns carries an endpoint not among them";
        },
        0, true, sourceTag);
    hideRows(hidden, node);
}

// Expects rows with a subscription identity, since their subscription key is dereferenced below;
// the caller has filtered by that kind.
void EmailCleanupNodesContainer::hideRows(const std::vector<std::shared_ptr<SenderGroupNode>>& rows,
                                          SenderRowsCategoryNode& node) {
    std::vector<Node*> targets{&node};
    for (const auto& row : rows) {
        targets.push_back(row.get());
    }
    // Rows are deselected while they still have their parent, and removed in the same batch.
    Selection::performBatchSelectionUpdate(nullptr, targets, [&] {
        for (const auto& row : rows) {
            row->selection().deselect();
        }
        node.remove(rows);
    });
    // Without this a later mail with the same key would be added to the detached row and not
    // appear in the list. The mail ids stay in `knownMailIDs_`, so the hidden mails themselves are
    // not folded again.
    auto& map = rowsByKey_[node.mailCategory()];
    for (const auto& row : rows) {
        map.erase(RowKey::subscription(*row->identity().subscriptionKey()));
    }
}

void EmailCleanupNodesContainer::installCleaners(EmailCleanupRootNode& root) {
    // Without a task provider the categories are shown but get no cleaner.
    if (!cleanupTaskProvider_) {
        return;
    }
    for (const auto& node :
         {root.smartCleanupNode(), root.newslettersNode(), root.subscriptionsNode(), root.spamNode()}) {
        makeCleaner(node, cleanupTaskProvider_);
    }
    makeCleaner(root.draftsNode(), cleanupTaskProvider_);
    makeCleaner(root.sendersNode(), cleanupTaskProvider_);
}

template <typename Row>
void EmailCleanupNodesContainer::makeCleaner(const std::shared_ptr<MailCategoryNode<Row>>& node,
                                             const std::shared_ptr<MailCleanupTaskProviding>& provider) {
    using CategoryNode = MailCategoryNode<Row>;
    // The cleaner is stored on the node at the end of this method, so its closures must not own
    // the node.
    std::weak_ptr<CategoryNode> weak = node;
    // Action and consequence are passed as functions and read when asked for. One cleaner
    // installed with the root thus serves whichever action is armed later. If the node is gone,
    // they fall back to `remove` and to a recoverable consequence.
    auto info = std::make_shared<MailCleanupTaskInfo>(
        MailCleanupTaskInfo::taskID(node->mailCategory()),
        [weak] {
            const auto held = weak.lock();
            return held ? held->pendingAction() : CleanupAction(CleanupAction::remove);
        },
        [weak] {
            const auto held = weak.lock();
            if (!held) {
                return CleanupRunConsequence::uniform(CleanupConsequence::recoverable(CleanupAction::trashDays));
            }
            return held->confirmation(held->pendingAction()).consequence();
        });
    // The callbacks run in the order of the data: the rows the armed action affects, the test for
    // a selected row, and the task made from the rows chosen. All use the category's
    // `pendingAction()`, directly or through the rows, so it must not change between them.
    Platform::Cleaning::OperationBasedNodeCleaner<CategoryNode, MailNode, MailCleanupTask> cleaner(
        std::move(info),
        [](CategoryNode& category) {
            auto rows = category.mailNodes();
            const auto action = category.pendingAction();
            std::erase_if(rows, [action](const auto& row) { return !action.affects(row->model()); });
            return rows;
        },
        [](const MailNode& row) { return isSelected(row); },
        [provider](CategoryNode& category, const std::vector<std::shared_ptr<MailNode>>& rows) {
            return provider->makeTask(category.pendingAction(), category.mailCategory(), rows);
        });
    node->setCleaner(Platform::Cleaning::AnyNodeCleaner(std::move(cleaner)));
}

// The template body lives in this file, so the versions for flat mail rows and for sender rows are
// instantiated here explicitly. A category with another row type would need its own line.
template void EmailCleanupNodesContainer::makeCleaner(const std::shared_ptr<MailCategoryNode<MailNode>>&,
                                                      const std::shared_ptr<MailCleanupTaskProviding>&);
template void EmailCleanupNodesContainer::makeCleaner(const std::shared_ptr<MailCategoryNode<SenderGroupNode>>&,
                                                      const std::shared_ptr<MailCleanupTaskProviding>&);

} // namespace InboxSweepModule
