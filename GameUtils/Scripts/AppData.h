#pragma once
#include "GameUtils/Scripts/Abstracts/ADataManagerObjects.h"
#include "GameUtils/Scripts/SessionData.h"
#include "GameUtils/Scripts/Utils/VlJson.h"

#include <optional>
#include <string>

namespace Velmora::GameUtils {

// The device and game description sent with each session; made once per run.
struct AppData {
    std::string device_key;
    int device_platform = 2; // Android
    std::string device_advertising_id;
    std::string device_model;
    std::string device_os_version;
    int device_memory_size = 0; // MB
    int device_processor_count = 0;
    int device_processor_frequency = 0; // MHz
    std::string device_processor_type;
    std::string game_key;
    std::string game_version;
    std::string game_ab_testing;
    std::string sdk_version;
    std::optional<SessionData> session; // null between sessions
};
VELMORA_JSON_RECORD(AppData, device_key, device_platform, device_advertising_id, device_model,
                    device_os_version, device_memory_size, device_processor_count, device_processor_frequency,
                    device_processor_type, game_key, game_version, game_ab_testing, sdk_version, session)

} // namespace Velmora::GameUtils
