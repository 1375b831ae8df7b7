#pragma once
#include <cstdint>

namespace Velmora::GameUtils {

// Which of the tool kit's optional logs are written; a set of flags.
enum VLLogCategories : int32_t {
    GUResourceLoad = 1,
    GURequests = 2,
    AdsMediation = 4,
};

} // namespace Velmora::GameUtils
