/*
 * Keeps one process-wide logger, derived from the root logger on the first call and returned by
 * reference afterwards.
 */
#include <RuvoDesignKit/Attachments/AttachmentImageGeneration.hpp>

namespace RuvoDesignKit {

const RuvoLoggingCore::Logger& attachmentImageGeneratorLogger() {
    static const RuvoLoggingCore::Logger logger =
        RuvoLoggingCore::Logger::root().subLogger("attachment-image-generator", {}, true);
    return logger;
}

} // namespace RuvoDesignKit
