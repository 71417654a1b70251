/*
 * Covers the way cards travel between the agent's abilities and the chat. The plain tests convert
 * cards, outcomes and answers through ChatHostCards and compare them by value. The ChatCardsTest
 * tests put a real ConfirmationCardService over a recording chat service: a call that waits for
 * the user runs in a Task, the test waits for the card to be published, acts through the service
 * or the host, and then reads the task's value. Publication counts run on through a whole test, so
 * one more published card shifts the numbers after it.
 */
#include <RuvoModule/Cards/ChatHostCards.hpp>
#include <RuvoModule/Cards/ChatOptionsCards.hpp>

#include <RuvoApplication/Testing/RecordingChatApplicationService.hpp>
#include <RuvoDomain/Tests/ChatTestSupport.hpp>

#include <RuvoHarness/Engine/ToolConcurrencyConfig.hpp>
#include <RuvoHarness/Model/UserInteractionError.hpp>
#include <RuvoHarness/Tools/AskUserTool.hpp>
#include <RuvoHarness/Tools/InterruptionSignal.hpp>
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>
#include <RuvoHarness/Tools/ToolInvocation.hpp>
#include <RuvoHarness/Tools/ToolRegistry.hpp>
#include <RuvoHarness/Tools/ToolSessionState.hpp>

#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace {

using namespace RuvoModule;
using AgentAbilitiesCore::CleanupConfirmationCard;
using AgentAbilitiesCore::CleanupConfirmationCardAnswer;
using AgentAbilitiesCore::CleanupConfirmationCardOutcome;
using AgentAbilitiesCore::CleanupConfirmationCardReview;
using AgentAbilitiesCore::CleanupResultsCard;
using RuvoApplication::ConfirmationCardService;
using RuvoDomain::ConfirmationCard;
using CapabilityFolder = AgentAbilitiesCore::FolderCard;
using DomainFolder = RuvoDomain::FolderCard;
using Operation = RuvoApplication::Testing::RecordingChatApplicationService::Operation;
using Platform::Concurrency::Task;
using Platform::Foundation::UUID;
using Option = CapabilityFolder::Option;

// The service takes a telemetry sink when it is made; this one drops the records, since no test
// looks at them.
class NoTelemetry final : public RuvoDomain::AgentTelemetryReporting {
public:
    void report(RuvoDomain::AgentTelemetryRecord) noexcept override {}
};

// Builds a card whose three rows cover the three marks, with the optional parts filled in on the
// first row and absent on the other two. A lost or swapped field therefore shows in a comparison.
// Kind and presentation keep their defaults, and the random identifier keeps cards of one test
// apart.
CleanupConfirmationCard capabilityCard() {
    CleanupConfirmationCard card;
    card.id = UUID::random();
    card.totalSize = "1.2 GB";
    card.list = "Caches";
    card.rows = {
        {"a", 0, "Caches", CleanupResultsCard::Mark::selected, "1 GB", true, "~/Library/Caches",
         CleanupConfirmationCard::Row::Copies{1, 3}, Platform::Foundation::Data(std::vector<std::uint8_t>{1, 2})},
        {"b", 1, "Logs", CleanupResultsCard::Mark::mixed, "200 MB", false, std::nullopt, std::nullopt, std::nullopt},
        {"c", 1, "Mail", CleanupResultsCard::Mark::deselected, "0 bytes", true, std::nullopt, std::nullopt,
         std::nullopt},
    };
    // Copies a row out of the list above, so the rows have to be assigned first.
    card.finishedRows = {card.rows[1]};
    card.canConfirm = true;
    card.canReview = true;
    card.alerts = {{"Mail", "Remove mail?", "Remove", "Keep", {"c"}}};
    return card;
}

TEST(ChatHostCards, ConfirmationCardsConvertFieldByField) {
    const auto card = capabilityCard();
    const auto converted = ChatHostCards::domainCard(card);
    EXPECT_EQ(converted.identifier().value(), card.id);
    EXPECT_EQ(converted.totalSize(), "1.2 GB");
    EXPECT_EQ(converted.list(), "Caches");
    // The source card sets no progress or failure, and the converted card starts out pending at
    // revision 0. Later states come from the service or from with(), not from the conversion.
    EXPECT_TRUE(converted.isPending());
    EXPECT_EQ(converted.revision(), 0);
    EXPECT_EQ(converted.progress(), std::nullopt);
    EXPECT_EQ(converted.failureDetails(), std::nullopt);
    EXPECT_TRUE(converted.stoppedNodeIDs().empty());
    EXPECT_EQ(converted.presentation(), std::nullopt);
    EXPECT_EQ(converted.kind(), ConfirmationCard::Kind::cleanup);
    EXPECT_TRUE(converted.canConfirm());
    EXPECT_TRUE(converted.canReview());
    // The domain row ends in two further entries that the conversion leaves empty. The first of
    // them is the action, which only the options cards fill in.
    const std::vector<ConfirmationCard::Row> rows{
        {"a", 0, "Caches", ConfirmationCard::Mark::selected, "1 GB", true, "~/Library/Caches",
         ConfirmationCard::Row::Copies{1, 3}, Platform::Foundation::Data(std::vector<std::uint8_t>{1, 2}), std::nullopt,
         std::nullopt},
        {"b", 1, "Logs", ConfirmationCard::Mark::mixed, "200 MB", false, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, std::nullopt},
        {"c", 1, "Mail", ConfirmationCard::Mark::deselected, "0 bytes", true, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, std::nullopt},
    };
    EXPECT_EQ(converted.rows(), rows);
    EXPECT_EQ(converted.finishedRows(), std::vector{rows[1]});
    EXPECT_EQ(converted.alerts(),
              (std::vector<ConfirmationCard::Alert>{{"Mail", "Remove mail?", "Remove", "Keep", {"c"}}}));

    auto fullDiskAccess = card;
    fullDiskAccess.kind = CleanupConfirmationCard::Kind::fullDiskAccess;
    EXPECT_EQ(ChatHostCards::domainCard(fullDiskAccess).kind(), ConfirmationCard::Kind::fullDiskAccess);
}

TEST(ChatHostCards, PresentationsKeepTheirTextsAndNeverCarryAFalseGuidedFlag) {
    using Module = CleanupConfirmationCard::Presentation::Module;
    const std::pair<Module, const char*> modules[] = {{Module::junkCleanup, "junkCleanup"},
                                                      {Module::applications, "applications"},
                                                      {Module::heapView, "heapView"},
                                                      {Module::performance, "performance"},
                                                      {Module::spanView, "spanView"}};
    // Each module turns into its text name, for instance Module::heapView into "heapView". Both
    // values of the guided flag are tried for each module.
    for (const auto& [module, text] : modules) {
        for (const bool guided : {false, true}) {
            auto card = capabilityCard();
            card.presentation = CleanupConfirmationCard::Presentation{
                module,
                "Label",
                "Title",
                "Sub",
                "Running",
                "Done",
                "Clean",
                CleanupConfirmationCard::Presentation::Outcome{"cleaned", "failed", "log", "stopped", "details"},
                guided};
            const auto presentation = ChatHostCards::domainCard(card).presentation();
            ASSERT_TRUE(presentation);
            // A guided flag of true stays true, while false becomes an absent value. Since an
            // optional holding false does not equal an empty one, a converter that copied the flag
            // plainly would fail this comparison.
            EXPECT_EQ(*presentation,
                      (ConfirmationCard::Presentation{
                          text, "Label", "Title", "Sub", "Running", "Done", "Clean",
                          ConfirmationCard::Presentation::Outcome{"cleaned", "failed", "log", "stopped", "details"},
                          guided ? std::optional(true) : std::nullopt}));
        }
    }
    auto withoutOutcome = capabilityCard();
    withoutOutcome.presentation = CleanupConfirmationCard::Presentation{};
    EXPECT_EQ(ChatHostCards::domainCard(withoutOutcome).presentation()->outcome, std::nullopt);
}

TEST(ChatHostCards, OutcomesAndAnswersMapCaseForCase) {
    using Service = ConfirmationCardService;
    // The texts within an outcome differ from one another, so swapping two of them would break the
    // comparison. NotCleaned has no second value and must keep it absent, and Failed carries no
    // data at all.
    const std::pair<CleanupConfirmationCardOutcome, Service::Outcome> outcomes[] = {
        {{CleanupConfirmationCardOutcome::Cleaned{"1 GB", 1'000'000'000}},
         Service::Outcome::Cleaned{"1 GB", 1'000'000'000}},
        {{CleanupConfirmationCardOutcome::PartlyCleaned{"2 MB", 2'000'000, {"a", "b"}, "locked", "Partly"}},
         Service::Outcome::PartlyCleaned{"2 MB", 2'000'000, {"a", "b"}, "locked", "Partly"}},
        {{CleanupConfirmationCardOutcome::NotCleaned{{"c"}, std::nullopt}},
         Service::Outcome::NotCleaned{{"c"}, std::nullopt}},
        {{CleanupConfirmationCardOutcome::Stopped{"3 KB", 3000, "Stopped", {"d"}}},
         Service::Outcome::Stopped{"3 KB", 3000, "Stopped", {"d"}}},
        {{CleanupConfirmationCardOutcome::Failed{}}, Service::Outcome::Failed{}},
    };
    for (const auto& [outcome, expected] : outcomes) {
        EXPECT_EQ(ChatHostCards::serviceOutcome(outcome), expected);
    }
    // Answers go the other way from outcomes: the service's value is turned into the one the
    // abilities understand.
    const std::pair<Service::Answer, CleanupConfirmationCardAnswer> answers[] = {
        {Service::Answer::confirmed, CleanupConfirmationCardAnswer::confirmed},
        {Service::Answer::declined, CleanupConfirmationCardAnswer::declined},
        {Service::Answer::replaced, CleanupConfirmationCardAnswer::replaced},
        {Service::Answer::notShown, CleanupConfirmationCardAnswer::notShown},
    };
    for (const auto& [answer, expected] : answers) {
        EXPECT_EQ(ChatHostCards::capabilityAnswer(answer), expected);
    }
}

// Leaves the options empty on purpose, because the solutions are shown only in that state. One
// solution has a size and the other has none.
CapabilityFolder folderCard() {
    CapabilityFolder card;
    card.id = UUID::random();
    card.kind = CapabilityFolder::Kind::recommendations;
    card.title = "Downloads";
    card.subtitle = "12 GB";
    card.solutions = {{"Remove old installers", "They are large", Option::Action::remove, 4'000},
                      {"Empty the trash", "It is full", Option::Action::cleanUp, std::nullopt}};
    return card;
}

TEST(ChatHostCards, FolderCardsShowSolutionsOnlyWithoutOptions) {
    auto card = folderCard();
    const auto withoutOptions = ChatHostCards::domainCard(card);
    EXPECT_EQ(withoutOptions.identifier().value(), card.id);
    EXPECT_EQ(withoutOptions.kind(), DomainFolder::Kind::recommendations);
    EXPECT_EQ(withoutOptions.title(), "Downloads");
    EXPECT_EQ(withoutOptions.subtitle(), "12 GB");
    // A converted solution has no first part, repeats the title in the second and third, and ends
    // with the explanation. "Remove old installers" thus appears twice before "They are large",
    // while the action and the 4'000 are not carried over.
    EXPECT_EQ(withoutOptions.solutions(),
              (std::vector<DomainFolder::Solution>{
                  {std::nullopt, "Remove old installers", "Remove old installers", "They are large"},
                  {std::nullopt, "Empty the trash", "Empty the trash", "It is full"}}));
    EXPECT_EQ(withoutOptions.folder(), std::nullopt);
    EXPECT_EQ(withoutOptions.mac(), std::nullopt);

    // A single option is enough to hide both solutions, although the card still holds them. With
    // the options and the solutions both cleared, the result is an empty list as well.
    card.options = {{"Clean up", 5, Option::Action::cleanUp}};
    EXPECT_TRUE(ChatHostCards::domainCard(card).solutions().empty());
    card.options.clear();
    card.solutions.clear();
    EXPECT_TRUE(ChatHostCards::domainCard(card).solutions().empty());
}

TEST(ChatHostCards, FolderAndMacFactsCopyWithAbsentPartsKeptAbsent) {
    auto card = folderCard();
    // The three items cover a file target, a folder target with an identifier and a folder target
    // without one. The absent shares have to arrive absent rather than as an empty list.
    card.folder = CapabilityFolder::Folder{10,
                                           "Downloads folder",
                                           "12 files",
                                           std::nullopt,
                                           {{"a.dmg", CapabilityFolder::Folder::Item::Target::file("/d/a.dmg"), 7},
                                            {"Old", CapabilityFolder::Folder::Item::Target::folder("f1"), 3},
                                            {"New", CapabilityFolder::Folder::Item::Target::folder(std::nullopt), 1}},
                                           "/d"};
    card.mac =
        CapabilityFolder::Mac{std::nullopt, {{"dormant_store", 9}}, CapabilityFolder::Mac::Home{5, std::nullopt, 100}};
    auto converted = ChatHostCards::domainCard(card);
    EXPECT_EQ(converted.folder(),
              (DomainFolder::Folder{10,
                                    "Downloads folder",
                                    "12 files",
                                    std::nullopt,
                                    {{"a.dmg", DomainFolder::Folder::Item::Target::file("/d/a.dmg"), 7},
                                     {"Old", DomainFolder::Folder::Item::Target::folder("f1"), 3},
                                     {"New", DomainFolder::Folder::Item::Target::folder(std::nullopt), 1}},
                                    "/d"}));
    EXPECT_EQ(converted.mac(),
              (DomainFolder::Mac{std::nullopt, {{"dormant_store", 9}}, DomainFolder::Mac::Home{5, std::nullopt, 100}}));

    using Category = CapabilityFolder::Mac::Category;
    // The second round swaps what is present: shares and disk are filled in and the home part is
    // removed, so each of these is seen both set and unset.
    card.folder->shares = std::vector<CapabilityFolder::Folder::TypeShare>{{"Images", 0.25}};
    card.mac->disk = CapabilityFolder::Mac::Disk{"Disk",
                                                 100,
                                                 60,
                                                 40,
                                                 {{Category::documents, 1},
                                                  {Category::applications, 2},
                                                  {Category::desktop, 3},
                                                  {Category::downloads, 4},
                                                  {Category::other, 5}}};
    card.mac->home.reset();
    converted = ChatHostCards::domainCard(card);
    EXPECT_EQ(converted.folder()->shares, (std::vector<DomainFolder::Folder::TypeShare>{{"Images", 0.25}}));
    // Disk categories are an enum on the source side and plain text on the chat side, so
    // Category::documents with 1 becomes "documents" with 1. Order and sizes stay as they were.
    EXPECT_EQ(converted.mac()->disk,
              (DomainFolder::Mac::Disk{
                  "Disk",
                  100,
                  60,
                  40,
                  {{"documents", 1}, {"applications", 2}, {"desktop", 3}, {"downloads", 4}, {"other", 5}}}));
    EXPECT_EQ(converted.mac()->home, std::nullopt);
}

/// The landed confirmation-card service over a recording chat service, with one chat running a turn.
class ChatCardsTest : public ::testing::Test {
protected:
    // Tells the service that a turn is running in this chat. Without one the service shows no
    // card, and a question is answered with notShown straight away.
    void SetUp() override { cards->track(chat.user(turn, "clean up")); }

    /// The cards published so far, once there are `count`.
    [[nodiscard]] std::vector<RuvoDomain::HostCard> published(std::size_t count) const {
        // Cards are published asynchronously, so reading the recorded calls without this wait
        // could miss some. The result may hold more than the requested number if further cards
        // have arrived meanwhile.
        chatService->waitForCalls(Operation::publish, count);
        std::vector<RuvoDomain::HostCard> result;
        for (const auto& call : chatService->calls(Operation::publish)) {
            result.push_back(*call.card);
        }
        return result;
    }
    // Counts from one: lastCard(2) is the second card published in the test, even when a third is
    // already there. It throws if that card is a folder card, because std::get accepts only the
    // alternative the variant holds.
    [[nodiscard]] ConfirmationCard lastCard(std::size_t count) const {
        return std::get<ConfirmationCard>(published(count).at(count - 1).value());
    }

    // Declared before the card service, whose initializer takes it; members are built in the order
    // they are declared.
    std::shared_ptr<RuvoApplication::Testing::RecordingChatApplicationService> chatService =
        std::make_shared<RuvoApplication::Testing::RecordingChatApplicationService>();
    // The clock is fixed at one date, so the time of a run cannot influence a card.
    std::shared_ptr<ConfirmationCardService> cards = ConfirmationCardService::make(
        chatService, std::make_shared<NoTelemetry>(), [] { return Platform::Foundation::Date(100); });
    RuvoDomain::Testing::ChatScript chat;
    RuvoDomain::Testing::ChatScript::TurnID turn{UUID::random()};
};

TEST_F(ChatCardsTest, ConfirmReachesTheServiceAndTicksAndReviewsComeBackConverted) {
    ChatHostCards host(cards, nullptr);
    const auto card = capabilityCard();
    auto evaluated = card;
    evaluated.totalSize = "200 MB";
    // Filled by the callbacks given to confirm, and compared only after the task has delivered its
    // value. Both lists are declared before the task because its callbacks hold references to
    // them.
    std::vector<std::pair<std::string, bool>> toggles;
    std::vector<CleanupConfirmationCardReview> reviews;
    Task<bool> confirming([&] {
        return host.confirm(
            card,
            [&](const std::string& node, bool on) -> std::optional<CleanupConfirmationCard> {
                toggles.emplace_back(node, on);
                return node == "a" ? std::optional(evaluated) : std::nullopt;
            },
            [&](const CleanupConfirmationCardReview& review) { reviews.push_back(review); });
    });
    // Waiting for the first publication makes sure the card is placed before ticks are sent to it.
    EXPECT_EQ(lastCard(1), ChatHostCards::domainCard(card));
    EXPECT_EQ(chatService->calls(Operation::publish).at(0).chat, chat.chat());

    const auto id = RuvoApplication::CardID(card.id);
    // A tick travels from the service to the callback, and the card the callback returns is
    // converted and published as the second card. For "b" the callback returns nothing, so it
    // offers no new card.
    cards->toggle(id, "a", false);
    EXPECT_EQ(lastCard(2), ChatHostCards::domainCard(evaluated));
    cards->toggle(id, "b", true);
    cards->review(id, ConfirmationCardService::Rect{1, 2, 3, 4});
    cards->review(id, std::nullopt);
    // Ends the waiting confirm call with true. The ticks and reviews before it left the question
    // open.
    cards->answer(id, true);
    EXPECT_TRUE(confirming.value());
    EXPECT_EQ(toggles, (std::vector<std::pair<std::string, bool>>{{"a", false}, {"b", true}}));
    // The review's rectangle arrives as a frame with the same four numbers, and a review without a
    // rectangle as an absent frame. Both carry the identifier of the card they belong to.
    EXPECT_EQ(reviews, (std::vector<CleanupConfirmationCardReview>{
                           {card.id, CleanupConfirmationCardReview::Frame{1, 2, 3, 4}}, {card.id, std::nullopt}}));
}

TEST_F(ChatCardsTest, AnswerAskAndSettleMapTheServiceAnswer) {
    ChatHostCards host(cards, nullptr);
    const auto card = capabilityCard();
    Task<CleanupConfirmationCardAnswer> answering([&] {
        return host.answer(
            card, [](const std::string&, bool) { return std::nullopt; }, std::nullopt);
    });
    (void)published(1);
    // Settling from the host's side ends the wait just as a user's answer would; false is reported
    // as declined.
    host.settle(card.id, false);
    EXPECT_EQ(answering.value(), CleanupConfirmationCardAnswer::declined);

    // Ticks of an asked card never bring a new card from here.
    auto asked = capabilityCard();
    Task<CleanupConfirmationCardAnswer> asking([&] { return host.ask(asked); });
    // Three cards are out by now: the first one, its settled state and the newly asked one.
    // Waiting for the third ensures that the asked card is in place before the tick below.
    const auto before = published(3).size();
    cards->toggle(RuvoApplication::CardID(asked.id), "a", true);
    EXPECT_EQ(lastCard(before + 1), ChatHostCards::domainCard(asked).redrawn());
    // Returns true because a question was waiting, and ends that question with its own answer,
    // distinct from a refusal.
    EXPECT_TRUE(cards->replaceWaiting(chat.chat()));
    EXPECT_EQ(asking.value(), CleanupConfirmationCardAnswer::replaced);

    cards->chatClosed(chat.chat());
    // With the chat closed nothing can be shown, so ask and confirm return at once and need no
    // task. The plain yes-or-no form reports this as false.
    EXPECT_EQ(host.ask(capabilityCard()), CleanupConfirmationCardAnswer::notShown);
    EXPECT_FALSE(host.confirm(capabilityCard()));
}

TEST_F(ChatCardsTest, TheCleaningOperationsReachTheCardTheConfirmationPlaced) {
    ChatHostCards host(cards, nullptr);
    auto card = capabilityCard();
    Task<bool> confirming([&] { return host.confirm(card, nullptr); });
    (void)published(1);
    card.totalSize = "redrawn";
    host.redraw(card);
    // The redrawn card takes the place of the first under the same identifier, while the
    // confirmation is still waiting.
    EXPECT_EQ(lastCard(2), ChatHostCards::domainCard(card));
    host.settle(card.id, true);
    ASSERT_TRUE(confirming.value());
    // Settling with true releases the confirm call and publishes the redrawn card in its confirmed
    // state. The operations below work on that card.
    EXPECT_EQ(lastCard(3), ChatHostCards::domainCard(card).with(ConfirmationCard::State::confirmed()));

    host.progress(card.id, 0.5);
    // Atomic, so the count holds whichever thread the service uses to call the handler.
    std::atomic<int> stops = 0;
    host.stoppable(card.id, [&] { ++stops; });
    // The handler has run by the time stopCleaning returns, so the count can be checked at once.
    EXPECT_TRUE(cards->stopCleaning(chat.chat()));
    EXPECT_EQ(stops.load(), 1);
    host.finish(card.id, {CleanupConfirmationCardOutcome::Stopped{"1 GB", 1, "Stopped early", {"b"}}},
                {{"a", "900 MB"}});
    // The finished card is the fifth, which means that progress, stoppable and stopCleaning
    // together add one publication after the confirmed third.
    const auto last = lastCard(5);
    EXPECT_EQ(last.state(), ConfirmationCard::State::stopped("1 GB"));
    EXPECT_EQ(last.stoppedNodeIDs(), std::vector<std::string>{"b"});
    // Freed sizes are matched by row identifier: the entry for "a" lands on the first row. The
    // progress of 0.5 and the redrawn total size outlast the finish, so the finished card builds
    // on the latest state and not on the card first placed.
    EXPECT_EQ(last.rows().at(0).freedSize, "900 MB");
    EXPECT_EQ(last.progress(), 0.5);
    EXPECT_EQ(last.totalSize(), "redrawn");

    // The short finish passes no freed rows.
    cards->chatClosed(chat.chat());
    // The closed chat accepts no more cards, so a new one has to be tracked before confirm can
    // show anything.
    chat = RuvoDomain::Testing::ChatScript();
    cards->track(chat.user(turn, "again"));
    auto next = capabilityCard();
    Task<bool> again([&] { return host.confirm(next, nullptr); });
    (void)published(6);
    host.settle(next.id, true);
    ASSERT_TRUE(again.value());
    host.finish(next.id, {CleanupConfirmationCardOutcome::Cleaned{"1 GB", 1}});
    // The second run adds three cards, numbers six to eight: placed, confirmed and finished. It
    // reports no progress, hence one fewer than the first run.
    EXPECT_EQ(lastCard(8).rows().at(0).freedSize, std::nullopt);
}

TEST_F(ChatCardsTest, FolderCardsShowAndRememberTheirOptionsFirst) {
    auto card = folderCard();
    // "Scan" stands in both the options and the follow-ups, with a different size and action each
    // time, which reveals the order in which they are remembered.
    card.options = {{"Clean up", 1'500'000, Option::Action::cleanUp}, {"Scan", std::nullopt, Option::Action::scan}};
    card.followUps = {{"Scan", 42, Option::Action::run}};

    ChatHostCards plain(cards, nullptr);
    // True means that the card reached a chat. This host has no options object, so showing has to
    // work without one.
    EXPECT_TRUE(plain.show(card));
    EXPECT_EQ(std::get<DomainFolder>(published(1).at(0).value()), ChatHostCards::domainCard(card));

    const auto options = std::make_shared<ChatOptionsCards>();
    ChatHostCards withOptions(cards, options);
    cards->chatClosed(chat.chat());
    // The card is not shown because the chat is closed, yet its options are remembered all the
    // same, as the sizes and actions below prove.
    EXPECT_FALSE(withOptions.show(card));
    const auto rows = options->optionsCard("Which?", {"Clean up", "Scan", "Other"}).rows();
    ASSERT_EQ(rows.size(), 3U);
    // Sizes are formatted in decimal units, so 1'500'000 becomes "1.5 MB". A choice that was never
    // remembered, such as "Other", still gets a row, with an empty size and no action.
    EXPECT_EQ(rows[0].size, "1.5 MB");
    EXPECT_EQ(rows[0].action, ConfirmationCard::Row::Action::cleanUp);
    // The follow-up, remembered last, wins the shared title.
    EXPECT_EQ(rows[1].size, "42 bytes");
    EXPECT_EQ(rows[1].action, ConfirmationCard::Row::Action::run);
    EXPECT_EQ(rows[2].size, "");
    EXPECT_EQ(rows[2].action, std::nullopt);
}

// The options actor.

TEST(ChatOptionsCards, ChoicesBecomeRowsInOrderWithRememberedSizesAndVerbs) {
    ChatOptionsCards options;
    options.remember({{"Remove", std::nullopt, Option::Action::remove}, {"Keep", 7, Option::Action::end}});
    // Each choice gives one row whose identifier is its position, so the repeated "Remove" makes
    // the separate rows "0" and "1" with the same action. "Keep" is remembered but not offered,
    // and so does not appear.
    const auto card = options.optionsCard("Pick one", {"Remove", "Remove", "Unknown"});
    EXPECT_EQ(card.kind(), ConfirmationCard::Kind::options);
    EXPECT_EQ(card.list(), "Pick one");
    EXPECT_EQ(card.totalSize(), "");
    EXPECT_TRUE(card.isPending());
    EXPECT_FALSE(card.canConfirm());
    EXPECT_FALSE(card.canReview());
    EXPECT_EQ(card.presentation(), std::nullopt);
    EXPECT_EQ(card.rows(), (std::vector<ConfirmationCard::Row>{
                               {"0", 0, "Remove", ConfirmationCard::Mark::deselected, "", false, std::nullopt,
                                std::nullopt, std::nullopt, ConfirmationCard::Row::Action::remove, std::nullopt},
                               {"1", 0, "Remove", ConfirmationCard::Mark::deselected, "", false, std::nullopt,
                                std::nullopt, std::nullopt, ConfirmationCard::Row::Action::remove, std::nullopt},
                               {"2", 0, "Unknown", ConfirmationCard::Mark::deselected, "", false, std::nullopt,
                                std::nullopt, std::nullopt, std::nullopt, std::nullopt}}));
    EXPECT_TRUE(options.optionsCard("Nothing", {}).rows().empty());
    // Asking the same question twice gives two identifiers, which keeps an answer to one card from
    // being taken for the other.
    EXPECT_NE(options.optionsCard("Q", {}).identifier(), options.optionsCard("Q", {}).identifier());

    // Every verb passes by its raw text.
    for (const auto action :
         {Option::Action::start, Option::Action::cleanUp, Option::Action::remove, Option::Action::uninstall,
          Option::Action::run, Option::Action::scan, Option::Action::continue_, Option::Action::end}) {
        // The same title is remembered again on each pass, so this relies on the newer entry
        // replacing the older one.
        options.remember({{"Verb", std::nullopt, action}});
        const auto row = options.optionsCard("Q", {"Verb"}).rows().at(0);
        // The two actions are different enum types, so they are compared by their raw text.
        EXPECT_EQ(Platform::Foundation::rawValue(*row.action), Platform::Foundation::rawValue(action));
    }
}

// Runs the function and returns a copy of the error if it is of the requested type, or nothing if
// no error was thrown. An exception of another type passes through, so a wrong type makes the test
// fail instead of looking like no error.
template <typename Error> std::optional<Error> thrown(const std::function<void()>& run) {
    try {
        run();
    } catch (const Error& error) {
        return error;
    }
    return std::nullopt;
}

TEST_F(ChatCardsTest, QuestionsOtherThanChoicesAreRefusedBeforeTheServiceIsLookedAt) {
    using RuvoHarness::AskUserOptions;
    using RuvoHarness::UserInteractionError;
    const auto options = std::make_shared<ChatOptionsCards>();
    for (const auto& mode :
         {AskUserOptions::files({"image/png"}, true), AskUserOptions::text(), AskUserOptions::confirmation()}) {
        // No service is set yet. If the service were looked up before the mode, these calls would
        // end in noDelegateAvailable instead of this failure.
        const auto error = thrown<ChatOptionsCards::Failure>([&] { (void)options->askUser("Q", mode, "context"); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->description(), "this chat answers only the choice mode; ask in plain text instead");
    }
    const auto unbound =
        thrown<UserInteractionError>([&] { (void)options->askUser("Q", AskUserOptions::choice({"a"}), std::nullopt); });
    EXPECT_EQ(unbound, UserInteractionError::noDelegateAvailable());

    // The reference is weak: a service that went away is no service.
    auto shortLived = ConfirmationCardService::make(chatService, std::make_shared<NoTelemetry>(),
                                                    [] { return Platform::Foundation::Date(0); });
    options->setService(shortLived);
    shortLived.reset();
    const auto gone =
        thrown<UserInteractionError>([&] { (void)options->askUser("Q", AskUserOptions::choice({"a"}), std::nullopt); });
    EXPECT_EQ(gone, UserInteractionError::noDelegateAvailable());

    // Permission prompts are denied without asking anyone, even for an empty invocation. The check
    // below confirms that nothing in this test reached the chat.
    EXPECT_EQ(options->promptForPermission(RuvoHarness::ToolInvocation{}), RuvoHarness::PromptDecision::deny);
    EXPECT_TRUE(chatService->calls(Operation::publish).empty());
}

TEST_F(ChatCardsTest, AChoiceQuestionShowsItsCardAndEndsCancelledWhateverTheAnswer) {
    using RuvoHarness::AskUserOptions;
    using RuvoHarness::UserInteractionError;
    const auto options = std::make_shared<ChatOptionsCards>();
    options->setService(cards);
    enum class Ending { confirm, decline, replace };
    // Identifiers of questions already handled, so that a later pass does not pick up an earlier
    // question's card.
    std::vector<RuvoApplication::CardID> shown;
    for (const auto ending : {Ending::confirm, Ending::decline, Ending::replace}) {
        // Catches the error inside the task and hands it over as its value, so the test can
        // compare it after acting on the card.
        Task<std::optional<UserInteractionError>> asking([&] {
            return thrown<UserInteractionError>([&] {
                (void)options->askUser("Which one?", AskUserOptions::choice({"A", "B"}), std::nullopt);
            });
        });
        // Publications arrive in order but after the calls that cause them: wait for this question's own card.
        std::optional<ConfirmationCard> card;
        // A fixed count would not do, as cards of earlier questions may still be arriving. The
        // search takes the first card that is pending and not yet in the list. Calls without a
        // card and cards of another kind are passed over by the null check.
        chatService->waitUntil([&](const auto& calls) {
            for (const auto& call : calls) {
                const auto* published = call.card ? std::get_if<ConfirmationCard>(&call.card->value()) : nullptr;
                if (published && published->isPending() &&
                    std::ranges::find(shown, published->identifier()) == shown.end()) {
                    card = *published;
                    return true;
                }
            }
            return false;
        });
        shown.push_back(card->identifier());
        EXPECT_EQ(card->kind(), ConfirmationCard::Kind::options);
        EXPECT_EQ(card->list(), "Which one?");
        EXPECT_EQ(card->rows().size(), 2U);
        switch (ending) {
        case Ending::confirm:
            cards->answer(card->identifier(), true);
            break;
        case Ending::decline:
            cards->answer(card->identifier(), false);
            break;
        case Ending::replace:
            EXPECT_TRUE(cards->replaceWaiting(chat.chat()));
            break;
        }
        // Accepting, declining and replacing all come back as the same cancellation, so the caller
        // cannot tell from the error which one took place.
        EXPECT_EQ(asking.value(), UserInteractionError::canceled());
    }
    // Without a single running turn the card is not shown, and the question still ends cancelled.
    cards->chatClosed(chat.chat());
    EXPECT_EQ(
        thrown<UserInteractionError>([&] { (void)options->askUser("Q", AskUserOptions::choice({"a"}), std::nullopt); }),
        UserInteractionError::canceled());
}

TEST_F(ChatCardsTest, RememberRunsWhileAQuestionWaits) {
    using RuvoHarness::AskUserOptions;
    const auto options = std::make_shared<ChatOptionsCards>();
    options->setService(cards);
    // The question ends in a cancellation, which is expected and swallowed inside the task so that
    // only the wait itself is observed.
    Task<void> asking([&] {
        try {
            (void)options->askUser("Which?", AskUserOptions::choice({"Clean up"}), std::nullopt);
        } catch (const RuvoHarness::UserInteractionError&) {
        }
    });
    // Waiting for the card first fixes the order: its rows are built before anything is
    // remembered, which is why its size is empty.
    const auto shown = lastCard(1);
    // Served while the question waits on the user; the shown card keeps its rows.
    Task<void> remembering([&] { options->remember({{"Clean up", 2'000, Option::Action::cleanUp}}); });
    // Returns although the question is still open. If askUser kept the options object locked while
    // waiting, this line would never finish, because the answer is sent only further down.
    remembering.value();
    EXPECT_EQ(options->optionsCard("Which?", {"Clean up"}).rows().at(0).size, "2 KB");
    EXPECT_EQ(shown.rows().at(0).size, "");
    // Releases the waiting question; without it the last line would block.
    cards->answer(shown.identifier(), true);
    asking.value();
}

TEST_F(ChatCardsTest, TheAskUserToolReportsTheEndingsToTheModel) {
    using namespace RuvoHarness;
    const auto options = std::make_shared<ChatOptionsCards>();
    options->setService(cards);
    // Runs the tool in a fresh context each time, with the options object as the one that answers
    // the user interaction. Returning the content as text shows what the model gets to read.
    const auto run = [&](const JSONValue::Object& arguments) {
        const ToolExecutionContext context(
            Platform::Foundation::URL::fileURL("/work", true), "session-1",
            Model(ModelVendor::anthropic, "model-x", 200000), std::make_shared<ToolSessionState>(), {}, options,
            std::make_shared<InterruptionSignal>(), std::make_shared<ToolRegistry>(), nullptr,
            std::make_shared<const ToolConcurrencyConfig>(ToolConcurrencyConfig::defaultConfig()));
        return AskUserTool().execute(arguments, context).content();
    };
    // No mode is given, and the result is the refusal for modes other than choice, with the tool's
    // own prefix before it. No card is published, so the question below is still the first.
    EXPECT_EQ(run({{"question", "Name?"}}),
              "AskUser failed: this chat answers only the choice mode; ask in plain text instead");

    Task<std::string> asking([&] {
        return run({{"question", "Which?"}, {"mode", "choice"}, {"choices", JSONValue::Array{"A", "B"}}});
    });
    // Even an accepted card reaches the model as a cancelled question.
    cards->answer(lastCard(1).identifier(), true);
    EXPECT_EQ(asking.value(), "User canceled the question.");
}

} // namespace
