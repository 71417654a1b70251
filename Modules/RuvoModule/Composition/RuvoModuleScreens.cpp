#include <RuvoModule/Composition/RuvoModuleScreens.hpp>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace RuvoModule {

namespace {

[[noreturn]] void missingWidgets(const std::string& what) {
    std::fprintf(stderr, "RuvoModule: the module's widget library cannot be used: %s\n", what.c_str());
    std::abort();
}

const RuvoModuleScreens& loadScreens() {
    using Entry = const RuvoModuleScreens* (*)();
    // Already loaded (a program that links the widget library itself) or beside this library's file.
    if (const auto entry = reinterpret_cast<Entry>(::dlsym(RTLD_DEFAULT, RuvoModuleScreens::entrySymbol))) {
        return *entry();
    }
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&loadScreens), &info) == 0 || info.dli_fname == nullptr) {
        missingWidgets("the module's own file is unknown");
    }
    const std::filesystem::path library =
        std::filesystem::path(info.dli_fname).parent_path() / "libRuvoModuleWidgets.so";
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (handle == nullptr) {
        missingWidgets(::dlerror());
    }
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, RuvoModuleScreens::entrySymbol));
    if (entry == nullptr) {
        missingWidgets(::dlerror());
    }
    return *entry();
}

} // namespace

const RuvoModuleScreens& RuvoModuleScreens::plugIn() {
    static const RuvoModuleScreens& screens = loadScreens();
    return screens;
}

} // namespace RuvoModule
