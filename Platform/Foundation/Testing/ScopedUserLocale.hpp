#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace Platform::Foundation::Testing {

/// Sets LC_ALL, the first variable the user's locale is read from (`Locale::current`), for the life of the object,
/// so that a test's texts and numbers are the same whatever the machine's locale.
class ScopedUserLocale {
public:
    explicit ScopedUserLocale(const char* name = "en_US.UTF-8") {
        if (const char* old = std::getenv("LC_ALL")) {
            previous_ = old;
        }
        ::setenv("LC_ALL", name, 1);
    }
    ~ScopedUserLocale() {
        if (previous_) {
            ::setenv("LC_ALL", previous_->c_str(), 1);
        } else {
            ::unsetenv("LC_ALL");
        }
    }
    ScopedUserLocale(const ScopedUserLocale&) = delete;
    ScopedUserLocale& operator=(const ScopedUserLocale&) = delete;

private:
    std::optional<std::string> previous_;
};

} // namespace Platform::Foundation::Testing
