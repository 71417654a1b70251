/*
 * Finds icon files by name in theme folders and loads the one that best suits a pixel size. Each
 * theme has an index from icon name to candidate files, filled by a directory scan the first time
 * image() reaches that theme and only read afterwards. image() goes through the names in order,
 * and for each name through the themes in order, ranks the candidates by size and returns the
 * first that can be read. The scan looks for files at icon folder / theme / size folder / context
 * folder / file.
 */
#include <RuvoDesignKit/Attachments/Widgets/IconThemeLookup.hpp>

#include <Platform/Foundation/UserFolders.hpp>

#include <QImageReader>
#include <QString>

#include <algorithm>
#include <charconv>
#include <map>
#include <mutex>
#include <system_error>

namespace RuvoDesignKit {
namespace {

// Accepts only a whole positive number: "48" gives 48, while "48px", "0", "-4" and an empty text
// give none. The error test comes first, so front() is not reached on an empty text.
std::optional<int> parseCount(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value <= 0 || text.front() == '+') {
        return std::nullopt;
    }
    return value;
}

struct Candidate {
    int pixels = 0; // 0: scalable
    std::filesystem::path file;
};

std::optional<QImage> load(const Candidate& candidate, int pixels) {
    QImageReader reader(QString::fromStdString(candidate.file.string()));
    // A scalable file is rendered straight at the requested square size. A fixed-size file is
    // returned in its own size, so the result may be larger or smaller than `pixels`.
    if (candidate.pixels == 0) {
        reader.setScaledSize(QSize(pixels, pixels));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    return image;
}

} // namespace

// Held through a pointer, because a once_flag can be neither copied nor moved and so could not
// live directly in a growing vector.
struct IconThemeLookup::Index {
    std::once_flag filled;
    std::map<std::string, std::vector<Candidate>, std::less<>> byName; // written once under `filled`
};

IconThemeLookup::IconThemeLookup(std::vector<std::filesystem::path> iconFolders, std::vector<std::string> themes)
    : iconFolders_(std::move(iconFolders)), themes_(std::move(themes)) {
    // One index per theme, at the same position as its name in themes_; index() relies on that.
    for (std::size_t i = 0; i < themes_.size(); ++i) {
        indexes_.push_back(std::make_unique<Index>());
    }
}

IconThemeLookup::~IconThemeLookup() = default;

const IconThemeLookup& IconThemeLookup::shared() {
    static const IconThemeLookup lookup = [] {
        const auto folders = Platform::Foundation::UserFolders::current();
        // The user's own data folder comes before the shared ones, and that order decides between
        // candidates of the same size.
        std::vector<std::filesystem::path> iconFolders{folders.dataHome() / "icons"};
        for (const auto& shared : folders.dataDirs()) {
            iconFolders.push_back(shared / "icons");
        }
        return IconThemeLookup(std::move(iconFolders));
    }();
    return lookup;
}

// Returns 0 for a scalable folder and none for a folder to skip, so callers must keep the two
// apart. "48x48" gives 48, "24x24@2" gives 24 * 2 = 48, and "48x32" gives none because it is not
// square.
std::optional<int> IconThemeLookup::folderPixelSize(std::string_view folderName) {
    if (folderName.starts_with("scalable")) {
        return 0;
    }
    const auto cross = folderName.find('x');
    if (cross == std::string_view::npos) {
        return std::nullopt;
    }
    const auto width = parseCount(folderName.substr(0, cross));
    auto rest = folderName.substr(cross + 1);
    int scale = 1;
    if (const auto at = rest.find('@'); at != std::string_view::npos) {
        const auto parsed = parseCount(rest.substr(at + 1));
        if (!parsed) {
            return std::nullopt;
        }
        scale = *parsed;
        rest = rest.substr(0, at);
    }
    const auto height = parseCount(rest);
    // With these limits the largest product is 4096 * 16 = 65536, well inside an int.
    if (!width || !height || *width != *height || *width > 4096 || scale > 16) {
        return std::nullopt;
    }
    return *width * scale;
}

const IconThemeLookup::Index& IconThemeLookup::index(std::size_t theme) const {
    Index& index = *indexes_[theme];
    // Several threads may ask at once: one fills the index while the others wait. Afterwards
    // nothing changes it, so the returned reference can be read without a lock.
    std::call_once(index.filled, [&] {
        std::error_code error;
        for (const auto& folder : iconFolders_) {
            const auto root = folder / themes_[theme];
            // With an error code passed in, a folder that does not exist gives an empty range
            // instead of an exception, so a theme may be missing from some icon folders. The inner
            // loops skip entries that are not directories in the same way.
            for (const auto& sizeFolder : std::filesystem::directory_iterator(root, error)) {
                const auto pixels = folderPixelSize(sizeFolder.path().filename().string());
                if (!pixels || !sizeFolder.is_directory(error)) {
                    continue;
                }
                std::error_code inner;
                for (const auto& context : std::filesystem::directory_iterator(sizeFolder.path(), inner)) {
                    std::error_code files;
                    for (const auto& file : std::filesystem::directory_iterator(context.path(), files)) {
                        const auto extension = file.path().extension();
                        // Scalable folders count only .svg files and fixed sizes only .png and
                        // .xpm; other files never enter the index.
                        const bool usable =
                            *pixels == 0 ? extension == ".svg" : extension == ".png" || extension == ".xpm";
                        if (usable) {
                            // The key is the file name without its last extension, so "folder.png"
                            // and "folder.svg" become candidates under one name.
                            index.byName[file.path().stem().string()].push_back({*pixels, file.path()});
                        }
                    }
                }
            }
        }
    });
    return index;
}

std::optional<QImage> IconThemeLookup::image(std::span<const std::string> names, int pixels) const {
    // The name outranks the theme: the first name is looked up in every theme before the second is
    // tried. If nothing loads, the result is none.
    for (const auto& name : names) {
        for (std::size_t theme = 0; theme < themes_.size(); ++theme) {
            const auto& byName = index(theme).byName;
            const auto found = byName.find(name);
            if (found == byName.end()) {
                continue;
            }
            // Pointers are sorted rather than the candidates, as the index is shared and must not
            // be reordered.
            std::vector<const Candidate*> order;
            for (const auto& candidate : found->second) {
                order.push_back(&candidate);
            }
            // Fixed sizes of at least `pixels`, smallest first; then scalable; then smaller ones, largest first.
            const auto rank = [pixels](const Candidate* c) {
                // For 48 pixels, candidates of 32, 64, scalable, 256 and 48 are tried as 48, 64,
                // 256, scalable, 32. `pixels` must be above 0, or a scalable candidate, stored as
                // 0, would rank as a fixed size.
                if (c->pixels >= pixels) {
                    return std::pair{0, c->pixels};
                }
                return c->pixels == 0 ? std::pair{1, 0} : std::pair{2, -c->pixels};
            };
            // The stable sort keeps files of equal size in scan order, so the earlier icon folder
            // wins.
            std::stable_sort(order.begin(), order.end(),
                             [&](const Candidate* a, const Candidate* b) { return rank(a) < rank(b); });
            for (const auto* candidate : order) {
                // A file that cannot be decoded does not end the search; the next candidate, theme
                // or name gets its turn.
                if (auto loaded = load(*candidate, pixels)) {
                    return loaded;
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<QImage> IconThemeLookup::image(const std::string& name, int pixels) const {
    // The span points at the caller's string without copying it, which is enough since it is used
    // only during this call.
    return image(std::span<const std::string>(&name, 1), pixels);
}

} // namespace RuvoDesignKit
