/*
 * Builds a small logger tree from function-local statics. The two sub-loggers call moduleLogger()
 * in their initializers, so their parent exists first, whichever accessor runs first.
 */
#include <RuvoHarnessAdapter/AdapterLoggers.hpp>

namespace RuvoHarnessAdapter {

using RuvoLoggingCore::Logger;

const Logger& moduleLogger() {
    static const Logger logger = Logger::root().subLogger("RuvoHarnessAdapter", {}, true);
    return logger;
}

const Logger& turnLogger() {
    static const Logger logger = moduleLogger().subLogger("Turn", {}, true);
    return logger;
}

const Logger& agentTelemetryLogger() {
    static const Logger logger = moduleLogger().subLogger("AgentTelemetry", {}, true);
    return logger;
}

} // namespace RuvoHarnessAdapter
