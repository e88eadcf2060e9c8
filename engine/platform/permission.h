#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The answer to a permission request.
struct PermissionCallbacks {
    std::function<void(const std::string& permission)> granted;
    std::function<void(const std::string& permission)> denied;
    std::function<void(const std::string& permission)> deniedAndDontAskAgain;
};

// Where runtime permissions are asked. Only Android has them; a platform front end installs its
// own service, tests install a ScriptedPermissions.
class PermissionService {
public:
    virtual ~PermissionService() = default;
    virtual bool IsGranted(std::string_view permission) const = 0;
    // Answers through exactly one of the callbacks (empty ones are skipped).
    virtual void Request(std::string_view permission, const PermissionCallbacks& callbacks) = 0;
};

// Off Android every permission is granted and a request answers "granted" at once. On Android the
// installed service answers; with none installed nothing is granted and requests are denied.
class Permission {
public:
    static bool HasUserAuthorizedPermission(std::string_view permission);
    static void RequestUserPermission(std::string_view permission,
                                      const PermissionCallbacks& callbacks);

    static void Install(std::unique_ptr<PermissionService> service);
};

// A permission service whose answers a test chooses.
class ScriptedPermissions : public PermissionService {
public:
    enum class Answer { Granted, Denied, DeniedAndDontAskAgain };

    void SetNextAnswer(Answer answer) { next_ = answer; }
    void Grant(std::string_view permission);
    int RequestCount() const { return requests_; }

    bool IsGranted(std::string_view permission) const override;
    void Request(std::string_view permission, const PermissionCallbacks& callbacks) override;

private:
    std::vector<std::string> granted_;
    Answer next_ = Answer::Denied;
    int requests_ = 0;
};

}  // namespace eng
