#pragma once
// The platform's permission service (world.Singleton<Permission>()): whether
// the user allowed a permission, and asking for it. Desktop systems have no
// such question, so the default answer is always "granted"; tests set a
// provider of their own to walk the denied paths.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class World;

struct PermissionCallbacks {
    std::function<void(std::string_view permission)> granted;
    std::function<void(std::string_view permission)> denied;
    // The user asked not to be asked again.
    std::function<void(std::string_view permission)> deniedAndDontAskAgain;
};

// Answers the questions; the default one grants everything at once.
class PermissionProvider {
public:
    virtual ~PermissionProvider() = default;
    virtual bool HasUserAuthorizedPermission(std::string_view permission);
    // Runs exactly one callback, now or on a later frame.
    virtual void RequestUserPermission(std::string_view permission, const PermissionCallbacks& callbacks);
};

class Permission {
public:
    Permission();
    explicit Permission(World&) : Permission() {}

    bool HasUserAuthorizedPermission(std::string_view permission) {
        return provider_->HasUserAuthorizedPermission(permission);
    }
    void RequestUserPermission(std::string_view permission, const PermissionCallbacks& callbacks) {
        provider_->RequestUserPermission(permission, callbacks);
    }
    // Replaces the provider; nullptr restores the default.
    void SetProvider(std::unique_ptr<PermissionProvider> provider);

private:
    std::unique_ptr<PermissionProvider> provider_;
};

}  // namespace engine
