#include <RuvoDesignKit/Attachments/AttachmentDateFormatter.hpp>
#include <RuvoDesignKit/Attachments/FileAttachmentViewModel.hpp>

#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>

#include <Platform/Concurrency/Observation.hpp>

#include <gtest/gtest.h>

#include <sys/time.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>

namespace RuvoDesignKit {
namespace {

using Platform::Foundation::Date;
using Platform::Foundation::Locale;

/// Local noon `daysAgo` days before today, `year` years back.
Date localNoon(int daysAgo, int yearsAgo = 0) {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    parts.tm_mday -= daysAgo;
    parts.tm_year -= yearsAgo;
    parts.tm_hour = 12;
    parts.tm_min = parts.tm_sec = 0;
    parts.tm_isdst = -1;
    return Date::fromTimeIntervalSince1970(static_cast<double>(std::mktime(&parts)));
}

TEST(AttachmentDates, TodayAndYesterdayFollowTheLocalCalendar) {
    const Date now = localNoon(0);
    EXPECT_EQ(calendarDay(now.addingTimeInterval(-3600), now), CalendarDay::today);
    EXPECT_EQ(calendarDay(localNoon(1), now), CalendarDay::yesterday);
    EXPECT_EQ(calendarDay(localNoon(2), now), CalendarDay::earlier);
    EXPECT_EQ(calendarDay(localNoon(0, 1), now), CalendarDay::earlier) << "the same day a year ago";
    EXPECT_EQ(calendarDay(now.addingTimeInterval(86400 * 2), now), CalendarDay::earlier) << "a date in the future";
}

TEST(AttachmentDates, DayPatternHasNoYearAndTimeIsTheShortStyle) {
    std::tm parts{};
    parts.tm_year = 2021 - 1900;
    parts.tm_mon = 2;
    parts.tm_mday = 5;
    parts.tm_hour = 15;
    parts.tm_min = 4;
    parts.tm_isdst = -1;
    const auto date = Date::fromTimeIntervalSince1970(static_cast<double>(std::mktime(&parts)));
    EXPECT_EQ(AttachmentDateFormatter::withPattern("d MMM", Locale("en_US.UTF-8"))->format(date), "5 Mar");
    EXPECT_EQ(AttachmentDateFormatter::withPattern("d MMM", Locale("de_DE"))->format(date), "5 März");
    const auto time = AttachmentDateFormatter::shortTime(Locale("en_US"))->format(date);
    EXPECT_TRUE(time.starts_with("3:04")) << time;
    EXPECT_NE(time.find("PM"), std::string::npos) << time;
    EXPECT_EQ(AttachmentDateFormatter::shortTime(Locale("de_DE"))->format(date), "15:04");
}

class FileAttachmentModel : public testing::Test {
protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() / ("attachment-model-" + std::to_string(::getpid()) + "-" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder / "Reports");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path touch(const std::string& name, Date modified) {
        const auto path = folder / "Reports" / name;
        std::ofstream(path) << "x";
        const double seconds = modified.timeIntervalSince1970();
        timeval times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
        EXPECT_EQ(::utimes(path.c_str(), times), 0);
        return path;
    }

    std::filesystem::path folder;
};

TEST_F(FileAttachmentModel, ReloadReadsExistenceFolderDayAndTime) {
    FileAttachmentViewModel today(Platform::Foundation::URL::fileURL(touch("today.txt", localNoon(0))));
    EXPECT_FALSE(today.fileExists.get());
    today.reload();
    EXPECT_TRUE(today.fileExists.get());
    EXPECT_EQ(today.enclosingDirectoryName.get(), "Reports");
    EXPECT_EQ(today.lastModifiedDate.get(), std::optional<std::string>(RuvoDesignKitStrings::Date::today()));
    EXPECT_EQ(today.lastModifiedTime.get(), FileAttachmentViewModel::timeFormatter().format(localNoon(0)));

    FileAttachmentViewModel yesterday(Platform::Foundation::URL::fileURL(touch("y.txt", localNoon(1))));
    yesterday.reload();
    EXPECT_EQ(yesterday.lastModifiedDate.get(), std::optional<std::string>(RuvoDesignKitStrings::Date::yesterday()));

    const auto earlier = localNoon(3, 2);
    FileAttachmentViewModel old(Platform::Foundation::URL::fileURL(touch("old.txt", earlier)));
    old.reload();
    EXPECT_EQ(old.lastModifiedDate.get(), FileAttachmentViewModel::dateFormatter().format(earlier));
}

TEST_F(FileAttachmentModel, AMissingFileKeepsItsFolderAndLosesDateAndTime) {
    const auto path = touch("gone.txt", localNoon(0));
    FileAttachmentViewModel model(Platform::Foundation::URL::fileURL(path));
    model.reload();
    ASSERT_TRUE(model.lastModifiedDate.get());
    std::filesystem::remove(path);
    model.reload();
    EXPECT_FALSE(model.fileExists.get());
    EXPECT_EQ(model.enclosingDirectoryName.get(), "Reports");
    EXPECT_EQ(model.lastModifiedDate.get(), std::nullopt);
    EXPECT_EQ(model.lastModifiedTime.get(), std::nullopt);
}

TEST_F(FileAttachmentModel, AReloadThatChangesNothingNotifiesNobody) {
    FileAttachmentViewModel model(Platform::Foundation::URL::fileURL(touch("same.txt", localNoon(2))));
    model.reload();
    int changes = 0;
    Platform::Concurrency::withObservationTracking(
        [&] {
            (void)model.fileExists.get();
            (void)model.enclosingDirectoryName.get();
            (void)model.lastModifiedDate.get();
            (void)model.lastModifiedTime.get();
        },
        [&] { ++changes; });
    model.reload();
    EXPECT_EQ(changes, 0);
    std::filesystem::remove(model.url().filePath());
    model.reload();
    EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace RuvoDesignKit
