#include <Platform/OSLog/StandardErrorSink.hpp>

#include <cerrno>
#include <string>
#include <unistd.h>

namespace Platform::OSLog {

StandardErrorSink::StandardErrorSink() : StandardErrorSink(STDERR_FILENO) {}

StandardErrorSink::StandardErrorSink(int fd) : fd_(fd) {}

bool StandardErrorSink::isEnabled(std::string_view, std::string_view, LogType) const {
    return true;
}

void StandardErrorSink::write(const LogEntry& entry) {
    const std::string_view typeName = name(entry.type);
    std::string line;
    line.reserve(entry.subsystem.size() + entry.category.size() + typeName.size() + entry.message.size() + 7);
    line.append(entry.subsystem).append(" [").append(entry.category).append("] ");
    line.append(typeName).append(": ").append(entry.message).push_back('\n');

    std::lock_guard lock(writeLock_);
    std::string_view rest = line;
    while (!rest.empty()) {
        const ssize_t written = ::write(fd_, rest.data(), rest.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace Platform::OSLog
