#include <Platform/FileKeeper/FileKeeperError.hpp>

#include <cstring>

namespace Platform::FileKeeper {

std::string FileKeeperError::description() const {
    return operation_ + " \"" + path_ + "\" failed: " + std::strerror(code_);
}

} // namespace Platform::FileKeeper
