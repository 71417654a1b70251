/*
 * Turns a request's account tag and text into one prefixed log line for its request family. The
 * four level methods forward to `log`, which packs the tag and the text producer into a closure;
 * `linePrefix` and the producer run only when that closure is called.
 */
#include <MailboxGateway/Transport/GmailRequestLogContext.hpp>

#include <utility>

namespace MailboxGateway {

using Platform::LogKit::LogLevel;
using Platform::LogKit::LogMessage;

const GmailRequestLogContext& GmailRequestLogContext::scan() {
    static const GmailRequestLogContext context{Platform::LogKit::LogCategory("gmail.scan"), "Gmail API"};
    return context;
}

const GmailRequestLogContext& GmailRequestLogContext::exec() {
    static const GmailRequestLogContext context{Platform::LogKit::LogCategory("gmail.exec"), "Gmail exec"};
    return context;
}

std::string GmailRequestLogContext::linePrefix(std::string_view accountTag) const {
    return "📧 " + subject + " [" + std::string(accountTag) + "]: ";
}

void GmailRequestLogContext::log(LogLevel level, std::string_view accountTag, LogMessage text) const {
    // The closure may run after this call has returned, so it owns a copy of the tag, whose view
    // could dangle by then. `this` is captured as a bare pointer: the context must outlive its
    // pending lines.
    Platform::LogKit::log(level, category, [this, tag = std::string(accountTag), text = std::move(text)] {
        return linePrefix(tag) + text();
    });
}

void GmailRequestLogContext::debug(std::string_view accountTag, LogMessage text) const {
    log(LogLevel::debug, accountTag, std::move(text));
}

void GmailRequestLogContext::info(std::string_view accountTag, LogMessage text) const {
    log(LogLevel::info, accountTag, std::move(text));
}

void GmailRequestLogContext::warning(std::string_view accountTag, LogMessage text) const {
    log(LogLevel::warning, accountTag, std::move(text));
}

void GmailRequestLogContext::error(std::string_view accountTag, LogMessage text) const {
    log(LogLevel::error, accountTag, std::move(text));
}

} // namespace MailboxGateway
