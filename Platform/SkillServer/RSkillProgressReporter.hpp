#pragma once

#include <memory>
#include <string>

namespace Platform::SkillServer {

/// Progress of a tool call, shown by the agent host. Implementations are safe to use from any thread.
class RSkillProgressReporter {
public:
    /// One titled stretch of progress.
    class Step {
    public:
        virtual ~Step() = default;
        /// `fraction` from 0 to 1.
        virtual void update(double fraction) = 0;
        virtual void activity(const std::string& text) = 0;
    };

    virtual ~RSkillProgressReporter() = default;
    /// With `throttled`, updates closer together than the host shows them are dropped.
    [[nodiscard]] virtual std::shared_ptr<Step> begin(const std::string& title, bool throttled) = 0;
};

} // namespace Platform::SkillServer
