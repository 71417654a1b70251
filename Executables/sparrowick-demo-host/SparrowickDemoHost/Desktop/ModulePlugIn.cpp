#include <SparrowickDemoHost/Desktop/ModulePlugIn.hpp>

#include <dlfcn.h>

namespace SparrowickDemoHost {

std::expected<ModulePlugIn, std::string> ModulePlugIn::load(const std::filesystem::path& folder) {
    const auto library = folder / libraryName;
    // An absolute path: the loader's search (LD_LIBRARY_PATH and the rest) is never consulted.
    void* handle = library.is_absolute() ? ::dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL) : nullptr;
    if (handle == nullptr) {
        const char* error = library.is_absolute() ? ::dlerror() : "not an absolute path";
        return std::unexpected("cannot load the module plug-in " + library.string() + ": " +
                               (error == nullptr ? "unknown error" : error));
    }
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, entrySymbol));
    if (entry == nullptr) {
        // Copied first: closing the library frees the loader's message.
        const char* message = ::dlerror();
        const std::string error = message == nullptr ? "unknown error" : message;
        ::dlclose(handle);
        return std::unexpected("the module plug-in " + library.string() + " has no symbol " + entrySymbol + ": " +
                               error);
    }
    return ModulePlugIn(folder, entry);
}

std::filesystem::path ModulePlugIn::programFolder() {
    std::error_code error;
    const auto own = std::filesystem::read_symlink("/proc/self/exe", error);
    return error || !own.is_absolute() ? std::filesystem::path() : own.parent_path();
}

std::unique_ptr<RuvoModuleInterface::RuvoModuleProviderType> ModulePlugIn::makeProvider() const {
    return std::unique_ptr<RuvoModuleInterface::RuvoModuleProviderType>(entry_());
}

} // namespace SparrowickDemoHost
