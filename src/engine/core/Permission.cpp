/*
 * Grants permissions by default and keeps provider_ non-null, because Permission's forwarding
 * calls dereference it without a test.
 */
#include "engine/core/Permission.h"

namespace engine {

bool PermissionProvider::HasUserAuthorizedPermission(std::string_view) { return true; }

void PermissionProvider::RequestUserPermission(std::string_view permission, const PermissionCallbacks& callbacks) {
    // Either callback may be left empty, and calling an empty std::function throws.
    if (callbacks.granted) callbacks.granted(permission);
}

Permission::Permission() : provider_(std::make_unique<PermissionProvider>()) {}

void Permission::SetProvider(std::unique_ptr<PermissionProvider> provider) {
    provider_ = provider ? std::move(provider) : std::make_unique<PermissionProvider>();
}

}  // namespace engine
