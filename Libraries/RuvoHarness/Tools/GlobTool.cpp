/*
 * Finds files by glob below a folder and returns their paths, one per line. The execute method
 * walks the tree, keeps each match with its modification time, then sorts and cuts the list. The
 * pattern is tested against the walk's match path while the resolved path is printed, so for a
 * link the two can differ.
 */
#include <RuvoHarness/Tools/GlobTool.hpp>

#include <RuvoHarness/Tools/ToolSchemaParts.hpp>

#include <RuvoHarness/Tools/CompiledGlob.hpp>
#include <RuvoHarness/Tools/FileTreeWalk.hpp>
#include <RuvoHarness/Tools/InternalToolName.hpp>
#include <RuvoHarness/Tools/ToolArguments.hpp>
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>
#include <RuvoHarness/Tools/ToolPathHelper.hpp>

#include <algorithm>
#include <filesystem>

namespace RuvoHarness {

namespace fs = std::filesystem;

std::string GlobTool::name() const {
    return std::string(InternalToolName::glob);
}

std::string GlobTool::description() const {
    return "Match files by glob pattern. Supports **, *, ?, character classes [abc], and brace expansion {a,b,c}. "
           "Results are sorted by modification time, most recent first.";
}

JSONValue GlobTool::inputSchema() const {
    using ToolSchemaParts::property;
    // Only the pattern is required. The default of 200 in the head_limit text must agree with the
    // one in execute.
    return JSONValue::Object{
        {"type", "object"},
        {"required", JSONValue::Array{"pattern"}},
        {"properties",
         JSONValue::Object{
             {"pattern", property("string", "Glob pattern, e.g. '**/*.cpp' or 'Sources/**/*.{cpp,md}'")},
             {"path", property("string", "Search root (defaults to cwd)")},
             {"head_limit", property("integer", "Maximum number of paths to return (default 200)")},
         }},
    };
}

ToolOutcome GlobTool::execute(const JSONValue::Object& arguments, const ToolExecutionContext& context) const {
    const std::string pattern = requireString(arguments, "pattern");
    const auto path = optionalString(arguments, "path");
    // An empty path is treated like a missing one and searches the current directory.
    const auto folder = path && !path->empty() ? ToolPathHelper::resolve(*path, context.cwd()) : context.cwd();
    // A limit of 0 or below is raised to 1.
    const std::int64_t limit = std::max<std::int64_t>(1, optionalInt(arguments, "head_limit").value_or(200));

    const std::string folderPath = folder.path();
    std::error_code error;
    // Tested before the walk so that a missing folder is reported as not found, not as a failed
    // enumeration.
    if (!fs::exists(folderPath, error)) {
        return ToolOutcome::failure(ToolResultFailure::Kind::notFound, "Path not found: " + folderPath, true,
                                    std::nullopt);
    }
    const auto globs = CompiledGlob::compile(pattern);

    struct Found {
        std::string path;
        fs::file_time_type modified;
    };
    std::vector<Found> found;
    const auto walk = FileTreeWalk::open(folderPath);
    // An absent walk, from a folder that cannot be resolved, short-circuits to false and shares
    // the failure below. A cancellation passes through as an exception, and the matches so far are
    // dropped.
    const bool walked = walk && walk->forEach(context.interruptionSignal(), [&](const FileTreeWalk::Item& item) {
        std::error_code flagError;
        // No folder is a package on this platform, so folders are never candidates.
        if (item.entry.is_directory(flagError) && !item.entry.is_symlink(flagError)) {
            return;
        }
        if (!CompiledGlob::anyMatches(globs, item.matchPath)) {
            return;
        }
        std::error_code dateError;
        auto modified = item.entry.last_write_time(dateError);
        // An item whose time cannot be read, such as a broken link, gets the earliest time and so
        // sorts last instead of being lost.
        found.push_back({item.resolvedPath, dateError ? fs::file_time_type::min() : modified});
    });
    if (!walked) {
        return ToolOutcome::failure(ToolResultFailure::Kind::unknown, "Failed to enumerate " + folderPath, true,
                                    std::nullopt);
    }
    // The sort is stable, so items with equal times keep the order of the walk.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.modified > b.modified; });
    // Cutting after the sort keeps the newest: of 500 matches with the default limit, the 200 most
    // recent remain. The whole tree is therefore walked whatever the limit.
    if (static_cast<std::int64_t>(found.size()) > limit) {
        found.resize(static_cast<std::size_t>(limit));
    }
    std::string text;
    for (const auto& item : found) {
        if (!text.empty()) {
            text += '\n';
        }
        text += item.path;
    }
    // Finding nothing is a success with a fixed text, not a failure.
    return ToolOutcome::success(text.empty() ? "(no matches)" : text, std::nullopt);
}

} // namespace RuvoHarness
