/*
 * Fills the engine's component registry with the tool kit's concrete component types, in one
 * function that has to run before a template names any of them. A new component type needs its
 * header included here and its own Register line, since the list is written out by hand.
 */
#include "GameUtils/Scripts/GameUtilsComponents.h"

#include "Engine/ComponentRegistry.h"
#include "GameUtils/Scripts/ABTestingManager.h"
#include "GameUtils/Scripts/Ads/HouseAdView.h"
#include "GameUtils/Scripts/AdsManager.h"
#include "GameUtils/Scripts/AnalyticsManager.h"
#include "GameUtils/Scripts/AnalyticsServiceManager.h"
#include "GameUtils/Scripts/I18n/I18nElement.h"
#include "GameUtils/Scripts/I18n/I18nManager.h"
#include "GameUtils/Scripts/I18n/I18nResourcesManager.h"
#include "GameUtils/Scripts/I18n/LangSelector.h"
#include "GameUtils/Scripts/Mmp/AttributionManager.h"
#include "GameUtils/Scripts/Mmp/MmpManager.h"
#include "GameUtils/Scripts/Mmp/SocialManager.h"
#include "GameUtils/Scripts/PushNotificationManager.h"
#include "GameUtils/Scripts/RequestManager.h"
#include "GameUtils/Scripts/Settings/SettingManager.h"
#include "GameUtils/Scripts/Settings/SettingsDebugWindow.h"
#include "GameUtils/Scripts/Settings/SettingsWindow.h"
#include "GameUtils/Scripts/Settings/VLInvertedToggle.h"
#include "GameUtils/Scripts/Sound/AudioSource.h"
#include "GameUtils/Scripts/Sound/SoundElement.h"
#include "GameUtils/Scripts/Sound/SoundListener.h"
#include "GameUtils/Scripts/Sound/SoundManager.h"
#include "GameUtils/Scripts/Sound/SoundResourcesManager.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "GameUtils/Scripts/VLManager.h"
#include "GameUtils/Scripts/VibrationManager.h"

namespace Velmora::GameUtils {

void RegisterGameUtilsComponents() {
    using Engine::ComponentRegistry;
    // The using declaration above brings in the registry alone, so the unqualified type names in
    // this list are looked up from Velmora::GameUtils outward and not in Engine. BaseManager is
    // absent because it is just the shared base: it carries no ENGINE_COMPONENT.
    ComponentRegistry::Register<VLManager>();
    ComponentRegistry::Register<VLDataManager>();
    ComponentRegistry::Register<ABTestingManager>();
    ComponentRegistry::Register<AnalyticsManager>();
    // The root has no reference to this manager, so no field there would show that its
    // registration was lost.
    ComponentRegistry::Register<AnalyticsServiceManager>();
    ComponentRegistry::Register<RequestManager>();
    ComponentRegistry::Register<MmpManager>();
    ComponentRegistry::Register<VibrationManager>();
    ComponentRegistry::Register<SoundManager>();
    ComponentRegistry::Register<SoundResourcesManager>();
    ComponentRegistry::Register<SoundElement>();
    ComponentRegistry::Register<AudioSource>();
    ComponentRegistry::Register<SoundListener>();
    ComponentRegistry::Register<AdsManager>();
    ComponentRegistry::Register<HouseAdView>();
    // No include above carries this type's name; its declaration arrives through one of the other
    // headers.
    ComponentRegistry::Register<HouseBannerView>();
    ComponentRegistry::Register<AttributionManager>();
    ComponentRegistry::Register<SocialManager>();
    ComponentRegistry::Register<PushNotificationManager>();
    ComponentRegistry::Register<SettingManager>();
    ComponentRegistry::Register<SettingsWindow>();
    ComponentRegistry::Register<SettingsDebugWindow>();
    ComponentRegistry::Register<VLInvertedToggle>();
    ComponentRegistry::Register<I18nResourcesManager>();
    ComponentRegistry::Register<I18nManager>();
    // An element sits on a text's own node, unlike the single I18nManager it registers with in
    // Awake.
    ComponentRegistry::Register<I18nElement>();
    ComponentRegistry::Register<LangSelector>();
}

} // namespace Velmora::GameUtils
