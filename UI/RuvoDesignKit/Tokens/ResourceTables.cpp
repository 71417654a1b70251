/*
 * Reads text and JSON resources from a bundle and resolves named colours from JSON tables. A
 * colour lookup goes from `tableColor` to `resourceDocument`, which answers from a cache shared by
 * the whole process or loads the file through `resourceText`; `parseColor` then turns the hex text
 * into a colour. Missing or malformed input comes back as an absent or null result, and stopping
 * the process is left to callers, through `stopOnPackagingFault`.
 */
#include <RuvoDesignKit/Tokens/ResourceTables.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/JSONReader.hpp>

#include <RuvoLoggingCore/NeverDestroyed.hpp>

#include <charconv>
#include <map>
#include <memory>
#include <mutex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace RuvoDesignKit::detail {
namespace {

/// "#RRGGBBAA".
std::optional<Platform::RichText::Color> parseColor(std::string_view text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    // The length check leaves exactly eight characters to parse, and `ptr` must reach the end, so
    // "#12G45678" fails at the G. Eight hex digits always fit in 32 bits.
    if (text.size() != 9 || text[0] != '#' || std::from_chars(text.data() + 1, end, value, 16).ptr != end) {
        return std::nullopt;
    }
    // The first pair sits in the highest byte: "#FF800040" gives 1.0, 128/255, 0.0 and an alpha of
    // 64/255.
    const auto component = [value](int shift) { return ((value >> shift) & 0xFFU) / 255.0; };
    return Platform::RichText::Color::sRGB(component(24), component(16), component(8), component(0));
}

} // namespace

const RuvoLoggingCore::Logger& designKitLogger() {
    static const RuvoLoggingCore::NeverDestroyed<RuvoLoggingCore::Logger> logger(
        RuvoLoggingCore::Logger::root().subLogger("RuvoDesignKit", {}, true));
    return logger.value;
}

void stopOnPackagingFault(const std::string& message) {
    // fputs, never a format: the message carries a resource name.
    std::fputs(message.c_str(), stderr);
    std::fputc('\n', stderr);
    // Flushed here so that the message is out before the logger runs and before `abort`, which
    // need not flush streams.
    std::fflush(stderr);
    designKitLogger().log(RuvoLoggingCore::LogLevel::error, message);
    std::abort();
}

std::optional<std::string> resourceText(const Platform::Foundation::Bundle& bundle, std::string_view relativePath) {
    const auto path = bundle.path(relativePath);
    if (!path) {
        return std::nullopt;
    }
    std::ifstream stream(*path, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file sets the fail bit on `text`, not on `stream`, so it yields an empty string
    // rather than none.
    text << stream.rdbuf();
    if (stream.bad()) {
        return std::nullopt;
    }
    return std::move(text).str();
}

std::shared_ptr<const Platform::Foundation::JSONValue> resourceDocument(const Platform::Foundation::Bundle& bundle,
                                                                       std::string_view relativePath) {
    static std::mutex mutex;
    static RuvoLoggingCore::NeverDestroyed<
        std::map<std::string, std::shared_ptr<const Platform::Foundation::JSONValue>, std::less<>>>
        documents;
    // The bundle's path is part of the key, so equally named tables of two bundles stay apart.
    std::string key = bundle.resourcePath().native();
    key += '/';
    key += relativePath;
    // Held through reading and parsing, so threads asking for the same new document at once parse
    // it only once.
    const std::lock_guard guard(mutex);
    if (const auto found = documents.value.find(key); found != documents.value.end()) {
        return found->second;
    }
    const auto text = resourceText(bundle, relativePath);
    if (!text) {
        return nullptr;
    }
    std::shared_ptr<const Platform::Foundation::JSONValue> document;
    try {
        document = std::make_shared<const Platform::Foundation::JSONValue>(Platform::Foundation::JSONReader::read(*text));
    } catch (const Platform::Core::Error&) {
        return nullptr;
    }
    // Reached only after a successful parse, which is why a failed load is tried again.
    documents.value.emplace(std::move(key), document);
    return document;
}

std::optional<Platform::RichText::Color> tableColor(const Platform::Foundation::Bundle& bundle, std::string_view table,
                                                    std::string_view name, Platform::Views::ColorScheme scheme) {
    // Keeps the parsed document alive while the pointers below are followed; a null at one step
    // carries through to the end.
    const auto document = resourceDocument(bundle, table);
    const auto* colors = document ? document->objectValue() : nullptr;
    const auto* entry = colors ? colors->find(name) : nullptr;
    const auto* variants = entry ? entry->objectValue() : nullptr;
    const auto* value =
        variants ? variants->find(scheme == Platform::Views::ColorScheme::dark ? "dark" : "light") : nullptr;
    const auto* hex = value ? value->stringValue() : nullptr;
    return hex ? parseColor(*hex) : std::nullopt;
}

} // namespace RuvoDesignKit::detail
