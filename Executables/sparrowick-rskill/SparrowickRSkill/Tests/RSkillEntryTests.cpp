/*
 * Runs the real program as a child process and checks its output, its error text and its exit
 * status. A Stage copies the program into a scratch folder, with or without a filled manifest
 * beside it, and each run goes through the shell with both streams sent to files that are read
 * back. The two tests ask much the same command lines of the two kinds of stage, which shows what
 * the program can do without a manifest and what it refuses.
 */
#include <SparrowickRSkill/RSkillManifestFile.hpp>
#include <SparrowickRSkill/RSkillSkillFile.hpp>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace SparrowickRSkill;

namespace {

struct Run {
    std::string out;
    std::string err;
    // Stays -1 for a run that did not exit normally, a value no exit status can have.
    int status = -1;
};

// Gives an empty string both for an empty file and for one that cannot be opened, so a check for
// "" does not tell them apart. Binary mode keeps line ends as written.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// A scratch folder with a copy of the program, staged as a skill bundle or not.
class Stage {
public:
    explicit Stage(bool bundled) {
        // The process id keeps test processes running side by side apart, and the suffix the two
        // kinds of stage. Two stages of one kind in the same process would share a folder, and the
        // second would wipe the first.
        folder_ = std::filesystem::temp_directory_path() /
                  ("rskill-entry-" + std::to_string(::getpid()) + (bundled ? "-bundled" : "-bare"));
        // Clears what an ended run with the same process id may have left; copy_file fails when
        // its target exists.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::filesystem::copy_file(RSKILL_PROGRAM, program());
        if (bundled) {
            std::filesystem::create_directories(folder_ / "sparrowick-rskill.resources");
            std::string manifest = RSkillManifestFile::renderTemplate();
            for (const auto& [concrete, placeholder] : RSkillManifestFile::placeholders()) {
                const std::string filled = placeholder == "SPW_RSKILL_VERSION"             ? "1.0.0"
                                           : placeholder == "SPW_RSKILL_BUNDLE_IDENTIFIER" ? "com.example.app.RSkill"
                                                                                           : "com.example.app";
                // The search starts over after each replacement, so it ends only because no filled
                // value contains its own placeholder.
                for (auto at = manifest.find(placeholder); at != std::string::npos; at = manifest.find(placeholder)) {
                    manifest.replace(at, placeholder.size(), filled);
                }
            }
            // The unnamed stream is closed at the end of this statement, so the manifest is fully
            // on disk before any run reads it.
            std::ofstream(folder_ / "sparrowick-rskill.resources" / "manifest.json", std::ios::binary) << manifest;
        }
    }
    ~Stage() { std::filesystem::remove_all(folder_); }

    [[nodiscard]] std::filesystem::path program() const { return folder_ / "sparrowick-rskill"; }

    /// Arguments are fixed words of the tests, quoted for the shell.
    Run run(const std::vector<std::string>& arguments) const {
        std::string command = "'" + program().string() + "'";
        for (const auto& argument : arguments) {
            command += " '" + argument + "'";
        }
        // Input from /dev/null ends at once, which lets a serving run finish instead of waiting.
        // The output files are overwritten by each run, so their contents are read before the next
        // one.
        command += " </dev/null >'" + (folder_ / "out").string() + "' 2>'" + (folder_ / "err").string() + "'";
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, not the exit code: on the usual Unix systems an exit
        // with 1 arrives as 256.
        return Run{readAll(folder_ / "out"), readAll(folder_ / "err"), WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
    }

private:
    std::filesystem::path folder_;
};

TEST(RSkillEntryTests, CommandLinesOutsideABundle) {
    const Stage stage(false);
    const std::string template_ = RSkillManifestFile::renderTemplate();

    const auto basics = stage.run({"skill", "render", "basics"});
    EXPECT_EQ(basics.out, *RSkillSkillFile::render("basics"));
    EXPECT_EQ(basics.err, "");
    EXPECT_EQ(basics.status, 0);

    const auto missing = stage.run({"skill", "render", "Basics"});
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "sparrowick-rskill: no rule file named Basics\n");
    EXPECT_EQ(missing.status, 1);

    const auto manifest = stage.run({"manifest", "template"});
    EXPECT_EQ(manifest.out, template_ + "\n");
    EXPECT_EQ(manifest.status, 0);

    // The manifest is looked for before the command line is judged, so even words that are wrong
    // in any case get this error and not the usage line. The folder named in between varies by run
    // and is not compared.
    for (const std::vector<std::string>& other : {std::vector<std::string>{},
                                                  {"--stdio"},
                                                  {"skill", "render"},
                                                  {"manifest", "template", "x"},
                                                  {"Manifest", "template"}}) {
        const auto run = stage.run(other);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("sparrowick-rskill: The skill bundle ")) << run.err;
        EXPECT_TRUE(run.err.ends_with(" has no manifest.json.\n")) << run.err;
        EXPECT_EQ(run.status, 1);
    }
}

TEST(RSkillEntryTests, CommandLinesInsideAStagedBundle) {
    const Stage stage(true);
    const auto topic = stage.run({"skill", "render", "cleanup"});
    EXPECT_EQ(topic.out, *RSkillSkillFile::render("cleanup"));
    EXPECT_EQ(topic.status, 0);

    const auto manifest = stage.run({"manifest", "template"});
    EXPECT_EQ(manifest.out, RSkillManifestFile::renderTemplate() + "\n");
    EXPECT_EQ(manifest.status, 0);

    // With a manifest in place the same kind of mistake gets the usage line; "--stdio" counts only
    // when it stands alone.
    for (const std::vector<std::string>& other : {std::vector<std::string>{}, {"serve"}, {"--stdio", "x"}}) {
        const auto run = stage.run(other);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "sparrowick-rskill: usage: sparrowick-rskill --stdio\n");
        EXPECT_EQ(run.status, 1);
    }

    // With no input the server answers nothing and ends with the input.
    const auto served = stage.run({"--stdio"});
    EXPECT_EQ(served.out, "");
    EXPECT_EQ(served.status, 0);
}

} // namespace
