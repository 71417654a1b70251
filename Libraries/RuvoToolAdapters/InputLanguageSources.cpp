#include <RuvoToolAdapters/InputLanguageSources.hpp>

#include <unicode/locid.h>
#include <xkbcommon/xkbregistry.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace RuvoToolAdapters {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    while (true) {
        const auto at = text.find(separator);
        const std::string_view part = trimmed(text.substr(0, at));
        if (!part.empty()) {
            parts.emplace_back(part);
        }
        if (at == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(at + 1);
    }
}

void appendOnce(std::vector<std::string>& list, std::string value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) {
        list.push_back(std::move(value));
    }
}

/// `Option "XkbLayout" "us,ua"` in the input class that systemd-localed writes.
std::optional<std::string> localedLayout(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string_view content = trimmed(line);
        if (!content.starts_with("Option")) {
            continue;
        }
        std::vector<std::string> quoted;
        for (std::size_t at = content.find('"'); at != std::string_view::npos;) {
            const auto end = content.find('"', at + 1);
            if (end == std::string_view::npos) {
                break;
            }
            quoted.emplace_back(content.substr(at + 1, end - at - 1));
            at = content.find('"', end + 1);
        }
        if (quoted.size() >= 2 && quoted[0] == "XkbLayout") {
            return quoted[1];
        }
    }
    return std::nullopt;
}

/// `XKBLAYOUT="us,ua"` in Debian's keyboard file (a shell fragment).
std::optional<std::string> debianLayout(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::string_view content = trimmed(line);
        if (!content.starts_with("XKBLAYOUT=")) {
            continue;
        }
        content.remove_prefix(std::string_view("XKBLAYOUT=").size());
        if (content.size() >= 2 && (content.front() == '"' || content.front() == '\'') &&
            content.back() == content.front()) {
            content = content.substr(1, content.size() - 2);
        }
        return std::string(content);
    }
    return std::nullopt;
}

/// The two-letter form of an ISO 639 code where one exists ("eng" gives "en"), as ICU canonicalises it.
std::string twoLetterLanguage(const char* code) {
    const icu::Locale locale = icu::Locale::createCanonical(code);
    const char* language = locale.getLanguage();
    return language && *language ? std::string(language) : std::string(code);
}

/// Layout names ("ua", and "us(intl)" for a variant) to their first language, read once from xkb-data's registry.
const std::map<std::string, std::string, std::less<>>& registryLanguages() {
    static const auto languages = [] {
        std::map<std::string, std::string, std::less<>> map;
        rxkb_context* context = rxkb_context_new(RXKB_CONTEXT_NO_FLAGS);
        if (!context) {
            return map;
        }
        rxkb_context_set_log_level(context, RXKB_LOG_LEVEL_CRITICAL);
        if (rxkb_context_parse_default_ruleset(context)) {
            for (rxkb_layout* layout = rxkb_layout_first(context); layout; layout = rxkb_layout_next(layout)) {
                rxkb_iso639_code* language = rxkb_layout_get_iso639_first(layout);
                const char* name = rxkb_layout_get_name(layout);
                if (!language || !name) {
                    continue;
                }
                const char* variant = rxkb_layout_get_variant(layout);
                const std::string key = variant ? std::string(name) + "(" + variant + ")" : std::string(name);
                map.emplace(key, twoLetterLanguage(rxkb_iso639_code_get_code(language)));
            }
        }
        rxkb_context_unref(context);
        return map;
    }();
    return languages;
}

} // namespace

const InputLanguageSources& InputLanguageSources::system() {
    static const InputLanguageSources sources(
        [](std::string_view name) -> std::optional<std::string> {
            const char* value = std::getenv(std::string(name).c_str());
            return value ? std::optional<std::string>(value) : std::nullopt;
        },
        [](const std::filesystem::path& path) -> std::optional<std::string> {
            std::ifstream file(path);
            if (!file) {
                return std::nullopt;
            }
            std::ostringstream text;
            text << file.rdbuf();
            return text.str();
        });
    return sources;
}

std::vector<std::string> InputLanguageSources::configuredLayouts() const {
    if (auto value = environment_("XKB_DEFAULT_LAYOUT"); value && !trimmed(*value).empty()) {
        return split(*value, ',');
    }
    if (auto text = readFile_(std::filesystem::path(localedKeyboardFile))) {
        if (auto layout = localedLayout(*text)) {
            return split(*layout, ',');
        }
    }
    if (auto text = readFile_(std::filesystem::path(debianKeyboardFile))) {
        if (auto layout = debianLayout(*text)) {
            return split(*layout, ',');
        }
    }
    return {};
}

std::vector<std::string> InputLanguageSources::preferredLanguages() const {
    std::vector<std::string> names;
    if (auto list = environment_("LANGUAGE"); list && !trimmed(*list).empty()) {
        names = split(*list, ':');
    } else {
        names.push_back(Platform::Foundation::Locale::current(environment_).identifier());
    }
    std::vector<std::string> tags;
    for (const auto& name : names) {
        if (std::string tag = Platform::Foundation::Locale(name).identifier(); !tag.empty()) {
            appendOnce(tags, std::move(tag));
        }
    }
    return tags;
}

std::optional<std::string> InputLanguageSources::layoutLanguage(std::string_view layout) {
    const auto& languages = registryLanguages();
    if (auto found = languages.find(layout); found != languages.end()) {
        return found->second;
    }
    // A variant the registry names no language for speaks its layout's.
    if (const auto open = layout.find('('); open != std::string_view::npos) {
        if (auto found = languages.find(layout.substr(0, open)); found != languages.end()) {
            return found->second;
        }
    }
    return std::nullopt;
}

GetInputLanguagesTool::Languages InputLanguageSources::read() const {
    GetInputLanguagesTool::Languages languages;
    const auto layouts = configuredLayouts();
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        auto language = layoutLanguage(layouts[i]);
        if (!language) {
            continue;
        }
        if (i == 0) {
            languages.current = *language;
        }
        appendOnce(languages.layouts, std::move(*language));
    }
    languages.preferred = preferredLanguages();
    return languages;
}

} // namespace RuvoToolAdapters
