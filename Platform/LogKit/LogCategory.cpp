#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/LogKit/LogKit.hpp>

namespace Platform::LogKit {

LogCategory::LogCategory(std::string name) : LogCategory(std::move(name), LogKit::shared()) {}

LogCategory::LogCategory(std::string name, std::shared_ptr<LogKitType> writer)
    : name_(std::move(name)), writer_(std::move(writer)) {}

void log(LogLevel level, const LogCategory& category, const LogMessage& message, int context, bool asynchronous,
         std::string_view file) {
    auto& writer = category.writer();
    if (!writer.isEnabled(category.name(), level)) {
        return;
    }
    // Built here, from the caller's values at the call, even when the line is written later.
    writer.write(LogLine{level, category.name(), message(), context, asynchronous, std::string(file)});
}

void flush() {
    LogKit::shared()->flush();
}

} // namespace Platform::LogKit
