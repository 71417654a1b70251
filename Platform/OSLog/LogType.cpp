#include <Platform/OSLog/LogType.hpp>

#include <syslog.h>

namespace Platform::OSLog {

std::string_view name(LogType type) {
    switch (type) {
    case LogType::debug:
        return "debug";
    case LogType::info:
        return "info";
    case LogType::default_:
        return "default";
    case LogType::error:
        return "error";
    }
    return "default";
}

int journalPriority(LogType type) {
    switch (type) {
    case LogType::debug:
        return LOG_DEBUG;
    case LogType::info:
        return LOG_INFO;
    case LogType::default_:
        return LOG_NOTICE;
    case LogType::error:
        return LOG_ERR;
    }
    return LOG_NOTICE;
}

} // namespace Platform::OSLog
