/*
 * Reads the current turn through one shared handle, copying the text out of the task-local
 * pointer; a null pointer becomes an empty optional.
 */
#include <RuvoLoggingCore/LogContext.hpp>

#include <RuvoLoggingCore/NeverDestroyed.hpp>

namespace RuvoLoggingCore {

std::optional<std::string> TurnLocal::get() const {
    if (auto turn = shared()) {
        return *turn;
    }
    return std::nullopt;
}

std::optional<std::string> LogContext::turn() {
    return turnLocal().get();
}

const TurnLocal& LogContext::turnLocal() {
    static const NeverDestroyed<TurnLocal> turn;
    return turn.value;
}

} // namespace RuvoLoggingCore
