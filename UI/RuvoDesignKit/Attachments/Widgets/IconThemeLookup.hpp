#pragma once

#include <QImage>

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoDesignKit {

/// Icons by name from freedesktop icon themes: `themes` in order, each looked up in every icon folder that holds
/// it. A theme's icons are `<theme>/<N>x<N>[@<scale>]/<context>/<name>.{png,svg,xpm}` and
/// `<theme>/scalable*/<context>/<name>.svg`; the folders of a theme are read once, on its first lookup. Safe from
/// any thread; answers `QImage`s only.
class IconThemeLookup {
public:
    explicit IconThemeLookup(std::vector<std::filesystem::path> iconFolders,
                             std::vector<std::string> themes = {"Adwaita", "hicolor"});
    ~IconThemeLookup();
    IconThemeLookup(const IconThemeLookup&) = delete;
    IconThemeLookup& operator=(const IconThemeLookup&) = delete;

    /// The process's lookup over the user's and the shared data folders' "icons" (XDG order), made on first use.
    [[nodiscard]] static const IconThemeLookup& shared();

    /// The first of `names` that loads, each tried in every theme in order: the smallest fixed size of at least
    /// `pixels`, else a scalable one drawn at `pixels`, else the largest fixed size. None when nothing loads.
    [[nodiscard]] std::optional<QImage> image(std::span<const std::string> names, int pixels) const;
    [[nodiscard]] std::optional<QImage> image(const std::string& name, int pixels) const;

    /// The pixel size a theme folder's name stands for ("48x48" 48, "24x24@2" 48), 0 for a scalable folder
    /// ("scalable", "scalable-up-to-32"); none for any other name.
    [[nodiscard]] static std::optional<int> folderPixelSize(std::string_view folderName);

private:
    struct Index;
    [[nodiscard]] const Index& index(std::size_t theme) const;

    std::vector<std::filesystem::path> iconFolders_;
    std::vector<std::string> themes_;
    std::vector<std::unique_ptr<Index>> indexes_; // one per theme, each filled once
};

} // namespace RuvoDesignKit
