/*
 * Turns resource paths into files under one root and keeps what was loaded in process-wide caches.
 * A typed load checks its cache, resolves the path to a file and stores the loader's result; JSON
 * is parsed from the cached text, and templates are built from the cached JSON. Set the root
 * before loading, since changing it empties the caches. Nothing here takes a lock, so concurrent
 * calls need ordering by the caller.
 */
#include "Engine/Resources/Resources.h"

#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Template/Templates.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace Engine {
namespace {
struct Cache {
    fs::path root;
    // Keyed by type as well as path, so one file loaded as two kinds gives two objects.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Resource>> assets;
    std::map<std::string, std::shared_ptr<const nlohmann::ordered_json>> json;
    std::map<std::string, std::unique_ptr<Node>> templates;
    // Paths that failed to build; they are not tried again until the templates are forgotten.
    std::set<std::string> missingTemplates;
    // Paths whose build is under way, which is how a cycle is noticed.
    std::set<std::string> buildingTemplates;
    std::set<const Node*> templateRoots;
};
Cache& C() {
    static Cache cache;
    return cache;
}
// Destroys the template nodes, so pointers handed out by LoadTemplate end here. Builds under way
// stay marked, as LoadTemplate unmarks its own path.
void ForgetTemplates() {
    C().templates.clear();
    C().templateRoots.clear();
    C().missingTemplates.clear();
}
} // namespace

std::string Resource::Name() const {
    auto slash = path_.find_last_of('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

std::shared_ptr<TextAsset> TextAsset::LoadFromFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream text;
    text << in.rdbuf();
    return std::make_shared<TextAsset>(text.str());
}

void Resources::SetRoot(const fs::path& root) {
    // Cached entries are keyed by paths relative to the old root, so they are dropped with it.
    ClearCache();
    C().root = root;
}

const fs::path& Resources::Root() {
    return C().root;
}

bool Resources::IsSafePath(const std::string& path) {
    bool safe = !path.empty() && path[0] != '/' && path.find('\\') == std::string::npos &&
                path.find(':') == std::string::npos && path.find('\0') == std::string::npos;
    if (safe) {
        // Compares whole segments: "a/../b" is refused, while "a..b" passes.
        for (auto& part : fs::path(path))
            if (part == "..") safe = false;
    }
    if (!safe) Log::Error("refused resource path outside the resources: \"" + path + "\"");
    return safe;
}

std::optional<fs::path> Resources::Resolve(const std::string& path, std::span<const char* const> extensions) {
    if (!IsSafePath(path)) return std::nullopt;
    std::error_code ec;
    fs::path base = C().root / path;
    for (const char* ext : extensions) {
        fs::path candidate = base;
        // Appends rather than replaces, so "a.b" with ".json" becomes "a.b.json". The first
        // extension in the list that has a file wins.
        candidate += ext;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    // The caller may have written the extension itself.
    for (const char* ext : extensions)
        if (base.extension() == ext && fs::is_regular_file(base, ec)) return base;
    return std::nullopt;
}

std::vector<std::string> Resources::List(const std::string& folder, std::span<const char* const> extensions) {
    std::vector<std::string> out;
    if (!folder.empty() && !IsSafePath(folder)) return out;
    std::error_code ec;
    fs::path dir = C().root / folder;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        for (const char* ext : extensions)
            if (entry.path().extension() == ext) {
                std::string stem = entry.path().stem().string();
                out.push_back(folder.empty() ? stem : (folder.back() == '/' ? folder : folder + "/") + stem);
                break;
            }
    }
    std::sort(out.begin(), out.end());
    // Files such as a.json and a.txt share one resource path; removing equal neighbours works
    // because the list is sorted.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// A missing file gives null without a log entry here, an unreadable one is logged. Neither is
// cached, so a later call tries again.
std::shared_ptr<Resource> Resources::LoadCached(std::type_index type, const std::string& path,
                                                std::span<const char* const> extensions,
                                                const Loader& loader) {
    auto key = std::make_pair(type, path);
    auto it = C().assets.find(key);
    if (it != C().assets.end()) return it->second;
    auto file = Resolve(path, extensions);
    if (!file) return nullptr;
    std::shared_ptr<Resource> r = loader(*file);
    if (!r) {
        Log::Error("resource \"" + path + "\" could not be read", file->string());
        return nullptr;
    }
    r->SetPath(path);
    C().assets[key] = r;
    return r;
}

std::shared_ptr<TextAsset> Resources::LoadText(const std::string& path) {
    return Load<TextAsset>(path);
}

std::shared_ptr<const nlohmann::ordered_json> Resources::LoadJsonData(const std::string& path) {
    auto it = C().json.find(path);
    if (it != C().json.end()) return it->second;
    auto text = LoadText(path);
    if (!text) return nullptr;
    auto parsed = nlohmann::ordered_json::parse(text->Text(), nullptr, false, true);
    if (parsed.is_discarded()) {
        Log::Error("resource \"" + path + "\" is not valid JSON");
        return nullptr;
    }
    auto shared = std::make_shared<const nlohmann::ordered_json>(std::move(parsed));
    C().json[path] = shared;
    return shared;
}

Node* Resources::LoadTemplate(const std::string& path) {
    auto it = C().templates.find(path);
    if (it != C().templates.end()) return it->second.get();
    if (C().missingTemplates.count(path)) return nullptr;
    // A template that starts from (or refers to) itself, directly or through others, never ends.
    if (!C().buildingTemplates.insert(path).second) {
        Log::Error("template \"" + path + "\" refers to itself", path);
        return nullptr;
    }
    auto data = LoadJsonData(path);
    std::unique_ptr<Node> root = data ? Templates::Build(*data, path) : nullptr;
    // Unmarked on success and failure alike, or the next load would be taken for a cycle.
    C().buildingTemplates.erase(path);
    if (!root) {
        C().missingTemplates.insert(path);
        return nullptr;
    }
    Node* raw = root.get();
    C().templateRoots.insert(raw);
    C().templates[path] = std::move(root);
    return raw;
}

bool Resources::IsTemplate(const Node* node) {
    // Knows root nodes only; a child of a template gives false.
    return node && C().templateRoots.count(node) != 0;
}

void Resources::UnloadUnused() {
    // A count of one means only the cache holds it. Text kept for parsed JSON can go here too,
    // since the parsed copy does not need it.
    std::erase_if(C().assets, [](auto& entry) { return entry.second.use_count() == 1; });
    std::erase_if(C().json, [](auto& entry) { return entry.second.use_count() == 1; });
}

void Resources::Forget(const std::string& path) {
    // Matches the path alone, so its entries go whatever their type.
    std::erase_if(C().assets, [&](const auto& entry) { return entry.first.second == path; });
    C().json.erase(path);
    ForgetTemplates();
}

void Resources::ClearCache() {
    ForgetTemplates();
    C().json.clear();
    C().assets.clear();
}

} // namespace Engine
