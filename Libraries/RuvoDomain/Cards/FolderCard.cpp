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

bool operator==(const Solution& a, const Solution& b) {
    return Unicode::equivalent(a.caseID, b.caseID) && Unicode::equivalent(a.title, b.title) &&
           Unicode::equivalent(a.request, b.request) && Unicode::equivalent(a.reason, b.reason);
}

void Solution::encode(Encoder& encoder) const {
    auto c = encoder.container();
    c.encodeIfPresent("caseID", caseID);
    c.encode("title", title);
    c.encodeIfPresent("request", request);
    c.encode("reason", reason);
}

Solution Solution::decode(const Decoder& decoder) {
    auto c = decoder.container();
    Solution solution;
    solution.caseID = c.decodeIfPresent<std::string>("caseID");
    solution.title = c.decode<std::string>("title");
    solution.request = c.decodeIfPresent<std::string>("request");
    solution.reason = c.decode<std::string>("reason");
    return solution;
}

bool operator==(const TypeShare& a, const TypeShare& b) {
    return Unicode::equivalent(a.type, b.type) && a.share == b.share;
}

void TypeShare::encode(Encoder& encoder) const {
    auto c = encoder.container();
    c.encode("type", type);
    c.encode("share", share);
}

TypeShare TypeShare::decode(const Decoder& decoder) {
    auto c = decoder.container();
    auto type = c.decode<std::string>("type");
    return {std::move(type), c.decode<double>("share")};
}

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
    if (a.value_.index() != b.value_.index()) {
        return false;
    }
    return a.isFolder() ? Unicode::equivalent(a.folderID(), b.folderID())
                        : Unicode::equivalent(*a.fileLocation(), *b.fileLocation());
}

void Target::encode(Encoder& encoder) const {
    if (const auto* folder = std::get_if<FolderCase>(&value_)) {
        Foundation::encodeUnionCase(encoder, "folder").encodeIfPresent("id", folder->id);
    } else {
        Foundation::encodeUnionCase(encoder, "file").encode("location", std::get<FileCase>(value_).location);
    }
}

Target Target::decode(const Decoder& decoder) {
    auto unionCase = Foundation::decodeUnionCase(decoder, {"folder", "file"}, "Target");
    if (unionCase.index == 0) {
        return folder(unionCase.payload.decodeIfPresent<std::string>("id"));
    }
    return file(unionCase.payload.decode<std::string>("location"));
}

bool operator==(const Item& a, const Item& b) {
    return Unicode::equivalent(a.name, b.name) && a.target == b.target && a.sizeBytes == b.sizeBytes;
}

void Item::encode(Encoder& encoder) const {
    auto c = encoder.container();
    c.encode("name", name);
    c.encode("target", target);
    c.encode("sizeBytes", sizeBytes);
}

Item Item::decode(const Decoder& decoder) {
    auto c = decoder.container();
    auto name = c.decode<std::string>("name");
    auto target = c.decode<Target>("target");
    return {std::move(name), std::move(target), c.decode<std::int64_t>("sizeBytes")};
}

bool operator==(const Folder& a, const Folder& b) {
    return a.sizeBytes == b.sizeBytes && Unicode::equivalent(a.kindLine, b.kindLine) &&
           Unicode::equivalent(a.factsLine, b.factsLine) && a.shares == b.shares && a.largestItems == b.largestItems &&
           Unicode::equivalent(a.location, b.location);
}

void Folder::encode(Encoder& encoder) const {
    auto c = encoder.container();
    c.encode("sizeBytes", sizeBytes);
    c.encode("kindLine", kindLine);
    c.encode("factsLine", factsLine);
    c.encodeIfPresent("shares", shares);
    c.encode("largestItems", largestItems);
    c.encodeIfPresent("location", location);
}

Folder Folder::decode(const Decoder& decoder) {
    auto c = decoder.container();
    Folder folder;
    folder.sizeBytes = c.decode<std::int64_t>("sizeBytes");
    folder.kindLine = c.decode<std::string>("kindLine");
    folder.factsLine = c.decode<std::string>("factsLine");
    folder.shares = c.decodeIfPresent<std::vector<TypeShare>>("shares");
    folder.largestItems = c.decode<std::vector<Item>>("largestItems");
    folder.location = c.decodeIfPresent<std::string>("location");
    return folder;
}

bool operator==(const Mac::CategorySize& a, const Mac::CategorySize& b) {
    return Unicode::equivalent(a.category, b.category) && a.bytes == b.bytes;
}

void Mac::CategorySize::encode(Encoder& encoder) const {
    auto c = encoder.container();
    c.encode("category", category);
    c.encode("bytes", bytes);
}

Mac::CategorySize Mac::CategorySize::decode(const Decoder& decoder) {
    auto c = decoder.container();
    auto category = c.decode<std::string>("category");
    return {std::move(category), c.decode<std::int64_t>("bytes")};
}

bool operator==(const Mac::Disk& a, const Mac::Disk& b) {
    return Unicode::equivalent(a.volumeName, b.volumeName) && a.totalBytes == b.totalBytes &&
           a.usedBytes == b.usedBytes && a.freeBytes == b.freeBytes && a.categories == b.categories;
}

void Mac::Disk::encode(Encoder& encoder) const {
    auto c = encoder.container();
    c.encode("volumeName", volumeName);
    c.encode("totalBytes", totalBytes);
    c.encode("usedBytes", usedBytes);
    c.encode("freeBytes", freeBytes);
    c.encode("categories", categories);
}

Mac::Disk Mac::Disk::decode(const Decoder& decoder) {
    auto c = decoder.container();
    Disk disk;
    disk.volumeName = c.decode<std::string>("volumeName");
    disk.totalBytes = c.decode<std::int64_t>("totalBytes");
    disk.usedBytes = c.decode<std::int64_t>("usedBytes");
    disk.freeBytes = c.decode<std::int64_t>("freeBytes");
    disk.categories = c.decode<std::vector<CategorySize>>("categories");
    return disk;
}

bool operator==(const Mac::SpaceKind& a, const Mac::SpaceKind& b) {
    return Unicode::equivalent(a.kind, b.kind) && a.sizeBytes == b.sizeBytes;
}

void Mac::SpaceKind::encode(Encoder& encoder) const {
    auto c = encoder.container();
    c.encode("kind", kind);
    c.encode("sizeBytes", sizeBytes);
}

Mac::SpaceKind Mac::SpaceKind::decode(const Decoder& decoder) {
    auto c = decoder.container();
    auto kind = c.decode<std::string>("kind");
    return {std::move(kind), c.decode<std::int64_t>("sizeBytes")};
}

void Mac::Home::encode(Encoder& encoder) const {
    auto c = encoder.container();
    c.encodeIfPresent("sizeBytes", sizeBytes);
    c.encodeIfPresent("fileCount", fileCount);
    c.encodeIfPresent("diskTotalBytes", diskTotalBytes);
}

Mac::Home Mac::Home::decode(const Decoder& decoder) {
    auto c = decoder.container();
    Home home;
    home.sizeBytes = c.decodeIfPresent<std::int64_t>("sizeBytes");
    home.fileCount = c.decodeIfPresent<std::int64_t>("fileCount");
    home.diskTotalBytes = c.decodeIfPresent<std::int64_t>("diskTotalBytes");
    return home;
}

void Mac::encode(Encoder& encoder) const {
    auto c = encoder.container();
    c.encodeIfPresent("disk", disk);
    c.encode("kinds", kinds);
    c.encodeIfPresent("home", home);
}

Mac Mac::decode(const Decoder& decoder) {
    auto c = decoder.container();
    Mac mac;
    mac.disk = c.decodeIfPresent<Disk>("disk");
    mac.kinds = c.decode<std::vector<SpaceKind>>("kinds");
    mac.home = c.decodeIfPresent<Home>("home");
    return mac;
}

FolderCard::FolderCard(Phantom<FolderCard, UUID> identifier, Kind kind, std::string title, std::string subtitle,
                       std::vector<Solution> solutions, std::optional<Folder> folder, std::optional<Mac> mac)
    : identifier_(std::move(identifier)), kind_(kind), title_(std::move(title)), subtitle_(std::move(subtitle)),
      solutions_(std::move(solutions)), folder_(std::move(folder)), mac_(std::move(mac)) {}

bool operator==(const FolderCard& a, const FolderCard& b) {
    return a.identifier_ == b.identifier_ && a.kind_ == b.kind_ && Unicode::equivalent(a.title_, b.title_) &&
           Unicode::equivalent(a.subtitle_, b.subtitle_) && a.solutions_ == b.solutions_ && a.folder_ == b.folder_ &&
           a.mac_ == b.mac_;
}

void FolderCard::encode(Encoder& encoder) const {
    auto c = encoder.container();
    c.encode("identifier", identifier_);
    c.encode("kind", kind_);
    c.encode("title", title_);
    c.encode("subtitle", subtitle_);
    c.encode("solutions", solutions_);
    c.encodeIfPresent("folder", folder_);
    c.encodeIfPresent("mac", mac_);
}

FolderCard FolderCard::decode(const Decoder& decoder) {
    auto c = decoder.container();
    auto identifier = c.decode<Phantom<FolderCard, UUID>>("identifier");
    const auto kind = c.decode<Kind>("kind");
    auto title = c.decode<std::string>("title");
    auto subtitle = c.decode<std::string>("subtitle");
    auto solutions = c.decode<std::vector<Solution>>("solutions");
    auto folder = c.decodeIfPresent<Folder>("folder");
    auto mac = c.decodeIfPresent<Mac>("mac");
    return FolderCard(std::move(identifier), kind, std::move(title), std::move(subtitle), std::move(solutions),
                      std::move(folder), std::move(mac));
}

} // namespace RuvoDomain

using Platform::Foundation::hashValues;
using RuvoDomain::FolderCard;

std::size_t std::hash<FolderCard::Solution>::operator()(const FolderCard::Solution& s) const {
    return hashValues(s.caseID, s.title, s.request, s.reason);
}

std::size_t std::hash<FolderCard::Folder::TypeShare>::operator()(const FolderCard::Folder::TypeShare& s) const {
    // -0.0 feeds as 0.0 so that equal shares hash alike.
    return hashValues(s.type, s.share == 0.0 ? 0.0 : s.share);
}

std::size_t std::hash<FolderCard::Folder::Item::Target>::operator()(const FolderCard::Folder::Item::Target& t) const {
    if (t.isFolder()) {
        return hashValues(0, t.folderID());
    }
    return hashValues(1, *t.fileLocation());
}

std::size_t std::hash<FolderCard::Folder::Item>::operator()(const FolderCard::Folder::Item& item) const {
    return hashValues(item.name, item.target, item.sizeBytes);
}

std::size_t std::hash<FolderCard::Folder>::operator()(const FolderCard::Folder& f) const {
    return hashValues(f.sizeBytes, f.kindLine, f.factsLine, f.shares, f.largestItems, f.location);
}

std::size_t std::hash<FolderCard::Mac::CategorySize>::operator()(const FolderCard::Mac::CategorySize& c) const {
    return hashValues(c.category, c.bytes);
}

std::size_t std::hash<FolderCard::Mac::Disk>::operator()(const FolderCard::Mac::Disk& d) const {
    return hashValues(d.volumeName, d.totalBytes, d.usedBytes, d.freeBytes, d.categories);
}

std::size_t std::hash<FolderCard::Mac::SpaceKind>::operator()(const FolderCard::Mac::SpaceKind& k) const {
    return hashValues(k.kind, k.sizeBytes);
}

std::size_t std::hash<FolderCard::Mac::Home>::operator()(const FolderCard::Mac::Home& h) const {
    return hashValues(h.sizeBytes, h.fileCount, h.diskTotalBytes);
}

std::size_t std::hash<FolderCard::Mac>::operator()(const FolderCard::Mac& m) const {
    return hashValues(m.disk, m.kinds, m.home);
}

std::size_t std::hash<FolderCard>::operator()(const FolderCard& card) const {
    return hashValues(card.identifier(), Platform::Foundation::rawValue(card.kind()), card.title(), card.subtitle(),
                      card.solutions(), card.folder(), card.mac());
}
