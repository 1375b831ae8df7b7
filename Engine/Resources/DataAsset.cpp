/*
 * Fills a data asset from a JSON file by handing the parsed object to the asset's own Fields.
 */
#include "Engine/Resources/DataAsset.h"

#include "Engine/Log.h"
#include "Engine/Template/TemplateContext.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace Engine {

bool DataAsset::ReadInto(DataAsset& asset, const std::filesystem::path& file) {
    std::ifstream in(file);
    // Parses without exceptions and allows comments; an unreadable file gives a discarded value.
    auto data = nlohmann::ordered_json::parse(in, nullptr, false, true);
    if (data.is_discarded() || !data.is_object()) {
        Log::Error("data asset is not a JSON object", file.string());
        return false;
    }
    TemplateContext ctx(nullptr, file.string());
    FieldIO io(data, true, ctx);
    asset.Fields(io);
    ctx.ResolveAll();
    return true;
}

} // namespace Engine
