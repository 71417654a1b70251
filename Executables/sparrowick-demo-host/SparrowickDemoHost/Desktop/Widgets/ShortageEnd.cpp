#include <SparrowickDemoHost/Desktop/Widgets/ShortageEnd.hpp>

#include <QString>
#include <QtGlobal>

#include <glib.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <system_error>
#include <utility>

#include <unistd.h>

namespace SparrowickDemoHost {

namespace {

/// Where the ends tell theirs, and the handlers they stand before; set once, before the toolkit starts.
std::function<void(const std::string&)> tellEnd;
QtMessageHandler earlierMessages = nullptr;
std::terminate_handler earlierTerminate = nullptr;

[[noreturn]] void endFor(const std::string& want) {
    try {
        tellEnd("cannot go on without " + want + "; this copy ends");
    } catch (...) {
        // No memory left for the line: the status says it.
    }
    std::fflush(nullptr);
    ::_exit(ShortageEnd::status);
}

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // The toolkit goes on without the thread it could not start, and whatever waits for it waits for good.
    if (message.startsWith(QLatin1String("QThread::start: Thread creation error"))) {
        const auto at = message.indexOf(u'(');
        endFor("a thread for the window's work" + (at < 0 ? std::string() : " " + message.mid(at).toStdString()));
    }
    earlierMessages(type, context, message);
}

void onGLibError(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
    // GLib ends the process after an error: "creating thread 'dconf worker': Error creating thread: <why>".
    if (message != nullptr && std::strncmp(message, "creating thread", 15) == 0) {
        const char* why = std::strrchr(message, ':');
        endFor("a thread for the window's work" + (why == nullptr ? std::string() : " (" + std::string(why + 2) + ")"));
    }
    g_log_default_handler(domain, level, message, nullptr);
}

void onTerminate() {
    if (const auto unhandled = std::current_exception()) {
        try {
            std::rethrow_exception(unhandled);
        } catch (const std::bad_alloc&) {
            endFor("memory for the window's work");
        } catch (const std::system_error& error) {
            // What a thread that cannot be made throws.
            if (error.code() == std::errc::resource_unavailable_try_again) {
                endFor("a thread for the window's work (" + std::string(error.what()) + ")");
            }
        } catch (...) {
        }
    }
    earlierTerminate();
}

} // namespace

void ShortageEnd::install(std::function<void(const std::string& line)> log) {
    tellEnd = std::move(log);
    earlierMessages = qInstallMessageHandler(onMessage);
    (void)g_log_set_handler("GLib", static_cast<GLogLevelFlags>(G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL), onGLibError,
                            nullptr);
    earlierTerminate = std::set_terminate(onTerminate);
}

} // namespace SparrowickDemoHost
