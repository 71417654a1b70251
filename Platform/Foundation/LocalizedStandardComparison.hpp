#pragma once

#include <Platform/Foundation/Locale.hpp>

#include <compare>
#include <memory>
#include <string>
#include <string_view>

namespace Platform::Foundation {

/// The order in which file browsers sort names: by the locale's collation, runs of digits by their value ("App 2"
/// before "App 10"), letter case not deciding. Const calls may run on any number of threads at once.
class LocalizedStandardComparison {
public:
    /// The user's locale.
    LocalizedStandardComparison();
    explicit LocalizedStandardComparison(const Locale& locale);
    ~LocalizedStandardComparison();
    LocalizedStandardComparison(LocalizedStandardComparison&&) noexcept;
    LocalizedStandardComparison& operator=(LocalizedStandardComparison&&) noexcept;

    /// Both texts UTF-8; ill-formed sequences compare as U+FFFD.
    [[nodiscard]] std::weak_ordering operator()(std::string_view a, std::string_view b) const;
    /// Bytes that order as the texts do: equal keys for equivalent texts, so a sort compares each text's key
    /// instead of collating every pair.
    [[nodiscard]] std::string sortKey(std::string_view text) const;

private:
    struct Collator;
    std::unique_ptr<Collator> collator_;
};

} // namespace Platform::Foundation
