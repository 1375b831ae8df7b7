#pragma once
#include "Engine/Resources/DataAsset.h"

#include <cstdint>

namespace Velmora::GameUtils {

// Which of the tool kit's optional logs are written.
enum VLLogCategories : int32_t {
    None = 0,
    GUResourceLoad = 1,
    GURequests = 2,
    AdsMediation = 4,
};

// The tool kit's configuration asset ("VLConfigData").
class VLConfig : public Engine::DataAssetOf<VLConfig> {
public:
    int32_t activeLogs = 0;

    void Fields(Engine::FieldIO& io) override;
};

} // namespace Velmora::GameUtils
