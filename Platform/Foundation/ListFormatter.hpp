#pragma once

#include <Platform/Foundation/Locale.hpp>

#include <memory>
#include <mutex>
#include <span>
#include <string>

namespace Platform::Foundation {

/// Joins texts the way a locale writes a list of things ("Safari, Mail, and Notes" in US English, "Safari, Mail and
/// Notes" in British English), in the standard "and" form. Safe to share between threads.
class ListFormatter {
public:
    /// The process's current locale (`Locale::current()`).
    ListFormatter();
    /// A locale without a language (C, POSIX) joins as the root locale does.
    explicit ListFormatter(const Locale& locale);
    ~ListFormatter();
    ListFormatter(const ListFormatter&) = delete;
    ListFormatter& operator=(const ListFormatter&) = delete;

    /// The joined list; empty for no items, the item itself for one. Without locale data the items are joined by
    /// ", ".
    [[nodiscard]] std::string string(std::span<const std::string> items) const;

private:
    struct ICUFormat;

    // ICU formatters are not documented as safe for concurrent use of one instance.
    mutable std::mutex mutex_;
    std::unique_ptr<ICUFormat> format_; // guarded by mutex_; null when ICU could not make one
};

} // namespace Platform::Foundation
