#include <RuvoLoggingCore/LogContext.hpp>

namespace RuvoLoggingCore {

std::optional<std::string> LogContext::turn() {
    return turnLocal().get();
}

const Platform::Concurrency::TaskLocal<std::optional<std::string>>& LogContext::turnLocal() {
    static const Platform::Concurrency::TaskLocal<std::optional<std::string>> turn{std::nullopt};
    return turn;
}

} // namespace RuvoLoggingCore
