/*
 * Converts the capability layer's cleanup and folder cards into the chat domain's types, hands
 * them to the confirmation-card service, and converts the service's answers back. The file-local
 * helpers each translate one nested part, and the `domainCard` overloads assemble those parts into
 * whole cards. The `adapted` overloads wrap the caller's callbacks so the service sees its own
 * card and rectangle types. Calls about a card already shown pass only its ID, which works because
 * `domainCard` carries the capability card's ID over unchanged.
 */
#include <RuvoModule/Cards/ChatHostCards.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <utility>

namespace RuvoModule {

namespace {

using AgentAbilitiesCore::CleanupConfirmationCardAnswer;
using AgentAbilitiesCore::CleanupConfirmationCardOutcome;
using AgentAbilitiesCore::CleanupResultsCard;
using RuvoDomain::ConfirmationCard;
using DomainFolderCard = RuvoDomain::FolderCard;
using CapabilityFolderCard = AgentAbilitiesCore::FolderCard;
using Platform::Foundation::rawValue;

// The deselected case leaves by `break` and shares the final return, so a value outside the listed
// cases also reads as deselected. A row is therefore ticked only when the source says so
// explicitly.
ConfirmationCard::Mark mark(CleanupResultsCard::Mark mark) {
    switch (mark) {
    case CleanupResultsCard::Mark::selected:
        return ConfirmationCard::Mark::selected;
    case CleanupResultsCard::Mark::mixed:
        return ConfirmationCard::Mark::mixed;
    case CleanupResultsCard::Mark::deselected:
        break;
    }
    return ConfirmationCard::Mark::deselected;
}

// Keeps the order and number of the rows. The last two fields stay empty; the first of them is the
// action, which `ChatOptionsCards` fills for options cards.
std::vector<ConfirmationCard::Row> rows(const std::vector<AgentAbilitiesCore::CleanupConfirmationCard::Row>& rows) {
    std::vector<ConfirmationCard::Row> result;
    result.reserve(rows.size());
    for (const auto& row : rows) {
        std::optional<ConfirmationCard::Row::Copies> copies;
        if (row.copies) {
            // Copied only when present, so a row without copy counts stays distinct from one that
            // counts 0 of 0.
            copies = ConfirmationCard::Row::Copies{row.copies->selected, row.copies->total};
        }
        result.push_back(ConfirmationCard::Row{row.nodeID, row.indent, row.title, mark(row.mark), row.size,
                                               row.canBeSelected, row.location, copies, row.icon, std::nullopt,
                                               std::nullopt});
    }
    return result;
}

// The module travels as its raw text, so the domain card does not depend on the capability layer's
// enum.
ConfirmationCard::Presentation presentation(const AgentAbilitiesCore::CleanupConfirmationCard::Presentation& from) {
    std::optional<ConfirmationCard::Presentation::Outcome> outcome;
    if (from.outcome) {
        outcome =
            ConfirmationCard::Presentation::Outcome{from.outcome->cleaned, from.outcome->failed, from.outcome->viewLog,
                                                    from.outcome->stopped, from.outcome->stoppedDetails};
    }
    // Never false: a step that is not guided carries no flag at all.
    return ConfirmationCard::Presentation{std::string(rawValue(from.module)),
                                          from.label,
                                          from.title,
                                          from.subtitle,
                                          from.runningTitle,
                                          from.doneTitle,
                                          from.confirm,
                                          std::move(outcome),
                                          from.isGuidedStep ? std::optional<bool>(true) : std::nullopt};
}

// Optional parts stay absent when the source lacks them, and the order of shares and items is
// kept.
DomainFolderCard::Folder folder(const CapabilityFolderCard::Folder& from) {
    std::optional<std::vector<DomainFolderCard::Folder::TypeShare>> shares;
    if (from.shares) {
        // Created before the loop so that a present but empty list of shares stays present and
        // empty; filling it only on the first share would turn it into an absent one.
        shares.emplace();
        for (const auto& share : *from.shares) {
            shares->push_back({share.type, share.share});
        }
    }
    std::vector<DomainFolderCard::Folder::Item> items;
    for (const auto& item : from.largestItems) {
        // The visitor runs once per item and picks the matching factory for the item's target.
        // Both branches return the domain `Target`, as `std::visit` needs one result type for all
        // alternatives.
        const auto target = std::visit(
            [](const auto& value) {
                using Case = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<Case, CapabilityFolderCard::Folder::Item::Target::FolderCase>) {
                    return DomainFolderCard::Folder::Item::Target::folder(value.id);
                } else {
                    // Taken by every alternative but the folder case. Another alternative would
                    // need a `location` member to compile here, and would be shown as a file.
                    return DomainFolderCard::Folder::Item::Target::file(value.location);
                }
            },
            item.target.value());
        items.push_back({item.name, target, item.sizeBytes});
    }
    return {from.sizeBytes, from.kindLine, from.factsLine, std::move(shares), std::move(items), from.location};
}

// Disk and home are converted independently: either can be missing while the space kinds are still
// listed.
DomainFolderCard::Mac mac(const CapabilityFolderCard::Mac& from) {
    std::optional<DomainFolderCard::Mac::Disk> disk;
    if (from.disk) {
        std::vector<DomainFolderCard::Mac::CategorySize> categories;
        for (const auto& category : from.disk->categories) {
            // The category enum becomes its raw text here, while the space kinds below pass
            // through as they are.
            categories.push_back({std::string(rawValue(category.category)), category.bytes});
        }
        disk = DomainFolderCard::Mac::Disk{from.disk->volumeName, from.disk->totalBytes, from.disk->usedBytes,
                                           from.disk->freeBytes, std::move(categories)};
    }
    std::vector<DomainFolderCard::Mac::SpaceKind> kinds;
    for (const auto& kind : from.kinds) {
        kinds.push_back({kind.kind, kind.sizeBytes});
    }
    std::optional<DomainFolderCard::Mac::Home> home;
    if (from.home) {
        home = DomainFolderCard::Mac::Home{from.home->sizeBytes, from.home->fileCount, from.home->diskTotalBytes};
    }
    return {std::move(disk), std::move(kinds), std::move(home)};
}

// Wraps the same UUID, with no lookup or new value, so converting one ID twice gives equal card
// IDs. That is how progress and results find the card shown earlier.
RuvoApplication::CardID cardID(const Platform::Foundation::UUID& id) {
    return RuvoApplication::CardID(id);
}

} // namespace

// Also serves redraws and toggle replies, so those cards carry the same starting state and
// revision as a first showing, and the same ID. The arguments are matched by position, so a change
// to the domain constructor's order must be followed here.
ConfirmationCard ChatHostCards::domainCard(const CapabilityCard& card) {
    std::vector<ConfirmationCard::Alert> alerts;
    for (const auto& alert : card.alerts) {
        alerts.push_back({alert.title, alert.message, alert.confirm, alert.cancel, alert.declineUnticks});
    }
    std::optional<ConfirmationCard::Presentation> converted;
    if (card.presentation) {
        converted = presentation(*card.presentation);
    }
    // Only full disk access is singled out; every other kind, including one added later, becomes a
    // cleanup card.
    const auto kind = card.kind == CapabilityCard::Kind::fullDiskAccess ? ConfirmationCard::Kind::fullDiskAccess
                                                                        : ConfirmationCard::Kind::cleanup;
    return ConfirmationCard(cardID(card.id), card.totalSize, card.list, ConfirmationCard::State::pending(),
                            rows(card.rows), rows(card.finishedRows), card.canConfirm, std::nullopt,
                            std::move(converted), 0, kind, card.canReview, std::nullopt, {}, std::move(alerts));
}

// With two options and three solutions the card gets no solutions at all; with no options it gets
// all three, in order.
DomainFolderCard ChatHostCards::domainCard(const CapabilityFolderCard& card) {
    std::vector<DomainFolderCard::Solution> solutions;
    // Offered options take the solutions' place on the card; they go to the options cards instead.
    if (card.options.empty()) {
        for (const auto& solution : card.solutions) {
            // The request fills two fields, as the capability solution is read here for a request
            // and a reason only.
            solutions.push_back({std::nullopt, solution.request, solution.request, solution.reason});
        }
    }
    std::optional<DomainFolderCard::Folder> convertedFolder;
    if (card.folder) {
        convertedFolder = folder(*card.folder);
    }
    std::optional<DomainFolderCard::Mac> convertedMac;
    if (card.mac) {
        convertedMac = mac(*card.mac);
    }
    // Any kind other than recommendations becomes a plain folder card.
    const auto kind = card.kind == CapabilityFolderCard::Kind::recommendations ? DomainFolderCard::Kind::recommendations
                                                                               : DomainFolderCard::Kind::folder;
    return DomainFolderCard(RuvoDomain::Phantom<DomainFolderCard, RuvoDomain::UUID>(card.id), kind, card.title,
                            card.subtitle, std::move(solutions), std::move(convertedFolder), std::move(convertedMac));
}

// The lambda names its return type because the branches build different outcome types, and
// `std::visit` requires the same result from each.
ChatHostCards::Service::Outcome ChatHostCards::serviceOutcome(const CleanupConfirmationCardOutcome& outcome) {
    return std::visit(
        [](const auto& value) -> Service::Outcome {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, CleanupConfirmationCardOutcome::Cleaned>) {
                return Service::Outcome::Cleaned{value.freedSize, value.freedBytes};
            } else if constexpr (std::is_same_v<Case, CleanupConfirmationCardOutcome::PartlyCleaned>) {
                // Values are matched by position, and the order differs between cases: the title
                // comes last here, but before the node IDs in the stopped case.
                return Service::Outcome::PartlyCleaned{value.freedSize, value.freedBytes, value.failedNodeIDs,
                                                       value.failureDetails, value.title};
            } else if constexpr (std::is_same_v<Case, CleanupConfirmationCardOutcome::NotCleaned>) {
                return Service::Outcome::NotCleaned{value.failedNodeIDs, value.failureDetails};
            } else if constexpr (std::is_same_v<Case, CleanupConfirmationCardOutcome::Stopped>) {
                return Service::Outcome::Stopped{value.freedSize, value.freedBytes, value.title, value.stoppedNodeIDs};
            } else {
                // Catches every remaining alternative, and passes on no details.
                return Service::Outcome::Failed{};
            }
        },
        outcome.value);
}

// An unlisted value falls through to `notShown`, so it can never be taken for a confirmation.
CleanupConfirmationCardAnswer ChatHostCards::capabilityAnswer(Service::Answer answer) {
    switch (answer) {
    case Service::Answer::confirmed:
        return CleanupConfirmationCardAnswer::confirmed;
    case Service::Answer::declined:
        return CleanupConfirmationCardAnswer::declined;
    case Service::Answer::replaced:
        return CleanupConfirmationCardAnswer::replaced;
    case Service::Answer::notShown:
        break;
    }
    return CleanupConfirmationCardAnswer::notShown;
}

// The returned handler owns the callback and captures no `this`, as `domainCard` is static, so it
// can outlive this object.
ChatHostCards::Service::ToggleHandler ChatHostCards::adapted(OnToggle onToggle) {
    return [onToggle = std::move(onToggle)](const std::string& nodeID, bool isOn) -> std::optional<ConfirmationCard> {
        // Tested on each call: an empty callback yields no updated card instead of being invoked.
        if (!onToggle) {
            return std::nullopt;
        }
        if (auto card = onToggle(nodeID, isOn)) {
            return domainCard(*card);
        }
        return std::nullopt;
    };
}

// Unlike the toggle version, an empty callback gives an empty handler, so the service can still
// see that there is no review. The card ID is captured by copy because the handler may run after
// the reference has gone.
ChatHostCards::Service::ReviewHandler ChatHostCards::adapted(const UUID& cardID, OnReview onReview) {
    if (!onReview) {
        return nullptr;
    }
    return [cardID, onReview = std::move(onReview)](std::optional<Service::Rect> frame) {
        std::optional<AgentAbilitiesCore::CleanupConfirmationCardReview::Frame> cardFrame;
        // A missing frame stays missing rather than becoming a rectangle of zeros.
        if (frame) {
            cardFrame = AgentAbilitiesCore::CleanupConfirmationCardReview::Frame{frame->x, frame->y, frame->width,
                                                                                 frame->height};
        }
        onReview(AgentAbilitiesCore::CleanupConfirmationCardReview{cardID, cardFrame});
    };
}

bool ChatHostCards::confirm(const CapabilityCard& card, OnToggle onToggle) {
    return service_->confirm(domainCard(card), adapted(std::move(onToggle)));
}

// Passes the review callback along with the toggle; the service's result is returned unchanged.
bool ChatHostCards::confirm(const CapabilityCard& card, OnToggle onToggle, OnReview onReview) {
    return service_->confirm(domainCard(card), adapted(std::move(onToggle)), adapted(card.id, std::move(onReview)));
}

CleanupConfirmationCardAnswer ChatHostCards::answer(const CapabilityCard& card, OnToggle onToggle,
                                                    std::optional<OnReview> onReview) {
    // No callback and an empty callback end alike, with an empty review handler.
    auto review = onReview ? adapted(card.id, std::move(*onReview)) : Service::ReviewHandler();
    return capabilityAnswer(service_->ask(domainCard(card), adapted(std::move(onToggle)), std::move(review)));
}

void ChatHostCards::redraw(const CapabilityCard& card) {
    service_->redraw(domainCard(card));
}

void ChatHostCards::progress(const UUID& cardID, double fraction) {
    // The qualifier is needed because the parameter `cardID` hides the helper of that name.
    service_->progress(RuvoModule::cardID(cardID), fraction);
}

void ChatHostCards::finish(const UUID& cardID, const CleanupConfirmationCardOutcome& outcome) {
    // The empty braces stand for no freed rows.
    service_->finish(RuvoModule::cardID(cardID), serviceOutcome(outcome), {});
}

void ChatHostCards::finish(const UUID& cardID, const CleanupConfirmationCardOutcome& outcome,
                           const std::map<std::string, std::string>& freedRows) {
    // Copies the pairs into the service's own container type.
    Service::FreedRows rows(freedRows.begin(), freedRows.end());
    service_->finish(RuvoModule::cardID(cardID), serviceOutcome(outcome), rows);
}

void ChatHostCards::settle(const UUID& cardID, bool confirmed) {
    // Calls the service's `answer`, which takes an ID and a verdict, not this class's `answer`,
    // which puts up a card.
    service_->answer(RuvoModule::cardID(cardID), confirmed);
}

// The toggle handler returns no card whatever the row, and no review handler is passed.
CleanupConfirmationCardAnswer ChatHostCards::ask(const CapabilityCard& card) {
    return capabilityAnswer(
        service_->ask(domainCard(card), [](const std::string&, bool) { return std::optional<ConfirmationCard>(); }));
}

void ChatHostCards::stoppable(const UUID& cardID, OnStop onStop) {
    // The callback goes through without a wrapper, unlike toggles and reviews, which need their
    // types converted.
    service_->stoppable(RuvoModule::cardID(cardID), std::move(onStop));
}

bool ChatHostCards::show(const CapabilityFolderCard& card) {
    // Without an options store the card is still shown. With one, the options stay remembered even
    // if `show` returns false.
    if (optionsCards_) {
        // Remembered first, so a choice asked right after the card finds the sizes and verbs; follow-ups last, so
        // they win a shared title.
        auto options = card.options;
        options.insert(options.end(), card.followUps.begin(), card.followUps.end());
        optionsCards_->remember(options);
    }
    return service_->show(domainCard(card));
}

} // namespace RuvoModule
