/*
 * Decides by estimated tokens whether a tool's textual output goes to the model or into a private
 * file. Text and JSON parts are separated from the rest and flattened for measuring; above the
 * threshold they are rendered again in a more readable form, written out and replaced by a single
 * notice. If that fails, the notice is built from the flattened text instead, so the caller gets
 * an outcome either way.
 */
#include <RuvoHarness/Engine/ToolResultOffloader.hpp>

#include <RuvoHarness/Engine/FolderRemoval.hpp>
#include <RuvoHarness/Engine/Paths.hpp>
#include <RuvoHarness/Engine/TokenEstimator.hpp>
#include <RuvoHarness/Model/HarnessPrompt.hpp>
#include <RuvoHarness/Model/SharedJSONCoders.hpp>
#include <RuvoHarness/Sessions/AtomicFileWrite.hpp>
#include <RuvoHarness/Sessions/SessionFileError.hpp>
#include <RuvoHarness/Tracing/SpanHandle.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/PrivateFolder.hpp>
#include <Platform/Foundation/UUID.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace RuvoHarness {
namespace {

namespace fs = std::filesystem;

Platform::Foundation::JSONEncoder makePrettyEncoder() {
    Platform::Foundation::JSONEncodingOptions options;
    options.prettyPrinted = true;
    options.sortedKeys = true;
    options.escapesSlashes = false;
    return Platform::Foundation::JSONEncoder(options);
}

struct FileContent {
    std::string text;
    bool isJSON = false;
};

// Counts whole graphemes, so a preview never ends inside a character; a negative count gives an
// empty prefix. The view points into `text` and must not outlive it.
std::string_view prefixOf(std::string_view text, std::int64_t characters) {
    return Platform::Foundation::Unicode::graphemePrefix(
        text, static_cast<std::size_t>(std::max<std::int64_t>(characters, 0)));
}

/// Writes `content` as a new file of the session's tool-results cache and gives its path. What a tool read is the
/// user's alone: the folders made for it are 0700 and the file 0600.
fs::path writeOffloadedFile(const std::string& content, std::string_view toolUseID, std::string_view sessionID,
                            std::string_view extension) {
    const fs::path folder = Paths::toolResultsCacheDir(sessionID).filePath();
    try {
        Platform::Foundation::makePrivateFolders(folder);
    } catch (const fs::filesystem_error& error) {
        throw SessionFileError("create the folder", error.path1(), error.code());
    }
    // The first 12 characters are eight hex digits, a dash and three more digits, such as
    // "3f2504e0-4f8" after lowering. They keep files for the same tool use apart.
    std::string random = Platform::Foundation::UUID::random().uuidString().substr(0, 12);
    std::ranges::transform(random, random.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const fs::path file = folder / (Paths::sessionFolderName(toolUseID) + "-" + random + "." + std::string(extension));
    writeFileAtomically(file, content, 0600);
    return file;
}

} // namespace

ToolResultOffloader::ToolResultOffloader(std::int64_t thresholdTokens, std::int64_t previewChars)
    : thresholdTokens_(thresholdTokens), previewChars_(previewChars), prettyEncoder_(makePrettyEncoder()) {}

ToolOutcome ToolResultOffloader::offload(const ToolOutcome& outcome, std::string_view toolUseID,
                                         std::string_view sessionID,
                                         const std::shared_ptr<const SpanHandle>& span) const {
    // Pointers suffice for the textual parts because `outcome` is not changed here; the others are
    // copied, since they are moved into the result later.
    std::vector<const ToolResult*> textual;
    std::vector<ToolResult> others;
    for (const auto& part : outcome.blocks) {
        if (part.ifText() || part.ifJSON()) {
            textual.push_back(&part);
        } else {
            others.push_back(part);
        }
    }
    std::string flattened;
    for (std::size_t index = 0; index < textual.size(); ++index) {
        if (index > 0) {
            flattened += '\n';
        }
        flattened += textual[index]->flattened(defaultJSONEncoder());
    }
    // An estimate equal to the threshold still passes: with 1000, an output of 1000 tokens stays
    // and one of 1001 is moved out.
    if (TokenEstimator::estimate(flattened) <= thresholdTokens_) {
        return outcome;
    }

    std::vector<FileContent> contents;
    for (const ToolResult* part : textual) {
        if (const auto* object = part->ifJSON()) {
            try {
                contents.push_back({prettyEncoder_.encode(JSONValue(*object)), true});
            } catch (const Platform::Core::Error&) {
                // The compact form stands in when pretty-printing fails, and the part still counts
                // as JSON for the file extension.
                contents.push_back({part->flattened(defaultJSONEncoder()), true});
            }
            continue;
        }
        const std::string& text = *part->ifText();
        FileContent content{text, false};
        try {
            const auto value = defaultJSONDecoder().decode<JSONValue>(text);
            // Only arrays and objects are reformatted. Text such as "42" or "true" also decodes,
            // but stays plain text exactly as the tool gave it. `content` is assigned only after
            // encoding has succeeded, so a failure there leaves the original text in place.
            if (value.ifArray() || value.ifObject()) {
                content = {prettyEncoder_.encode(value), true};
            }
        } catch (const Platform::Core::Error&) {
            // Not JSON: written as it came.
        }
        contents.push_back(std::move(content));
    }
    std::string content;
    for (std::size_t index = 0; index < contents.size(); ++index) {
        if (index > 0) {
            content += '\n';
        }
        content += contents[index].text;
    }
    // Several JSON parts joined by newlines are no longer one JSON document, so they get the "txt"
    // extension.
    const bool singleJSON = contents.size() == 1 && contents.front().isJSON;

    std::string notice;
    try {
        const fs::path file = writeOffloadedFile(content, toolUseID, sessionID, singleJSON ? "json" : "txt");
        // Size and preview are taken from `content`, what the file really holds; pretty-printing
        // can make it longer than the flattened text that was measured.
        notice = HarnessPrompt::persistedOutputNotice(file.string(), TokenEstimator::estimate(content),
                                                      prefixOf(content, previewChars_));
    } catch (const std::exception& error) {
        if (span) {
            span->recordError(error);
        }
        // The fallback cuts the flattened text, the form the model would otherwise have received.
        // If 5000 characters are counted and 2000 kept, the notice reports 3000 truncated.
        const std::string_view kept = prefixOf(flattened, previewChars_);
        notice = std::string(kept) + "\n... [truncated " +
                 std::to_string(TokenEstimator::characterCount(flattened) - TokenEstimator::characterCount(kept)) +
                 " chars; the full output could not be saved]";
    }

    // Copying the whole outcome and then swapping its blocks carries every other field over. The
    // notice goes first, whatever position the textual parts had.
    ToolOutcome result = outcome;
    result.blocks.clear();
    result.blocks.push_back(ToolResult::text(std::move(notice)));
    std::ranges::move(others, std::back_inserter(result.blocks));
    return result;
}

// The second folder is the one writeOffloadedFile() fills, so once it is removed the paths in
// earlier notices no longer lead to a file.
std::shared_future<bool> AttachmentCache::purge(std::string_view sessionID) {
    return removeInChild(
        {Paths::attachmentsCacheDir(sessionID).filePath(), Paths::toolResultsCacheDir(sessionID).filePath()});
}

} // namespace RuvoHarness
