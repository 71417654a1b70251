/*
 * Builds the model-facing texts that depend on run-time values: the reminder of deferred tools and
 * the notice that stands in for oversized output. Both are plain concatenation with nothing
 * escaped, so names, descriptions and previews appear exactly as given. The two notice overloads
 * differ only in whose home folder shortens the path, and share one helper so that their wording
 * can't drift apart.
 */
#include <RuvoHarness/Model/HarnessPrompt.hpp>

#include <Platform/Foundation/Unicode.hpp>
#include <RuvoFoundationExtensions/PathTilde.hpp>

namespace RuvoHarness {

std::string HarnessPrompt::deferredToolsSuffix(const std::vector<DeferredTool>& tools) {
    std::string text = "<system-reminder kind=\"deferred tools\">\n"
                       "Tools below may not yet be loaded - call ToolSearch if you don't see them in your tool list. "
                       "Attempt to call the tool from this list that was not loaded will fail with "
                       "InputValidationError. Use ToolSearch with query \"select:<name>[,<name>...]\" to load tool "
                       "schemas before calling them:\n";
    for (std::size_t i = 0; i < tools.size(); ++i) {
        // The separator goes before every entry but the first, so no stray line break follows the
        // last one. An empty list still gives the header and closing tag, with a blank line
        // between them.
        if (i > 0) {
            text += '\n';
        }
        text += tools[i].name + " \u2014 " + tools[i].description;
    }
    text += "\n</system-reminder>";
    return text;
}

namespace {

// Copies the preview whole, so any cutting is up to the caller. The stated length is counted from
// that same text: five graphemes give "first 5 chars" however many bytes they take.
std::string noticeText(const std::string& shownPath, std::int64_t estimatedTokens, std::string_view preview) {
    return "<persisted-output>\n<persisted-file-path>" + shownPath + "</persisted-file-path>\nOutput too large (~" +
           std::to_string(estimatedTokens) +
           " tokens); the full output is in the file above.\nRead it in parts with offset and limit, or search it "
           "for specific content.\nPreview (first " +
           std::to_string(Platform::Foundation::Unicode::graphemeCount(preview)) + " chars):\n" + std::string(preview) +
           "...\n</persisted-output>";
}

} // namespace

std::string HarnessPrompt::persistedOutputNotice(std::string_view path, std::int64_t estimatedTokens,
                                                 std::string_view preview) {
    return noticeText(RuvoFoundationExtensions::abbreviatingWithTilde(path), estimatedTokens, preview);
}

std::string HarnessPrompt::persistedOutputNotice(std::string_view path, std::int64_t estimatedTokens,
                                                 std::string_view preview, const std::filesystem::path& home) {
    return noticeText(RuvoFoundationExtensions::abbreviatingWithTilde(path, home), estimatedTokens, preview);
}

} // namespace RuvoHarness
