#pragma once
#include <functional>
#include <memory>
#include <string>

namespace Velmora::GameUtils {

// The social-network SDK as the tool kit uses it. Its callbacks arrive from Update, in a later
// frame than the call that caused them.
class SocialService {
public:
    using Factory = std::function<std::unique_ptr<SocialService>(const std::string& appId)>;

    virtual ~SocialService() = default;
    virtual bool IsInitialized() const = 0;
    // onHideGame gets false when the SDK covers the game with its own screens, true when it
    // gives the screen back.
    virtual void Init(std::function<void()> onInitialized,
                      std::function<void(bool isGameShown)> onHideGame) = 0;
    virtual void ActivateApp() = 0;
    virtual void Update() = 0;

    // The SDK for an application id: the local stand-in unless a factory is set (tests).
    static std::unique_ptr<SocialService> ForAppId(const std::string& appId);
    // Null puts the local stand-in back.
    static void SetFactory(Factory factory);
};

} // namespace Velmora::GameUtils
