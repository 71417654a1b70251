/*
 * Pins down how a ConfirmationCard is written to and read from JSON, how it compares and hashes,
 * and how the calls that return a changed copy behave. The builders at the top supply a sparse
 * card and a fully filled one, which the tests then vary. The coding tests compare against exact
 * texts and golden files in both directions, so a changed value in a builder used there needs the
 * same change in its golden file. The transition tests mostly compare whole cards with ==, so they
 * lean on the equality test.
 */
#include "CardTestSupport.hpp"

#include <RuvoDomain/Cards/ConfirmationCard.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace RuvoDomain;
using namespace CardTestSupport;
using Card = ConfirmationCard;

namespace {

// Spelled in upper case here and in lower case in confirmationCardWith. The cards read there must
// still equal cards built with this constant, so reading an identifier has to ignore letter case.
const auto confirmationCardID = Phantom<Card, UUID>(*UUID::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));

// A row where only the node ID and the freed size vary. The four nullopt values in the middle are
// location, copies, icon and action.
Card::Row row(std::string nodeID, std::optional<std::string> freedSize = std::nullopt) {
    // Positional initialization: the values follow the member order of Card::Row. Several
    // neighbours are plain strings, so a swapped pair would still compile and show up only as a
    // failing comparison.
    return {std::move(nodeID),
            0,
            "Caches",
            Card::Mark::selected,
            "1 MB",
            true,
            std::nullopt,
            std::nullopt,
            std::nullopt,
            std::nullopt,
            std::move(freedSize)};
}

// Every optional member is set, so a card holding this row writes every key a row can have. It
// stands first in the full card because the member list test addresses these keys below "rows.0".
Card::Row fullRow() {
    return {"node-1",
            2,
            "Xcode caches",
            Card::Mark::mixed,
            "12 MB",
            false,
            "~/Library/Caches",
            Card::Row::Copies{1, 3},
            Foundation::Data::fromString("png"),
            Card::Row::Action::cleanUp,
            "10 MB"};
}

// FinishingCall relies on these texts: it replaces the title and expects the module to stay
// "junkCleanup". The five outcome texts are, in order, cleaned, failed, viewLog, stopped and
// stoppedDetails.
Card::Presentation presentation() {
    return {"junkCleanup",
            "Junk",
            "Clean up junk?",
            "Caches and logs",
            "Cleaning",
            "Cleaned",
            "Clean Up",
            Card::Presentation::Outcome{"Cleaned", "Failed", "View log", "Stopped", "Stopped early"},
            true};
}

// The parameter fills declineUnticks, the last member. Left empty, it is still written, as an
// empty array.
Card::Alert alert(std::vector<std::string> unticks = {}) {
    return {"Apps are open", "Quit them first", "Quit", "Skip", std::move(unticks)};
}

// The members that JSON may omit hold the values reading falls back to: no rows, canConfirm true,
// kind cleanup. With the default arguments the card therefore survives a round trip unchanged.
Card minimalCard(Card::State state = Card::State::pending(), Card::Kind kind = Card::Kind::cleanup) {
    // Of the two bare true values the first is canConfirm and the second canReview; the 0 before
    // the kind is the revision. The last two empty lists are stoppedNodeIDs and alerts.
    return Card(confirmationCardID, "12 MB", "", std::move(state), {}, {}, true, std::nullopt, std::nullopt, 0, kind,
                true, std::nullopt, {}, {});
}

// Members that are part of the JSON differ from their fallbacks where possible, such as canConfirm
// false and kind options, so a key lost in writing or reading changes the result. Revision 0,
// canReview true and no alerts must stay as they are: the JSON doesn't carry them, and any other
// value would make the golden file read back as an unequal card.
Card fullConfirmationCard() {
    return Card(confirmationCardID, "12 MB", "caches", Card::State::partlyCleaned("10 MB", {"node-2"}),
                {fullRow(), row("node-2")}, {row("node-0", "1 MB")}, false, 0.5, presentation(), 0, Card::Kind::options,
                true, "Some were in use", {"node-3"}, {});
}

// Checks both directions separately. A writer and a reader that were wrong in the same way would
// pass a plain round trip, but not a comparison with fixed text.
TEST(ConfirmationCardCoding, WritesTheGoldenForms) {
    // The texts are compared as strings, so key order and the choice between leaving out a key and
    // writing null count as much as the values.
    EXPECT_EQ(encoded(fullConfirmationCard()), cardGolden("ConfirmationCardFull.json"));
    EXPECT_EQ(encoded(minimalCard()), cardGolden("ConfirmationCardMinimal.json"));
    EXPECT_EQ(decoded<Card>(cardGolden("ConfirmationCardFull.json")), fullConfirmationCard());
    EXPECT_EQ(decoded<Card>(cardGolden("ConfirmationCardMinimal.json")), minimalCard());
    // Alerts aren't part of a card's JSON, so the golden files can't cover their form; it is
    // checked on its own here.
    EXPECT_EQ(encoded(alert()), R"({"title":"Apps are open","message":"Quit them first","confirm":"Quit",)"
                                R"("cancel":"Skip","declineUnticks":[]})");
}

// Revision, canReview and alerts live only in memory. A card read back starts with revision 0,
// canReview true and no alerts, whatever it held when written.
TEST(ConfirmationCardCoding, FieldsOutsideTheJSONAreResetOnReading) {
    // All three fields are set away from their reset values (5, false, two alerts); otherwise the
    // test couldn't tell a reset from a value that was kept.
    const auto card = Card(confirmationCardID, "1 MB", "", Card::State::pending(), {}, {}, true, std::nullopt,
                           std::nullopt, 5, Card::Kind::cleanup, false, std::nullopt, {}, {alert(), alert({"a"})});
    const auto back = decoded<Card>(encoded(card));
    EXPECT_EQ(back.revision(), 0);
    EXPECT_TRUE(back.canReview());
    EXPECT_TRUE(back.alerts().empty());
    // The cards differ because equality includes the in-memory fields, yet both give the same text
    // because writing skips them.
    EXPECT_NE(back, card);
    EXPECT_EQ(encoded(back), encoded(card));
}

// A state is an object with a single key naming the case. Its value is an object with the case's
// data, which is empty for cases that carry none.
TEST(ConfirmationCardCoding, StatesUseTheOneKeyForm) {
    struct Case {
        Card::State state;
        std::string json;
    };
    // notCleaned with no IDs shows that an empty list is written out as [] and not dropped;
    // failedNodeIDs is a required key when reading.
    const Case cases[] = {
        {Card::State::pending(), R"({"pending":{}})"},
        {Card::State::confirmed(), R"({"confirmed":{}})"},
        {Card::State::cleaned("5 MB"), R"({"cleaned":{"freedSize":"5 MB"}})"},
        {Card::State::partlyCleaned("5 MB", {"a", "b"}),
         R"({"partlyCleaned":{"freedSize":"5 MB","failedNodeIDs":["a","b"]}})"},
        {Card::State::notCleaned({}), R"({"notCleaned":{"failedNodeIDs":[]}})"},
        {Card::State::cancelled(), R"({"cancelled":{}})"},
        {Card::State::disabled(), R"({"disabled":{}})"},
        {Card::State::failed(), R"({"failed":{}})"},
        {Card::State::unreported(), R"({"unreported":{}})"},
        {Card::State::stopped("2 MB"), R"({"stopped":{"freedSize":"2 MB"}})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encoded(c.state), c.json);
        EXPECT_EQ(decoded<Card::State>(c.json), c.state) << c.json;
        // Equal states must hash equally, or lookups in hashed containers would miss a state that
        // came from JSON.
        EXPECT_EQ(std::hash<Card::State>{}(decoded<Card::State>(c.json)), std::hash<Card::State>{}(c.state));
    }
    // Both carry the same text, so only the case tells them apart; the next line keeps the case
    // and varies the text.
    EXPECT_NE(Card::State::cleaned("1 MB"), Card::State::stopped("1 MB"));
    EXPECT_NE(Card::State::cleaned("1 MB"), Card::State::cleaned("2 MB"));
    // Unknown keys are skipped at both levels. Inside the case's object "x" is ignored, and beside
    // it "Pending" doesn't count as a second state key, because key names are case-sensitive. Two
    // known keys would be an error.
    EXPECT_EQ(decoded<Card::State>(R"({"pending":{"x":1}})"), Card::State::pending());
    EXPECT_EQ(decoded<Card::State>(R"({"cancelled":{},"Pending":{}})"), Card::State::cancelled());
}

// Builds a card's JSON from the required members plus the given text, which is pasted in before
// the closing brace. The text must therefore be empty or begin with a comma: ,"kind":2 ends up as
// "state":{"pending":{}},"kind":2}.
std::string confirmationCardWith(const std::string& members) {
    return R"({"identifier":{"value":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f"},"totalSize":"1 MB","list":"",)"
           R"("state":{"pending":{}})" +
           members + "}";
}

// Holds just the required members of a row and leaves the object open on purpose. Callers append
// further members, each starting with a comma, and must add the closing brace themselves.
const std::string rowJSON = R"({"nodeID":"n","indent":1,"title":"t","mark":"selected","size":"1 MB",)"
                            R"("canBeSelected":true)";

// For the card's optional members a missing key and a null mean the same: the fallback value. The
// nested row is just as tolerant of null in its own optional members.
TEST(ConfirmationCardCoding, ReadsLenientlyAtCardLevel) {
    struct Case {
        const char* name;
        std::string json;
        Card expected;
    };
    // The card expected when the JSON has only the required members, and so also the result
    // wherever the extra members are null or ignored.
    const auto base = Card(confirmationCardID, "1 MB", "", Card::State::pending(), {}, {}, true, std::nullopt,
                           std::nullopt, 0, Card::Kind::cleanup, true, std::nullopt, {}, {});
    // Repeats the base card with another kind, so a failing comparison can come only from how the
    // kind was read.
    auto kindOf = [&](Card::Kind kind) {
        return Card(confirmationCardID, "1 MB", "", Card::State::pending(), {}, {}, true, std::nullopt, std::nullopt, 0,
                    kind, true, std::nullopt, {}, {});
    };
    // The value form of rowJSON, with indent 1 and title "t". Within this test the name hides the
    // row() builder.
    const auto row = Card::Row{
        "n",          1,           "t", Card::Mark::selected, "1 MB", true, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt};
    // "Options" in the wrong case is a string but no known kind, and the card falls back to
    // cleanup instead of failing. In "ignored keys" the alerts array holds a number, which could
    // not be read as an alert, so passing shows that the key isn't read at all.
    const Case cases[] = {
        {"nothing optional", confirmationCardWith(""), base},
        {"nulls everywhere",
         confirmationCardWith(
             R"(,"rows":null,"finishedRows":null,"canConfirm":null,"progress":null,"presentation":null,)"
             R"("kind":null,"failureDetails":null,"stoppedNodeIDs":null)"),
         base},
        {"unknown kind", confirmationCardWith(R"(,"kind":"Options")"), base},
        {"options", confirmationCardWith(R"(,"kind":"options")"), kindOf(Card::Kind::options)},
        {"full disk access", confirmationCardWith(R"(,"kind":"fullDiskAccess")"), kindOf(Card::Kind::fullDiskAccess)},
        {"canConfirm false", confirmationCardWith(R"(,"canConfirm":false)"),
         Card(confirmationCardID, "1 MB", "", Card::State::pending(), {}, {}, false, std::nullopt, std::nullopt, 0,
              Card::Kind::cleanup, true, std::nullopt, {}, {})},
        {"ignored keys", confirmationCardWith(R"(,"revision":7,"canReview":false,"alerts":[1],"extra":true)"), base},
        {"row with nulls",
         confirmationCardWith(R"(,"rows":[)" + rowJSON +
                              R"(,"location":null,"copies":null,"icon":null,"action":null,"freedSize":null}])"),
         Card(confirmationCardID, "1 MB", "", Card::State::pending(), {row}, {}, true, std::nullopt, std::nullopt, 0,
              Card::Kind::cleanup, true, std::nullopt, {}, {})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decoded<Card>(c.json), c.expected) << c.name;
    }
    // The JSON text of an action is "clean_up", unlike the name of its enumerator; the strict test
    // below shows that "cleanUp" is rejected.
    auto action = decoded<Card>(confirmationCardWith(R"(,"rows":[)" + rowJSON + R"(,"action":"clean_up"}])"));
    EXPECT_EQ(action.rows().at(0).action, Card::Row::Action::cleanUp);
    // declineUnticks may be missing when reading, although writing puts it out even when it is
    // empty.
    EXPECT_EQ(decoded<Card::Alert>(R"({"title":"a","message":"b","confirm":"c","cancel":"d"})"),
              (Card::Alert{"a", "b", "c", "d", {}}));
}

// The tolerance for optional members ends at values of the wrong type and at missing required
// keys, at any depth. The error's path names the exact spot, with array positions as numbers:
// "rows.0.mark" is the mark of the first row.
TEST(ConfirmationCardCoding, NestedRecordsAreStrict) {
    struct Case {
        const char* name;
        std::string json;
        ExpectedError error;
    };
    // Stops before the required "confirm" and leaves the object open. One case closes it at once
    // to provoke the missing key; another adds confirm and an outcome that lacks its last text.
    const std::string presentationStart = R"(,"presentation":{"module":"m","label":"l","title":"t","subtitle":"s",)"
                                          R"("runningTitle":"r","doneTitle":"d")";
    // A state needs exactly one known key: two known keys and a lone "Pending", which counts as
    // none, give the same error at "state". With "pending":null the key does count, so the error
    // moves down to "state.pending", where an object was expected. Mark and action have no
    // fallback, so an unknown text there is dataCorrupted, unlike the card's kind. In the last
    // case both rows and kind are wrong, but just the rows error is reported.
    const Case cases[] = {
        {"kind is a number", confirmationCardWith(R"(,"kind":2)"), {Kind::typeMismatch, "kind"}},
        {"missing identifier",
         R"({"totalSize":"1 MB","list":"","state":{"pending":{}}})",
         {Kind::keyNotFound, "identifier"}},
        {"missing state",
         R"({"identifier":{"value":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},"totalSize":"","list":""})",
         {Kind::keyNotFound, "state"}},
        {"pending is null",
         R"({"identifier":{"value":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},"totalSize":"",)"
         R"("list":"","state":{"pending":null}})",
         {Kind::typeMismatch, "state.pending"}},
        {"two state keys",
         R"({"identifier":{"value":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},"totalSize":"",)"
         R"("list":"","state":{"pending":{},"failed":{}}})",
         {Kind::typeMismatch, "state", "Invalid number of keys found, expected one."}},
        {"no state key",
         R"({"identifier":{"value":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},"totalSize":"",)"
         R"("list":"","state":{"Pending":{}}})",
         {Kind::typeMismatch, "state", "Invalid number of keys found, expected one."}},
        {"partly cleaned without failed rows",
         R"({"identifier":{"value":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},)"
         R"("totalSize":"","list":"",)"
         R"("state":{"partlyCleaned":{"freedSize":"1 MB"}}})",
         {Kind::keyNotFound, "state.partlyCleaned.failedNodeIDs"}},
        {"action by case name",
         confirmationCardWith(R"(,"rows":[)" + rowJSON + R"(,"action":"cleanUp"}])"),
         {Kind::dataCorrupted, "rows.0.action"}},
        {"mark outside its table",
         confirmationCardWith(R"(,"rows":[{"nodeID":"n","indent":1,"title":"t","mark":"Selected",)"
                              R"("size":"1 MB","canBeSelected":true}])"),
         {Kind::dataCorrupted, "rows.0.mark"}},
        {"row without size",
         confirmationCardWith(R"(,"rows":[{"nodeID":"n","indent":1,"title":"t","mark":"mixed",)"
                              R"("canBeSelected":true}])"),
         {Kind::keyNotFound, "rows.0.size"}},
        {"copies without total",
         confirmationCardWith(R"(,"finishedRows":[)" + rowJSON + R"(,"copies":{"selected":1}}])"),
         {Kind::keyNotFound, "finishedRows.0.copies.total"}},
        {"presentation without confirm",
         confirmationCardWith(presentationStart + "}"),
         {Kind::keyNotFound, "presentation.confirm"}},
        {"outcome without stoppedDetails",
         confirmationCardWith(presentationStart +
                              R"(,"confirm":"c","outcome":{"cleaned":"a","failed":"b","viewLog":"c",)"
                              R"("stopped":"d"}})"),
         {Kind::keyNotFound, "presentation.outcome.stoppedDetails"}},
        {"icon is not Base64",
         confirmationCardWith(R"(,"rows":[)" + rowJSON + R"(,"icon":"*"}])"),
         {Kind::dataCorrupted, "rows.0.icon"}},
        {"first failure wins", confirmationCardWith(R"(,"rows":5,"kind":2)"), {Kind::typeMismatch, "rows"}},
    };
    for (const auto& c : cases) {
        // The helper receives only the JSON and the expected error, so this trace is what puts the
        // case name into its failure messages.
        SCOPED_TRACE(c.name);
        expectDecodingError<Card>(c.json, c.error);
    }
    // Read on its own, an unknown kind is an error; the fallback to cleanup belongs to the card.
    // The path is empty because the failing value is the root.
    expectDecodingError<Card::Kind>(R"("Options")", {Kind::dataCorrupted, ""});
    expectDecodingError<Card::Alert>(R"({"title":"a","message":"b","confirm":"c"})", {Kind::keyNotFound, "cancel"});
}

// Each entry gives the path of the enclosing object, the key, and whether reading requires that
// key. The full golden file is used because it contains the optional members too. The paths depend
// on its content: the state has to be partlyCleaned, and the first row has to be the one with
// every member set.
TEST(ConfirmationCardCoding, RequiredAndOptionalMembersOfTheGolden) {
    expectMembers<Card>(cardGolden("ConfirmationCardFull.json"), {
                                                                     {"", "identifier", true},
                                                                     {"identifier", "value", true},
                                                                     {"", "totalSize", true},
                                                                     {"", "list", true},
                                                                     {"", "state", true},
                                                                     {"state.partlyCleaned", "freedSize", true},
                                                                     {"state.partlyCleaned", "failedNodeIDs", true},
                                                                     {"", "rows", false},
                                                                     {"", "finishedRows", false},
                                                                     {"", "canConfirm", false},
                                                                     {"", "progress", false},
                                                                     {"", "presentation", false},
                                                                     {"", "kind", false},
                                                                     {"", "failureDetails", false},
                                                                     {"", "stoppedNodeIDs", false},
                                                                     {"rows.0", "nodeID", true},
                                                                     {"rows.0", "indent", true},
                                                                     {"rows.0", "title", true},
                                                                     {"rows.0", "mark", true},
                                                                     {"rows.0", "size", true},
                                                                     {"rows.0", "canBeSelected", true},
                                                                     {"rows.0", "location", false},
                                                                     {"rows.0", "copies", false},
                                                                     {"rows.0", "icon", false},
                                                                     {"rows.0", "action", false},
                                                                     {"rows.0", "freedSize", false},
                                                                     {"rows.0.copies", "selected", true},
                                                                     {"rows.0.copies", "total", true},
                                                                     {"finishedRows.0", "canBeSelected", true},
                                                                     {"presentation", "module", true},
                                                                     {"presentation", "label", true},
                                                                     {"presentation", "title", true},
                                                                     {"presentation", "subtitle", true},
                                                                     {"presentation", "runningTitle", true},
                                                                     {"presentation", "doneTitle", true},
                                                                     {"presentation", "confirm", true},
                                                                     {"presentation", "outcome", false},
                                                                     {"presentation", "isGuidedStep", false},
                                                                     {"presentation.outcome", "cleaned", true},
                                                                     {"presentation.outcome", "failed", true},
                                                                     {"presentation.outcome", "viewLog", true},
                                                                     {"presentation.outcome", "stopped", true},
                                                                     {"presentation.outcome", "stoppedDetails", true},
                                                                 });
}

// JSON has no notation for NaN or infinity, so writing such a progress has to throw instead of
// producing text that no reader accepts.
TEST(ConfirmationCardCoding, NonFiniteProgressFailsToEncode) {
    for (const double progress : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW((void)encoded(minimalCard().withProgress(progress)), Foundation::EncodingError);
    }
}

// Hashes are compared only between equal cards. Unequal cards may share a hash, so the variants
// are checked with != alone.
TEST(ConfirmationCard, EqualityAndHashCoverEveryField) {
    const std::hash<Card> hash;
    const auto card = fullConfirmationCard();
    EXPECT_EQ(card, fullConfirmationCard());
    EXPECT_EQ(hash(card), hash(fullConfirmationCard()));
    // Each variant departs from the card in one respect: revision, state, progress, canReview,
    // alerts or kind. A comparison that left out one of these fields would report its variant as
    // equal.
    const Card variants[] = {
        card.redrawn(),
        card.with(Card::State::pending()),
        card.withProgress(0.25),
        Card(confirmationCardID, "12 MB", "caches", card.state(), card.rows(), card.finishedRows(), false, 0.5,
             card.presentation(), 0, Card::Kind::options, false, "Some were in use", {"node-3"}, {}),
        Card(confirmationCardID, "12 MB", "caches", card.state(), card.rows(), card.finishedRows(), false, 0.5,
             card.presentation(), 0, Card::Kind::options, true, "Some were in use", {"node-3"}, {alert()}),
        Card(confirmationCardID, "12 MB", "caches", card.state(), card.rows(), card.finishedRows(), false, 0.5,
             card.presentation(), 0, Card::Kind::cleanup, true, "Some were in use", {"node-3"}, {}),
    };
    for (const auto& variant : variants) {
        EXPECT_NE(variant, card);
    }
    // Rows are compared down to the icon's bytes; here nothing but the icon differs.
    auto otherIcon = fullRow();
    otherIcon.icon = Foundation::Data::fromString("jpg");
    EXPECT_NE(otherIcon, fullRow());
    // A row is identified by its node ID, not by its position or title.
    EXPECT_EQ(fullRow().id(), "node-1");

    // Canonically equivalent texts make equal cards with equal hashes.
    const auto composed = minimalCard(Card::State::cleaned("caf\xC3\xA9"));
    // The composed text has é as one code point (bytes C3 A9), this one has a plain e followed by
    // a combining accent (CC 81). That makes 5 bytes against 6, so a bytewise comparison would
    // call them different.
    const auto decomposed = minimalCard(Card::State::cleaned("cafe\xCC\x81"));
    EXPECT_EQ(composed, decomposed);
    // The hash has to treat both spellings alike as well; hashing the raw bytes would break the
    // rule that equal cards have equal hashes.
    EXPECT_EQ(hash(composed), hash(decomposed));
}

// Changing the state alone carries over the other fields, including the in-memory revision.
TEST(ConfirmationCardTransitions, WithStateKeepsEverythingElse) {
    // Three redraws raise the revision from 0 to 3, a value that a card rebuilt from defaults
    // would not have.
    const auto card = fullConfirmationCard().with(Card::State::confirmed()).redrawn().redrawn().redrawn();
    const auto changed = card.with(Card::State::cancelled());
    EXPECT_EQ(changed.state(), Card::State::cancelled());
    EXPECT_EQ(changed.progress(), 0.5);
    EXPECT_EQ(changed.revision(), 3);
    EXPECT_EQ(changed.failureDetails(), "Some were in use");
    // Putting the old state back must give an equal card, which checks in one step that no other
    // field was touched.
    EXPECT_EQ(changed.with(card.state()), card);

    const auto fresh = minimalCard();
    EXPECT_EQ(fresh.redrawn().redrawn().revision(), 2);
    EXPECT_EQ(fresh.redrawn().redrawn().state(), fresh.state());
    // At the largest 64-bit value the revision stays where it is. Adding one would be signed
    // overflow, which is undefined behaviour in C++.
    const auto atMax =
        Card(confirmationCardID, "", "", Card::State::pending(), {}, {}, true, std::nullopt, std::nullopt,
             std::numeric_limits<std::int64_t>::max(), Card::Kind::cleanup, true, std::nullopt, {}, {});
    EXPECT_EQ(atMax.redrawn().revision(), std::numeric_limits<std::int64_t>::max());
    // Progress is stored as given, without being clamped to the range from 0 to 1.
    EXPECT_EQ(fresh.withProgress(-2).progress(), -2);
}

// The longer form of with takes the state, failure details, stopped node IDs and a title. A
// nullopt doesn't mean the same for each: it clears the failure details, but keeps the stopped
// node IDs and the presentation as they were.
TEST(ConfirmationCardTransitions, FinishingCall) {
    const auto card = fullConfirmationCard();
    // The card starts with "Some were in use" and {"node-3"}; after three nullopt arguments the
    // details are gone and the node ID is still there.
    const auto cleaned = card.with(Card::State::cleaned("12 MB"), std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(cleaned.state(), Card::State::cleaned("12 MB"));
    EXPECT_EQ(cleaned.failureDetails(), std::nullopt);
    EXPECT_EQ(cleaned.stoppedNodeIDs(), std::vector<std::string>{"node-3"});
    EXPECT_EQ(cleaned.presentation(), card.presentation());
    EXPECT_EQ(cleaned.rows(), card.rows());

    // An empty list, unlike nullopt, is a real value and clears the stopped node IDs. The title
    // replaces only the presentation's title; the module remains.
    const auto stopped = card.with(Card::State::stopped("1 MB"), "details", std::vector<std::string>{}, "Stopped");
    EXPECT_TRUE(stopped.stoppedNodeIDs().empty());
    EXPECT_EQ(stopped.failureDetails(), "details");
    EXPECT_EQ(stopped.presentation()->title, "Stopped");
    EXPECT_EQ(stopped.presentation()->module, "junkCleanup");

    // Without a presentation the title has nowhere to go and is dropped; no presentation is
    // created to hold it. The other arguments still take effect.
    const auto bare = minimalCard().with(Card::State::failed(), std::nullopt, std::vector<std::string>{"x"}, "Title");
    EXPECT_EQ(bare.presentation(), std::nullopt);
    EXPECT_EQ(bare.stoppedNodeIDs(), std::vector<std::string>{"x"});
}

// A filled map is the complete new set of sizes for both row lists: rows are matched by node ID,
// and a row without an entry loses the size it had.
TEST(ConfirmationCardTransitions, FreedSizesReplaceEveryRowsSize) {
    // "A" occurs twice in rows, once with an old size and once without, and again in finishedRows,
    // so an update that stopped at the first match would be noticed.
    const auto card = Card(confirmationCardID, "", "", Card::State::confirmed(),
                           {row("A", "old"), row("B", "old"), row("A")}, {row("B", "old"), row("A")}, true,
                           std::nullopt, std::nullopt, 0, Card::Kind::cleanup, true, std::nullopt, {}, {});
    // An empty map is the exception: it leaves the old sizes in place instead of clearing them.
    EXPECT_EQ(card.with(Card::FreedSizes{}), card);

    // Traced through: each "A" gets "5 MB", each "B" goes from "old" to no size, and "Z" matches
    // no row and has no effect.
    const auto updated = card.with(Card::FreedSizes{{"A", "5 MB"}, {"Z", "9 MB"}});
    EXPECT_EQ(updated.rows(), (std::vector{row("A", "5 MB"), row("B"), row("A", "5 MB")}));
    EXPECT_EQ(updated.finishedRows(), (std::vector{row("B"), row("A", "5 MB")}));
    EXPECT_EQ(updated.state(), card.state());

    // Node IDs are matched by canonical equivalence too: the row has the composed é, the map key
    // the decomposed one, and the size still arrives.
    const auto equivalentKey =
        Card(confirmationCardID, "", "", Card::State::confirmed(), {row("caf\xC3\xA9")}, {}, true, std::nullopt,
             std::nullopt, 0, Card::Kind::cleanup, true, std::nullopt, {}, {});
    EXPECT_EQ(equivalentKey.with(Card::FreedSizes{{"cafe\xCC\x81", "1 MB"}}).rows().at(0).freedSize, "1 MB");
}

// restored() replaces states that can't simply be carried on. A pending card becomes disabled
// whatever its kind; a confirmed one becomes unreported only for cleanup, while options and
// fullDiskAccess stay confirmed. The other states listed come back unchanged.
TEST(ConfirmationCardTransitions, Restored) {
    struct Case {
        Card::State state;
        Card::Kind kind;
        Card::State expected;
    };
    const Case cases[] = {
        {Card::State::pending(), Card::Kind::cleanup, Card::State::disabled()},
        {Card::State::pending(), Card::Kind::options, Card::State::disabled()},
        {Card::State::pending(), Card::Kind::fullDiskAccess, Card::State::disabled()},
        {Card::State::confirmed(), Card::Kind::cleanup, Card::State::unreported()},
        {Card::State::confirmed(), Card::Kind::options, Card::State::confirmed()},
        {Card::State::confirmed(), Card::Kind::fullDiskAccess, Card::State::confirmed()},
        {Card::State::cancelled(), Card::Kind::cleanup, Card::State::cancelled()},
        {Card::State::unreported(), Card::Kind::cleanup, Card::State::unreported()},
        {Card::State::cleaned("1 MB"), Card::Kind::cleanup, Card::State::cleaned("1 MB")},
        {Card::State::stopped("1 MB"), Card::Kind::cleanup, Card::State::stopped("1 MB")},
        {Card::State::notCleaned({"a"}), Card::Kind::cleanup, Card::State::notCleaned({"a"})},
        {Card::State::failed(), Card::Kind::cleanup, Card::State::failed()},
    };
    for (const auto& c : cases) {
        // Progress 0.7 and revision 1 differ from the defaults, so the comparison below also
        // proves that restoring keeps both.
        const auto card = minimalCard(c.state, c.kind).withProgress(0.7).redrawn();
        const auto restored = card.restored();
        EXPECT_EQ(restored, card.with(c.expected)) << encoded(c.state);
        // Restoring twice equals restoring once: a confirmed cleanup card turns unreported, and
        // unreported then stays. Repeated restores therefore can't move a card further.
        EXPECT_EQ(restored.restored(), restored);
        // Checked on the card before restoring, since no expected state in the table is pending.
        EXPECT_EQ(card.isPending(), c.state == Card::State::pending());
    }
}

} // namespace
