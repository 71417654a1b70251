#pragma once

#include <Platform/LogKit/LogCategory.hpp>

#include <string>
#include <string_view>

namespace MailboxGateway {

/// The category and subject of a request executor's log lines. Every line reads "📧 " + subject + " [" + account
/// tag + "]: " + text, and is written asynchronously; a level that is not written never builds its text.
struct GmailRequestLogContext {
    Platform::LogKit::LogCategory category;
    /// The request family, printed at the start of every line.
    std::string subject;

    /// Reading mail: "gmail.scan", "Gmail API".
    [[nodiscard]] static const GmailRequestLogContext& scan();
    /// Cleanup writes: "gmail.exec", "Gmail exec".
    [[nodiscard]] static const GmailRequestLogContext& exec();

    /// "📧 " + subject + " [" + accountTag + "]: ".
    [[nodiscard]] std::string linePrefix(std::string_view accountTag) const;

    /// Writes the prefixed line at `level`; `text` runs only when that level is written.
    void log(Platform::LogKit::LogLevel level, std::string_view accountTag, Platform::LogKit::LogMessage text) const;
    void debug(std::string_view accountTag, Platform::LogKit::LogMessage text) const;
    void info(std::string_view accountTag, Platform::LogKit::LogMessage text) const;
    void warning(std::string_view accountTag, Platform::LogKit::LogMessage text) const;
    void error(std::string_view accountTag, Platform::LogKit::LogMessage text) const;
};

} // namespace MailboxGateway
