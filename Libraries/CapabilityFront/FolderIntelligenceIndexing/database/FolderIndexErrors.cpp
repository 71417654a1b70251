#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabaseError.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexReadError.hpp>

namespace CapabilityFront {

std::string FolderIndexDatabaseError::description() const {
    switch (kind_) {
    case Kind::openFailed:
        return "openFailed(message: \"" + message_ + "\")";
    case Kind::tableCreationFailed:
        return "tableCreationFailed(message: \"" + message_ + "\")";
    case Kind::executionFailed:
        return "executionFailed(message: \"" + message_ + "\")";
    case Kind::keyRejected:
        return "keyRejected";
    case Kind::notOpen:
        return "notOpen";
    case Kind::staleCheckpoint:
        return "staleCheckpoint";
    }
    return "unknown";
}

std::string FolderIndexReadError::description() const {
    switch (kind_) {
    case Kind::cannotOpen:
        return "cannotOpen(code: " + std::to_string(code_) + ")";
    case Kind::missing:
        return "missing";
    case Kind::keyRejected:
        return "keyRejected";
    case Kind::schemaTooOld:
        return "schemaTooOld";
    }
    return "unknown";
}

} // namespace CapabilityFront
