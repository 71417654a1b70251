#include <PowerUseService/Assertions/IOKitPowerAssertionsSource.hpp>
#include <PowerUseService/Assertions/PowerAssertionsReader.hpp>

#include <gtest/gtest.h>

#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace PowerUseService {
namespace {

struct Lock {
    const char* what;
    const char* why;
    const char* mode;
    std::uint32_t processID;
};

/// Owns logind's name on the session bus and answers ListInhibitors with fixed locks, served on a thread of its own.
class FakeLogind {
public:
    explicit FakeLogind(std::vector<Lock> locks, const char* answerSignature = "a(ssssuu)")
        : locks_(std::move(locks)), answerSignature_(answerSignature) {
        EXPECT_GE(sd_bus_open_user(&bus_), 0);
        // sd-bus sends only replies of the signature the method declares.
        EXPECT_GE(sd_bus_add_object_vtable(bus_, nullptr, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                           std::string(answerSignature_) == "a(ssssuu)" ? vtable : otherVtable, this),
                  0);
        EXPECT_GE(sd_bus_request_name(bus_, "org.freedesktop.login1", 0), 0);
        serving_ = std::thread([this] {
            while (!stopping_.load()) {
                if (sd_bus_process(bus_, nullptr) == 0) {
                    (void)sd_bus_wait(bus_, 20'000); // wakes on a request, or to look at `stopping_` again
                }
            }
        });
    }
    ~FakeLogind() { stop(); }

    /// How many ListInhibitors calls it has answered.
    [[nodiscard]] int answered() const { return answered_.load(); }

    /// Gives the name up (the bus has released it when this returns) and disconnects.
    void stop() {
        if (bus_ == nullptr) {
            return;
        }
        stopping_ = true;
        serving_.join();
        (void)sd_bus_release_name(bus_, "org.freedesktop.login1");
        bus_ = sd_bus_flush_close_unref(bus_);
    }

private:
    static int listInhibitors(sd_bus_message* call, void* context, sd_bus_error*) {
        const auto& self = *static_cast<const FakeLogind*>(context);
        sd_bus_message* reply = nullptr;
        sd_bus_message_new_method_return(call, &reply);
        if (std::string(self.answerSignature_) == "a(ssssuu)") {
            sd_bus_message_open_container(reply, SD_BUS_TYPE_ARRAY, "(ssssuu)");
            for (const Lock& lock : self.locks_) {
                sd_bus_message_append(reply, "(ssssuu)", lock.what, "Test program", lock.why, lock.mode,
                                      static_cast<std::uint32_t>(::getuid()), lock.processID);
            }
            sd_bus_message_close_container(reply);
        } else {
            sd_bus_message_append(reply, "as", 1, "sleep");
        }
        // Counted before it is sent: the caller may look at the count as soon as the answer reaches it.
        ++self.answered_;
        const int sent = sd_bus_send(nullptr, reply, nullptr);
        sd_bus_message_unref(reply);
        if (sent < 0) {
            --self.answered_;
        }
        return sent < 0 ? sent : 1;
    }

    static constexpr sd_bus_vtable vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("ListInhibitors", "", "a(ssssuu)", listInhibitors, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END,
    };
    static constexpr sd_bus_vtable otherVtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("ListInhibitors", "", "as", listInhibitors, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END,
    };

    std::vector<Lock> locks_;
    const char* answerSignature_;
    sd_bus* bus_ = nullptr;
    std::atomic<bool> stopping_{false};
    mutable std::atomic<int> answered_{0};
    std::thread serving_;
};

std::string ownCommandName() {
    std::ifstream file("/proc/self/comm");
    std::string name;
    std::getline(file, name);
    return name;
}

/// Runs only on a private session bus (the PowerUseService.LogindInhibitorsIntegration test).
class LogindInhibitorsSource : public testing::Test {
protected:
    void SetUp() override {
        const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (std::getenv("RUVO_LOGIND_TEST") == nullptr || address == nullptr) {
            GTEST_SKIP() << "needs a private session bus (the PowerUseService.LogindInhibitorsIntegration test)";
        }
        source = std::make_shared<IOKitPowerAssertionsSource>(address);
    }
    std::shared_ptr<IOKitPowerAssertionsSource> source;
};

TEST_F(LogindInhibitorsSource, ReadsEachLockAsAnAssertionOfItsHolderAndTheReaderKeepsTheBlockingOnes) {
    const auto self = static_cast<std::uint32_t>(::getpid());
    FakeLogind logind({
        {"sleep", "Playing music", "block", self},
        {"idle", "Watching a film", "block", self},
        {"sleep", "Saving state", "delay", self},
        {"shutdown", "Installing updates", "block", self},
        {"sleep", "Beyond the 32-bit range", "block", 4294967295u},
    });
    const std::string name = ownCommandName();
    const auto pid = static_cast<std::int32_t>(self);
    const auto lock = [&](const char* type, const char* why) {
        return RawPowerAssertion{pid, name, type, true, why, std::nullopt, std::nullopt};
    };
    EXPECT_EQ(
        source->assertions(),
        (std::vector{lock("PreventSystemSleep", "Playing music"), lock("PreventUserIdleSystemSleep", "Watching a film"),
                     lock("sleep", "Saving state"), lock("shutdown", "Installing updates")}));

    const PowerAssertionsReader reader(source, [](std::int32_t) { return std::nullopt; });
    EXPECT_EQ(
        reader.wakeHolds(),
        (std::vector<WakeHold>{
            {pid, name, std::nullopt, std::nullopt, WakeHold::Prevents::systemSleep, "Playing music", std::nullopt},
            {pid, name, std::nullopt, std::nullopt, WakeHold::Prevents::systemSleep, "Watching a film", std::nullopt},
        }));

    logind.stop();
    EXPECT_EQ(source->assertions(), std::vector<RawPowerAssertion>{});
}

TEST_F(LogindInhibitorsSource, AnAnswerOfAnotherSignatureGivesNoRecords) {
    const FakeLogind logind({}, "as");
    EXPECT_EQ(source->assertions(), std::vector<RawPowerAssertion>{});
    // The records are none because the answer was of another form, not because none came.
    EXPECT_EQ(logind.answered(), 1);
}

} // namespace
} // namespace PowerUseService
