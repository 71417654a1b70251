#pragma once

#include <RuvoComponents/Strings/RuvoComponentsImages.hpp>
#include <RuvoComponents/Transcript/ChatMessageViewModel.hpp>

#include <RuvoDomain/Cards/FolderCard.hpp>

#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Foundation/Locale.hpp>
#include <Platform/Foundation/URL.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RuvoComponents {

/// A folder card of the transcript, formatted for drawing: the folder's ring texts and largest items, the Mac
/// overview, and the solutions. Main thread only. Every observed property is written only when its value changes;
/// a message that is not a folder card changes nothing.
class FolderCardViewModel final : public ChatMessageViewModel {
public:
    using Card = RuvoDomain::FolderCard;

    struct Solution {
        std::optional<std::string> caseID;
        /// The request when the card's solution has one, else its title.
        std::string title;
        std::optional<std::string> request;
        std::string reason;

        /// The request, else the case identifier, else the title.
        [[nodiscard]] const std::string& identity() const;
        friend bool operator==(const Solution&, const Solution&) = default;
    };

    struct Item {
        /// The position in the folder's largest items, 0 first.
        std::int64_t id = 0;
        std::string name;
        std::string size;
        Card::Folder::Item::Target target;
        friend bool operator==(const Item&, const Item&) = default;
    };

    /// One disk category's part of the whole disk.
    struct Arc {
        std::string category;
        std::string name;
        double share = 0;
        friend bool operator==(const Arc&, const Arc&) = default;
    };

    struct Disk {
        std::string subtitle;
        std::string factsLine;
        std::string ringNumber;
        std::string ringUnit;
        /// In drawing order: larger shares first, "other" last.
        std::vector<Arc> arcs;

        /// Some arc is not "other".
        [[nodiscard]] bool hasLegendArcs() const;
        friend bool operator==(const Disk&, const Disk&) = default;
    };

    struct SpaceKind {
        std::string kind;
        std::string name;
        std::string size;
        /// Follows from `kind`, so equality leaves it out.
        RuvoComponentsImages icon;
        friend bool operator==(const SpaceKind& a, const SpaceKind& b) {
            return a.kind == b.kind && a.name == b.name && a.size == b.size;
        }
    };

    struct Home {
        std::string ringNumber;
        std::string ringUnit;
        /// 0 to 1; absent without a size or a disk total above 0.
        std::optional<double> share;
        std::optional<std::string> subtitle;
        std::optional<std::string> factsLine;
        friend bool operator==(const Home&, const Home&) = default;
    };

    struct Mac {
        std::optional<Disk> disk;
        std::vector<SpaceKind> kinds;
        std::optional<Home> home;
        friend bool operator==(const Mac&, const Mac&) = default;
    };

    using ScanAction =
        std::function<void(const std::optional<std::string>& caseID, const std::optional<std::string>& request)>;
    using DescribeAction = std::function<void(const std::string& request)>;
    using ShowInFinderAction = std::function<void(const Platform::Foundation::URL& fileURL)>;

    explicit FolderCardViewModel(ChatUIMessage message);

    [[nodiscard]] const Platform::Concurrency::Observed<Card::Kind>& kind() const { return kind_; }
    [[nodiscard]] const Platform::Concurrency::Observed<std::string>& title() const { return title_; }
    [[nodiscard]] const Platform::Concurrency::Observed<std::string>& subtitle() const { return subtitle_; }
    [[nodiscard]] const Platform::Concurrency::Observed<std::vector<Solution>>& solutions() const { return solutions_; }
    /// The card's folder as received.
    [[nodiscard]] const Platform::Concurrency::Observed<std::optional<Card::Folder>>& folder() const { return folder_; }
    [[nodiscard]] const Platform::Concurrency::Observed<std::string>& ringNumber() const { return ringNumber_; }
    [[nodiscard]] const Platform::Concurrency::Observed<std::string>& ringUnit() const { return ringUnit_; }
    [[nodiscard]] const Platform::Concurrency::Observed<std::vector<Item>>& largestItems() const {
        return largestItems_;
    }
    /// Present only with a disk or a home.
    [[nodiscard]] const Platform::Concurrency::Observed<std::optional<Mac>>& mac() const { return mac_; }
    /// Solutions may be started and folder items described: no turn runs.
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& isScanEnabled() const { return isScanEnabled_; }
    void setIsScanEnabled(bool isEnabled);

    /// The card shows something: a folder or a Mac overview.
    [[nodiscard]] bool hasContent() const;
    /// Reveals the folder's location, or the home folder of a Mac card with a home, as a directory.
    void showLocationInFinder() const;
    /// Reveals a file item, or asks about a folder item with a describable identifier.
    void open(const Item& item) const;

    ScanAction onScan;
    DescribeAction onDescribeFolder;
    ShowInFinderAction onShowInFinder;

    /// "What's in folder f_123?" for an identifier of "f_" and ASCII digits only; English, never localised.
    [[nodiscard]] static std::optional<std::string> describeRequest(std::string_view folderID);
    /// Paths of five or more slash-separated pieces keep their first two and last piece around an ellipsis.
    [[nodiscard]] static std::string shortenedPath(std::string_view path);
    /// The size figure and unit of a ring: whole KB and MB, GB and TB with one decimal below 100, at least 1 KB for
    /// any positive size.
    [[nodiscard]] static std::pair<std::string, std::string> ringText(std::int64_t bytes,
                                                                      const Platform::Foundation::Locale& locale);
    /// A path starting with "~" under the real user's home from the password database; others unchanged.
    [[nodiscard]] static std::string expandingHome(std::string_view path);

protected:
    void messageDidChange(bool isInitial) override;

private:
    void derive();

    Platform::Concurrency::Observed<Card::Kind> kind_{Card::Kind::folder};
    Platform::Concurrency::Observed<std::string> title_;
    Platform::Concurrency::Observed<std::string> subtitle_;
    Platform::Concurrency::Observed<std::vector<Solution>> solutions_;
    Platform::Concurrency::Observed<std::optional<Card::Folder>> folder_;
    Platform::Concurrency::Observed<std::string> ringNumber_;
    Platform::Concurrency::Observed<std::string> ringUnit_;
    Platform::Concurrency::Observed<std::vector<Item>> largestItems_;
    Platform::Concurrency::Observed<std::optional<Mac>> mac_;
    Platform::Concurrency::Observed<bool> isScanEnabled_{true};
};

} // namespace RuvoComponents
