#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace Platform::Foundation::Testing {

/// Sets the environment variable `name` to `value` (or, with none, unsets it) for the life of the object, then puts
/// back what it was.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(std::string name, const char* value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) {
            previous_ = old;
        }
        set(value);
    }
    ~ScopedEnvironmentVariable() { set(previous_ ? previous_->c_str() : nullptr); }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    void set(const char* value) const {
        if (value) {
            ::setenv(name_.c_str(), value, 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }

    std::string name_;
    std::optional<std::string> previous_;
};

} // namespace Platform::Foundation::Testing
