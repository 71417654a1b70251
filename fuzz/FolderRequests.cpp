// The folder index reader's request reading: a folder id reads back as its digits, a standardised path is absolute,
// holds no empty, "." or ".." piece and standardises to itself, and home casing is stable.
#include "FuzzCheck.hpp"

#include <CapabilityFront/FolderIntelligenceService/FolderIndexReader.hpp>

#include <Platform/SecretStore/InMemorySecretStore.hpp>

#include <string>

using CapabilityFront::FolderIndexReader;

namespace {

const FolderIndexReader& reader() {
    static const FolderIndexReader instance = [] {
        FolderIndexReader::Environment environment;
        environment.secretStore = std::make_shared<Platform::SecretStore::InMemorySecretStore>();
        environment.loadReleaseTag = [] { return std::optional<std::string>(); };
        return FolderIndexReader(
            Platform::Foundation::URL::fileURL("/nonexistent-data", true), "/Users/Ada", std::nullopt,
            [] { return false; }, [] { return false; }, std::move(environment));
    }();
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = RuvoFuzz::text(data, size);
    if (const auto id = FolderIndexReader::folderID(text)) {
        RUVO_FUZZ_CHECK(*id >= 0);
        const std::string digits(text.substr(2));
        RUVO_FUZZ_CHECK(digits.find_first_not_of("0123456789") == std::string::npos);
        const auto significant = digits.find_first_not_of('0');
        RUVO_FUZZ_CHECK(std::to_string(*id) == (significant == std::string::npos ? "0" : digits.substr(significant)));
    }
    const std::string standardised = FolderIndexReader::lexicallyStandardizedPath(text);
    RUVO_FUZZ_CHECK(standardised.starts_with('/'));
    RUVO_FUZZ_CHECK(standardised == "/" || !standardised.ends_with('/'));
    RUVO_FUZZ_CHECK(standardised.find("//") == std::string::npos);
    RUVO_FUZZ_CHECK((standardised + "/").find("/./") == std::string::npos);
    RUVO_FUZZ_CHECK((standardised + "/").find("/../") == std::string::npos);
    RUVO_FUZZ_CHECK(FolderIndexReader::lexicallyStandardizedPath(standardised) == standardised);

    const std::string homeCased = reader().homeCasedPath(text);
    RUVO_FUZZ_CHECK(reader().homeCasedPath(homeCased) == homeCased);
    return 0;
}
