/*
 * Drives a personalisation model through scripted loads and saves and checks what it shows, what
 * it holds as persisted and what it reports. The fixture gives the model operations that a test
 * answers by call index, so the test chooses the order in which overlapping work ends. The usual
 * path is to trigger the model, wait for the call, take the task from the model, answer the call
 * and settle the task before reading results. Each test builds its own fixture, so call indices
 * start at 0. The last test covers only the starting state of the coordinator built around such a
 * model.
 */
#include <RuvoComponents/Personalization/PersonalizationCoordinatorViewModel.hpp>
#include <RuvoComponents/Personalization/PersonalizationViewModel.hpp>

#include "ScriptedOperation.hpp"

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RuvoComponents {
namespace {

using Platform::Concurrency::MainRunLoop;
using Platform::Concurrency::Task;
using Platform::Foundation::Unicode::graphemeCount;
using Testing::Done;
using Testing::ScriptedOperation;
using Testing::settle;
using StoredValues = PersonalizationViewModel::StoredValues;

// Counts whole units, not bytes, so a multi-byte unit is never split: 100 copies of `family` are
// 1800 bytes. A count of 0 gives an empty string.
std::string repeated(const std::string& unit, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += unit;
    }
    return text;
}

// Takes 18 bytes but counts as a single grapheme, so a limit measured in bytes would cut text made
// of it far too early.
const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"; // one character

// The report callbacks hold `this`, so a fixture has to stay where it was built for as long as its
// model can call back.
struct PersonalizationFixture {
    explicit PersonalizationFixture(std::string name = "Ada", std::string about = "Likes tidy disks",
                                    bool useSavedMemories = false) {
        // Runs after the default member initialisers, so the operations declared further down
        // already exist here. The load and save lambdas copy the shared pointers and so keep their
        // operation alive by themselves; the three report lambdas depend on the fixture.
        model = PersonalizationViewModel::make(
            std::move(name), std::move(about), useSavedMemories, [l = load] { return (*l)({}); },
            [s = saveName](const std::string& value) { (void)(*s)(value); },
            [s = saveAbout](const std::string& value) { (void)(*s)(value); },
            [this](bool nonEmpty) { nameSaved.push_back(nonEmpty); },
            [this](bool nonEmpty) { aboutSaved.push_back(nonEmpty); },
            [this](bool value) { switchChanges.push_back(value); });
    }

    /// Saves the name and answers the save with success.
    void saveNameNow() {
        // Read before the save is triggered, so it names the call about to be made: 0 on a new
        // fixture, 1 after one earlier failed save.
        const std::size_t index = saveName->callCount();
        model->persistUserNameIfNeeded();
        saveName->waitForCalls(index + 1);
        // Needs a save that really started. If the trimmed name equals the persisted one there is
        // no task to dereference, so callers change the name first.
        const auto task = *model->saveUserNameTask();
        saveName->succeed(index, {});
        settle(task);
    }

    std::shared_ptr<ScriptedOperation<StoredValues>> load = std::make_shared<ScriptedOperation<StoredValues>>();
    std::shared_ptr<ScriptedOperation<Done, std::string>> saveName =
        std::make_shared<ScriptedOperation<Done, std::string>>();
    std::shared_ptr<ScriptedOperation<Done, std::string>> saveAbout =
        std::make_shared<ScriptedOperation<Done, std::string>>();
    // One entry per recorded save, true for a non-empty value and false for an empty one.
    std::vector<bool> nameSaved;
    std::vector<bool> aboutSaved;
    std::vector<bool> switchChanges;
    // Declared last and therefore destroyed first, while the vectors its callbacks write to still
    // exist.
    std::shared_ptr<PersonalizationViewModel> model;
};

// The shown text is only cut, to 100 characters for the name and 500 for the about text, while the
// persisted values are trimmed as well.
TEST(PersonalizationViewModel, CreationCutsButDoesNotTrimWhilePersistedValuesAreNormalised) {
    struct Case {
        const char* name;
        std::string userName;
        std::string aboutInfo;
        std::string shownName;
        std::string shownAbout;
        StoredValues persisted;
    };
    // In "spaces then cut" the shown name keeps 2 spaces and 98 of the 120 letters. The persisted
    // one is trimmed first and then cut, which gives 100 letters; cutting first would leave only
    // 98.
    const Case cases[] = {
        {"spaces around", "  Ada  ", "\n about \n", "  Ada  ", "\n about \n", {"Ada", "about"}},
        {"150 characters",
         repeated("x", 150),
         repeated("y", 600),
         repeated("x", 100),
         repeated("y", 500),
         {repeated("x", 100), repeated("y", 500)}},
        {"grapheme clusters", repeated(family, 101), "", repeated(family, 100), "", {repeated(family, 100), ""}},
        {"spaces then cut", "  " + repeated("x", 120), "", "  " + repeated("x", 98), "", {repeated("x", 100), ""}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        PersonalizationFixture fixture(test.userName, test.aboutInfo);
        EXPECT_EQ(fixture.model->userName(), test.shownName);
        EXPECT_EQ(fixture.model->aboutInfo(), test.shownAbout);
        EXPECT_EQ(fixture.model->persistedValues(), test.persisted);
        // Values passed at creation do not count as a load, so the automatic first load can still
        // run.
        EXPECT_FALSE(fixture.model->hasLoadedStoredValues());
    }
}

TEST(PersonalizationViewModel, WritesAreCutToTheLimit) {
    PersonalizationFixture fixture;
    // The "z" is character 101 and is dropped, while the 100 clusters before it stay whole.
    fixture.model->setUserName(repeated(family, 100) + "z");
    EXPECT_EQ(fixture.model->userName(), repeated(family, 100));
    EXPECT_EQ(graphemeCount(fixture.model->userName()), 100u);
    // The leading space counts towards the 500, which leaves room for 499 letters.
    fixture.model->setAboutInfo(" " + repeated("a", 600));
    EXPECT_EQ(fixture.model->aboutInfo(), " " + repeated("a", 499));
}

TEST(PersonalizationViewModel, SavingComparesTheTrimmedValueWithTheStoredOne) {
    struct Case {
        const char* name;
        std::string typed;
        // Holds the exact argument the save must receive, already trimmed. An empty string is a
        // real save that clears the name, unlike `nullopt`.
        std::optional<std::string> saved; // none: no save starts
        std::vector<bool> reported;
    };
    const Case cases[] = {
        {"unchanged", "Ada", std::nullopt, {}},
        {"only surrounding spaces added", "  Ada \n", std::nullopt, {}},
        {"changed", " Grace ", "Grace", {true}},
        {"only spaces", "   ", "", {false}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        PersonalizationFixture fixture;
        fixture.model->setUserName(test.typed);
        if (test.saved) {
            fixture.saveNameNow();
            EXPECT_EQ(fixture.saveName->argument(0), *test.saved);
            EXPECT_EQ(fixture.model->persistedValues().userName, *test.saved);
        } else {
            fixture.model->persistUserNameIfNeeded();
            EXPECT_FALSE(fixture.model->saveUserNameTask().has_value());
        }
        // The trigger also tidies the shown name: "  Ada \n" reads "Ada" afterwards even though no
        // save started.
        EXPECT_EQ(fixture.model->userName(), test.saved.value_or("Ada"));
        EXPECT_EQ(fixture.nameSaved, test.reported);
        // Leaving again without a change starts no second save.
        fixture.model->persistAllIfNeeded();
        // Gives a wrongly started save the chance to reach its operation before the calls are
        // counted.
        MainRunLoop::main().runUntilIdle();
        EXPECT_EQ(fixture.saveName->callCount(), test.saved ? 1u : 0u);
        EXPECT_EQ(fixture.saveAbout->callCount(), 0u);
    }
}

// Two saves of one field overlap and are answered in both orders. Whichever answer arrives last,
// only the second save may change the persisted value or report.
TEST(PersonalizationViewModel, OnlyTheLatestSaveOfAFieldRecordsItsResult) {
    for (const bool firstReturnsLast : {true, false}) {
        SCOPED_TRACE(firstReturnsLast ? "reverse order" : "in order");
        PersonalizationFixture fixture;
        fixture.model->setAboutInfo("first");
        fixture.model->persistAboutInfoIfNeeded();
        fixture.saveAbout->waitForCalls(1);
        // Has to be taken before the second trigger, because the model then hands out the newer
        // task.
        const auto first = *fixture.model->saveAboutInfoTask();
        fixture.model->setAboutInfo("second");
        fixture.model->persistAboutInfoIfNeeded();
        fixture.saveAbout->waitForCalls(2);
        const auto second = *fixture.model->saveAboutInfoTask();
        // Cancelling does not stop the scripted operation from succeeding later, so the model
        // itself has to drop that result.
        EXPECT_TRUE(first.isCancelled());
        if (firstReturnsLast) {
            fixture.saveAbout->succeed(1, {});
            settle(second);
            fixture.saveAbout->succeed(0, {});
            settle(first);
        } else {
            fixture.saveAbout->succeed(0, {});
            settle(first);
            // The first save has succeeded by now, yet the persisted value is still the one from
            // creation.
            EXPECT_EQ(fixture.model->persistedValues().aboutInfo, "Likes tidy disks");
            fixture.saveAbout->succeed(1, {});
            settle(second);
        }
        EXPECT_EQ(fixture.model->persistedValues().aboutInfo, "second");
        EXPECT_EQ(fixture.aboutSaved, std::vector<bool>{true});
    }
}

TEST(PersonalizationViewModel, AFailedSaveIsRetriedAtTheNextTrigger) {
    PersonalizationFixture fixture;
    fixture.model->setUserName("Grace");
    fixture.model->persistUserNameIfNeeded();
    fixture.saveName->waitForCalls(1);
    const auto task = *fixture.model->saveUserNameTask();
    // A failure leaves the persisted name at "Ada" and reports nothing. The typed "Grace"
    // therefore still differs from it, and the next trigger saves again.
    fixture.saveName->fail(0);
    settle(task);
    EXPECT_EQ(fixture.model->persistedValues().userName, "Ada");
    EXPECT_TRUE(fixture.nameSaved.empty());
    fixture.saveNameNow();
    EXPECT_EQ(fixture.saveName->callCount(), 2u);
    EXPECT_EQ(fixture.nameSaved, std::vector<bool>{true});
}

// Both ways of loading replace an untouched name. They differ for the about text that was typed
// while the load was open.
TEST(PersonalizationViewModel, LoadingKeepsEditsOnlyInTheAutomaticFirstLoad) {
    struct Case {
        const char* name;
        bool reload;
        std::string shownName;
        std::string shownAbout;
    };
    const Case cases[] = {
        {"keep edits", false, "Stored name", "typed meanwhile"},
        {"replace", true, "Stored name", "Stored about"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        PersonalizationFixture fixture;
        test.reload ? fixture.model->reloadStoredValues() : fixture.model->loadStoredValuesIfNeeded();
        // The first load sets this flag as soon as it starts, before any answer; a reload has not
        // set it at this point.
        EXPECT_EQ(fixture.model->hasLoadedStoredValues(), !test.reload);
        fixture.load->waitForCalls(1);
        // Typed after the load began and before its answer, which is what makes it an edit the
        // first load must keep.
        fixture.model->setAboutInfo("typed meanwhile");
        const auto task = *fixture.model->loadStoredValuesTask();
        fixture.load->succeed(0, {"  Stored name ", "Stored about\n"});
        settle(task);
        EXPECT_EQ(fixture.model->userName(), test.shownName);
        EXPECT_EQ(fixture.model->aboutInfo(), test.shownAbout);
        // The persisted values take the trimmed stored ones in both cases, even where the input
        // keeps the typed text.
        EXPECT_EQ(fixture.model->persistedValues(), (StoredValues{"Stored name", "Stored about"}));

        // Leaving the about input saves what shows if it differs from what is stored.
        fixture.model->persistAllIfNeeded();
        EXPECT_FALSE(fixture.model->saveUserNameTask().has_value());
        // After the first load "typed meanwhile" differs from the persisted "Stored about", so a
        // save starts. After a reload both are equal and none does.
        EXPECT_EQ(fixture.model->saveAboutInfoTask().has_value(), !test.reload);
        if (!test.reload) {
            fixture.saveAbout->waitForCalls(1);
            const auto save = *fixture.model->saveAboutInfoTask();
            EXPECT_EQ(fixture.saveAbout->argument(0), "typed meanwhile");
            fixture.saveAbout->succeed(0, {});
            settle(save);
        }
    }
}

TEST(PersonalizationViewModel, TheFirstLoadRunsOnceAndAFailedLoadChangesNothing) {
    PersonalizationFixture fixture;
    fixture.model->loadStoredValuesIfNeeded();
    fixture.load->waitForCalls(1);
    const auto task = *fixture.model->loadStoredValuesTask();
    fixture.load->fail(0);
    settle(task);
    // The failed load still counts as the first one, so this call starts nothing and the count
    // stays at 1.
    fixture.model->loadStoredValuesIfNeeded();
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(fixture.load->callCount(), 1u);
    EXPECT_EQ(fixture.model->userName(), "Ada");
    EXPECT_EQ(fixture.model->persistedValues(), (StoredValues{"Ada", "Likes tidy disks"}));

    // An explicit reload is not held back by the earlier attempt, and its answer goes through the
    // same limit: 130 letters show as 100.
    fixture.model->reloadStoredValues();
    fixture.load->waitForCalls(2);
    const auto reload = *fixture.model->loadStoredValuesTask();
    fixture.load->succeed(1, {repeated("n", 130), ""});
    settle(reload);
    EXPECT_EQ(fixture.model->userName(), repeated("n", 100));
    EXPECT_EQ(fixture.model->aboutInfo(), "");
}

TEST(PersonalizationViewModel, TheSwitchReportsRealChangesOnly) {
    PersonalizationFixture fixture;
    fixture.model->setUseSavedMemories(true);
    fixture.model->setUseSavedMemories(false);
    // The switch is already off, so this third write adds no entry.
    fixture.model->setUseSavedMemories(false);
    EXPECT_EQ(fixture.switchChanges, (std::vector<bool>{true, false}));
    EXPECT_FALSE(fixture.model->useSavedMemories());
}

TEST(PersonalizationCoordinatorViewModel, StartsOnThePersonalisationScreenMovingForward) {
    PersonalizationFixture fixture;
    PersonalizationCoordinatorViewModel coordinator(
        fixture.model, ManageMemoriesViewModel::make(true, {}, {}, {}, {}, {}), [] {}, [] {});
    EXPECT_EQ(coordinator.screen(), PersonalizationCoordinatorViewModel::Screen::personalization);
    EXPECT_EQ(coordinator.navigationDirection(), PersonalizationCoordinatorViewModel::NavigationDirection::forward);
    // Compares pointers: the coordinator exposes the very model it was given.
    EXPECT_EQ(coordinator.personalizationViewModel, fixture.model);
}

} // namespace
} // namespace RuvoComponents
