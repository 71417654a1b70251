#pragma once

#include <RuvoHarness/Engine/Paths.hpp>

#include <Platform/Foundation/URL.hpp>

#include <filesystem>

namespace RuvoHarness::Testing {

/// Points the harness data directory at a folder for one test and back afterwards.
class DataDirectory {
public:
    explicit DataDirectory(const std::filesystem::path& folder) : previous_(Paths::dataDir()) {
        Paths::setDataDir(Platform::Foundation::URL::fileURL(folder, true));
    }
    ~DataDirectory() { Paths::setDataDir(previous_); }
    DataDirectory(const DataDirectory&) = delete;
    DataDirectory& operator=(const DataDirectory&) = delete;

private:
    Platform::Foundation::URL previous_;
};

} // namespace RuvoHarness::Testing
