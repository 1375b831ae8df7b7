/*
 * Chooses which attribution service is created and implements the local one. Calls are recorded as
 * JSON lines in the data folder. The deep link request reads its answer from a file at once but
 * queues the callback, which Update delivers. Unusable files give an empty answer, so the
 * requester still gets its callback.
 */
#include "GameUtils/Scripts/Mmp/LocalAttributionService.h"

#include "Engine/Device/DataFolder.h"
#include "Engine/Log.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace Velmora::GameUtils {

namespace {
// A function-local static is built on first use, so a factory can be set whatever the order in
// which files are initialised. An empty factory selects the local service.
AttributionService::Factory& CurrentFactory() {
    static AttributionService::Factory factory;
    return factory;
}
} // namespace

std::unique_ptr<AttributionService> AttributionService::ForApiKey(const std::string& apiKey) {
    if (CurrentFactory()) return CurrentFactory()(apiKey);
    return std::make_unique<LocalAttributionService>();
}

void AttributionService::SetFactory(Factory factory) {
    CurrentFactory() = std::move(factory);
}

void LocalAttributionService::Record(const std::string& call, const std::string& value) {
    const auto file = Engine::DataFolder::Path() / EventsFile;
    nlohmann::ordered_json line = {{"call", call}, {"value", value}};
    // Append mode creates the file when it is missing and keeps the lines of earlier runs.
    std::ofstream out(file, std::ios::app);
    out << line.dump() << '\n';
    if (!out) Engine::Log::Error("[Attribution] \"" + call + "\" could not be recorded", file.string());
}

void LocalAttributionService::SetCustomerUserId(const std::string& userId) {
    Record("customer_user_id", userId);
}
void LocalAttributionService::Connect() {
    Record("connect");
}
void LocalAttributionService::SubscribeToAdRevenue() {
    Record("ad_revenue_subscribed");
}
void LocalAttributionService::SendEvent(const std::string& eventName) {
    Record("event", eventName);
}
void LocalAttributionService::OptIn() {
    Record("opt_in");
}
void LocalAttributionService::OptOut() {
    Record("opt_out");
}

void LocalAttributionService::RequestDeferredDeeplink(std::function<void(const DeepLinkData&)> callback) {
    Record("deferred_deeplink_requested");
    // The file is read now, not at delivery: a change made to it after the request does not affect
    // this answer. The queued callback owns its copy of the data.
    DeepLinkData data = ReadDeepLink(Engine::DataFolder::Path() / DeepLinkFile);
    queue_.Post("deferred deep link", [callback = std::move(callback), data = std::move(data)] {
        if (callback) callback(data);
    });
}

LocalAttributionService::DeepLinkData
LocalAttributionService::ReadDeepLink(const std::filesystem::path& file) {
    DeepLinkData data;
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    // A missing file is the ordinary case of no deep link, so it returns empty without a log line.
    // The error_code overload keeps status from throwing.
    if (!std::filesystem::exists(status)) return data;
    // A directory is turned away here, since on some platforms it can be opened as a stream and
    // fails only when read.
    if (!std::filesystem::is_regular_file(status)) {
        Engine::Log::Error("[Attribution] the deferred deep link file is not a file; answering nothing",
                           file.string());
        return data;
    }
    std::string text;
    bool read = true;
    try {
        // A read error throws from the file buffer itself.
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
        read = !in.bad();
    } catch (const std::exception&) {
        read = false;
    }
    if (!read) {
        Engine::Log::Error("[Attribution] the deferred deep link file could not be read; answering nothing",
                           file.string());
        return data;
    }
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so falls into the same branch as a valid array or number.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        Engine::Log::Error(
            "[Attribution] the deferred deep link file is not a JSON object; answering nothing",
            file.string());
        return data;
    }
    for (const auto& [key, value] : json.items()) {
        if (value.is_string())
            data[key] = value.get<std::string>();
        else if (value.is_boolean() || value.is_number())
            data[key] = value.dump();
        else
            Engine::Log::Warning("[Attribution] deferred deep link value \"" + key +
                                     "\" is not a text; skipped",
                                 file.string());
    }
    return data;
}

} // namespace Velmora::GameUtils
