#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

// A loaded asset shared by everything that uses it; the same path gives the same object, so
// two users compare equal when they hold the same picture or clip.
class Resource {
public:
    virtual ~Resource() = default;
    // Path under the resource root, without extension ("Sprites/Monsters/Monster1").
    const std::string& Path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }
    // Last path segment.
    std::string Name() const;

private:
    std::string path_;
};

// Plain text or JSON file.
class TextAsset final : public Resource {
public:
    static constexpr const char* Extensions[] = {".json", ".txt", ".xml", ".csv"};
    explicit TextAsset(std::string text) : text_(std::move(text)) {}
    static std::shared_ptr<TextAsset> LoadFromFile(const std::filesystem::path& file);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

} // namespace Engine
