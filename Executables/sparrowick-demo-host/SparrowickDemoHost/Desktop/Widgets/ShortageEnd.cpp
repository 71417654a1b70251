#include <SparrowickDemoHost/Desktop/Widgets/ShortageEnd.hpp>

#include <QString>
#include <QtGlobal>

#include <glib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <system_error>

#include <unistd.h>

namespace SparrowickDemoHost {

namespace {

/// The program the line names and the handlers the ends stand before; set once, before the toolkit starts.
std::string_view programName;
QtMessageHandler earlierMessages = nullptr;
std::terminate_handler earlierTerminate = nullptr;

/// Writes "<program>: cannot go on without <want> (<why>); this copy ends" and ends. Nothing here allocates: the end
/// may be for want of memory, and a failing allocation in a terminate handler aborts without a word.
[[noreturn]] void endFor(std::string_view want, std::string_view why = {}) {
    using namespace std::string_view_literals;
    constexpr std::string_view ending = "; this copy ends\n";
    std::array<char, 512> line;
    std::size_t size = 0;
    for (const std::string_view part : {programName, ": cannot go on without "sv, want, why.empty() ? ""sv : " ("sv,
                                        why, why.empty() ? ""sv : ")"sv}) {
        // A long reason is cut, never the line's end.
        const std::size_t taken = std::min(part.size(), line.size() - ending.size() - size);
        std::copy_n(part.data(), taken, line.data() + size);
        size += taken;
    }
    std::ranges::copy(ending, line.data() + size);
    size += ending.size();
    for (std::size_t written = 0; written < size;) {
        const auto wrote = ::write(STDERR_FILENO, line.data() + written, size - written);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            break;
        }
        written += std::size_t(wrote);
    }
    ::_exit(ShortageEnd::status);
}

constexpr std::string_view noThread = "a thread for the window's work";
constexpr std::string_view noMemory = "memory for the window's work";

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // The toolkit goes on without the thread it could not start, and whatever waits for it waits for good.
    if (message.startsWith(QLatin1String("QThread::start: Thread creation error"))) {
        const auto open = message.indexOf(u'(');
        const auto close = message.lastIndexOf(u')');
        const QByteArray why =
            open < 0 || close < open ? QByteArray() : message.sliced(open + 1, close - open - 1).toUtf8();
        endFor(noThread, std::string_view(why.constData(), std::size_t(why.size())));
    }
    earlierMessages(type, context, message);
}

void onGLibError(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
    // GLib ends the process after an error: "creating thread 'dconf worker': Error creating thread: <why>".
    if (message != nullptr && std::strncmp(message, "creating thread", 15) == 0) {
        const char* why = std::strrchr(message, ':');
        endFor(noThread, why == nullptr ? std::string_view() : std::string_view(why + 2));
    }
    g_log_default_handler(domain, level, message, nullptr);
}

void onTerminate() {
    // Looking at the exception rethrows it, which takes memory; where there is none, the runtime ends the program
    // again from inside this handler.
    static thread_local bool looking = false;
    if (looking) {
        endFor(noMemory);
    }
    looking = true;
    if (const auto unhandled = std::current_exception()) {
        try {
            std::rethrow_exception(unhandled);
        } catch (const std::bad_alloc&) {
            endFor(noMemory);
        } catch (const std::system_error& error) {
            // What a thread that cannot be made throws.
            if (error.code() == std::errc::resource_unavailable_try_again) {
                endFor(noThread, error.what());
            }
        } catch (...) {
        }
    }
    looking = false;
    earlierTerminate();
}

} // namespace

void ShortageEnd::install(std::string_view program) {
    programName = program;
    earlierMessages = qInstallMessageHandler(onMessage);
    (void)g_log_set_handler("GLib", static_cast<GLogLevelFlags>(G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL), onGLibError,
                            nullptr);
    earlierTerminate = std::set_terminate(onTerminate);
}

} // namespace SparrowickDemoHost
