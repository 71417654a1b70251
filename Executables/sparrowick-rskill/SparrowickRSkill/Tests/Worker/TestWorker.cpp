// A stand-in worker for the launcher tests. It reports over descriptor 3, in one frame, its argument vector
// ("arg:"), its open descriptors with their targets ("fd:N:target") and whether the probe variables reached it
// ("env:NAME"), then exits with the code in RSKILL_TEST_EXIT. With RSKILL_TEST_MARKER it first creates that file;
// with RSKILL_TEST_WAIT it waits for the end of descriptor 3 before exiting.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (const char* marker = std::getenv("RSKILL_TEST_MARKER")) {
        const int file = ::open(marker, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (file >= 0) {
            ::close(file);
        }
    }
    std::string report;
    for (int index = 0; index < argc; ++index) {
        report += "arg:" + std::string(argv[index]) + "\n";
    }
    if (DIR* folder = ::opendir("/proc/self/fd")) {
        const int own = ::dirfd(folder);
        while (const dirent* entry = ::readdir(folder)) {
            const std::string name = entry->d_name;
            if (name == "." || name == ".." || std::stoi(name) == own) {
                continue;
            }
            char target[512] = {};
            const auto length = ::readlink(("/proc/self/fd/" + name).c_str(), target, sizeof target - 1);
            report +=
                "fd:" + name + ":" + std::string(target, length > 0 ? static_cast<std::size_t>(length) : 0) + "\n";
        }
        ::closedir(folder);
    }
    for (const char* name : {"LD_RSKILL_PROBE", "RSKILL_TEST_KEPT"}) {
        if (std::getenv(name) != nullptr) {
            report += "env:" + std::string(name) + "\n";
        }
    }
    const auto size = static_cast<std::uint32_t>(report.size());
    const unsigned char header[4] = {static_cast<unsigned char>(size >> 24), static_cast<unsigned char>(size >> 16),
                                     static_cast<unsigned char>(size >> 8), static_cast<unsigned char>(size)};
    std::string frame(reinterpret_cast<const char*>(header), 4);
    frame += report;
    (void)::write(3, frame.data(), frame.size());
    if (std::getenv("RSKILL_TEST_WAIT") != nullptr) {
        char byte = 0;
        while (::read(3, &byte, 1) > 0) {
        }
    }
    const char* code = std::getenv("RSKILL_TEST_EXIT");
    return code ? std::atoi(code) : 0;
}
