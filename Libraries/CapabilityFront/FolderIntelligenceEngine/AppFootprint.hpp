#pragma once

#include <CapabilityFront/FolderIntelligenceEngine/RelatedTool.hpp>
#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace CapabilityFront {

/// One folder shown under an owner.
class FootprintFolder {
public:
    FootprintFolder(std::string folderID, std::string name, std::optional<std::string> parentName,
                    std::int64_t sizeBytes, std::optional<std::string> kind);

    [[nodiscard]] const std::string& folderID() const { return folderID_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    /// Present only when another shown folder has the same name.
    [[nodiscard]] const std::optional<std::string>& parentName() const { return parentName_; }
    [[nodiscard]] std::int64_t sizeBytes() const { return sizeBytes_; }
    /// The archetype words.
    [[nodiscard]] const std::optional<std::string>& kind() const { return kind_; }

    friend bool operator==(const FootprintFolder& a, const FootprintFolder& b);

private:
    std::string folderID_;
    std::string name_;
    std::optional<std::string> parentName_;
    std::int64_t sizeBytes_;
    std::optional<std::string> kind_;
};

/// One app, installed or removed, with the space its folders take.
class FootprintOwner {
public:
    /// Who owns an owner's folders: an installed app, or an app no longer installed.
    class Kind {
    public:
        struct InstalledApp {
            std::string bundleID;
        };
        struct RemovedApp {
            std::string ownerKey;
            /// The owner key itself when it has the shape of a bundle identifier.
            std::optional<std::string> name;
        };
        using Value = std::variant<InstalledApp, RemovedApp>;

        [[nodiscard]] static Kind installedApp(std::string bundleID) { return Kind(InstalledApp{std::move(bundleID)}); }
        [[nodiscard]] static Kind removedApp(std::string ownerKey, std::optional<std::string> name) {
            return Kind(RemovedApp{std::move(ownerKey), std::move(name)});
        }

        [[nodiscard]] const Value& value() const { return value_; }
        /// The bundle identifier or the owner key.
        [[nodiscard]] const std::string& identifier() const;
        /// Over the case and all its values; canonically equivalent texts hash alike.
        [[nodiscard]] std::size_t hash() const;
        friend bool operator==(const Kind& a, const Kind& b);

    private:
        explicit Kind(Value value) : value_(std::move(value)) {}
        Value value_;
    };

    FootprintOwner(Kind kind, std::int64_t sizeBytes, std::ptrdiff_t folderCount,
                   std::optional<Platform::Foundation::Date> lastActivityAt,
                   std::vector<FootprintFolder> largestFolders, std::vector<RelatedTool> relatedTools);

    [[nodiscard]] const Kind& kind() const { return kind_; }
    /// All the owner's folders.
    [[nodiscard]] std::int64_t sizeBytes() const { return sizeBytes_; }
    /// All the owner's folders, not only the shown ones.
    [[nodiscard]] std::ptrdiff_t folderCount() const { return folderCount_; }
    /// The latest among all the owner's folders.
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& lastActivityAt() const { return lastActivityAt_; }
    /// At most three.
    [[nodiscard]] const std::vector<FootprintFolder>& largestFolders() const { return largestFolders_; }
    /// The leftovers scan for a removed app; none for an installed one.
    [[nodiscard]] const std::vector<RelatedTool>& relatedTools() const { return relatedTools_; }

    friend bool operator==(const FootprintOwner& a, const FootprintOwner& b);

private:
    Kind kind_;
    std::int64_t sizeBytes_;
    std::ptrdiff_t folderCount_;
    std::optional<Platform::Foundation::Date> lastActivityAt_;
    std::vector<FootprintFolder> largestFolders_;
    std::vector<RelatedTool> relatedTools_;
};

/// A bucket of folders without an owner list.
class FootprintTotal {
public:
    FootprintTotal(std::ptrdiff_t folderCount, std::int64_t sizeBytes);

    [[nodiscard]] std::ptrdiff_t folderCount() const { return folderCount_; }
    [[nodiscard]] std::int64_t sizeBytes() const { return sizeBytes_; }

    friend bool operator==(const FootprintTotal& a, const FootprintTotal& b);

private:
    std::ptrdiff_t folderCount_;
    std::int64_t sizeBytes_;
};

/// Which apps own the indexed space, how much the system owns and how much no owner is sure of.
class AppFootprint {
public:
    AppFootprint(std::vector<FootprintOwner> owners, std::ptrdiff_t otherOwnerCount, std::int64_t otherOwnerSizeBytes,
                 FootprintTotal macOS, FootprintTotal ownerNotSure, std::int64_t coveredSizeBytes,
                 std::int64_t uncountedSizeBytes);

    /// At most ten, largest first.
    [[nodiscard]] const std::vector<FootprintOwner>& owners() const { return owners_; }
    /// Owners beyond the tenth.
    [[nodiscard]] std::ptrdiff_t otherOwnerCount() const { return otherOwnerCount_; }
    [[nodiscard]] std::int64_t otherOwnerSizeBytes() const { return otherOwnerSizeBytes_; }
    /// Folders confidently owned by the system.
    [[nodiscard]] const FootprintTotal& macOS() const { return macOS_; }
    /// Folders without a confident owner.
    [[nodiscard]] const FootprintTotal& ownerNotSure() const { return ownerNotSure_; }
    [[nodiscard]] std::int64_t coveredSizeBytes() const { return coveredSizeBytes_; }
    [[nodiscard]] std::int64_t uncountedSizeBytes() const { return uncountedSizeBytes_; }

    friend bool operator==(const AppFootprint& a, const AppFootprint& b);

private:
    std::vector<FootprintOwner> owners_;
    std::ptrdiff_t otherOwnerCount_;
    std::int64_t otherOwnerSizeBytes_;
    FootprintTotal macOS_;
    FootprintTotal ownerNotSure_;
    std::int64_t coveredSizeBytes_;
    std::int64_t uncountedSizeBytes_;
};

} // namespace CapabilityFront
