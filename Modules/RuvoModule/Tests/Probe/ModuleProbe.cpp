// A stand-in for host code that calls into the module once the host has loaded it: each operation reads one
// resource through the module's accessors and answers what it got.
#include <RuvoModule/Resources/RuvoModuleAsset.hpp>
#include <RuvoModule/Resources/RuvoModuleResources.hpp>
#include <RuvoModule/Resources/RuvoModuleStrings.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using namespace RuvoModule;

// Answers with text in every case: a missing resource or an unknown operation becomes a marked
// string, which the test sees as an ordinary line that does not match.
std::string run(std::string_view operation) {
    if (operation == "title") {
        return RuvoModuleStrings::Sidebar::title();
    }
    if (operation == "greeting") {
        return RuvoModuleStrings::Home::Intro::greeting();
    }
    if (operation == "spaceIn") {
        return RuvoModuleStrings::Chat::Tool::Subject::spaceIn("Downloads");
    }
    if (operation == "image") {
        const auto view = RuvoModuleAsset::ruvoSidebarIcon.viewImage();
        const auto& folder = view.bundle->resourcePath();
        // Making a view image does not look for the file, so its presence is checked here and the
        // marker added when it is absent.
        return folder.string() +
               (std::filesystem::is_regular_file(folder / "Images/RuvoSidebarIcon.svg") ? "" : " (missing)");
    }
    if (operation == "workflow") {
        const auto file = RuvoModuleResources::bundle().path("Workflows/probe", "md");
        if (!file) {
            return "(missing)";
        }
        std::ifstream stream(*file);
        std::string first;
        std::getline(stream, first);
        // Two steps up from "Workflows/probe.md" give the bundle folder, followed by the file's
        // first line without its newline.
        return file->parent_path().parent_path().string() + " " + first;
    }
    if (operation == "bundle") {
        std::ostringstream out;
        // Operands of << are evaluated left to right, so the bundle is read before the count is
        // taken, even when this is the first operation.
        out << RuvoModuleResources::bundle().resourcePath().string()
            << " lookups=" << detail::moduleBundleLookupCount();
        return out.str();
    }
    return "(unknown operation)";
}

} // namespace

// C linkage keeps the name unmangled so that the host's dlsym finds it, and default visibility
// keeps it exported even in a build that hides symbols. The operation must not be null.
extern "C" __attribute__((visibility("default"))) const char* ruvoModuleProbe(const char* operation) {
    // Static storage keeps the returned pointer valid after the call, but only until the next call
    // replaces the text, so the host prints each answer before asking again.
    static std::string answer;
    answer = run(operation);
    return answer.c_str();
}
