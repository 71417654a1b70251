/*
 * Turns one look at a file's attributes into the observed texts of a file row. `reload` publishes
 * existence and folder name first, then either clears the date and time or fills both from the
 * modification time. The two formatters are built once and shared by all view models, so a locale
 * change after their first use does not reach them.
 */
#include <RuvoDesignKit/Attachments/FileAttachmentViewModel.hpp>

#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>

#include <sys/stat.h>

namespace RuvoDesignKit {
namespace {

// Compares first, so reloading an unchanged file makes no `set` call.
template <typename T> void assignIfChanged(Platform::Concurrency::Observed<T>& field, T value) {
    if (field.get() != value) {
        field.set(std::move(value));
    }
}

} // namespace

FileAttachmentViewModel::FileAttachmentViewModel(Platform::Foundation::URL url) : url_(std::move(url)) {}

const AttachmentDateFormatter& FileAttachmentViewModel::dateFormatter() {
    static const auto formatter =
        AttachmentDateFormatter::withPattern("d MMM", Platform::Foundation::Locale::current());
    return *formatter;
}

const AttachmentDateFormatter& FileAttachmentViewModel::timeFormatter() {
    static const auto formatter = AttachmentDateFormatter::shortTime(Platform::Foundation::Locale::current());
    return *formatter;
}

void FileAttachmentViewModel::reload() {
    const auto path = url_.path();
    struct stat attributes {};
    // One look at the file serves both questions; "exists" follows symbolic links, as a file manager's test does.
    const bool exists = ::stat(path.c_str(), &attributes) == 0;
    assignIfChanged(fileExists, exists);
    assignIfChanged(enclosingDirectoryName, url_.deletingLastPathComponent().lastPathComponent());
    // A dangling link or a parent directory that may not be searched also fails `stat` and counts
    // as missing. Earlier texts are cleared so they do not outlast the file.
    if (!exists) {
        assignIfChanged(lastModifiedDate, std::optional<std::string>());
        assignIfChanged(lastModifiedTime, std::optional<std::string>());
        return;
    }
    // Seconds and nanoseconds are joined: 100 s and 500000000 ns give 100.5.
    const auto modified = Platform::Foundation::Date::fromTimeIntervalSince1970(
        static_cast<double>(attributes.st_mtim.tv_sec) + static_cast<double>(attributes.st_mtim.tv_nsec) * 1e-9);
    std::string day;
    switch (calendarDay(modified, Platform::Foundation::Date::now())) {
    case CalendarDay::today:
        day = RuvoDesignKitStrings::Date::today();
        break;
    case CalendarDay::yesterday:
        day = RuvoDesignKitStrings::Date::yesterday();
        break;
    case CalendarDay::earlier:
        day = dateFormatter().format(modified);
        break;
    }
    assignIfChanged(lastModifiedDate, std::optional<std::string>(std::move(day)));
    assignIfChanged(lastModifiedTime, std::optional<std::string>(timeFormatter().format(modified)));
}

} // namespace RuvoDesignKit
