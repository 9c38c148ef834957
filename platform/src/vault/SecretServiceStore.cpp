/*
 * Reads and writes this application's entries in the desktop's Secret Service through libsecret's
 * blocking calls. Connect comes first and hands out a store only when the service and its default
 * collection are both there; the store then holds the service reference until it is destroyed.
 * Each operation builds an attribute table from the resource and, where one entry is meant, the
 * user name, and passes it to libsecret with the shared schema. Errors reported by glib become
 * CredentialVaultException, thrown only after the objects received have been released.
 */
#include "SecretServiceStore.h"

#include "CredentialVaultException.h"

#include <libsecret/secret.h>

namespace brivan::platform {

namespace {

// Entries of this application: the resource and the user name are the attributes it finds them by.
const SecretSchema Schema = [] {
    // Zero-filling matters: libsecret reads the attribute list up to the first one without a name,
    // here the third.
    SecretSchema schema{};
    schema.name = "io.brivan.Credential";
    // Without flags the schema's name takes part in matching too, so another program's entry with
    // the same two attributes is not found.
    schema.flags = SECRET_SCHEMA_NONE;
    schema.attributes[0] = {"resource", SECRET_SCHEMA_ATTRIBUTE_STRING};
    schema.attributes[1] = {"username", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return schema;
}();

// Owns what libsecret hands back and frees it the way glib wants.
struct ErrorHolder {
    GError *error = nullptr;
    ~ErrorHolder() { g_clear_error(&error); }
    // A call can fail without setting an error, so the null case needs a text of its own.
    std::string Message() const { return error != nullptr ? error->message : "no reason given"; }
};

struct Attributes {
    // No free functions are given for keys or values, so releasing the table leaves the borrowed
    // texts alone.
    GHashTable *table = g_hash_table_new(g_str_hash, g_str_equal);
    // The table points into the texts it was given: they must outlive it.
    Attributes(const std::string &resource, const std::string *userName) {
        g_hash_table_insert(table, const_cast<char *>("resource"), const_cast<char *>(resource.c_str()));
        // Without a user name the table matches every entry of the resource, which is how
        // FindUserNames lists them.
        if (userName != nullptr) {
            g_hash_table_insert(table, const_cast<char *>("username"), const_cast<char *>(userName->c_str()));
        }
    }
    ~Attributes() { g_hash_table_unref(table); }
    Attributes(const Attributes &) = delete;
    Attributes &operator=(const Attributes &) = delete;
};

[[noreturn]] void Fail(const std::string &what, const std::string &resource, const ErrorHolder &holder) {
    throw CredentialVaultException("The Secret Service could not " + what + " for \"" + resource +
                                   "\": " + holder.Message());
}

// The entries with the attributes, a locked one unlocked first (the service may prompt for that).
GList *SearchUnlocking(SecretService *service, const Attributes &attributes, const std::string &resource) {
    ErrorHolder holder;
    // SECRET_SEARCH_ALL is needed because libsecret otherwise returns a single match. An empty
    // result is a null list and no error; the caller owns the list and a reference to each item in
    // it.
    GList *items = secret_service_search_sync(
        service, &Schema, attributes.table,
        static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK), nullptr, &holder.error);
    if (holder.error != nullptr) {
        Fail("search the entries", resource, holder);
    }
    return items;
}

} // namespace

std::unique_ptr<SecretServiceStore> SecretServiceStore::Connect(std::string &whyNot) {
    // One holder serves both calls below: glib wants the error to be null on entry, and it still
    // is after the first call succeeds.
    ErrorHolder holder;
    SecretService *service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &holder.error);
    if (service == nullptr) {
        whyNot = holder.Message();
        return nullptr;
    }
    // From here the store owns the service reference, so the early return below releases it. The
    // constructor is private, which rules out std::make_unique.
    std::unique_ptr<SecretServiceStore> store(new SecretServiceStore(service));
    // Without a default collection every store would wait on a prompt to create one, which a
    // session without a prompter never answers.
    SecretCollection *collection = secret_collection_for_alias_sync(
        service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &holder.error);
    // Null without an error means that the service answered but has no such collection, so that
    // case gets its own reason.
    if (collection == nullptr) {
        whyNot = holder.error != nullptr ? holder.Message() : "it has no default collection";
        return nullptr;
    }
    // Only the collection's existence was in question; Store names it by its alias.
    g_object_unref(collection);
    return store;
}

SecretServiceStore::SecretServiceStore(_SecretService *service) : m_service(service) {}

SecretServiceStore::~SecretServiceStore() {
    g_object_unref(m_service);
}

std::vector<std::string> SecretServiceStore::FindUserNames(const std::string &resource) {
    Attributes attributes(resource, nullptr);
    GList *items = SearchUnlocking(m_service, attributes, resource);
    std::vector<std::string> userNames;
    for (GList *item = items; item != nullptr; item = item->next) {
        GHashTable *found = secret_item_get_attributes(SECRET_ITEM(item->data));
        if (const auto *userName = static_cast<const char *>(g_hash_table_lookup(found, "username"))) {
            userNames.emplace_back(userName);
        }
        // The attribute table is a reference of our own, and the user name points into it: it is
        // released only after the name has been copied.
        g_hash_table_unref(found);
    }
    g_list_free_full(items, g_object_unref);
    return userNames;
}

std::optional<std::string> SecretServiceStore::Lookup(const std::string &resource,
                                                      const std::string &userName) {
    Attributes attributes(resource, &userName);
    ErrorHolder holder;
    SecretValue *value =
        secret_service_lookup_sync(m_service, &Schema, attributes.table, nullptr, &holder.error);
    // The error is looked at before the value, since a null value alone means that there is no
    // such entry.
    if (holder.error != nullptr) {
        Fail("read the entry", resource, holder);
    }
    if (value == nullptr) {
        return std::nullopt;
    }
    gsize length = 0;
    const gchar *data = secret_value_get(value, &length);
    // The length is passed along, so a zero byte inside the secret also makes it invalid as text.
    const bool text = g_utf8_validate(data, static_cast<gssize>(length), nullptr);
    std::optional<std::string> secret;
    if (text) {
        // The bytes belong to the value, so they are copied before it is released.
        secret.emplace(data, length);
    }
    secret_value_unref(value);
    // Thrown only now, after the release above, so that the failure does not leak the value.
    if (!secret) {
        throw CredentialVaultException("The vault's entry for \"" + resource + "\" and the user name \"" +
                                       userName + "\" is not text");
    }
    return secret;
}

void SecretServiceStore::Store(const std::string &resource, const std::string &userName,
                               const std::string &secret) {
    Attributes attributes(resource, &userName);
    // The explicit size stores the secret whole, whatever bytes it holds. An entry with the same
    // attributes is updated by the store call below, not doubled.
    SecretValue *value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
    const std::string label = "Brivan: " + resource;
    ErrorHolder holder;
    const gboolean stored =
        secret_service_store_sync(m_service, &Schema, attributes.table, SECRET_COLLECTION_DEFAULT,
                                  label.c_str(), value, nullptr, &holder.error);
    // libsecret holds its own reference if it needs one; ours is dropped before the result is
    // checked, so that both outcomes free it.
    secret_value_unref(value);
    if (!stored) {
        Fail("store the entry", resource, holder);
    }
}

void SecretServiceStore::Clear(const std::string &resource, const std::string &userName) {
    Attributes attributes(resource, &userName);
    // A locked entry cannot be removed, and the service's own clearing passes over one in silence:
    // it is unlocked first, and one that stays locked fails the removal.
    GList *items = SearchUnlocking(m_service, attributes, resource);
    ErrorHolder holder;
    bool locked = false;
    // Stops at the first failed deletion, while a locked entry is only noted and the rest are
    // still tried. With no entries the loop does not run and the call succeeds quietly.
    for (GList *item = items; item != nullptr && holder.error == nullptr; item = item->next) {
        if (secret_item_get_locked(SECRET_ITEM(item->data))) {
            locked = true;
        } else {
            secret_item_delete_sync(SECRET_ITEM(item->data), nullptr, &holder.error);
        }
    }
    g_list_free_full(items, g_object_unref);
    // A failed deletion is reported ahead of a locked entry, as it carries the service's own
    // reason.
    if (holder.error != nullptr) {
        Fail("remove the entry", resource, holder);
    }
    if (locked) {
        throw CredentialVaultException("The Secret Service keeps the entry for \"" + resource +
                                       "\" locked, so it cannot be removed");
    }
}

} // namespace brivan::platform
