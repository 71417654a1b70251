/*
 * Checks that the module finds its resource bundle beside its own shared library and reads
 * strings, images and workflows from it. The first tests call the accessors inside the test
 * program and compare the results with the build's resources. The later ones lay out a scratch
 * plug-in folder, start the probe host on it as a separate process and compare the lines it
 * prints. Each such run starts with nothing looked up yet, so the order of first reads and the
 * language can be chosen per run.
 */
#include <RuvoModule/Resources/RuvoModuleAsset.hpp>
#include <RuvoModule/Resources/RuvoModuleResources.hpp>
#include <RuvoModule/Resources/RuvoModuleStrings.hpp>

#include <RuvoDesignKit/Tokens/RuvoDesignKitResources.hpp>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <concepts>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace RuvoModule;
using Platform::Foundation::Bundle;

// dladdr names the shared object that holds the address of the bundle accessor, which gives the
// folder the module was really loaded from. The file name check catches an address that resolves
// into another object, such as the test program. The path is canonical, so symbolic links are
// resolved before it is compared.
std::filesystem::path moduleLibraryFolder() {
    Dl_info info{};
    EXPECT_NE(::dladdr(reinterpret_cast<const void*>(&RuvoModuleResources::bundle), &info), 0);
    const auto library = std::filesystem::canonical(info.dli_fname);
    EXPECT_EQ(library.filename(), "libRuvoModule.so");
    return library.parent_path();
}

TEST(ModuleBundle, EightFirstReadsShareOneLookupBesideTheModuleLibrary) {
    constexpr std::size_t threads = 8;
    // The latch opens when the eighth thread arrives, so the reads start together instead of one
    // finishing before the next thread exists. Each thread writes only its own slot of a vector
    // sized beforehand, and the slots are read after the joins, so no lock is needed.
    std::latch start(threads);
    std::vector<const Bundle*> seen(threads);
    std::vector<std::thread> workers;
    for (std::size_t index = 0; index < threads; ++index) {
        workers.emplace_back([&, index] {
            start.arrive_and_wait();
            seen[index] = &RuvoModuleResources::bundle();
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(detail::moduleBundleLookupCount(), 1U);
    for (const auto* bundle : seen) {
        EXPECT_EQ(bundle, seen[0]);
    }
    EXPECT_EQ(seen[0]->resourcePath(), moduleLibraryFolder() / "RuvoModule.resources");
    // The module must use neither the program's main bundle nor the design kit's bundle.
    EXPECT_NE(seen[0]->resourcePath(), Bundle::main().resourcePath());
    EXPECT_NE(seen[0]->resourcePath(), RuvoDesignKit::RuvoDesignKitResources::bundle().resourcePath());
    EXPECT_TRUE(seen[0]->path("Localizable/en", "json"));
    // The build copies the tables and images, never the code beside them.
    EXPECT_FALSE(seen[0]->path("generate_accessors", "py"));
    EXPECT_FALSE(seen[0]->path("RuvoModuleImages", "hpp"));
    EXPECT_FALSE(seen[0]->path("RuvoModuleResources", "cpp"));
}

TEST(ModuleImages, FourNamedImagesShippedInTheModuleBundle) {
    // The image type has no equality operator, so the comparison below goes through accessor and
    // image names. Both sides are vectors, so order and duplicates count as well as content.
    static_assert(!std::equality_comparable<RuvoModuleImages>);
    std::vector<std::pair<std::string, std::string>> reported;
    for (const auto& entry : RuvoModuleAsset::imageEntries()) {
        reported.emplace_back(entry.accessor, entry.image->name());
        EXPECT_TRUE(RuvoModuleResources::bundle().path("Images/" + std::string(entry.image->name()), "svg"))
            << entry.image->name();
    }
    const std::vector<std::pair<std::string, std::string>> golden = {
        {"clearChat", "ClearChat"},
        {"ruvoIcon", "RuvoIcon"},
        {"ruvoSidebarIcon", "RuvoSidebarIcon"},
        {"tipsReload", "TipsReload"},
    };
    EXPECT_EQ(reported, golden);
}

TEST(ModuleImages, ViewImagesNameTheAssetInTheModuleBundleAndCheckNothing) {
    const auto& bundle = RuvoModuleResources::bundle();
    // A copy made from a name alone serves as the constant does: only the name matters.
    const RuvoModuleImages copy(RuvoModuleAsset::tipsReload.name());
    EXPECT_EQ(copy.viewImage(), RuvoModuleAsset::tipsReload.viewImage());
    // The expected values spell out what a view image carries: the asset name, a label that stays
    // empty unless one is passed, a flag that is true for the decorative form, and the address of
    // the module's bundle.
    EXPECT_EQ(viewImage(RuvoModuleAsset::clearChat), (RuvoModuleViewImage{{"ClearChat", {}, false}, &bundle}));
    EXPECT_EQ(viewImage(RuvoModuleAsset::ruvoIcon, "Ruvo"),
              (RuvoModuleViewImage{{"RuvoIcon", "Ruvo", false}, &bundle}));
    EXPECT_EQ(decorativeViewImage(RuvoModuleAsset::ruvoIcon), (RuvoModuleViewImage{{"RuvoIcon", {}, true}, &bundle}));
    // A name without a file passes through unchanged, so a misspelt name does not show up at this
    // step.
    const RuvoModuleImages missing("NoSuchImage");
    EXPECT_EQ(missing.viewImage().image.name, "NoSuchImage");
}

/// A plug-in folder away from the test program: a copy of the module's library with a scratch bundle beside it.
class PluginFolder {
public:
    // Clears what an interrupted run may have left, because copy_file fails when its target
    // exists. The folders are created before any write, since opening an output stream does not
    // create them. Each test needs its own name: two live objects with the same name would delete
    // each other's files.
    explicit PluginFolder(const std::string& name) : folder_(std::filesystem::path(testing::TempDir()) / name) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "RuvoModule.resources" / "Localizable");
        std::filesystem::create_directories(folder_ / "RuvoModule.resources" / "Images");
        std::filesystem::create_directories(folder_ / "RuvoModule.resources" / "Workflows");
        std::filesystem::copy_file(RUVO_MODULE_LIBRARY, folder_ / "libRuvoModule.so");
        std::filesystem::copy_file(std::filesystem::path(RUVO_MODULE_RESOURCES) / "Images" / "RuvoSidebarIcon.svg",
                                   bundleFolder() / "Images" / "RuvoSidebarIcon.svg");
        write("Workflows/probe.md", "probe workflow\n");
    }
    ~PluginFolder() { std::filesystem::remove_all(folder_); }

    void write(const std::string& relative, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before a later run starts the host.
        std::ofstream(bundleFolder() / relative) << text;
    }
    [[nodiscard]] std::filesystem::path bundleFolder() const { return folder_ / "RuvoModule.resources"; }

    /// The stand-in host's answers, one "<operation>: <answer>" line each.
    [[nodiscard]] std::vector<std::string> run(const std::vector<std::string>& operations) const {
        // The shell splits this command, so each argument stands in single quotes and must not
        // contain one itself. The LANG prefix applies to the child process alone and leaves the
        // test program's language as it was.
        std::string command = std::string("LANG=en_US.UTF-8 '") + RUVO_MODULE_PROBE_HOST + "' '" + folder_.string() +
                              "' '" + RUVO_MODULE_PROBE + "'";
        for (const auto& operation : operations) {
            command += " '" + operation + "'";
        }
        // Error output joins the answers, so a failed load appears as a line in the failing
        // comparison.
        command += " 2>&1";
        std::vector<std::string> lines;
        FILE* pipe = ::popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        if (pipe == nullptr) {
            return lines;
        }
        std::string line;
        // The character is kept as an int so that EOF stays distinct from every byte value. A line
        // is stored when its newline arrives.
        for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += static_cast<char>(c);
            }
        }
        // The status is nonzero when the host exits with 1 for a failed load or 2 for missing
        // arguments.
        EXPECT_EQ(::pclose(pipe), 0) << command;
        return lines;
    }

private:
    std::filesystem::path folder_;
};

TEST(ModuleLoadedFromAPluginFolder, StringsImagesAndWorkflowsComeFromTheBundleBesideTheLoadedLibrary) {
    PluginFolder plugins("ruvo-module-plugins-order");
    plugins.write("Localizable/en.json", R"({"sidebar.title": "Scratch title"})");
    const auto bundle = plugins.bundleFolder().string();
    // Each order is a rotation, so title, image and workflow each get to be the first read of a
    // fresh process once.
    const std::vector<std::vector<std::string>> orders = {
        {"title", "image", "workflow"},
        {"image", "workflow", "title"},
        {"workflow", "title", "image"},
    };
    for (const auto& order : orders) {
        auto operations = order;
        // Asked last, so the reported lookup count covers the three reads before it.
        operations.push_back("bundle");
        const auto lines = plugins.run(operations);
        // Stops the test on a wrong count, since the code below indexes up to lines[3].
        ASSERT_EQ(lines.size(), 4U) << order[0];
        for (std::size_t index = 0; index < order.size(); ++index) {
            const auto& line = lines[index];
            if (order[index] == "title") {
                EXPECT_EQ(line, "title: Scratch title");
            } else if (order[index] == "image") {
                EXPECT_EQ(line, "image: " + bundle);
            } else {
                EXPECT_EQ(line, "workflow: " + bundle + " probe workflow");
            }
        }
        EXPECT_EQ(lines[3], "bundle: " + bundle + " lookups=1") << order[0];
    }
}

TEST(ModuleLoadedFromAPluginFolder, AKeyMissingFromTheTableReadsAsTheKey) {
    PluginFolder plugins("ruvo-module-plugins-missing");
    // The table loads and holds a different key, so the miss concerns the key and not the file.
    plugins.write("Localizable/en.json", R"({"sidebar.badge": "New"})");
    EXPECT_EQ(plugins.run({"title"}), std::vector<std::string>{"title: sidebar.title"});
}

TEST(ModuleLoadedFromAPluginFolder, ConstantsKeepTheirFirstTextWhileFormattingFollowsTheLanguage) {
    PluginFolder plugins("ruvo-module-plugins-language");
    plugins.write("Localizable/en.json",
                  R"({"home.intro.greeting": "Ready: 100%% of you", "chat.tool.subject.space-in": "space in %s"})");
    plugins.write("Localizable/de.json",
                  R"({"home.intro.greeting": "Bereit", "chat.tool.subject.space-in": "Platz in %s"})");
    const std::vector<std::string> expected = {
        "greeting: Ready: 100% of you",
        "spaceIn: space in Downloads",
        "greeting: Ready: 100% of you",
        "spaceIn: Platz in Downloads",
    };
    // Five operations give four lines, because the host prints nothing for LANG=. The greeting
    // stays English after the switch while spaceIn turns German. The greeting's "100%%" also comes
    // out as "100%", so a text without an argument is formatted too.
    EXPECT_EQ(plugins.run({"greeting", "spaceIn", "LANG=de_DE.UTF-8", "greeting", "spaceIn"}), expected);
}

} // namespace
