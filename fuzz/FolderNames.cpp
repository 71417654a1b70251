// Folder-name requests and candidates from the model: a prepared name has folded, non-empty pieces without "/" or
// "." that fold to themselves, names and is exactly its own pieces, and closeness and the edit distance agree with
// their own rules on any pair of texts.
#include "FuzzCheck.hpp"

#include <CapabilityFront/Folders/FolderName.hpp>
#include <CapabilityFront/Folders/FolderNameSimilarity.hpp>

#include <algorithm>
#include <string>
#include <vector>

using CapabilityFront::FolderName;
namespace Similarity = CapabilityFront::FolderNameSimilarity;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const RuvoFuzz::TwoParts parts(RuvoFuzz::text(data, size));
    const std::vector<std::string> homes{"/Users/someone", std::string(parts.second)};
    const auto name = FolderName::make(parts.first, homes);
    if (!name) {
        return 0;
    }
    RUVO_FUZZ_CHECK(!name->folded.empty());
    std::string joined;
    bool foldsToItself = true;
    for (const std::string& piece : name->folded) {
        RUVO_FUZZ_CHECK(!piece.empty() && piece != "." && piece.find('/') == std::string::npos);
        foldsToItself = foldsToItself && FolderName::fold(piece) == piece;
        joined += (joined.empty() ? "" : "/") + piece;
    }
    // Lowercasing may leave a text that composes further, so only pieces that fold to themselves name themselves.
    if (foldsToItself) {
        RUVO_FUZZ_CHECK(name->names(joined));
        RUVO_FUZZ_CHECK(name->isExactly(joined) == name->readsFromHome);
        RUVO_FUZZ_CHECK(name->names("Outer/" + joined));
        RUVO_FUZZ_CHECK(!name->isExactly("Outer/" + joined));
    }
    RUVO_FUZZ_CHECK(FolderName::make(name->text, homes) == name);

    const std::string candidate(parts.second);
    const auto close = Similarity::closeness(candidate, *name);
    RUVO_FUZZ_CHECK(Similarity::isClose(candidate, *name) == close.has_value());
    const std::string folded = FolderName::fold(candidate);
    if (folded == name->ownName()) {
        RUVO_FUZZ_CHECK(!close.has_value());
    }
    if (close == Similarity::Closeness::typo) {
        RUVO_FUZZ_CHECK(Similarity::editDistance(folded, name->ownName()) <= 2);
    }
    const auto distance = Similarity::editDistance(candidate, name->text);
    RUVO_FUZZ_CHECK(distance == Similarity::editDistance(name->text, candidate));
    RUVO_FUZZ_CHECK(distance <= std::max(candidate.size(), name->text.size()));
    const auto similar = Similarity::similar(*name, {candidate, name->text, folded});
    RUVO_FUZZ_CHECK(similar.size() <= Similarity::limit);
    return 0;
}
