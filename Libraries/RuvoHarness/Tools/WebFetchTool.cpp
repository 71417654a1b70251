/*
 * Turns an https address into plain text, going to the network only when the disk cache has no
 * fresh entry. A fetched body is read in chunks under a size limit, checked for its status,
 * decoded to UTF-8, stripped if it is HTML, cached whole and only then cut to the caller's limit.
 * Because the cut comes last on both paths, calls with different limits can share one cache file.
 * The shown methods leave the members unchanged after construction, so what calls share is the
 * session and the cache folder.
 */
#include <RuvoHarness/Tools/WebFetchTool.hpp>

#include <RuvoHarness/Engine/Paths.hpp>
#include <RuvoHarness/Engine/RuvoHarnessVersion.hpp>
#include <RuvoHarness/Tools/InternalToolName.hpp>
#include <RuvoHarness/Tools/TextFiles.hpp>
#include <RuvoHarness/Tools/ToolArguments.hpp>
#include <RuvoHarness/Tools/ToolSchemaParts.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/Unicode.hpp>
#include <Platform/HTTP/URLError.hpp>

#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace RuvoHarness {

namespace fs = std::filesystem;
using Platform::Foundation::Date;
using Platform::Foundation::URL;
using Platform::HTTP::URLError;

namespace {

// Only A to Z change, whatever the locale. Bytes of multi-byte UTF-8 characters pass through
// untouched and the length stays the same.
std::string lowercasedFetchASCII(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// Gives a name of fixed length free of slashes, however long the input: 20 digest bytes become 40
// characters, high half first, so 0xAF is written "af".
std::string sha1Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha1(), nullptr);
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(digits[digest[i] >> 4]);
        hex.push_back(digits[digest[i] & 0xF]);
    }
    return hex;
}

/// The text cut to `maxChars` characters with a note of how many were left out.
ToolOutcome truncatedOutcome(const std::string& text, std::int64_t maxChars) {
    namespace Unicode = Platform::Foundation::Unicode;
    // Counting graphemes and not bytes keeps the cut from splitting a multi-byte or combined
    // character. With 10250 characters and a limit of 10000, the note says 250 were omitted; the
    // note itself comes on top of the limit. The limit must not be negative, since it is cast to
    // an unsigned type, and execute passes at least 100.
    const std::size_t count = Unicode::graphemeCount(text);
    const auto limit = static_cast<std::size_t>(maxChars);
    if (count <= limit) {
        return ToolOutcome::success(text, std::nullopt);
    }
    std::string cut(Unicode::graphemePrefix(text, limit));
    cut += "\n... [truncated; " + std::to_string(count - limit) + " chars omitted]";
    return ToolOutcome::success(std::move(cut), std::nullopt);
}

ToolOutcome serviceFailure(std::string message) {
    return ToolSchemaParts::recoverableFailure(ToolResultFailure::Kind::externalServiceError, std::move(message));
}

} // namespace

std::string decodedBody(std::string bytes) {
    if (Platform::Foundation::isValidUTF8(bytes)) {
        return bytes;
    }
    // In Latin-1 each byte is a code point of its own, so this fallback can't fail. Bytes from
    // 0x80 up become two: 0xE9 gives 0xC3 0xA9. Hence the reserve of twice the input size as the
    // worst case.
    std::string latin1;
    latin1.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            latin1.push_back(c);
        } else {
            latin1.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            latin1.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return latin1;
}

// An empty clock function is replaced as well, since calling it in readCache would throw.
WebFetchTool::WebFetchTool(std::shared_ptr<const Platform::HTTP::URLSession> session, std::optional<URL> cacheDirectory,
                           WallClock now, std::size_t maxBodyBytes)
    : session_(session ? std::move(session)
                       : std::make_shared<const Platform::HTTP::URLSession>(sessionConfiguration())),
      cacheDirectory_(cacheDirectory ? std::move(*cacheDirectory)
                                     : Paths::cacheDir().appendingPathComponent("web_fetch", true)),
      now_(now ? std::move(now) : WallClock(&Date::now)), maxBodyBytes_(maxBodyBytes) {}

// These settings apply to the default session alone; one handed to the constructor keeps its own.
Platform::HTTP::URLSessionConfiguration WebFetchTool::sessionConfiguration() {
    Platform::HTTP::URLSessionConfiguration configuration;
    configuration.timeoutIntervalForRequest = 30;
    configuration.timeoutIntervalForResource = 60;
    configuration.maximumRedirects = 10;
    configuration.allowsOnlyHTTPS = true;
    return configuration;
}

std::string WebFetchTool::name() const {
    return std::string(InternalToolName::webFetch);
}

std::string WebFetchTool::description() const {
    return "Fetch a URL via HTTPS, strip HTML to plaintext, and return up to 10000 characters by default. Results are "
           "cached on disk for 5 minutes per URL.";
}

JSONValue WebFetchTool::inputSchema() const {
    using ToolSchemaParts::property;
    return JSONValue::Object{
        {"type", "object"},
        {"required", JSONValue::Array{"url"}},
        {"properties",
         JSONValue::Object{
             {"url", property("string", "Absolute https URL")},
             {"max_chars", property("integer", "Truncate output to N characters (default 10000)")},
         }},
    };
}

std::string WebFetchTool::userAgent() {
    return "RuvoHarness/" + std::string(RuvoHarnessVersion::current) + " (Linux)";
}

Platform::HTTP::URLRequest WebFetchTool::makeFetchRequest(const URL& url) {
    Platform::HTTP::URLRequest request;
    request.method = "GET";
    request.url = url.absoluteString();
    request.setValue(userAgent(), "User-Agent");
    request.setValue("text/html, text/plain;q=0.9, */*;q=0.5", "Accept");
    return request;
}

// The key is the address alone, without the character limit. Two spellings of an address with
// different absolute strings get separate entries.
URL WebFetchTool::cacheFileURL(const URL& url) const {
    return cacheDirectory_.appendingPathComponent(sha1Hex(url.absoluteString()) + ".txt");
}

std::optional<std::string> WebFetchTool::readCache(const URL& url) const {
    const fs::path file = cacheFileURL(url).filePath();
    std::error_code error;
    const auto modified = fs::last_write_time(file, error);
    // A file that doesn't exist is the usual miss, and other errors are treated alike: the caller
    // simply fetches.
    if (error) {
        return std::nullopt;
    }
    // The file clock may count from another epoch than the system clock, so the time is converted
    // before it is compared with the wall clock.
    const Date modifiedAt = Date::fromTimePoint(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(modified)));
    // A modification time in the future counts as fresh.
    if (now_().timeIntervalSince(modifiedAt) > cacheLifetime) {
        // An entry aged exactly 300 seconds is still served; beyond that it is a miss. The old
        // file is left for the next writeCache to replace.
        return std::nullopt;
    }
    auto text = TextFiles::readUTF8(file);
    if (!text) {
        return std::nullopt;
    }
    return std::move(*text);
}

void WebFetchTool::writeCache(const std::string& text, const URL& url) const {
    // Cache failures are dropped on purpose: the caller already holds the text, and the only cost
    // is another fetch next time.
    std::error_code ignored;
    fs::create_directories(cacheDirectory_.filePath(), ignored);
    (void)TextFiles::writeAtomically(cacheFileURL(url).filePath(), text);
}

ToolOutcome WebFetchTool::execute(const JSONValue::Object& arguments, const ToolExecutionContext&) const {
    const std::string argument = requireString(arguments, "url");
    // Small or negative limits are raised, not refused: 5 and -1 both become 100.
    const std::int64_t maxChars =
        std::max(optionalInt(arguments, "max_chars").value_or(defaultMaxChars), minimumMaxChars);
    const auto url = URL::parse(argument);
    // The scheme is compared in lower case, so "HTTPS" passes. The check precedes the cache
    // lookup, so a refused address never touches the disk.
    if (!url || lowercasedFetchASCII(url->scheme()) != "https") {
        return ToolSchemaParts::recoverableFailure(ToolResultFailure::Kind::validationFailure,
                                                   "Invalid URL (expected https): " + argument);
    }
    // Cached text was converted before it was stored, so it needs only the cut.
    if (auto cached = readCache(*url)) {
        return truncatedOutcome(*cached, maxChars);
    }

    Platform::HTTP::HTTPURLResponse response;
    std::string bytes;
    try {
        auto transfer = session_->bytes(makeFetchRequest(*url));
        response = std::move(transfer.response);
        while (auto chunk = transfer.body.next()) {
            // The subtraction can't wrap, because each chunk is checked before it is appended and
            // the size held never passes the limit. With a limit of 100 and 90 bytes held, a chunk
            // of 10 is taken and one of 11 ends the fetch.
            if (chunk->size() > maxBodyBytes_ - bytes.size()) {
                transfer.body.cancel();
                return serviceFailure("Fetch failed: the response is larger than the limit of " +
                                      std::to_string(maxBodyBytes_) + " bytes");
            }
            bytes += *chunk;
        }
    } catch (const URLError& error) {
        return serviceFailure("Fetch failed: " + error.description());
    } catch (const Platform::Concurrency::CancellationError&) {
        // A cancelled call is a failed fetch here, not a cancelled one.
        return serviceFailure("Fetch failed: " + URLError(URLError::Code::cancelled).description());
    }
    // This runs before anything is cached, so an error page is never stored and the next call asks
    // the server again. Codes from 300 to 399 that reach this point are accepted.
    if (response.statusCode < 200 || response.statusCode > 399) {
        return serviceFailure("HTTP " + std::to_string(response.statusCode) + ": " + url->absoluteString());
    }

    const std::string contentType = lowercasedFetchASCII(response.value("Content-Type").value_or(""));
    std::string text = decodedBody(std::move(bytes));
    // The search in the body catches pages sent with a missing or generic content type. It also
    // means that plain text containing "<html" is converted.
    const bool isHTML = contentType.find("text/html") != std::string::npos ||
                        lowercasedFetchASCII(text).find("<html") != std::string::npos;
    if (isHTML) {
        text = htmlToText(text);
    }
    // Stored after conversion but before the cut, as the cached path above expects.
    writeCache(text, *url);
    return truncatedOutcome(text, maxChars);
}

} // namespace RuvoHarness
