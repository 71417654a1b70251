/*
 * Builds the location of the chat database and hands each storage out as
 * `RuvoDomain::AppStorageType`, so callers never name `DatabaseAppStorage`. The default storage is
 * the custom one at a computed location.
 */
#include <RuvoPersistence/AppStorageFactory.hpp>
#include <RuvoPersistence/DatabaseAppStorage.hpp>

namespace RuvoPersistence {

Platform::Foundation::URL AppStorageFactory::defaultLocation(std::string_view appName) const {
    return Platform::Foundation::URL::fileURL(folders_.dataHome() / std::string(appName) /
                                              std::string(databaseFileName));
}

std::shared_ptr<RuvoDomain::AppStorageType> AppStorageFactory::makeDefault(std::string_view appName) const {
    return makeCustom(defaultLocation(appName));
}

std::shared_ptr<RuvoDomain::AppStorageType>
AppStorageFactory::makeCustom(const Platform::Foundation::URL& fileURL) const {
    return std::make_shared<DatabaseAppStorage>(fileURL);
}

std::shared_ptr<RuvoDomain::AppStorageType> AppStorageFactory::makeInMemory() const {
    // The constructor without a URL is what selects the database in memory.
    return std::make_shared<DatabaseAppStorage>();
}

} // namespace RuvoPersistence
