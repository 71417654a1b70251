#include <Platform/OSLog/JournalSink.hpp>

#include <array>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <systemd/sd-journal.h>
#include <unistd.h>

namespace Platform::OSLog {

namespace {

std::string field(std::string_view key, std::string_view value) {
    std::string text;
    text.reserve(key.size() + 1 + value.size());
    text.append(key).push_back('=');
    text.append(value);
    return text;
}

iovec vector(std::string& text) {
    return iovec{text.data(), text.size()};
}

} // namespace

bool JournalSink::isReachable(std::string_view socketPath) {
    sockaddr_un address{};
    if (socketPath.empty() || socketPath.size() >= sizeof(address.sun_path)) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.data(), socketPath.size());

    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

bool JournalSink::isEnabled(std::string_view, std::string_view, LogType) const {
    return true;
}

void JournalSink::write(const LogEntry& entry) {
    // sd_journal_sendv takes whole "KEY=value" fields, so values with line breaks need no escaping.
    std::array fields{
        field("MESSAGE", entry.message),
        field("PRIORITY", std::to_string(journalPriority(entry.type))),
        field("LOG_SUBSYSTEM", entry.subsystem),
        field("LOG_CATEGORY", entry.category),
    };
    std::array<iovec, fields.size()> vectors{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        vectors[i] = vector(fields[i]);
    }
    if (sd_journal_sendv(vectors.data(), static_cast<int>(vectors.size())) < 0) {
        fallback_.write(entry);
    }
}

} // namespace Platform::OSLog
