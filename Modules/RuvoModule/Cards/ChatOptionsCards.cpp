/*
 * Builds options cards from a question and its choices, looking each choice up by exact title
 * among the options remembered earlier. `optionsCard` and `askUser` take the lock and then share
 * `makeCard`, which takes none. A live service must be bound through `setService` before a choice
 * question can show its card.
 */
#include <RuvoModule/Cards/ChatOptionsCards.hpp>

#include <RuvoHarness/Model/UserInteractionError.hpp>

#include <Platform/Foundation/ByteCountFormatter.hpp>
#include <Platform/Foundation/Coding.hpp>

namespace RuvoModule {

using RuvoDomain::ConfirmationCard;

std::string ChatOptionsCards::Failure::description() const {
    return "this chat answers only the choice mode; ask in plain text instead";
}

void ChatOptionsCards::setService(const std::shared_ptr<RuvoApplication::ConfirmationCardService>& service) {
    const auto guard = lock_.lock();
    // A null pointer unbinds the service, after which choice questions throw
    // `noDelegateAvailable`.
    service_ = service;
}

void ChatOptionsCards::remember(const std::vector<Option>& options) {
    // Held for the whole batch, so a question sees all of its options or none. Entries are
    // replaced but not removed.
    const auto guard = lock_.lock();
    for (const auto& option : options) {
        rows_.insert_or_assign(option.title, option);
    }
}

ConfirmationCard ChatOptionsCards::optionsCard(const std::string& question, const std::vector<std::string>& choices) {
    const auto guard = lock_.lock();
    return makeCard(question, choices);
}

// The caller must hold `lock_`, since `rows_` is read here.
ConfirmationCard ChatOptionsCards::makeCard(const std::string& question,
                                            const std::vector<std::string>& choices) const {
    std::vector<ConfirmationCard::Row> rows;
    rows.reserve(choices.size());
    for (std::size_t index = 0; index < choices.size(); ++index) {
        // A title that differs even in case finds nothing, and its row shows neither size nor
        // verb.
        const auto remembered = rows_.find(choices[index]);
        std::string size;
        std::optional<ConfirmationCard::Row::Action> action;
        if (remembered != rows_.end()) {
            if (remembered->second.sizeBytes) {
                size = Platform::Foundation::ByteCountFormatter::fileString(*remembered->second.sizeBytes);
            }
            // The verb passes by its raw text; both sides spell every verb alike.
            action = Platform::Foundation::fromRawValue<ConfirmationCard::Row::Action>(
                Platform::Foundation::rawValue(remembered->second.action));
        }
        // The row ID is the choice's position: "A", "B", "A" become 0, 1 and 2, so repeated
        // choices stay distinct.
        rows.push_back(ConfirmationCard::Row{std::to_string(index), 0, choices[index],
                                             ConfirmationCard::Mark::deselected, std::move(size), false, std::nullopt,
                                             std::nullopt, std::nullopt, action, std::nullopt});
    }
    // A fresh ID each time makes a repeated question a separate card.
    return ConfirmationCard(RuvoApplication::CardID(RuvoDomain::UUID::random()), "", question,
                            ConfirmationCard::State::pending(), std::move(rows), {}, false, std::nullopt, std::nullopt,
                            0, ConfirmationCard::Kind::options, false, std::nullopt, {}, {});
}

RuvoHarness::UserAnswer ChatOptionsCards::askUser(const std::string& question,
                                                  const RuvoHarness::AskUserOptions& options,
                                                  const std::optional<std::string>&) {
    const auto* choice = options.ifChoice();
    if (choice == nullptr) {
        throw Failure::choiceOnly();
    }
    auto guard = lock_.lock();
    // This strong reference keeps the service alive during the wait, when the lock is released and
    // `setService` may rebind.
    const auto service = service_.lock();
    if (!service) {
        throw RuvoHarness::UserInteractionError::noDelegateAvailable();
    }
    // Built while the lock is still held, so options remembered during the wait do not alter this
    // card.
    const auto card = makeCard(question, choice->options);
    // The pick arrives as the chat's next request, not here: whatever the answer, the question ends cancelled.
    (void)guard.await(
        [&] { return service->ask(card, [](const std::string&, bool) { return std::optional<ConfirmationCard>(); }); });
    throw RuvoHarness::UserInteractionError::canceled();
}

} // namespace RuvoModule
