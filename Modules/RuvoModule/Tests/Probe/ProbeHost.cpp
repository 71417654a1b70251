// A stand-in host: loads the module from a plug-in folder at run time, as the host application does, then runs the
// probe's operations in the order given and prints "<operation>: <answer>" for each.
//
//     RuvoModuleProbeHost <plug-in folder> <probe library> <operation>... ("LANG=<name>" sets the language)
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: RuvoModuleProbeHost <plug-in folder> <probe library> <operation>...\n", stderr);
        return 2;
    }
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    const std::string module = std::string(argv[1]) + "/libRuvoModule.so";
    if (::dlopen(module.c_str(), RTLD_NOW | RTLD_GLOBAL) == nullptr) {
        std::fprintf(stderr, "%s\n", ::dlerror());
        return 1;
    }
    // The probe's own need of the module is met by the copy just loaded (same soname).
    void* probe = ::dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
    if (probe == nullptr) {
        std::fprintf(stderr, "%s\n", ::dlerror());
        return 1;
    }
    using Probe = const char* (*)(const char*);
    const auto run = reinterpret_cast<Probe>(::dlsym(probe, "ruvoModuleProbe"));
    if (run == nullptr) {
        std::fprintf(stderr, "%s\n", ::dlerror());
        return 1;
    }
    for (int index = 3; index < argc; ++index) {
        const std::string operation = argv[index];
        if (operation.starts_with("LANG=")) {
            ::setenv("LANG", operation.substr(5).c_str(), 1);
            continue;
        }
        std::printf("%s: %s\n", operation.c_str(), run(operation.c_str()));
    }
    return 0;
}
