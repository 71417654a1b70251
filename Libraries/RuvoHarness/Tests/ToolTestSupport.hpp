#pragma once

#include <RuvoHarness/Engine/DeferredToolsConfig.hpp>
#include <RuvoHarness/Engine/ToolConcurrencyConfig.hpp>
#include <RuvoHarness/Engine/ToolProgressReporter.hpp>
#include <RuvoHarness/Model/ToolResultFailure.hpp>
#include <RuvoHarness/Model/UserInteractionDelegate.hpp>
#include <RuvoHarness/Tools/InterruptionSignal.hpp>
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>
#include <RuvoHarness/Tools/ToolRegistry.hpp>
#include <RuvoHarness/Tools/ToolSessionState.hpp>

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace RuvoHarness::Testing {

/// What went wrong in a tool's failed result.
using Kind = ToolResultFailure::Kind;

/// A fresh folder under the system's temporary folder, removed with everything in it at the end of the test.
class WorkFolder {
public:
    WorkFolder() {
        std::string templ = (std::filesystem::temp_directory_path() / "ruvo-tools-XXXXXX").string();
        if (!::mkdtemp(templ.data())) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = std::filesystem::canonical(templ);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    ~WorkFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::string operator/(const std::string& relative) const { return (path_ / relative).string(); }

    /// Writes `bytes` to `relative`, making its folders.
    std::string write(const std::string& relative, const std::string& bytes) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }

private:
    std::filesystem::path path_;
};

/// Answers every question with the next scripted answer, or throws the scripted error; remembers what it was asked.
class ScriptedUser final : public UserInteractionDelegate {
public:
    struct Question {
        std::string question;
        AskUserOptions options;
        std::optional<std::string> context;
    };

    explicit ScriptedUser(UserAnswer answer) : answer_(std::move(answer)) {}
    explicit ScriptedUser(std::exception_ptr error) : answer_(UserAnswer::text("")), error_(std::move(error)) {}

    PromptDecision promptForPermission(const ToolInvocation&) override { return PromptDecision::deny; }
    UserAnswer askUser(const std::string& question, const AskUserOptions& options,
                       const std::optional<std::string>& context) override {
        std::lock_guard guard(lock_);
        questions.push_back({question, options, context});
        if (error_) {
            std::rethrow_exception(error_);
        }
        return answer_;
    }

    std::vector<Question> questions;

private:
    std::mutex lock_;
    UserAnswer answer_;
    std::exception_ptr error_;
};

/// The parts of a tool context a test sets, with working defaults for the rest.
struct ContextParts {
    std::filesystem::path cwd = "/";
    std::shared_ptr<UserInteractionDelegate> user;
    std::shared_ptr<ToolProviding> registry = std::make_shared<ToolRegistry>();
    std::shared_ptr<const DeferredToolsConfig> deferredToolsConfig;
    std::shared_ptr<ToolSessionState> session = std::make_shared<ToolSessionState>();
    std::shared_ptr<InterruptionSignal> signal = std::make_shared<InterruptionSignal>();
    std::shared_ptr<ToolProgressReporter> reporter;

    [[nodiscard]] ToolExecutionContext context() const {
        const ToolExecutionContext batch(
            Platform::Foundation::URL::fileURL(cwd, true), "session-1",
            Model(ModelVendor::anthropic, "model-x", 200000), session, {}, user, signal, registry, deferredToolsConfig,
            std::make_shared<const ToolConcurrencyConfig>(ToolConcurrencyConfig::defaultConfig()));
        return ToolExecutionContext(batch, reporter);
    }
};

/// The failure an outcome carries; fails the test for any other outcome.
inline ToolResultFailure failureOf(const ToolOutcome& outcome) {
    if (const auto* failure = outcome.status.ifFailure()) {
        return *failure;
    }
    ADD_FAILURE() << "expected a failure, got: " << outcome.content();
    return ToolResultFailure(ToolResultFailure::Kind::unknown, "", false);
}

/// The text of a successful outcome; fails the test for any other outcome.
inline std::string successText(const ToolOutcome& outcome) {
    EXPECT_EQ(outcome.status, ToolOutcome::Status::success()) << outcome.content();
    return outcome.content();
}

} // namespace RuvoHarness::Testing
