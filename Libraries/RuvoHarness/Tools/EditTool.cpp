/*
 * Edits a file by exact text match. The execute method checks the arguments, then that the session
 * has read the file, and counts the matches before it decides between replacing all of them and
 * replacing the only one. The new content is built in memory, so a refusal before the final write
 * leaves the file untouched.
 */
#include <RuvoHarness/Tools/EditTool.hpp>

#include <RuvoHarness/Tools/ToolSchemaParts.hpp>

#include <RuvoHarness/Tools/InternalToolName.hpp>
#include <RuvoHarness/Tools/TextFiles.hpp>
#include <RuvoHarness/Tools/ToolArguments.hpp>
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>
#include <RuvoHarness/Tools/ToolPathHelper.hpp>
#include <RuvoHarness/Tools/ToolSessionState.hpp>

namespace RuvoHarness {

namespace {

using Kind = ToolResultFailure::Kind;

constexpr auto failure = ToolSchemaParts::recoverableFailure;

constexpr auto schema = ToolSchemaParts::object;

/// Non-overlapping occurrences, scanned from the start; none for an empty needle.
std::size_t occurrences(std::string_view text, std::string_view needle) {
    // Searching for an empty needle succeeds without moving forward, so the loop below would never
    // end. As a result, execute reports an empty old_string as not found.
    if (needle.empty()) {
        return 0;
    }
    std::size_t count = 0;
    // Resuming after the match makes "aa" occur once in "aaa". replacingAll steps the same way, so
    // the count that execute reports equals the replacements made.
    for (std::size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + needle.size())) {
        ++count;
    }
    return count;
}

// The needle must not be empty, or `from` would never advance; execute ensures this by returning
// when the count is 0. Inserted text is not scanned again, so replacing "a" with "aa" ends after
// one pass.
std::string replacingAll(std::string_view text, std::string_view needle, std::string_view replacement) {
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, from)) {
        result.append(text.substr(from, at - from)).append(replacement);
        from = at + needle.size();
    }
    result.append(text.substr(from));
    return result;
}

} // namespace

std::string EditTool::name() const {
    return std::string(InternalToolName::edit);
}

std::string EditTool::description() const {
    return "Replace exact occurrences of old_string with new_string in a file. Requires that the file has been read "
           "in this session. By default the old_string must be unique; pass replace_all: true to substitute every "
           "occurrence.";
}

JSONValue EditTool::inputSchema() const {
    return schema(
        {"file_path", "old_string", "new_string"},
        {{"file_path", "string"}, {"old_string", "string"}, {"new_string", "string"}, {"replace_all", "boolean"}});
}

ToolOutcome EditTool::execute(const JSONValue::Object& arguments, const ToolExecutionContext& context) const {
    const std::string filePath = requireString(arguments, "file_path");
    const std::string oldString = requireString(arguments, "old_string");
    const std::string newString = requireString(arguments, "new_string");
    const bool replaceAll = optionalBool(arguments, "replace_all").value_or(false);
    // Refused before the file is touched, as the edit would change nothing yet be reported as a
    // success.
    if (oldString == newString) {
        return failure(Kind::validationFailure, "old_string and new_string must differ");
    }
    // The same resolved path is used for the session check, the read and the write, so a relative
    // file_path is looked up in its resolved form.
    const std::string path = ToolPathHelper::resolve(filePath, context.cwd()).path();
    if (!context.session().hasRead(path)) {
        return failure(Kind::validationFailure, "Edit requires that " + path + " has been Read in this session first");
    }
    // The file is read afresh, so matching runs on what is on disk now, not on what the earlier
    // Read returned.
    const auto text = TextFiles::readUTF8(path);
    if (!text) {
        return failure(Kind::unknown, "Failed to read " + path + ": " + text.error());
    }
    const std::size_t count = occurrences(*text, oldString);
    if (count == 0) {
        return failure(Kind::notFound, "old_string not found in " + path);
    }
    std::string updated;
    if (replaceAll) {
        updated = replacingAll(*text, oldString, newString);
    } else if (count > 1) {
        return failure(Kind::validationFailure, "old_string matches " + std::to_string(count) + " locations in " +
                                                    path +
                                                    "; pass replace_all: true or include more context to make "
                                                    "it unique");
    } else {
        // The count is exactly 1 here, so find cannot return npos and both substr calls stay in
        // range.
        const std::size_t at = text->find(oldString);
        updated = text->substr(0, at) + newString + text->substr(at + oldString.size());
    }
    if (auto written = TextFiles::writeAtomically(path, updated); !written) {
        return failure(Kind::unknown, "Failed to write " + path + ": " + written.error());
    }
    // The count comes from the text before the edit: 1 gives "1 replacement", 3 gives "3
    // replacements".
    return ToolOutcome::success(
        "Edited " + path + " (" + std::to_string(count) + " replacement" + (count == 1 ? "" : "s") + ")", std::nullopt);
}

} // namespace RuvoHarness
