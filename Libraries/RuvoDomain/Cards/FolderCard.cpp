/*
 * Supplies the parts of the folder card that a field table cannot express: reading, comparing,
 * coding and hashing an item's target, which is either a folder or a file, plus the card's
 * constructor. Each target function first settles which case it holds and then touches only that
 * case's data.
 */
#include <RuvoDomain/Cards/FolderCard.hpp>

namespace RuvoDomain {

namespace Foundation = Platform::Foundation;
namespace Unicode = Platform::Foundation::Unicode;
using Foundation::Decoder;
using Foundation::Encoder;

using Solution = FolderCard::Solution;
using Folder = FolderCard::Folder;
using TypeShare = FolderCard::Folder::TypeShare;
using Item = FolderCard::Folder::Item;
using Target = FolderCard::Folder::Item::Target;
using Mac = FolderCard::Mac;

std::optional<std::string> Target::folderID() const {
    if (const auto* folder = std::get_if<FolderCase>(&value_)) {
        return folder->id;
    }
    return std::nullopt;
}

std::optional<std::string> Target::fileLocation() const {
    if (const auto* file = std::get_if<FileCase>(&value_)) {
        return file->location;
    }
    return std::nullopt;
}

bool operator==(const Target& a, const Target& b) {
    // Different cases are unequal whatever their text. Passing this check also means both sides
    // are files in the last branch below, so both dereferences there find a value.
    if (a.value_.index() != b.value_.index()) {
        return false;
    }
    return a.isFolder() ? Unicode::equivalent(a.folderID(), b.folderID())
                        : Unicode::equivalent(*a.fileLocation(), *b.fileLocation());
}

void Target::encode(Encoder& encoder) const {
    if (const auto* folder = std::get_if<FolderCase>(&value_)) {
        // A folder without an identifier still writes its case key; only `id` is left out of the
        // payload.
        Foundation::encodeUnionCase(encoder, "folder").encodeIfPresent("id", folder->id);
    } else {
        Foundation::encodeUnionCase(encoder, "file").encode("location", std::get<FileCase>(value_).location);
    }
}

Target Target::decode(const Decoder& decoder) {
    // `index` is the position in this list, so the order of the names must match the test for 0
    // below.
    auto unionCase = Foundation::decodeUnionCase(decoder, {"folder", "file"}, "Target");
    if (unionCase.index == 0) {
        return folder(unionCase.payload.decodeIfPresent<std::string>("id"));
    }
    return file(unionCase.payload.decode<std::string>("location"));
}

FolderCard::FolderCard(Phantom<FolderCard, UUID> identifier, Kind kind, std::string title, std::string subtitle,
                       std::vector<Solution> solutions, std::optional<Folder> folder, std::optional<Mac> mac)
    : identifier_(std::move(identifier)), kind_(kind), title_(std::move(title)), subtitle_(std::move(subtitle)),
      solutions_(std::move(solutions)), folder_(std::move(folder)), mac_(std::move(mac)) {}

} // namespace RuvoDomain

using Platform::Foundation::hashValues;
using RuvoDomain::FolderCard;

// The leading 0 or 1 separates the cases: a folder with id "x" and a file at "x" feed different
// values into the hash. Targets that compare equal must hash alike, so change this together with
// `operator==`.
std::size_t std::hash<FolderCard::Folder::Item::Target>::operator()(const FolderCard::Folder::Item::Target& t) const {
    if (t.isFolder()) {
        return hashValues(0, t.folderID());
    }
    return hashValues(1, *t.fileLocation());
}
