#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Foundation {

/// A user locale named the POSIX way ("en_GB.UTF-8", "de_DE@euro") or as a BCP 47 tag ("en-GB"). The codeset and
/// modifier are dropped; "C" and "POSIX" (and an empty name) have no language.
class Locale {
public:
    /// A language code as written in tags ("en", "uk").
    using LanguageCode = std::string;
    /// Looks up an environment variable; absent when unset.
    using Environment = std::function<std::optional<std::string>(std::string_view)>;

    explicit Locale(std::string_view name);

    /// The process's locale for messages: the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty,
    /// else "C".
    [[nodiscard]] static Locale current();
    [[nodiscard]] static Locale current(const Environment& environment);

    /// Lower case; absent for C and POSIX.
    [[nodiscard]] const std::optional<LanguageCode>& languageCode() const { return languageCode_; }
    /// Upper case ("GB"); absent when the name has none.
    [[nodiscard]] const std::optional<std::string>& regionCode() const { return regionCode_; }
    /// The BCP 47 tag: "en-GB", "en"; empty without a language.
    [[nodiscard]] std::string identifier() const;

    friend bool operator==(const Locale&, const Locale&) = default;

private:
    std::optional<LanguageCode> languageCode_;
    std::optional<std::string> regionCode_;
};

} // namespace Platform::Foundation
