#pragma once

#include <Platform/OSLog/LogSink.hpp>
#include <Platform/OSLog/Logger.hpp>

#include <memory>
#include <string>
#include <utility>

namespace CapabilityFront {

/// The system-log lines of one source file of the folder intelligence service: its category, the source tag as the
/// entry's subsystem, and messages built only when their type is kept.
class SourceLog {
public:
    SourceLog(std::string source, std::string category, std::shared_ptr<Platform::OSLog::LogSink> sink)
        : logger_(std::move(source), std::move(category), std::move(sink)) {}

    template <typename Message> void info(Message&& message) const {
        write(Platform::OSLog::LogType::info, std::forward<Message>(message));
    }
    template <typename Message> void warning(Message&& message) const {
        write(Platform::OSLog::LogType::default_, std::forward<Message>(message));
    }
    template <typename Message> void error(Message&& message) const {
        write(Platform::OSLog::LogType::error, std::forward<Message>(message));
    }

private:
    template <typename Message> void write(Platform::OSLog::LogType type, Message&& message) const {
        if (logger_.isEnabled(type)) {
            logger_.log(type, std::forward<Message>(message)());
        }
    }

    Platform::OSLog::Logger logger_;
};

} // namespace CapabilityFront
