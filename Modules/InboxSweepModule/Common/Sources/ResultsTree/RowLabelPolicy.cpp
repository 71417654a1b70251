/*
 * Works out which sender speaks for a set of mails and turns that sender, or the identity's own
 * sender when there are no mails, into a title and an optional description. Mails are fed one by
 * one into a tally that keeps its winner current, and the winner's representative mail supplies
 * the sender. The label rules then run in their listed order, and the first one that gives a
 * usable text wins.
 */
#include <InboxSweepModule/Common/Sources/ResultsTree/RowLabelPolicy.hpp>

#include <InboxSweepModule/Common/Sources/ResultsTree/RowKey.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <cstddef>

namespace InboxSweepModule {
namespace {

using InboxSweepModuleDomain::Mail;
using InboxSweepModuleDomain::MailSubscriptionKey;
using InboxSweepModuleDomain::Sender;

/// Whether `a` is preferred over `b` as a representative: later date, then the smaller identifier.
bool precedes(const Mail& a, const Mail& b) {
    // Identifiers matter only between equal dates, which makes the outcome independent of the
    // order in which mails arrive.
    if (a.date() != b.date()) {
        return a.date() > b.date();
    }
    return a.id().rawValue() < b.id().rawValue();
}

} // namespace

RowLabelPolicy RowLabelPolicy::standard(const RowIdentity& identity) {
    switch (identity.kind()) {
    case RowIdentity::Case::sender:
        return {{TitleRule::dominantSenderName, TitleRule::dominantSenderAddress},
                {DescriptionRule::dominantSenderAddress}};
    case RowIdentity::Case::subscription:
        return {{TitleRule::dominantSenderName, TitleRule::listIdentifier, TitleRule::dominantSenderAddress},
                {DescriptionRule::listIdentifier, DescriptionRule::dominantSenderAddress}};
    }
    // An empty policy has no rule to try, so it gives the unknown-sender title and no description.
    return {};
}

void DominantSenderTally::add(const Mail& mail) {
    const auto& sender = mail.sender();
    if (!last_ || last_->first.address != sender.address() || last_->first.displayName != sender.displayName()) {
        // Pointers to elements of an unordered_map survive rehashing, so last_ and winner_ stay
        // usable while entries are added.
        last_ = &*entries_.try_emplace(SenderGroupKey::of(sender)).first;
    }
    auto& entry = last_->second;
    ++entry.count;
    // Settled before the winner is chosen, because a tie on count compares representatives. With A
    // at 2 mails and B at 1, a second B mail makes it 2 to 2, and B wins only if its newest mail
    // precedes A's.
    if (!entry.representative || precedes(mail, *entry.representative)) {
        entry.representative = &mail;
    }
    // Only this entry moved up, so the winner is either the previous one or this.
    if (!winner_ || entry.count > winner_->count ||
        (entry.count == winner_->count && precedes(*entry.representative, *winner_->representative))) {
        winner_ = &entry;
    }
}

void DominantSenderTally::clear() {
    entries_.clear();
    // Both pointers refer into the erased map, so they must be reset with it.
    winner_ = nullptr;
    last_ = nullptr;
}

std::optional<Sender> RowLabelPolicy::dominantSender(const std::vector<Mail>& mails) {
    DominantSenderTally tally;
    for (const auto& mail : mails) {
        tally.add(mail);
    }
    if (const auto* representative = tally.representative()) {
        return representative->sender();
    }
    return std::nullopt;
}

RowLabels RowLabelPolicy::labels(const RowIdentity& identity, const std::vector<Mail>& mails) const {
    const auto dominant = dominantSender(mails);
    return labelsFor(identity, dominant ? &*dominant : nullptr);
}

RowLabels RowLabelPolicy::labelsFor(const RowIdentity& identity, const Sender* dominant) const {
    const Sender& sender = dominant ? *dominant : identity.sender();
    std::optional<std::string> listIdentifier;
    if (const auto& key = identity.subscriptionKey(); key && key->kind() == MailSubscriptionKey::Case::list) {
        listIdentifier = key->text();
    }
    // Cleaning is not free: each part is worked out once, when a rule first asks for it.
    std::optional<std::optional<std::string>> name;
    std::optional<std::optional<std::string>> address;
    // The outer optional tells whether the text was worked out yet, the inner one whether there is
    // any. A sender without a name is thus cleaned once, not again for each rule.
    auto identifiedName = [&]() -> const std::optional<std::string>& {
        if (!name) {
            name = sender.identifiedName();
        }
        return *name;
    };
    auto identifiedAddress = [&]() -> const std::optional<std::string>& {
        if (!address) {
            address = sender.identifiedAddress();
        }
        return *address;
    };

    std::optional<std::string> title;
    for (const auto rule : this->title) {
        switch (rule) {
        case TitleRule::dominantSenderName:
            title = identifiedName();
            break;
        case TitleRule::dominantSenderAddress:
            title = identifiedAddress();
            break;
        case TitleRule::listIdentifier:
            title = listIdentifier;
            break;
        }
        if (title) {
            break;
        }
    }
    RowLabels labels{title ? std::move(*title)
                           : InboxSweepModuleStrings::text(InboxSweepModuleStrings::emailCleanupManagerSenderUnknown),
                     std::nullopt};
    for (const auto rule : description) {
        const auto& value = rule == DescriptionRule::listIdentifier ? listIdentifier : identifiedAddress();
        // For a list subscription without a sender name, the title is the list identifier, so that
        // rule is passed over and the address becomes the description. A nameless sender row is
        // titled by its address and gets no description.
        if (value && !Platform::Foundation::Unicode::equivalent(*value, labels.title)) {
            labels.description = value;
            break;
        }
    }
    return labels;
}

} // namespace InboxSweepModule
