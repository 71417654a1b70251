/*
 * Tests a file's content type, maps a file URL to the name really on disk, and turns typed text
 * into a web URL. The first two pass through the file path and treat non-file URLs as a plain
 * miss; the last parses up to twice, as typed and then with a prefix.
 */
#include <RuvoFoundationExtensions/URLExtensions.hpp>

#include <RuvoFoundationExtensions/FileNameRepair.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <string>
#include <system_error>

namespace RuvoFoundationExtensions {

using Platform::Foundation::URL;

bool isType(const URL& url, const Platform::Foundation::UniformType& type) {
    if (!url.isFileURL()) {
        return false;
    }
    const auto contentType = Platform::Foundation::UniformType::ofFile(url.filePath());
    return contentType && contentType->conforms(type);
}

URL resolvingExistingFileWhitespace(const URL& url) {
    if (!url.isFileURL()) {
        return url;
    }
    const std::filesystem::path path = url.filePath();
    // The argument is a path, so this calls the overload for paths, not this function again.
    const std::filesystem::path resolved = resolvingExistingFileWhitespace(path);
    if (resolved == path) {
        return url;
    }
    std::error_code error;
    // With the error code argument, a failed directory check yields false instead of throwing.
    return URL::fileURL(resolved, std::filesystem::is_directory(resolved, error));
}

std::optional<URL> validated(std::string_view text) {
    const std::string_view trimmed = Platform::Foundation::Unicode::trimmingWhitespaceAndNewlines(text);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    if (auto url = URL::parse(trimmed)) {
        const std::string scheme = Platform::Foundation::Unicode::lowercased(url->scheme());
        const auto host = url->host();
        if ((scheme == "http" || scheme == "https") && host && !host->empty()) {
            return url;
        }
    }
    // Prefixed even when the text carries another scheme; such texts then normally fail the host test.
    auto url = URL::parse("https://" + std::string(trimmed));
    if (!url) {
        return std::nullopt;
    }
    const auto host = url->host();
    if (!host || host->empty()) {
        return std::nullopt;
    }
    if (host->find('.') != std::string::npos || *host == "localhost") {
        return url;
    }
    return std::nullopt;
}

} // namespace RuvoFoundationExtensions
