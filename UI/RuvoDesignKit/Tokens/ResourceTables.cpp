#include <RuvoDesignKit/Tokens/ResourceTables.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/JSONReader.hpp>

#include <RuvoLoggingCore/NeverDestroyed.hpp>

#include <charconv>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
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
    if (text.size() != 9 || text[0] != '#' || std::from_chars(text.data() + 1, end, value, 16).ptr != end) {
        return std::nullopt;
    }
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
    text << stream.rdbuf();
    if (stream.bad()) {
        return std::nullopt;
    }
    return std::move(text).str();
}

namespace {

/// One colour table: each name's light and dark value (absent where malformed).
using ColorTable = std::map<std::string,
                            std::pair<std::optional<Platform::RichText::Color>, std::optional<Platform::RichText::Color>>,
                            std::less<>>;

/// The table at `path`, parsed on its first read and kept: the tables are our own packaging and do not change
/// while the process runs, and widgets resolve colours on every paint. None when unreadable or malformed.
std::shared_ptr<const ColorTable> loadedTable(const std::string& path) {
    static std::mutex mutex;
    static RuvoLoggingCore::NeverDestroyed<std::map<std::string, std::shared_ptr<const ColorTable>, std::less<>>>
        tables;
    const std::lock_guard guard(mutex);
    if (const auto found = tables.value.find(path); found != tables.value.end()) {
        return found->second;
    }
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    if (!stream || stream.bad()) {
        return nullptr;
    }
    Platform::Foundation::JSONValue document;
    try {
        document = Platform::Foundation::JSONReader::read(text.str());
    } catch (const Platform::Core::Error&) {
        return nullptr;
    }
    const auto* colors = document.objectValue();
    if (!colors) {
        return nullptr;
    }
    auto table = std::make_shared<ColorTable>();
    for (const auto& [name, entry] : *colors) {
        const auto* variants = entry.objectValue();
        auto variant = [&](std::string_view key) -> std::optional<Platform::RichText::Color> {
            const auto* value = variants ? variants->find(key) : nullptr;
            const auto* hex = value ? value->stringValue() : nullptr;
            return hex ? parseColor(*hex) : std::nullopt;
        };
        table->emplace(name, std::pair(variant("light"), variant("dark")));
    }
    tables.value.emplace(path, table);
    return table;
}

} // namespace

std::optional<Platform::RichText::Color> tableColor(const Platform::Foundation::Bundle& bundle, std::string_view table,
                                                    std::string_view name, Platform::Views::ColorScheme scheme) {
    const auto path = bundle.path(table);
    const auto colors = path ? loadedTable(path->string()) : nullptr;
    if (!colors) {
        return std::nullopt;
    }
    const auto entry = colors->find(name);
    if (entry == colors->end()) {
        return std::nullopt;
    }
    return scheme == Platform::Views::ColorScheme::dark ? entry->second.second : entry->second.first;
}

} // namespace RuvoDesignKit::detail
