#pragma once
#include <string>
#include <unordered_map>

namespace Velmora::GameUtils {

// Free-form key/value notes shown by the editor's debug window; the game never reads them.
class VLEditorUtils {
public:
    static inline std::unordered_map<std::string, std::string> debugWindowCustomDatas;
};

} // namespace Velmora::GameUtils
