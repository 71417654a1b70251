/*
 * Tests the tool that lets the model put a question to the user. Arguments are turned into
 * options, a scripted user records the question and gives an answer or throws, and the tool turns
 * that into an outcome. Faults take two routes: a missing or mistyped "question" is thrown as an
 * argument error, while other faults come back as recoverable failures. Both the outcome and the
 * recorded questions are checked, so a test can also show that nobody was asked.
 */
#include "ToolTestSupport.hpp"

#include <RuvoHarness/Model/UserInteractionError.hpp>
#include <RuvoHarness/Tools/AskUserTool.hpp>
#include <RuvoHarness/Tools/ToolArgumentError.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

namespace RuvoHarness {
namespace {

using namespace Testing;
using Platform::Foundation::URL;
using Testing::Kind;

// One run of the tool seen from both sides: what the model gets back and what the user was asked.
struct Asked {
    ToolOutcome outcome;
    std::vector<ScriptedUser::Question> questions;
};

// Runs the tool once with `user` as the one to ask. A null `user` is allowed and stands for a run
// without anyone to ask; the question list is then empty. The questions are read after execute(),
// once the user has recorded them.
Asked ask(const JSONValue::Object& arguments, std::shared_ptr<ScriptedUser> user) {
    ContextParts parts;
    parts.user = user;
    auto outcome = AskUserTool().execute(arguments, parts.context());
    return {std::move(outcome), user ? user->questions : std::vector<ScriptedUser::Question>{}};
}

// The attachment's name is the last part of the path: "/tmp/b c.png" gives "b c.png".
FileAttachment file(const char* path, const char* type) {
    return FileAttachment{URL::fileURL(path), type, std::filesystem::path(path).filename().string()};
}

// Mode names match in any case, and "confirm" is accepted as well as "confirmation". Values of the
// wrong type are ignored rather than refused: mode 3 falls back to text, the choices "red", 1,
// "blue", true shrink to "red" and "blue", and "no" for allowsMultiple leaves it true. An unneeded
// argument, such as choices in text mode, has no effect.
TEST(AskUserToolTests, ModesBuildTheirOptionsWhateverTheCase) {
    struct Case {
        JSONValue::Object arguments;
        AskUserOptions options;
    };
    const Case cases[] = {
        {{{"question", "Name?"}}, AskUserOptions::text()},
        {{{"question", "Name?"}, {"mode", "TEXT"}, {"choices", JSONValue::Array{"a"}}}, AskUserOptions::text()},
        {{{"question", "Name?"}, {"mode", 3}}, AskUserOptions::text()},
        {{{"question", "Sure?"}, {"mode", "Confirm"}}, AskUserOptions::confirmation()},
        {{{"question", "Sure?"}, {"mode", "confirmation"}}, AskUserOptions::confirmation()},
        {{{"question", "Pick"}, {"mode", "CHOICE"}, {"choices", JSONValue::Array{"red", 1, "blue", true}}},
         AskUserOptions::choice({"red", "blue"})},
        {{{"question", "Files"}, {"mode", "file"}}, AskUserOptions::files({}, true)},
        {{{"question", "Files"},
          {"mode", "file"},
          {"mimeTypes", JSONValue::Array{"image/png", 4}},
          {"allowsMultiple", false}},
         AskUserOptions::files({"image/png"}, false)},
        {{{"question", "Files"}, {"mode", "file"}, {"mimeTypes", "image/png"}, {"allowsMultiple", "no"}},
         AskUserOptions::files({}, true)},
    };
    for (const auto& c : cases) {
        // Every mode gets the same text answer, because only the question and its options are
        // checked here, not the outcome.
        const auto asked = ask(c.arguments, std::make_shared<ScriptedUser>(UserAnswer::text("ok")));
        // Stops the test before the indexing below, which would be undefined on an empty list.
        ASSERT_EQ(asked.questions.size(), 1u);
        EXPECT_EQ(asked.questions[0].options, c.options);
        EXPECT_EQ(asked.questions[0].context, std::nullopt);
    }
    // An empty question and an empty answer are both valid and pass through unchanged; only a
    // missing question is an error.
    const auto withContext =
        ask({{"question", ""}, {"context", "Before you answer"}}, std::make_shared<ScriptedUser>(UserAnswer::text("")));
    EXPECT_EQ(withContext.questions.at(0).question, "");
    EXPECT_EQ(withContext.questions.at(0).context, "Before you answer");
    EXPECT_EQ(successText(withContext.outcome), "");
}

// "files" is refused although "file" is a mode, and the message quotes the mode as it was written.
// Missing choices and choices that are not an array share one message. The array {1, false} passes
// that check, but no string is left in it, so it gets the message about needing an entry.
TEST(AskUserToolTests, BadModesAndChoicesFailWithoutAsking) {
    struct Case {
        JSONValue::Object arguments;
        std::string message;
    };
    const Case cases[] = {
        {{{"question", "q"}, {"mode", "files"}},
         "Unknown AskUser mode 'files'. Use text, choice, confirmation, or file."},
        {{{"question", "q"}, {"mode", "Yes/No"}},
         "Unknown AskUser mode 'Yes/No'. Use text, choice, confirmation, or file."},
        {{{"question", "q"}, {"mode", "choice"}}, "AskUser mode 'choice' requires a 'choices' array."},
        {{{"question", "q"}, {"mode", "choice"}, {"choices", "a,b"}},
         "AskUser mode 'choice' requires a 'choices' array."},
        {{{"question", "q"}, {"mode", "choice"}, {"choices", JSONValue::Array{1, false}}},
         "AskUser 'choices' must contain at least one entry."},
    };
    for (const auto& c : cases) {
        auto user = std::make_shared<ScriptedUser>(UserAnswer::text("ok"));
        const auto asked = ask(c.arguments, user);
        EXPECT_EQ(failureOf(asked.outcome), ToolResultFailure(Kind::validationFailure, c.message, true));
        // The arguments are checked before the user is involved, so a bad call does not interrupt
        // anyone.
        EXPECT_TRUE(asked.questions.empty());
    }
    // The arguments are valid here; the missing user alone causes the failure.
    const auto alone = ask({{"question", "q"}}, nullptr);
    EXPECT_EQ(failureOf(alone.outcome),
              ToolResultFailure(Kind::internalError,
                                "AskUser requires an interactive UserInteractionDelegate; none is wired in this run.",
                                true));
}

// These two faults leave execute() as exceptions, unlike a bad mode, which comes back as a failure
// outcome. A user is wired in, so the missing one cannot be the cause.
TEST(AskUserToolTests, QuestionArgumentErrorsAreThrown) {
    ContextParts parts;
    parts.user = std::make_shared<ScriptedUser>(UserAnswer::text("ok"));
    EXPECT_THROW((void)AskUserTool().execute({{"mode", "text"}}, parts.context()), ToolArgumentError);
    try {
        (void)AskUserTool().execute({{"question", 5}}, parts.context());
        // Reached only if nothing was thrown, which would otherwise pass unnoticed.
        ADD_FAILURE();
    } catch (const ToolArgumentError& error) {
        EXPECT_EQ(error.description(), "Field 'question' has wrong type: expected String");
    }
}

// The text follows the kind of answer more than the mode asked for: a false confirmation reads
// "no" even for a plain text question. A files answer is the exception, as it needs file options
// and is an internal error without them.
TEST(AskUserToolTests, AnswersAndErrorsBecomeOutcomes) {
    struct Case {
        std::shared_ptr<ScriptedUser> user;
        JSONValue::Object arguments;
        std::optional<ToolResultFailure> failure;
        std::string text;
    };
    const JSONValue::Object pngOnly{{"question", "q"}, {"mode", "file"}, {"mimeTypes", JSONValue::Array{"image/png"}}};
    const JSONValue::Object anyFile{{"question", "q"}, {"mode", "file"}};
    auto answering = [](UserAnswer answer) { return std::make_shared<ScriptedUser>(std::move(answer)); };
    // The generic parameter keeps the error's concrete type; std::make_exception_ptr copies by
    // static type, so a base class parameter would slice it.
    auto throwing = [](auto error) { return std::make_shared<ScriptedUser>(std::make_exception_ptr(error)); };
    // Selected files are filtered by the accepted types: with PNG only, the PDF is dropped and the
    // other path comes back with its space unescaped. Without a filter all paths are returned, one
    // per line. An empty selection counts as cancelled, whereas a selection that the filter
    // empties is a validation failure listing accepted and received types. Thrown errors become
    // failures too, with a message of their own for a cancelled question and an invalid choice.
    const Case cases[] = {
        {answering(UserAnswer::choice(1, "blue")),
         {{"question", "q"}, {"mode", "choice"}, {"choices", JSONValue::Array{"red", "blue"}}},
         std::nullopt,
         "blue"},
        {answering(UserAnswer::confirmed(true)), {{"question", "q"}, {"mode", "confirm"}}, std::nullopt, "yes"},
        {answering(UserAnswer::confirmed(false)), {{"question", "q"}}, std::nullopt, "no"},
        {answering(UserAnswer::files({})), anyFile,
         ToolResultFailure(Kind::unknown, "User canceled the file selection.", true), ""},
        {answering(UserAnswer::files({file("/tmp/a.pdf", "application/pdf")})),
         {{"question", "q"}},
         ToolResultFailure(Kind::internalError, "Unexpected state: files answer with non-file options.", true),
         ""},
        {answering(UserAnswer::files({file("/tmp/a.pdf", "application/pdf"), file("/tmp/b c.png", "image/png")})),
         pngOnly, std::nullopt, "/tmp/b c.png"},
        {answering(UserAnswer::files({file("/tmp/a.pdf", "application/pdf"), file("/tmp/b.png", "image/png")})),
         anyFile, std::nullopt, "/tmp/a.pdf\n/tmp/b.png"},
        {answering(UserAnswer::files({file("/tmp/a.pdf", "application/pdf")})),
         {{"question", "q"}, {"mode", "file"}, {"mimeTypes", JSONValue::Array{"image/png", "image/*"}}},
         ToolResultFailure(Kind::validationFailure,
                           "No selected files match the accepted types: image/png, image/*. Received: "
                           "application/pdf.",
                           true),
         ""},
        {throwing(UserInteractionError::canceled()),
         {{"question", "q"}},
         ToolResultFailure(Kind::unknown, "User canceled the question.", true),
         ""},
        {throwing(UserInteractionError::invalidChoice("green")),
         {{"question", "q"}},
         ToolResultFailure(Kind::validationFailure, "Invalid choice: green", true),
         ""},
        {throwing(UserInteractionError::noDelegateAvailable()),
         {{"question", "q"}},
         ToolResultFailure(Kind::unknown, "AskUser failed: No user interaction delegate is available", true),
         ""},
        {throwing(std::runtime_error("window closed")),
         {{"question", "q"}},
         ToolResultFailure(Kind::unknown, "AskUser failed: window closed", true),
         ""},
    };
    for (const auto& c : cases) {
        const auto asked = ask(c.arguments, c.user);
        // A row with a failure ignores `text`, which is left empty there.
        if (c.failure) {
            EXPECT_EQ(failureOf(asked.outcome), *c.failure);
        } else {
            EXPECT_EQ(successText(asked.outcome), c.text);
        }
        // Holds for successes and failures alike.
        EXPECT_EQ(asked.outcome.metadata, std::nullopt);
    }
}

TEST(AskUserToolTests, DescriptionAndSchema) {
    const AskUserTool tool;
    EXPECT_EQ(tool.name(), "AskUser");
    // Pins the description by its length alone, so an edit that changes the length must change
    // this number too.
    EXPECT_EQ(tool.description().size(), 763u);
    EXPECT_TRUE(tool.isReadOnly({}));
    const JSONValue schema = tool.inputSchema();
    const auto* properties = schema.ifObject()->at("properties").ifObject();
    EXPECT_EQ(properties->size(), 6u);
    // The schema offers four modes; "confirm", which execute() accepts as well, is not advertised.
    EXPECT_EQ(properties->at("mode").ifObject()->at("enum"),
              JSONValue(JSONValue::Array{"text", "choice", "confirmation", "file"}));
}

} // namespace
} // namespace RuvoHarness
