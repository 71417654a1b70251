#pragma once

#include <RuvoModuleInterface/RuvoModuleProviderType.hpp>

#include <expected>
#include <filesystem>
#include <memory>
#include <string>

namespace SparrowickDemoHost {

/// The assistant module's plug-in as the host loads it: the library opened with `dlopen` and its provider entry
/// found with `dlsym`. The library stays loaded for the rest of the process, as the module's code may still run
/// at exit.
class ModulePlugIn {
public:
    static constexpr const char* libraryName = "libRuvoModule.so";
    static constexpr const char* entrySymbol = "RuvoModuleProvider";

    /// The plug-in in `folder`; the failure names the library or the symbol that is missing, and why.
    [[nodiscard]] static std::expected<ModulePlugIn, std::string> load(const std::filesystem::path& folder);
    /// The folder of this program's file, where the build stages the plug-in; empty when it cannot be told.
    [[nodiscard]] static std::filesystem::path programFolder();

    [[nodiscard]] const std::filesystem::path& folder() const noexcept { return folder_; }
    /// A new provider, owned by the caller.
    [[nodiscard]] std::unique_ptr<RuvoModuleInterface::RuvoModuleProviderType> makeProvider() const;

private:
    using Entry = RuvoModuleInterface::RuvoModuleProviderType* (*)();
    ModulePlugIn(std::filesystem::path folder, Entry entry) : folder_(std::move(folder)), entry_(entry) {}

    std::filesystem::path folder_;
    Entry entry_;
};

} // namespace SparrowickDemoHost
