/*
 * Tries the headless composition on real folder trees: a host application with a skill bundle
 * inside it. Each tree is built from a record whose defaults describe a valid layout, and the
 * tests then check whether a bridge client is made or the fallback without a worker is chosen.
 * Composing must neither log nor start a process. The worker is started by the first call, which
 * the last test shows with a marker file.
 */
#include <SparrowickRSkill/HeadlessComposition.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>

namespace SparrowickRSkill {
namespace {

namespace fs = std::filesystem;

// Describes one folder tree. The defaults are valid, so a case names just the part it breaks. An
// info text without a value means that the file is not written.
struct Layout {
    std::string name;
    std::string host = "Host.app";
    // Four path components, which is the distance at which the host is looked for above the skill.
    std::string skillBelowHost = "Contents/Library/Skills/Sparrowick.rskill";
    std::optional<std::string> skillInfo = R"({"SPWRSkillHostBundleIdentifier": "com.dravix.sparrowick"})";
    std::optional<std::string> hostInfo = R"({"CFBundleExecutable": "Contents/MacOS/Host"})";
    bool expectsClient = false;
};

class HeadlessCompositionTest : public testing::Test {
protected:
    HeadlessCompositionTest() {
        // mkdtemp writes the unique name over the X characters in place, so it needs a modifiable
        // string.
        std::string pattern = (fs::temp_directory_path() / "rskill-compose-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
    }
    // remove_all deletes symbolic links without following them, so the test worker itself stays.
    ~HeadlessCompositionTest() override { fs::remove_all(root_); }

    /// Lays out a host with the test worker as its executable, and answers the skill bundle's folder.
    fs::path lay(const Layout& layout) const {
        const auto host = root_ / layout.name / layout.host;
        fs::create_directories(host / "Contents/MacOS");
        // Fails if the link already exists, so layouts laid out in one test need different names.
        fs::create_symlink(RSKILL_TEST_WORKER, host / "Contents/MacOS/Host");
        if (layout.hostInfo) {
            // The temporary stream closes at the end of the statement, so the file is complete
            // before a bundle reads it.
            std::ofstream(host / "Info.json") << *layout.hostInfo;
        }
        const auto skill = host / layout.skillBelowHost;
        fs::create_directories(skill);
        if (layout.skillInfo) {
            std::ofstream(skill / "Info.json") << *layout.skillInfo;
        }
        return skill;
    }

    fs::path root_;
};

TEST_F(HeadlessCompositionTest, BundleLayoutsChooseTheWorker) {
    const auto withID = [](std::string_view identifier) {
        return std::optional<std::string>(R"({"SPWRSkillHostBundleIdentifier": ")" + std::string(identifier) + "\"}");
    };
    // Each case after the first breaks one condition: the depth of the skill, the exact ".app"
    // extension, the host identifier, or the host's own info with its executable. An identifier is
    // refused when it is empty or contains a blank or an underscore.
    const std::vector<Layout> layouts{
        {.name = "well-formed", .expectsClient = true},
        {.name = "three levels", .skillBelowHost = "Contents/Skills/Sparrowick.rskill"},
        {.name = "five levels", .skillBelowHost = "Contents/Library/Skills/More/Sparrowick.rskill"},
        {.name = "upper-case extension", .host = "Host.App"},
        {.name = "longer extension", .host = "Host.apps"},
        {.name = "no key", .skillInfo = R"({"CFBundleName": "Sparrowick"})"},
        {.name = "no skill info", .skillInfo = std::nullopt},
        {.name = "key not text", .skillInfo = R"({"SPWRSkillHostBundleIdentifier": 42})"},
        {.name = "blank in identifier", .skillInfo = withID("com.dravix sparrowick")},
        {.name = "underscore in identifier", .skillInfo = withID("com.dravix_sparrowick")},
        {.name = "empty identifier", .skillInfo = withID("")},
        {.name = "host without info", .hostInfo = std::nullopt},
        {.name = "host info not an object", .hostInfo = "[]"},
        {.name = "host without executable", .hostInfo = R"({"CFBundleName": "Host"})"},
    };
    for (const auto& layout : layouts) {
        std::vector<std::string> logged;
        const Platform::Foundation::Bundle skill(lay(layout));
        const auto client =
            HeadlessComposition::makeBridgeClient(skill, [&](const std::string& line) { logged.push_back(line); });
        EXPECT_EQ(client != nullptr, layout.expectsClient) << layout.name;
        // A layout that does not fit is turned down silently. Nothing is logged until a call needs
        // the worker.
        EXPECT_TRUE(logged.empty()) << layout.name;
        const auto forwarding = HeadlessComposition::makeForwarding(skill, [](const std::string&) {});
        // A null cast means that the forwarding is not the fallback, so both factories must agree
        // on the same layout.
        EXPECT_EQ(dynamic_cast<const NoWorker*>(forwarding.get()) == nullptr, layout.expectsClient) << layout.name;
    }
}

TEST_F(HeadlessCompositionTest, HandlerWithoutAHostAnswersUnavailable) {
    std::vector<std::string> logged;
    const auto handler =
        HeadlessComposition::makeHandler(Platform::Foundation::Bundle(lay({.name = "bare", .skillInfo = std::nullopt})),
                                         [&](const std::string& line) { logged.push_back(line); });
    // Making a handler without a usable host is not an error. The trouble shows, with one log
    // line, when a tool is called.
    EXPECT_TRUE(logged.empty());
    const auto answer = handler->handle("get_status", "{}", {});
    EXPECT_TRUE(answer.text.starts_with("[unavailable] "));
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(HeadlessCompositionTest, HostURLIsFourLevelsUp) {
    // Going up from the skill passes c, b and a and reaches Host.app at the fourth step. The
    // trailing slash in the next check must not count as a step.
    EXPECT_EQ(HeadlessComposition::hostApplicationURL("/A/Host.app/a/b/c/Skill.rskill"), fs::path("/A/Host.app"));
    EXPECT_EQ(HeadlessComposition::hostApplicationURL("/A/Host.app/a/b/c/Skill.rskill/"), fs::path("/A/Host.app"));
    // Here the third step is already Host.app and the fourth is the root, which is not an
    // application.
    EXPECT_EQ(HeadlessComposition::hostApplicationURL("/Host.app/b/c/Skill.rskill"), std::nullopt);
    EXPECT_EQ(HeadlessComposition::hostApplicationURL("/a/b/c"), std::nullopt);
}

TEST_F(HeadlessCompositionTest, NoWorkerStartsBeforeTheFirstCall) {
    // Expected to appear once the test worker runs. The path travels in the environment, so it has
    // to be set before the process starts.
    const auto marker = root_ / "started";
    ::setenv("RSKILL_TEST_MARKER", marker.c_str(), 1);
    // The worker's reaper thread outlives the test and logs when the worker ends, so the lines it writes to are
    // shared with it rather than local to the test.
    struct Lines {
        std::mutex mutex;
        std::vector<std::string> lines;
    };
    const auto logged = std::make_shared<Lines>();
    const Platform::Foundation::Bundle skill(lay({.name = "lazy"}));
    // Captures the shared pointer by value, so the lines live as long as the log function does.
    const auto client = HeadlessComposition::makeBridgeClient(skill, [logged](const std::string& line) {
        const std::lock_guard guard(logged->mutex);
        logged->lines.push_back(line);
    });
    ASSERT_NE(client, nullptr);
    EXPECT_FALSE(fs::exists(marker));
    {
        // The inner scope frees the mutex before invoke. The log function takes the same mutex, so
        // holding it across the call could deadlock.
        const std::lock_guard guard(logged->mutex);
        EXPECT_TRUE(logged->lines.empty());
    }
    // The stand-in worker speaks no bridge: the call is not served, but the worker was started for it.
    const auto outcome = client->invoke(
        "get_status", Platform::Foundation::JSONObject{}, [](double, const std::optional<std::string>&) {},
        [](const CleanupLinkCore::BridgeQuestion&) { return false; }, [] {});
    ::unsetenv("RSKILL_TEST_MARKER");
    EXPECT_FALSE(outcome.as<CleanupLinkCore::BridgeInvocationOutcome::Served>());
    EXPECT_TRUE(fs::exists(marker));
    // Locked again because the reaper thread may still be adding lines.
    const std::lock_guard guard(logged->mutex);
    ASSERT_FALSE(logged->lines.empty());
    EXPECT_TRUE(
        std::ranges::any_of(logged->lines, [](const auto& line) { return line.starts_with("worker: started pid "); }));
}

} // namespace
} // namespace SparrowickRSkill
