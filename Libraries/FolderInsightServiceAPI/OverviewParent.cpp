/*
 * Builds one parent record and decides when two are equal, going through the same eight fields in
 * both places. The constructor stores what it is given without checks, and equality hands each
 * pair of fields to valuesEqual, so the meaning of "equal" for texts, dates and counts is settled
 * there.
 */
#include <FolderInsightServiceAPI/OverviewParent.hpp>

#include <Platform/Foundation/ValueEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

// Text and date arguments arrive by value and are moved into place, so a caller passing
// temporaries pays for no extra copy.
OverviewParent::OverviewParent(std::string folderID, std::string displayName, std::string parentName,
                               std::ptrdiff_t childCount,
                               std::optional<Platform::Foundation::Date> ownNewestFileModifiedAt,
                               std::optional<Platform::Foundation::Date> ownLastActivityAt, std::int64_t ownEvents,
                               std::optional<std::string> parentFolderID)
    : folderID_(std::move(folderID)), displayName_(std::move(displayName)), parentName_(std::move(parentName)),
      childCount_(childCount), ownNewestFileModifiedAt_(std::move(ownNewestFileModifiedAt)),
      ownLastActivityAt_(std::move(ownLastActivityAt)), ownEvents_(ownEvents),
      parentFolderID_(std::move(parentFolderID)) {}

// The fields are listed by hand. A field added to the class but not here would let two differing
// records compare equal.
bool operator==(const OverviewParent& a, const OverviewParent& b) {
    return Platform::Foundation::valuesEqual(a.folderID_, b.folderID_) &&
           Platform::Foundation::valuesEqual(a.displayName_, b.displayName_) &&
           Platform::Foundation::valuesEqual(a.parentName_, b.parentName_) &&
           Platform::Foundation::valuesEqual(a.childCount_, b.childCount_) &&
           Platform::Foundation::valuesEqual(a.ownNewestFileModifiedAt_, b.ownNewestFileModifiedAt_) &&
           Platform::Foundation::valuesEqual(a.ownLastActivityAt_, b.ownLastActivityAt_) &&
           Platform::Foundation::valuesEqual(a.ownEvents_, b.ownEvents_) &&
           Platform::Foundation::valuesEqual(a.parentFolderID_, b.parentFolderID_);
}

} // namespace FolderInsightServiceAPI
