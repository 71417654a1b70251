/*
 * Implements the store on the desktop's Secret Service through libsecret's blocking calls. Each
 * public method obtains the service proxy, answers `unavailable` or no value when that fails, and
 * otherwise works through helpers that turn GLib errors and results into the store's own outcomes.
 * The methods that write hold one shared mutex from before their first request to the end, while
 * lookups and account listings run without it. Every GLib object, list and error received is
 * released before the method returns.
 */
#include <Platform/SecretStore/SecretServiceStore.hpp>

#include <libsecret/secret.h>

#include <memory>
#include <mutex>

namespace Platform::SecretStore {

namespace {

// Static because libsecret is handed a pointer to it on every call. The entry with a null name
// ends the attribute list, and the fields after it are reserved. With no flags set, searches also
// match on the schema name, so items stored under another schema are not found.
const SecretSchema* schema() {
    static const SecretSchema ours = {
        SecretServiceStore::schemaName,
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"access_group", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &ours;
}

// Releases only the table: it is created without destroy functions, so the borrowed keys and
// values are left alone.
struct HashTableRelease {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using Attributes = std::unique_ptr<GHashTable, HashTableRelease>;

/// The attribute table; the strings belong to `attributes`, which outlives the table.
Attributes table(const GenericPasswordAttributes& attributes) {
    Attributes result(g_hash_table_new(g_str_hash, g_str_equal));
    // GLib takes non-const pointers, but the table only stores them; nothing writes through the
    // casts.
    g_hash_table_insert(result.get(), const_cast<char*>("service"), const_cast<char*>(attributes.service.c_str()));
    g_hash_table_insert(result.get(), const_cast<char*>("account"), const_cast<char*>(attributes.account.c_str()));
    if (attributes.accessGroup) {
        g_hash_table_insert(result.get(), const_cast<char*>("access_group"),
                            const_cast<char*>(attributes.accessGroup->c_str()));
    }
    return result;
}

// Drops one GObject reference, the one the caller received from `secret_service_get_sync`.
struct ObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};

/// The service with an open session, or null when it cannot be reached.
std::unique_ptr<SecretService, ObjectRelease> service() {
    GError* error = nullptr;
    // The session is requested up front because secrets are transferred through it.
    SecretService* found = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (error) {
        g_error_free(error);
        if (found) {
            g_object_unref(found);
        }
        return nullptr;
    }
    return std::unique_ptr<SecretService, ObjectRelease>(found);
}

// Without the flag for all matches, the search returns at most one item. The unlock flag may bring
// up a prompt, so this call can wait for the user.
SecretLookup lookupIn(SecretService* secrets, const GenericPasswordAttributes& attributes) {
    const Attributes query = table(attributes);
    GError* error = nullptr;
    GList* items = secret_service_search_sync(
        secrets, schema(), query.get(),
        static_cast<SecretSearchFlags>(SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS), nullptr, &error);
    if (error) {
        g_error_free(error);
        g_list_free_full(items, g_object_unref);
        return {SecretLookup::Status::unavailable, std::nullopt};
    }
    // GLib represents an empty list as a null pointer, so this is a search that worked and matched
    // nothing.
    if (!items) {
        return {SecretLookup::Status::notFound, std::nullopt};
    }
    // Starts as found without bytes, and stays so when the item is unlocked but yields no secret
    // value.
    SecretLookup result{SecretLookup::Status::found, std::nullopt};
    auto* item = static_cast<SecretItem*>(items->data);
    if (secret_item_get_locked(item)) {
        // The unlock prompt was dismissed or could not be shown.
        result.status = SecretLookup::Status::unavailable;
    } else if (SecretValue* value = secret_item_get_secret(item)) {
        gsize length = 0;
        const gchar* bytes = secret_value_get(value, &length);
        // The bytes are copied with their explicit length, so zero bytes inside a secret survive.
        // The copy must come before the unref, because the buffer belongs to `value`.
        const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
        result.bytes = Foundation::Data(std::vector<std::uint8_t>(begin, begin + length));
        secret_value_unref(value);
    }
    // Frees the list and the reference held on each item, so `item` must not be used after this.
    g_list_free_full(items, g_object_unref);
    return result;
}

/// Stores `secret` under `attributes`; the service's store call replaces an item with the same attributes.
AddOutcome storeIn(SecretService* secrets, const GenericPasswordAttributes& attributes, const Foundation::Data& secret,
                   const std::string& label) {
    const auto& bytes = secret.bytes();
    // The length is passed explicitly, since a secret is arbitrary bytes and need not end in a
    // zero.
    SecretValue* value = secret_value_new(reinterpret_cast<const gchar*>(bytes.data()),
                                          static_cast<gssize>(bytes.size()), "application/octet-stream");
    const Attributes stored = table(attributes);
    GError* error = nullptr;
    const gboolean ok = secret_service_store_sync(secrets, schema(), stored.get(), SECRET_COLLECTION_DEFAULT,
                                                  label.c_str(), value, nullptr, &error);
    // Released before the result is examined, so both the error path and the normal one are
    // covered.
    secret_value_unref(value);
    if (error) {
        g_error_free(error);
        return AddOutcome::unavailable;
    }
    // A false result without an error also counts as not stored.
    return ok ? AddOutcome::added : AddOutcome::unavailable;
}

/// Held by every call that writes, so a check before a write still holds when the write happens.
std::mutex& writing() {
    // A single mutex for the process, shared by all SecretServiceStore objects; separate instances
    // therefore also wait for each other.
    static std::mutex lock;
    return lock;
}

RemoveOutcome removeIn(SecretService* secrets, const GenericPasswordAttributes& attributes) {
    const Attributes query = table(attributes);
    GError* error = nullptr;
    const gboolean removed = secret_service_clear_sync(secrets, schema(), query.get(), nullptr, &error);
    if (error) {
        g_error_free(error);
        return RemoveOutcome::unavailable;
    }
    // False without an error means that nothing matched, which is different from a failed request.
    return removed ? RemoveOutcome::removed : RemoveOutcome::notFound;
}

} // namespace

SecretLookup SecretServiceStore::lookup(const GenericPasswordAttributes& attributes) const {
    const auto secrets = service();
    if (!secrets) {
        return {SecretLookup::Status::unavailable, std::nullopt};
    }
    return lookupIn(secrets.get(), attributes);
}

AddOutcome SecretServiceStore::add(const GenericPasswordAttributes& attributes, const Foundation::Data& secret,
                                   const std::string& label) const {
    // Taken before the lookup and kept through the store call. Otherwise two threads could both
    // see `notFound`, and the second would overwrite the first one's item and still report
    // `added`.
    std::lock_guard guard(writing());
    const auto secrets = service();
    if (!secrets) {
        return AddOutcome::unavailable;
    }
    // The check is needed because `storeIn` would silently replace an existing item. An unclear
    // answer, such as an item that stayed locked, also stops the add, since an item may well be
    // there.
    switch (lookupIn(secrets.get(), attributes).status) {
    case SecretLookup::Status::found:
        return AddOutcome::duplicate;
    case SecretLookup::Status::unavailable:
        return AddOutcome::unavailable;
    case SecretLookup::Status::notFound:
        break;
    }
    return storeIn(secrets.get(), attributes, secret, label);
}

RemoveOutcome SecretServiceStore::remove(const GenericPasswordAttributes& attributes) const {
    std::lock_guard guard(writing());
    const auto secrets = service();
    if (!secrets) {
        return RemoveOutcome::unavailable;
    }
    return removeIn(secrets.get(), attributes);
}

AddOutcome SecretServiceStore::replace(const GenericPasswordAttributes& attributes, const Foundation::Data& secret,
                                       const std::string& label) const {
    std::lock_guard guard(writing());
    const auto secrets = service();
    // Only `unavailable` stops the replacement; `notFound` is fine, so replacing an absent item
    // simply stores it. The null check comes first, so `removeIn` is never given a null service.
    if (!secrets || removeIn(secrets.get(), attributes) == RemoveOutcome::unavailable) {
        return AddOutcome::unavailable;
    }
    return storeIn(secrets.get(), attributes, secret, label);
}

std::optional<std::vector<std::string>>
SecretServiceStore::accounts(const std::string& service, const std::optional<std::string>& accessGroup) const {
    // Qualified because the parameter `service` hides the function of that name.
    const auto secrets = Platform::SecretStore::service();
    if (!secrets) {
        return std::nullopt;
    }
    // Built by hand instead of with `table`, which always adds an account and would narrow the
    // search to that one.
    Attributes query(g_hash_table_new(g_str_hash, g_str_equal));
    g_hash_table_insert(query.get(), const_cast<char*>("service"), const_cast<char*>(service.c_str()));
    // Left out when no group is given, so items match whatever their group.
    if (accessGroup) {
        g_hash_table_insert(query.get(), const_cast<char*>("access_group"), const_cast<char*>(accessGroup->c_str()));
    }
    GError* error = nullptr;
    // Attributes are readable without unlocking, and no secret is loaded.
    GList* items = secret_service_search_sync(secrets.get(), schema(), query.get(), SECRET_SEARCH_ALL, nullptr, &error);
    if (error) {
        g_error_free(error);
        g_list_free_full(items, g_object_unref);
        return std::nullopt;
    }
    std::vector<std::string> accounts;
    for (GList* entry = items; entry != nullptr; entry = entry->next) {
        GHashTable* attributes = secret_item_get_attributes(static_cast<SecretItem*>(entry->data));
        // An item without an account attribute is skipped, so the list can be shorter than the
        // number of matches.
        if (const auto* account = static_cast<const char*>(g_hash_table_lookup(attributes, "account"))) {
            accounts.emplace_back(account);
        }
        // Each call to `secret_item_get_attributes` hands over a reference, dropped once per pass.
        // The account string has already been copied into the vector.
        g_hash_table_unref(attributes);
    }
    g_list_free_full(items, g_object_unref);
    return accounts;
}

} // namespace Platform::SecretStore
