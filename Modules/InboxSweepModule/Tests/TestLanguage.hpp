#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace InboxSweepModule::Testing {

/// The user's language as the locale variables say, for one test; LC_ALL and LC_MESSAGES are cleared so that LANG
/// decides.
class Language {
public:
    explicit Language(const char* lang) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            if (const char* old = std::getenv(name)) {
                saved_.emplace_back(name, old);
            }
            ::unsetenv(name);
        }
        ::setenv("LANG", lang, 1);
    }
    ~Language() {
        ::unsetenv("LANG");
        for (const auto& [name, value] : saved_) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

} // namespace InboxSweepModule::Testing
