#include "Src/Scripts/Presentation/GameTexts.h"

#include "Engine/Log.h"
#include "Engine/Resources/Resources.h"
#include "Src/Scripts/Utils/Translate.h"

#include <nlohmann/json.hpp>
#include <set>

namespace Velmora::GameTexts {

namespace {
// One table for every player-visible line of the game: an object from key to text.
constexpr const char* TablePath = "Texts/Messages";

void LogMissingOnce(const std::string& key) {
    static std::set<std::string> logged;
    if (logged.insert(key).second) Engine::Log::Error("no text for \"" + key + "\" in " + TablePath);
}
} // namespace

std::string Get(const std::string& key, const std::vector<std::string>& args, const Engine::Node* context) {
    std::string line = key;
    auto table = Engine::Resources::LoadJsonData(TablePath);
    if (table && table->is_object() && table->contains(key) && (*table)[key].is_string())
        line = (*table)[key].get<std::string>();
    else
        LogMissingOnce(key);
    line = Translate(line, context);
    // {n} marks are read left to right into a new line, so a value never gets filled in again.
    std::string out;
    for (size_t at = 0; at < line.size();) {
        const size_t close = line[at] == '{' ? line.find('}', at) : std::string::npos;
        if (close != std::string::npos) {
            const std::string index = line.substr(at + 1, close - at - 1);
            if (!index.empty() && index.size() < 4 &&
                index.find_first_not_of("0123456789") == std::string::npos &&
                std::stoul(index) < args.size()) {
                out += args[std::stoul(index)];
                at = close + 1;
                continue;
            }
        }
        out += line[at++];
    }
    return out;
}

} // namespace Velmora::GameTexts
