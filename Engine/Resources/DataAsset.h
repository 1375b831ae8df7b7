#pragma once
#include "Engine/FieldIO.h"
#include "Engine/Resources/Resource.h"

#include <filesystem>
#include <memory>

namespace Engine {

// A configuration record stored as a JSON resource; fields are declared like a component's.
class DataAsset : public Resource {
public:
    static constexpr const char* Extensions[] = {".json", ".asset"};
    virtual void Fields(FieldIO&) {}

protected:
    // Reads file into asset; false (logged) when unreadable.
    static bool ReadInto(DataAsset& asset, const std::filesystem::path& file);
};

template <class T> class DataAssetOf : public DataAsset {
public:
    static std::shared_ptr<T> LoadFromFile(const std::filesystem::path& file) {
        auto asset = std::make_shared<T>();
        return ReadInto(*asset, file) ? asset : nullptr;
    }
};

} // namespace Engine
