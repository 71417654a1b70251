#include <RuvoDesignKit/Tokens/FontRegistrar.hpp>

#include <mutex>
#include <utility>

namespace RuvoDesignKit {
namespace {

/// Before a program installs its registrar: nothing registers and no face is made.
class NoFontRegistrar final : public FontRegistrar {
public:
    bool isRegistered(const std::filesystem::path&) const override { return false; }
    bool registerFile(const std::filesystem::path&) override { return false; }
    std::shared_ptr<const Platform::RichText::Font> font(std::string_view, double) const override { return nullptr; }
};

struct Installed {
    std::mutex mutex;
    std::shared_ptr<FontRegistrar> registrar = std::make_shared<NoFontRegistrar>(); // guarded by mutex
};

Installed& installedState() {
    static Installed state;
    return state;
}

} // namespace

void FontRegistrar::install(std::shared_ptr<FontRegistrar> registrar) {
    // Null is swapped for the refusing registrar here, which keeps the slot non-null.
    if (!registrar) {
        registrar = std::make_shared<NoFontRegistrar>();
    }
    auto& state = installedState();
    const std::lock_guard lock(state.mutex);
    state.registrar = std::move(registrar);
}

// Returns a shared pointer copied under the lock, so a caller's registrar stays alive even if
// another is installed meanwhile.
std::shared_ptr<FontRegistrar> FontRegistrar::installed() {
    auto& state = installedState();
    const std::lock_guard lock(state.mutex);
    return state.registrar;
}

} // namespace RuvoDesignKit
