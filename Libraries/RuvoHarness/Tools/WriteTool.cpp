/*
 * Replaces a file's whole content with the given text and then marks the path as read for the
 * session. Each check or write that fails returns a recoverable outcome before the mark is made,
 * so only a completed write is recorded.
 */
#include <RuvoHarness/Tools/WriteTool.hpp>

#include <RuvoHarness/Tools/ToolSchemaParts.hpp>

#include <RuvoHarness/Tools/InternalToolName.hpp>
#include <RuvoHarness/Tools/TextFiles.hpp>
#include <RuvoHarness/Tools/ToolArguments.hpp>
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>
#include <RuvoHarness/Tools/ToolPathHelper.hpp>
#include <RuvoHarness/Tools/ToolSessionState.hpp>

#include <Platform/Foundation/JSONWriter.hpp>

#include <algorithm>

namespace RuvoHarness {

namespace {

using Kind = ToolResultFailure::Kind;

constexpr auto failure = ToolSchemaParts::recoverableFailure;

constexpr auto schema = ToolSchemaParts::object;

} // namespace

std::string WriteTool::name() const {
    return std::string(InternalToolName::write);
}

std::string WriteTool::description() const {
    return "Write text content to a file, replacing it if it exists. The parent directory must already exist. Use "
           "Edit instead for in-place modifications to avoid clobbering content.";
}

JSONValue WriteTool::inputSchema() const {
    return schema({"file_path", "content"}, {{"file_path", "string"}, {"content", "string"}});
}

ToolOutcome WriteTool::execute(const JSONValue::Object& arguments, const ToolExecutionContext& context) const {
    const std::string filePath = requireString(arguments, "file_path");
    const std::string content = requireString(arguments, "content");
    const std::string path = ToolPathHelper::resolve(filePath, context.cwd()).path();
    // Checked before the write, so rejected content leaves an existing file as it was.
    if (!Platform::Foundation::isValidUTF8(content)) {
        return failure(Kind::validationFailure, "Content is not valid UTF-8");
    }
    if (auto written = TextFiles::writeAtomically(path, content); !written) {
        return failure(Kind::unknown, "Failed to write " + path + ": " + written.error());
    }
    // Lookups compare exact strings, so the resolved path is recorded and not the argument as
    // given. A later hasRead with that path then succeeds without a separate read.
    context.session().recordRead(path);
    // Counts newlines plus one, so empty content reports 1 line. The size beside it is in bytes,
    // not characters.
    const auto lines = std::count(content.begin(), content.end(), '\n') + 1;
    return ToolOutcome::success("Wrote " + std::to_string(content.size()) + " bytes (" + std::to_string(lines) +
                                    " lines) to " + path,
                                std::nullopt);
}

} // namespace RuvoHarness
