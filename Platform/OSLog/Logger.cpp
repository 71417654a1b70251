#include <Platform/OSLog/Logger.hpp>

#include <utility>

namespace Platform::OSLog {

Logger::Logger(std::string subsystem, std::string category)
    : Logger(std::move(subsystem), std::move(category), LogSink::system()) {}

Logger::Logger(std::string subsystem, std::string category, std::shared_ptr<LogSink> sink)
    : subsystem_(std::move(subsystem)), category_(std::move(category)), sink_(std::move(sink)) {}

bool Logger::isEnabled(LogType type) const {
    return sink_->isEnabled(subsystem_, category_, type);
}

void Logger::log(LogType type, std::string_view message) const {
    sink_->write(LogEntry{subsystem_, category_, type, message});
}

} // namespace Platform::OSLog
