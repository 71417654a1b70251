#include <Platform/Links/LinuxWorkspace.hpp>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <thread>

extern char** environ;

namespace Platform::Links {

namespace {

// Starts `xdg-open argument` and reaps it on a detached thread, so the caller never waits for the child.
bool launch(const std::string& argument) {
    posix_spawnattr_t attributes;
    if (::posix_spawnattr_init(&attributes) != 0) {
        return false;
    }
    sigset_t none;
    sigset_t defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::string program = "xdg-open";
    std::string link = argument;
    char* arguments[] = {program.data(), link.data(), nullptr};
    pid_t child = 0;
    const int failed = ::posix_spawnp(&child, program.c_str(), nullptr, &attributes, arguments, environ);
    ::posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        return false;
    }
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

struct BusCloser {
    void operator()(sd_bus* bus) const noexcept { sd_bus_flush_close_unref(bus); }
};

// ShowItems on the session bus; false when no bus or no file manager answers.
bool showItems(const std::vector<Foundation::URL>& urls) {
    sd_bus* raw = nullptr;
    if (sd_bus_open_user(&raw) < 0) {
        return false;
    }
    std::unique_ptr<sd_bus, BusCloser> bus(raw);
    sd_bus_message* message = nullptr;
    if (sd_bus_message_new_method_call(bus.get(), &message, "org.freedesktop.FileManager1",
                                       "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
                                       "ShowItems") < 0) {
        return false;
    }
    bool built = sd_bus_message_open_container(message, 'a', "s") >= 0;
    for (const auto& url : urls) {
        built = built && sd_bus_message_append_basic(message, 's', url.absoluteString().c_str()) >= 0;
    }
    built = built && sd_bus_message_close_container(message) >= 0 && sd_bus_message_append(message, "s", "") >= 0;
    sd_bus_error error{};
    sd_bus_message* reply = nullptr;
    const bool answered = built && sd_bus_call(bus.get(), message, 5'000'000, &error, &reply) >= 0;
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(message);
    return answered;
}

} // namespace

bool LinuxWorkspace::open(const Foundation::URL& url) { return launch(url.absoluteString()); }

void LinuxWorkspace::activateFileViewerSelectingURLs(const std::vector<Foundation::URL>& urls) {
    if (urls.empty() || showItems(urls)) {
        return;
    }
    std::vector<Foundation::URL> opened;
    for (const auto& url : urls) {
        const Foundation::URL folder = url.deletingLastPathComponent();
        if (std::ranges::find(opened, folder) == opened.end()) {
            opened.push_back(folder);
            launch(folder.absoluteString());
        }
    }
}

bool LinuxWorkspace::selectFile(const std::optional<std::string>& fullPath, const std::string& rootFullPath) {
    if (!fullPath || fullPath->empty()) {
        return launch(Foundation::URL::fileURL(rootFullPath, true).absoluteString());
    }
    const Foundation::URL url = Foundation::URL::fileURL(*fullPath);
    return showItems({url}) || launch(url.deletingLastPathComponent().absoluteString());
}

} // namespace Platform::Links
