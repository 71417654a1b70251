/*
 * Builds the library's logger on the first call and hands every caller the same instance.
 */
#include <RuvoPersistence/PersistenceLogger.hpp>

namespace RuvoPersistence {

const RuvoLoggingCore::Logger& persistenceLogger() {
    static const RuvoLoggingCore::Logger logger =
        RuvoLoggingCore::Logger::root().subLogger("RuvoPersistence", {}, true);
    return logger;
}

} // namespace RuvoPersistence
