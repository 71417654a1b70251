#pragma once

#include <RuvoDomain/Contracts/AppStorageType.hpp>

#include <Platform/Foundation/URL.hpp>
#include <Platform/Foundation/UserFolders.hpp>

#include <memory>
#include <string_view>

namespace RuvoPersistence {

/// Where the chat database lives, and the only way to a chat storage. Every call makes a new storage with its own
/// connection; none fails or waits, as the opening runs in the background.
class AppStorageFactory {
public:
    /// The name of the database file in the application's data folder.
    static constexpr std::string_view databaseFileName = "ruvo-db.sqlite";
    /// The application name the assistant's chats are kept under.
    static constexpr std::string_view chatAppName = "RuvoChat";

    explicit AppStorageFactory(Platform::Foundation::UserFolders folders) : folders_(std::move(folders)) {}

    /// "<data home>/<appName>/ruvo-db.sqlite" (production passes `chatAppName`); the folder is made by the opening.
    [[nodiscard]] std::shared_ptr<RuvoDomain::AppStorageType> makeDefault(std::string_view appName) const;
    [[nodiscard]] std::shared_ptr<RuvoDomain::AppStorageType>
    makeCustom(const Platform::Foundation::URL& fileURL) const;
    /// A new, empty, private database in memory.
    [[nodiscard]] std::shared_ptr<RuvoDomain::AppStorageType> makeInMemory() const;

    /// The location `makeDefault` uses.
    [[nodiscard]] Platform::Foundation::URL defaultLocation(std::string_view appName) const;

private:
    Platform::Foundation::UserFolders folders_;
};

} // namespace RuvoPersistence
