/*
 * Finds an application's icon by locating the desktop entry named after its identifier and loading
 * the picture that entry refers to. Folders are tried in order, and the first one holding such a
 * file settles the answer, even when that file yields no icon. An instance over the standard
 * folders is the default value of the environment key defined here.
 */
#include <RuvoDesignKit/Icons/Widgets/LinuxApplicationIconLookup.hpp>

#include <RuvoDesignKit/Attachments/Widgets/IconThemeLookup.hpp>
#include <RuvoDesignKit/Icons/DesktopEntryIcon.hpp>

#include <Platform/Foundation/UserFolders.hpp>

#include <QImageReader>

#include <fstream>
#include <iterator>

namespace RuvoDesignKit {
namespace {

/// Desktop entries are a few kilobytes; a larger file is not read whole.
constexpr std::streamsize largestEntry = 1 << 20;

std::vector<std::filesystem::path> standardDataFolders() {
    const auto folders = Platform::Foundation::UserFolders::current();
    std::vector<std::filesystem::path> result{folders.dataHome()};
    result.insert(result.end(), folders.dataDirs().begin(), folders.dataDirs().end());
    return result;
}

std::optional<std::string> readEntry(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    // A file shorter than the limit ends the read early, so `gcount()` gives the true length: 3000
    // bytes give a 3000-byte string, while a 2 MiB file is cut to its first 1048576 bytes.
    std::string contents(static_cast<std::size_t>(largestEntry), '\0');
    stream.read(contents.data(), largestEntry);
    contents.resize(static_cast<std::size_t>(stream.gcount()));
    return contents;
}

} // namespace

const Platform::Views::EnvironmentKey<std::shared_ptr<const ApplicationIconLookup>> applicationIconLookup{
    "RuvoDesignKitApplicationIconLookup", std::make_shared<LinuxApplicationIconLookup>()};

LinuxApplicationIconLookup::LinuxApplicationIconLookup()
    : LinuxApplicationIconLookup(standardDataFolders(), IconThemeLookup::shared()) {}

// `icons` is kept by reference and must outlive this object.
LinuxApplicationIconLookup::LinuxApplicationIconLookup(std::vector<std::filesystem::path> dataFolders,
                                                       const IconThemeLookup& icons)
    : dataFolders_(std::move(dataFolders)), icons_(icons) {}

std::optional<QImage> LinuxApplicationIconLookup::iconForApplication(const std::string& bundleIdentifier) const {
    // The identifier comes from elsewhere and becomes a file name: it must not reach outside the folder.
    if (!isDesktopEntryName(bundleIdentifier)) {
        return std::nullopt;
    }
    for (const auto& folder : dataFolders_) {
        const auto entry = folder / "applications" / (bundleIdentifier + ".desktop");
        // With an error code, a folder that cannot be examined counts as lacking the entry instead
        // of throwing.
        std::error_code error;
        if (!std::filesystem::is_regular_file(entry, error)) {
            continue;
        }
        const auto contents = readEntry(entry);
        const auto icon = contents ? desktopEntryIcon(*contents) : std::nullopt;
        if (!icon) {
            return std::nullopt;
        }
        if (icon->front() == '/') {
            QImage image = QImageReader(QString::fromStdString(*icon)).read();
            return image.isNull() ? std::nullopt : std::optional<QImage>(std::move(image));
        }
        // A relative path has no base to resolve against here, so only a bare name goes on to the
        // theme.
        if (icon->find('/') != std::string::npos) {
            return std::nullopt;
        }
        return icons_.image(*icon, 128);
    }
    return std::nullopt;
}

} // namespace RuvoDesignKit
