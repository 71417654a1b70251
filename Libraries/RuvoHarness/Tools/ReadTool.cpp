/*
 * Serves a window of numbered lines from a UTF-8 text file. A call resolves the path, checks that
 * it exists, refuses it by extension, and only then maps the file and validates its bytes. A file
 * that passes is recorded in the session, and the requested lines are copied out of the mapping.
 * The extension table feeds the refusal check, which compares each looked-up type with the list
 * built in the constructor. A missing or unreadable file comes back as a failure outcome, while a
 * refused format is thrown.
 */
#include <RuvoHarness/Tools/ReadTool.hpp>

#include <RuvoHarness/Tools/ToolSchemaParts.hpp>

#include <RuvoHarness/Tools/InternalToolName.hpp>
#include <RuvoHarness/Tools/TextFiles.hpp>
#include <RuvoHarness/Tools/ToolArguments.hpp>
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>
#include <RuvoHarness/Tools/ToolPathHelper.hpp>
#include <RuvoHarness/Tools/ToolSessionState.hpp>

#include <Platform/Foundation/JSONWriter.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <utility>

namespace RuvoHarness {

namespace {

using Platform::Foundation::UniformType;

// Extensions of the refused families. Only these are looked up, so source files are never refused by a registry
// that files them under another type (".ts" is TypeScript here, not an MPEG transport stream).
constexpr auto extensionTypes = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"rtf", "application/rtf"},
    {"pdf", "application/pdf"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"bmp", "image/bmp"},
    {"tif", "image/tiff"},
    {"tiff", "image/tiff"},
    {"webp", "image/webp"},
    {"heic", "image/heic"},
    {"heif", "image/heif"},
    {"ico", "image/vnd.microsoft.icon"},
    {"icns", "image/x-icns"},
    {"svg", "image/svg+xml"},
    {"psd", "image/vnd.adobe.photoshop"},
    {"avif", "image/avif"},
    {"mp3", "audio/mpeg"},
    {"wav", "audio/x-wav"},
    {"aac", "audio/aac"},
    {"m4a", "audio/mp4"},
    {"flac", "audio/flac"},
    {"ogg", "audio/ogg"},
    {"oga", "audio/ogg"},
    {"opus", "audio/opus"},
    {"aif", "audio/x-aiff"},
    {"aiff", "audio/x-aiff"},
    {"wma", "audio/x-ms-wma"},
    {"mid", "audio/midi"},
    {"midi", "audio/midi"},
    {"mp4", "video/mp4"},
    {"m4v", "video/x-m4v"},
    {"mov", "video/quicktime"},
    {"avi", "video/x-msvideo"},
    {"mkv", "video/x-matroska"},
    {"webm", "video/webm"},
    {"wmv", "video/x-ms-wmv"},
    {"flv", "video/x-flv"},
    {"mpg", "video/mpeg"},
    {"mpeg", "video/mpeg"},
    {"3gp", "video/3gpp"},
    {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
});

// Changes only A to Z, whatever the locale; bytes of multi-byte UTF-8 characters pass through as
// they are.
std::string lowercasedASCII(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return result;
}

std::string numbered(std::size_t number, std::string_view line) {
    return fmt::format("{:>6}\t{}", number, line);
}

} // namespace

ReadTool::ReadTool() : ReadTool(Settings{}) {}

// The table above yields concrete types such as image/png, while this list holds image, audio and
// video as whole families; execute therefore tests with conforms, not equality.
ReadTool::ReadTool(Settings settings)
    : settings_(settings), unsupportedDocumentTypes_{
          UniformType("application/rtf"),
          UniformType::pdf(),
          UniformType::image(),
          UniformType::audio(),
          UniformType::video(),
          UniformType("application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
          UniformType("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
          UniformType("application/vnd.openxmlformats-officedocument.presentationml.presentation"),
      } {}

// The table's keys are lower case, so the argument is folded first: "PDF" finds "pdf". An empty or
// unlisted extension gives none, and execute then leaves the decision to the UTF-8 check.
std::optional<UniformType> ReadTool::typeOfExtension(std::string_view ext) {
    const std::string key = lowercasedASCII(ext);
    for (const auto& [extension, mimeType] : extensionTypes) {
        if (extension == key) {
            return UniformType(std::string(mimeType));
        }
    }
    return std::nullopt;
}

std::string ReadTool::name() const {
    return std::string(InternalToolName::read);
}

std::string ReadTool::description() const {
    // The 2000 lines and the starting offset of 1 named here repeat the defaults in execute;
    // change them together.
    return "Read a file from the local filesystem. Returns up to 2000 lines starting at offset 1 by default. Pass "
           "offset (1-based line number) and limit to page through large files.\n\nSupports plain-text files only "
           "(source code, JSON, YAML, Markdown, HTML, XML, etc.). Document formats (PDF, RTF, Word/Excel/PowerPoint), "
           "images, and audio/video files are not supported.";
}

JSONValue ReadTool::inputSchema() const {
    using ToolSchemaParts::property;
    // The schema states no bounds for offset and limit; execute brings low values into range
    // itself.
    return JSONValue::Object{
        {"type", "object"},
        {"required", JSONValue::Array{"file_path"}},
        {"properties",
         JSONValue::Object{
             {"file_path", property("string", "Absolute or relative file path")},
             {"offset", property("integer", "1-based starting line")},
             {"limit", property("integer", "Maximum lines to return")},
         }},
    };
}

ToolOutcome ReadTool::execute(const JSONValue::Object& arguments, const ToolExecutionContext& context) const {
    const std::string filePath = requireString(arguments, "file_path");
    const std::string path = ToolPathHelper::resolve(filePath, context.cwd()).path();

    std::error_code error;
    // The error code overload doesn't throw: a path whose status can't be determined also counts
    // as not found.
    if (!std::filesystem::exists(path, error)) {
        return ToolOutcome::failure(ToolResultFailure::Kind::notFound, "File not found: " + path, false, std::nullopt);
    }
    const std::string fileName = std::filesystem::path(path).filename().string();
    // The last dot decides: "a.tar.gz" gives "gz", ".bashrc" gives "bashrc", and a name without a
    // dot gives an empty extension.
    const std::size_t dot = fileName.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
    if (const auto type = typeOfExtension(ext)) {
        for (const auto& refused : unsupportedDocumentTypes_) {
            if (type->conforms(refused)) {
                // Thrown before the file is opened, so a refused file is never recorded as read.
                // The message gets the extension in its original case.
                throw Failure::unsupportedFileFormat(ext);
            }
        }
    }

    const std::int64_t offset = optionalInt(arguments, "offset").value_or(1);
    // Offset 5 skips four lines. Zero and negative offsets start at the first line, and testing
    // before the cast keeps a negative value from wrapping to a huge count.
    const std::size_t start = offset >= 2 ? static_cast<std::size_t>(offset - 1) : 0;
    // A limit of zero or less still returns one line; there is no upper cap.
    const std::int64_t limit = std::max<std::int64_t>(1, optionalInt(arguments, "limit").value_or(2000));

    auto mapped = TextFiles::MappedFile::open(path, settings_.maxFileBytes);
    if (mapped && !Platform::Foundation::isValidUTF8(mapped->bytes())) {
        // Replacing the mapping with an error lets invalid text leave through the same failure
        // return as a file that couldn't be opened.
        mapped = std::unexpected(std::string("The file is not valid UTF-8 text"));
    }
    if (!mapped) {
        return ToolOutcome::failure(ToolResultFailure::Kind::unknown, "Failed to read " + path + ": " + mapped.error(),
                                    true, std::nullopt);
    }
    // Recorded before the window is cut: a read past the end still counts as a read.
    context.session().recordRead(path);

    // Lines are split at line feeds and the piece after the last one is a line; only the window is visited.
    const std::string_view whole = mapped->bytes();
    std::size_t begin = 0;
    std::size_t index = 0;
    // Stopping early leaves index below start, which marks an offset past the end; the output then
    // stays empty and the call still succeeds. For "a\nb\n", offset 3 reaches the empty third
    // line, and offset 4 stops here.
    for (; index < start; ++index) {
        const std::size_t feed = whole.find('\n', begin);
        if (feed == std::string_view::npos) {
            break;
        }
        begin = feed + 1;
    }
    std::string output;
    if (index == start) {
        // Empty text still yields one line, numbered 1 with nothing after the tab.
        for (std::int64_t taken = 0; taken < limit; ++taken, ++index) {
            const std::size_t feed = whole.find('\n', begin);
            // The feed goes before every line but the first, so the output gets no extra feed at
            // its end.
            if (taken > 0) {
                output += '\n';
            }
            // Without a further feed, the npos count takes the rest of the text. A carriage return
            // before the feed stays in the line.
            output += numbered(index + 1, whole.substr(begin, feed == std::string_view::npos ? feed : feed - begin));
            if (feed == std::string_view::npos) {
                break;
            }
            // At most the size of the text, so the next find and substr stay in range even after a
            // final feed.
            begin = feed + 1;
        }
    }
    return ToolOutcome::success(std::move(output), std::nullopt);
}

} // namespace RuvoHarness
