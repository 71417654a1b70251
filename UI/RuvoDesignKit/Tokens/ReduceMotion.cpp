/*
 * Decides whether motion should be reduced, from a value set in the view environment or else from
 * the desktop's GSettings. The environment key holds an optional, so an explicit false differs
 * from unset and overrides the system.
 */
#include <RuvoDesignKit/Tokens/ReduceMotion.hpp>

#include <gio/gio.h>

namespace RuvoDesignKit {

namespace {

constexpr const char* interfaceSchema = "org.gnome.desktop.interface";
constexpr const char* animationsKey = "enable-animations";

bool readSystemReduceMotion() {
    // Looked up first: making settings of a schema that is not installed aborts the process.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) {
        return false;
    }
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, interfaceSchema, TRUE);
    if (!schema) {
        return false;
    }
    bool reduce = false;
    // Reading a key the schema lacks would abort the process as well, so without it motion is not
    // reduced.
    if (g_settings_schema_has_key(schema, animationsKey)) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        // The setting says whether animations are on, so it is inverted.
        reduce = !g_settings_get_boolean(settings, animationsKey);
        g_object_unref(settings);
    }
    g_settings_schema_unref(schema);
    return reduce;
}

} // namespace

const Platform::Views::EnvironmentKey<std::optional<bool>> AccessibilityReduceMotionKey::key{
    "RuvoDesignKit.accessibilityReduceMotion", std::nullopt};

bool accessibilityReduceMotion(const Platform::Views::EnvironmentValues& environment) {
    const auto set = environment.get(AccessibilityReduceMotionKey::key);
    return set ? *set : systemReduceMotion();
}

void setAccessibilityReduceMotion(Platform::Views::EnvironmentValues& environment, bool reduceMotion) {
    environment.set(AccessibilityReduceMotionKey::key, std::optional(reduceMotion));
}

bool systemReduceMotion() {
    // Read once on first use and kept, so a later change of the desktop setting shows only after a
    // restart.
    static const bool reduce = readSystemReduceMotion();
    return reduce;
}

} // namespace RuvoDesignKit
