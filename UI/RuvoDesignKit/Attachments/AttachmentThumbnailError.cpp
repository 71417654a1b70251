/*
 * Turns a caught exception into a one-line text by rethrowing it and sorting it by catch clause,
 * with the thumbnail error's clause ahead of the general ones.
 */
#include <RuvoDesignKit/Attachments/AttachmentThumbnailError.hpp>

#include <Platform/Core/TypeName.hpp>

#include <typeinfo>

namespace RuvoDesignKit {

std::string AttachmentThumbnailError::description() const {
    return domain_ + " " + std::to_string(code_);
}

std::string thumbnailErrorDomainAndCode(const std::exception_ptr& error) {
    // Needs a non-null `error`: rethrowing an empty exception_ptr is undefined behaviour.
    try {
        std::rethrow_exception(error);
    } catch (const AttachmentThumbnailError& known) {
        return known.description();
    } catch (const std::exception& other) {
        return Platform::Core::demangledName(typeid(other).name()) + " 0";
    } catch (...) {
        return "unknown 0";
    }
}

} // namespace RuvoDesignKit
