/*
 * Holds the coding and hashing that a field table does not cover: an item's target, which is one
 * of two cases, and the choices, which have no JSON form.
 */
#include <AgentAbilitiesCore/Outputs/FolderCard.hpp>

#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/UnionCoding.hpp>

namespace AgentAbilitiesCore {

namespace Foundation = Platform::Foundation;
using Target = FolderCard::Folder::Item::Target;

void Target::encode(Foundation::Encoder& encoder) const {
    if (const auto* folder = std::get_if<FolderCase>(&value_)) {
        // A folder without an id still writes its case key, only with no "id" inside.
        Foundation::encodeUnionCase(encoder, "folder").encodeIfPresent("id", folder->id);
    } else {
        // Relies on there being two cases; with a third, `std::get` would throw here.
        Foundation::encodeUnionCase(encoder, "file").encode("location", std::get<FileCase>(value_).location);
    }
}

Target Target::decode(const Foundation::Decoder& decoder) {
    const auto unionCase = Foundation::decodeUnionCase(decoder, {"folder", "file"}, "Target");
    // The index is the position in the name list above, so 0 means "folder"; reordering the names
    // means changing this test.
    if (unionCase.index == 0) {
        return folder(unionCase.payload.decodeIfPresent<std::string>("id"));
    }
    return file(unionCase.payload.decode<std::string>("location"));
}

} // namespace AgentAbilitiesCore

using AgentAbilitiesCore::FolderCard;

std::size_t std::hash<FolderCard::Folder::Item::Target>::operator()(const FolderCard::Folder::Item::Target& t) const {
    Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact> hasher;
    // The case goes in first, keeping a folder and a file with the same text apart.
    hasher.combine(t.value().index());
    if (const auto* folder = std::get_if<FolderCard::Folder::Item::Target::FolderCase>(&t.value())) {
        hasher.combine(folder->id);
    } else {
        hasher.combine(std::get<FolderCard::Folder::Item::Target::FileCase>(t.value()).location);
    }
    return hasher.finalize();
}

std::size_t std::hash<FolderCard::Choices>::operator()(const FolderCard::Choices& choices) const {
    Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact> hasher;
    hasher.combine(choices.options).combine(choices.followUps).combine(choices.guidedCleanup);
    return hasher.finalize();
}
