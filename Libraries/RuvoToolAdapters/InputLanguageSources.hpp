#pragma once

#include <RuvoToolAdapters/GetInputLanguagesTool.hpp>

#include <Platform/Foundation/Locale.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoToolAdapters {

/// Where the input languages come from on Linux. Layouts: XKB_DEFAULT_LAYOUT when set, else the system keyboard
/// configuration (systemd-localed's X11 layout, else XKBLAYOUT of Debian's keyboard file); each layout's language is
/// the first ISO 639 code that xkb-data's registry gives it, in its two-letter form where one exists. The current
/// language is the first layout's: the group a desktop starts in (a later switch is not seen). Preferred: LANGUAGE (a
/// colon list), else the locale of LC_ALL, LC_MESSAGES or LANG, as BCP 47 tags, C and POSIX skipped, repeats dropped.
class InputLanguageSources {
public:
    using Environment = Platform::Foundation::Locale::Environment;
    /// The text of a file; absent when it cannot be read.
    using FileReader = std::function<std::optional<std::string>(const std::filesystem::path&)>;

    static constexpr std::string_view localedKeyboardFile = "/etc/X11/xorg.conf.d/00-keyboard.conf";
    static constexpr std::string_view debianKeyboardFile = "/etc/default/keyboard";

    InputLanguageSources(Environment environment, FileReader readFile)
        : environment_(std::move(environment)), readFile_(std::move(readFile)) {}

    /// The process's environment and the system's files.
    [[nodiscard]] static const InputLanguageSources& system();

    [[nodiscard]] GetInputLanguagesTool::Languages read() const;

    /// The configured layout names in order ("us", "ua"); variants in parentheses are kept.
    [[nodiscard]] std::vector<std::string> configuredLayouts() const;
    [[nodiscard]] std::vector<std::string> preferredLanguages() const;
    /// The language of a layout ("ua" gives "uk"); none for a layout the registry does not know or that names no
    /// language.
    [[nodiscard]] static std::optional<std::string> layoutLanguage(std::string_view layout);

private:
    Environment environment_;
    FileReader readFile_;
};

} // namespace RuvoToolAdapters
