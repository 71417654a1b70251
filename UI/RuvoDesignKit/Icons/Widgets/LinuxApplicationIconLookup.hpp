#pragma once

#include <RuvoDesignKit/Icons/ApplicationIconLookup.hpp>

#include <Platform/Views/EnvironmentKey.hpp>

#include <QImage>

#include <filesystem>
#include <memory>
#include <vector>

namespace RuvoDesignKit {

class IconThemeLookup;

using ApplicationIconLookup = ApplicationIconLookupOf<QImage>;

/// Application icons from desktop entries: the file named exactly "<identifier>.desktop" in "applications/" of the
/// data folders in order (the user's first), its "[Desktop Entry]" `Icon`, loaded from that path when absolute or
/// from the icon theme at 128 pixels when a name. An identifier that is not a plain file name, a missing entry or
/// key, or an icon that does not load gives none.
class LinuxApplicationIconLookup final : public ApplicationIconLookup {
public:
    /// Over the user's and the shared XDG data folders and `IconThemeLookup::shared()`.
    LinuxApplicationIconLookup();
    LinuxApplicationIconLookup(std::vector<std::filesystem::path> dataFolders, const IconThemeLookup& icons);

    [[nodiscard]] std::optional<QImage> iconForApplication(const std::string& bundleIdentifier) const override;

private:
    std::vector<std::filesystem::path> dataFolders_;
    const IconThemeLookup& icons_;
};

/// The icon lookup the kit's app icon views use: the desktop entries unless a host or a test sets another.
extern const Platform::Views::EnvironmentKey<std::shared_ptr<const ApplicationIconLookup>> applicationIconLookup;

} // namespace RuvoDesignKit
