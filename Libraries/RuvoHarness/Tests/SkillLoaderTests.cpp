/*
 * Runs SkillLoader against real files in a temporary folder, from scanning given directories up to
 * the merged list of built-in and user skills. Most tests write small SKILL.md files, load them
 * and compare names, order, source and content; one instead reads the skills installed beside the
 * library. The last test passes the merged list to a SkillRegistry, where the loader's order
 * decides which of two equally named skills wins.
 */
#include <RuvoHarness/Engine/Paths.hpp>
#include <RuvoHarness/Skills/SkillLoader.hpp>
#include <RuvoHarness/Skills/SkillRegistry.hpp>

#include "DataDirectory.hpp"
#include "TemporaryFolder.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace RuvoHarness {
namespace {

namespace fs = std::filesystem;
using Testing::DataDirectory;
using Testing::TemporaryFolder;

// Builds a minimal valid skill: a header with name and description between two "---" lines, then a
// body. Tests also use it as the expected content, since loading keeps the whole file.
std::string skillFile(const std::string& name, const std::string& description = "about it") {
    return "---\nname: " + name + "\ndescription: " + description + "\n---\n# " + name + "\nBody.\n";
}

std::vector<std::string> namesOf(const std::vector<SkillDefinition>& skills) {
    std::vector<std::string> names;
    for (const auto& skill : skills) {
        names.push_back(skill.name);
    }
    return names;
}

class SkillLoaderTests : public testing::Test {
protected:
    TemporaryFolder folder;
};

TEST_F(SkillLoaderTests, LoadsSkillFoldersInFolderNameOrderAndSkipsWhatIsNotASkill) {
    const fs::path skills = folder.path() / "skills";
    // Both folders declare the name "same" and are written in reverse order, so the result shows
    // that sorting goes by folder name and that the loader keeps duplicates.
    folder.write("skills/b-second/SKILL.md", skillFile("same", "from b"));
    folder.write("skills/a-first/SKILL.md", skillFile("same", "from a"));
    folder.write("skills/Z-upper/SKILL.md", skillFile("upper"));
    folder.write("skills/.hidden/SKILL.md", skillFile("hidden"));
    folder.write("skills/crlf/SKILL.md", "---\r\nname: crlf\r\ndescription: d\r\n---\r\nBody\r\n");
    folder.write("skills/plain-file", skillFile("file"));
    folder.write("skills/no-skill-file/README.md", skillFile("readme"));
    folder.write("skills/no-header/SKILL.md", "# just markdown\n");
    folder.write("skills/no-name/SKILL.md", "---\ndescription: d\n---\n");
    // The byte 0xff cannot occur in UTF-8, so this file is skipped although its header is
    // otherwise complete.
    folder.write("skills/not-utf8/SKILL.md", "---\nname: bad\xff\ndescription: d\n---\n");
    folder.write("elsewhere/linked/SKILL.md", skillFile("linked"));
    // The link is followed to a folder outside the root, and it sorts under its own name, m-link,
    // not under its target's.
    fs::create_symlink(folder.path() / "elsewhere" / "linked", skills / "m-link");

    // The missing directory adds nothing and raises no error.
    const auto loaded = SkillLoader::loadFromDirectories({skills, folder.path() / "missing"}, "user");
    // Folder names sort by character code: ".hidden" comes before "Z-upper", and upper case before
    // the lower-case "a-first". The skill names themselves play no part.
    EXPECT_EQ(namesOf(loaded), (std::vector<std::string>{"hidden", "upper", "same", "same", "crlf", "linked"}));
    ASSERT_EQ(loaded.size(), 6U);
    EXPECT_EQ(loaded[2].description, "from a");
    EXPECT_EQ(loaded[3].description, "from b");
    EXPECT_EQ(loaded[2].content, skillFile("same", "from a"));
    EXPECT_EQ(loaded[2].source, "user");
    EXPECT_EQ(loaded[2].path, (skills / "a-first" / "SKILL.md").string());
    // Line endings survive as written; CRLF is accepted in the header but not converted.
    EXPECT_EQ(loaded[4].content, "---\r\nname: crlf\r\ndescription: d\r\n---\r\nBody\r\n");
}

TEST_F(SkillLoaderTests, AFolderGivenTwiceLoadsOnceAndEveryCallReadsTheDiskAgain) {
    const fs::path skills = folder.path() / "skills";
    folder.write("skills/one/SKILL.md", skillFile("one"));
    // A root is recognised by the folder it leads to and not by its spelling, so the variant
    // ending in "." is dropped as well.
    EXPECT_EQ(namesOf(SkillLoader::loadFromDirectories({skills, skills, skills / "."}, "user")),
              std::vector<std::string>{"one"});

    // One skill is added and one rewritten between the calls; a cached result would miss both.
    folder.write("skills/two/SKILL.md", skillFile("two"));
    folder.write("skills/one/SKILL.md", skillFile("one", "edited"));
    const auto again = SkillLoader::loadFromDirectories({skills}, "user");
    EXPECT_EQ(namesOf(again), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(again[0].description, "edited");
}

TEST_F(SkillLoaderTests, TheBuiltInRootIsTheFirstCandidateHoldingEveryBuiltInSkill) {
    const fs::path resources = folder.path() / "RuvoHarness.resources";
    // Without a resources folder there is no root, and loading gives an empty list instead of
    // failing.
    EXPECT_EQ(SkillLoader::bundledSkillsRoot(resources), std::nullopt);
    EXPECT_TRUE(SkillLoader::loadBundledSkills(resources).empty());

    for (const char* name : {"commit", "debug", "plan"}) {
        // The path is already built on folder.path(). Joining it inside write() still works
        // because an absolute right-hand path replaces the left one.
        folder.write(resources / name / "SKILL.md", skillFile(name));
    }
    // The resources folder itself lacks "test", so it is passed over for this one, which holds all
    // four. "extra" is not needed to qualify, but is loaded along with the rest.
    for (const char* name : {"commit", "debug", "plan", "test", "extra"}) {
        folder.write(resources / "Skills" / "Bundled" / name / "SKILL.md", skillFile(name));
    }
    EXPECT_EQ(SkillLoader::bundledSkillsRoot(resources), resources / "Skills" / "Bundled");
    const auto loaded = SkillLoader::loadBundledSkills(resources);
    EXPECT_EQ(namesOf(loaded), (std::vector<std::string>{"commit", "debug", "extra", "plan", "test"}));
    EXPECT_TRUE(std::ranges::all_of(loaded, [](const auto& skill) { return skill.source == "bundled"; }));

    // A complete "Bundled" folder now exists too and is preferred to "Skills/Bundled", which is
    // still complete.
    for (const char* name : {"commit", "debug", "plan", "test"}) {
        folder.write(resources / "Bundled" / name / "SKILL.md", skillFile(name));
    }
    EXPECT_EQ(SkillLoader::bundledSkillsRoot(resources), resources / "Bundled");
}

TEST_F(SkillLoaderTests, TheInstalledBuiltInSkillsAreRealFilesBesideTheLibrary) {
    const auto root = SkillLoader::bundledSkillsRoot();
    // Stops the test here if there is no root, since the next line dereferences it.
    ASSERT_TRUE(root);
    EXPECT_NE(root->string().find("RuvoHarness.resources"), std::string::npos) << *root;

    const auto loaded = SkillLoader::loadBundledSkills();
    EXPECT_EQ(namesOf(loaded), (std::vector<std::string>{"commit", "debug", "plan", "test"}));
    for (const auto& skill : loaded) {
        SCOPED_TRACE(skill.name);
        ASSERT_TRUE(skill.path);
        EXPECT_TRUE(fs::is_regular_file(*skill.path));
        EXPECT_EQ(TemporaryFolder::read(*skill.path), skill.content);
        EXPECT_FALSE(skill.description.empty());
    }
}

TEST_F(SkillLoaderTests, UserSkillsComeFromTheSkillsFolderOfTheDataDirectoryOfTheMoment) {
    const DataDirectory dataDirectory(folder.path() / "first");
    EXPECT_TRUE(SkillLoader::loadUserSkills().empty());
    // The data directory has no skills folder yet, so the merged list is just the built-in skills.
    EXPECT_EQ(SkillLoader::loadAllSkills().size(), SkillLoader::bundledSkillNames.size());

    folder.write("second/skills/mine/SKILL.md", skillFile("mine"));
    // Switching the data directory takes effect on the next load, so the loader must look the path
    // up on each call.
    Paths::setDataDir(Platform::Foundation::URL::fileURL(folder.path() / "second", true));
    const auto user = SkillLoader::loadUserSkills();
    ASSERT_EQ(namesOf(user), std::vector<std::string>{"mine"});
    EXPECT_EQ(user[0].source, "user");
}

TEST_F(SkillLoaderTests, AUserSkillOverridesABuiltInOneInTheRegistry) {
    const DataDirectory dataDirectory(folder.path());
    folder.write("skills/my-plan/SKILL.md", skillFile("plan", "my own"));
    const auto skills = SkillLoader::loadAllSkills();
    // The name comes from the header, so the folder "my-plan" yields a second "plan". User skills
    // follow the built-in ones, and the override depends on that, because the registry keeps the
    // later of two equal names.
    EXPECT_EQ(namesOf(skills), (std::vector<std::string>{"commit", "debug", "plan", "test", "plan"}));

    const SkillRegistry registry(skills);
    ASSERT_TRUE(registry.get("plan"));
    EXPECT_EQ(registry.get("plan")->source, "user");
    EXPECT_EQ(registry.get("plan")->description, "my own");
    EXPECT_EQ(registry.get("commit")->source, "bundled");
}

} // namespace
} // namespace RuvoHarness
