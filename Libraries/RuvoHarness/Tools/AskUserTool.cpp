/*
 * Turns a model's question into one call on the user-interaction delegate and the reply into a
 * tool outcome. execute reads the arguments, maps the mode word to AskUserOptions, and only then
 * looks for a delegate, so malformed arguments are reported even in a run without one. Replies
 * come back as plain text, with the file case handed to fileOutcome, which needs the same options
 * again to apply the type filter. Nothing is kept between calls: what one question needs lives in
 * locals.
 */
#include <RuvoHarness/Tools/AskUserTool.hpp>

#include <RuvoHarness/Tools/ToolSchemaParts.hpp>

#include <RuvoHarness/Model/UserInteractionDelegate.hpp>
#include <RuvoHarness/Model/UserInteractionError.hpp>
#include <RuvoHarness/Tools/InternalToolName.hpp>
#include <RuvoHarness/Tools/ToolArguments.hpp>
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace RuvoHarness {

namespace {

using Kind = ToolResultFailure::Kind;

constexpr auto failure = ToolSchemaParts::recoverableFailure;

/// The string elements of an array argument, in order; absent when the argument is not an array.
std::optional<std::vector<std::string>> strings(const JSONValue::Object& arguments, const std::string& key) {
    // Elements that are not strings are skipped without an error: ["a", 3] gives one entry and [3]
    // gives an empty list, which callers can tell apart from the absent result for a missing key
    // or a non-array.
    const auto found = arguments.find(key);
    if (found == arguments.end() || !found->second.ifArray()) {
        return std::nullopt;
    }
    std::vector<std::string> result;
    for (const auto& element : *found->second.ifArray()) {
        if (const auto* text = element.ifString()) {
            result.push_back(*text);
        }
    }
    return result;
}

ToolOutcome fileOutcome(const std::vector<FileAttachment>& files, const AskUserOptions& options) {
    // An empty list counts as a cancellation. It is tested first, since the filter below would
    // also end with no paths and blame the types instead.
    if (files.empty()) {
        return failure(Kind::unknown, "User canceled the file selection.");
    }
    const auto* accepted = options.ifFiles();
    if (!accepted) {
        return failure(Kind::internalError, "Unexpected state: files answer with non-file options.");
    }
    std::vector<std::string> paths;
    std::vector<std::string> received;
    for (const auto& file : files) {
        received.push_back(file.mimeType);
        const auto& types = accepted->mimeTypes;
        if (types.empty() || std::find(types.begin(), types.end(), file.mimeType) != types.end()) {
            paths.push_back(file.url.path());
        }
    }
    // With files selected, this holds only if a filter was set, so the message has at least one
    // accepted type to list.
    if (paths.empty()) {
        return failure(Kind::validationFailure,
                       fmt::format("No selected files match the accepted types: {}. Received: {}.",
                                   fmt::join(accepted->mimeTypes, ", "), fmt::join(received, ", ")));
    }
    return ToolOutcome::success(fmt::format("{}", fmt::join(paths, "\n")), std::nullopt);
}

} // namespace

std::string AskUserTool::name() const {
    return std::string(InternalToolName::askUser);
}

std::string AskUserTool::description() const {
    return "Ask the user a question and wait for their answer. Use when you need information or a decision you cannot "
           "infer, look up, or safely assume \u2014 and ask before taking other actions rather than guessing or "
           "substituting. If the request needs a specific file, attachment, or document that wasn't provided, call "
           "this with mode 'file' to request it (don't search for a substitute or proceed without it). Modes: 'file' "
           "to request file attachment(s) (supports 'mimeTypes' filter and 'allowsMultiple') \u2014 use this "
           "whenever a needed file is missing; 'choice' to pick from a fixed set of options (provide 'choices'); "
           "'confirmation' for yes/no; 'text' for free-form input. Make the question specific: name what's blocking "
           "you and, when relevant, offer a concrete alternative.";
}

// The enum and the stated defaults are a promise that execute has to match: 'text' and true are
// repeated there as value_or fallbacks, and a mode added here needs its own branch there.
JSONValue AskUserTool::inputSchema() const {
    using ToolSchemaParts::property;
    auto stringArray = [](const char* description) {
        return JSONValue::Object{
            {"type", "array"}, {"items", JSONValue::Object{{"type", "string"}}}, {"description", description}};
    };
    JSONValue::Object mode = property("string", "Answer mode. Defaults to 'text'.");
    mode.emplace("enum", JSONValue::Array{"text", "choice", "confirmation", "file"});
    return JSONValue::Object{
        {"type", "object"},
        {"required", JSONValue::Array{"question"}},
        {"properties",
         JSONValue::Object{
             {"question", property("string", "The question to ask the user.")},
             {"mode", mode},
             {"choices", stringArray("Required when mode is 'choice'. List of selectable options.")},
             {"mimeTypes", stringArray("Optional. Applicable only when mode is 'file'. Restricts accepted file types "
                                       "(e.g. [\"image/png\", \"image/jpeg\"]).")},
             {"allowsMultiple", property("boolean", "Optional. Applicable only when mode is 'file'. Allows selecting "
                                                    "more than one file. Defaults to true.")},
             {"context", property("string", "Optional preamble shown before the question.")},
         }},
    };
}

ToolOutcome AskUserTool::execute(const JSONValue::Object& arguments, const ToolExecutionContext& context) const {
    const std::string question = requireString(arguments, "question");
    const std::string mode = optionalString(arguments, "mode").value_or("text");
    const std::optional<std::string> preamble = optionalString(arguments, "context");

    // Only the comparison ignores case, so 'File' selects file mode; the error for an unknown mode
    // quotes the spelling as sent.
    const std::string word = Platform::Foundation::Unicode::lowercased(mode);
    std::optional<AskUserOptions> options;
    if (word == "text") {
        options = AskUserOptions::text();
    } else if (word == "confirmation" || word == "confirm") {
        // The short form 'confirm' is accepted too, although the schema offers just
        // 'confirmation'.
        options = AskUserOptions::confirmation();
    } else if (word == "choice") {
        auto choices = strings(arguments, "choices");
        if (!choices) {
            return failure(Kind::validationFailure, "AskUser mode 'choice' requires a 'choices' array.");
        }
        // Also catches an array holding no strings at all, since strings() drops other elements.
        if (choices->empty()) {
            return failure(Kind::validationFailure, "AskUser 'choices' must contain at least one entry.");
        }
        options = AskUserOptions::choice(std::move(*choices));
    } else if (word == "file") {
        // A missing or non-array mimeTypes becomes an empty filter, which fileOutcome reads as
        // accepting every type.
        options = AskUserOptions::files(strings(arguments, "mimeTypes").value_or(std::vector<std::string>{}),
                                        optionalBool(arguments, "allowsMultiple").value_or(true));
    } else {
        return failure(Kind::validationFailure,
                       "Unknown AskUser mode '" + mode + "'. Use text, choice, confirmation, or file.");
    }

    const auto& delegate = context.userDelegate();
    if (!delegate) {
        return failure(Kind::internalError,
                       "AskUser requires an interactive UserInteractionDelegate; none is wired in this run.");
    }
    std::optional<UserAnswer> answer;
    try {
        answer = delegate->askUser(question, *options, preamble);
    } catch (const Platform::Concurrency::CancellationError&) {
        // Rethrown ahead of catch (...), which would otherwise turn a cancelled call into an
        // ordinary failed outcome.
        throw;
    } catch (const UserInteractionError& error) {
        switch (error.kind()) {
        case UserInteractionError::Case::canceled:
            return failure(Kind::unknown, "User canceled the question.");
        case UserInteractionError::Case::invalidChoice:
            return failure(Kind::validationFailure, "Invalid choice: " + error.payload());
        case UserInteractionError::Case::noDelegateAvailable:
            return failure(Kind::unknown, "AskUser failed: " + error.description());
        }
    } catch (...) {
        return failure(Kind::unknown, "AskUser failed: " + Platform::Core::describe(std::current_exception()));
    }

    // Each accessor is dereferenced unchecked because the case has just established which kind the
    // answer holds.
    switch (answer->kind()) {
    case UserAnswer::Case::text:
        return ToolOutcome::success(answer->ifText()->text, std::nullopt);
    case UserAnswer::Case::choice:
        return ToolOutcome::success(answer->ifChoice()->value, std::nullopt);
    case UserAnswer::Case::confirmed:
        // Declining is still an answer, so it is a success with the text 'no', not a failure.
        return ToolOutcome::success(answer->ifConfirmed()->confirmed ? "yes" : "no", std::nullopt);
    case UserAnswer::Case::files:
        return fileOutcome(answer->ifFiles()->files, *options);
    }
    return failure(Kind::unknown, "AskUser failed: unknown answer");
}

} // namespace RuvoHarness
