/*
 * Works out which language the player's system is set to. GetSystemLanguage gathers locale names,
 * first from the environment and then from SDL, and passes them to LanguageOfLocale, which splits
 * a name into a language code and the rest, looks the code up in Codes and uses the rest to tell
 * the two Chinese scripts apart. Nothing is cached, so a call reads the environment again.
 */
#include "Engine/Device/SystemLanguage.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace Engine {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values other than EOF,
// and a plain char holding a non-ASCII byte may be negative.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// ISO 639 codes (and the older ones some systems still report) to languages.
constexpr std::pair<std::string_view, SystemLanguage> Codes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},    {"hi", SystemLanguage::Hindi},
};

// Traditional characters by script, or by the regions that write them.
bool IsTraditionalChinese(std::string_view rest) {
    // The script stands before the region in a name, so "Hans_TW" neither contains "hant" nor
    // starts with "tw" and counts as Simplified, while "TW.UTF-8" matches by its start.
    std::string r = Lower(rest);
    return r.find("hant") != std::string::npos || r.starts_with("tw") || r.starts_with("hk") ||
           r.starts_with("mo");
}

} // namespace

std::optional<SystemLanguage> LanguageOfLocale(std::string_view locale) {
    // "ll[_-]RR[.charset][@modifier]"
    size_t end = locale.find_first_of("_-.@");
    // Without a separator end is npos, and substr then takes the whole name.
    std::string code = Lower(locale.substr(0, end));
    if (code.empty() || code == "c" || code == "posix") return std::nullopt;
    auto it =
        std::find_if(std::begin(Codes), std::end(Codes), [&](auto& entry) { return entry.first == code; });
    if (it == std::end(Codes)) return std::nullopt;
    if (it->second != SystemLanguage::Chinese) return it->second;
    std::string_view rest = end == std::string_view::npos ? std::string_view{} : locale.substr(end + 1);
    // A bare "zh" tells nothing about the script and stays Chinese; "zh_TW" becomes Traditional,
    // and a rest that IsTraditionalChinese does not recognise, such as "CN", becomes Simplified.
    if (rest.empty()) return SystemLanguage::Chinese;
    return IsTraditionalChinese(rest) ? SystemLanguage::ChineseTraditional
                                      : SystemLanguage::ChineseSimplified;
}

SystemLanguage GetSystemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as unset, so the next one is tried.
        if (!value || !*value) continue;
        // The first variable set decides, even when it names no language ("C").
        return LanguageOfLocale(value).value_or(SystemLanguage::Unknown);
    }
    SystemLanguage found = SystemLanguage::Unknown;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // An entry with a null language ends SDL's list, which is in order of preference. Unlike
        // the variables above, an unlisted language is passed over here: "cy" followed by "en_GB"
        // gives English.
        for (SDL_Locale* l = locales; l->language; ++l) {
            std::string name = l->language;
            if (l->country) name += std::string("_") + l->country;
            if (auto language = LanguageOfLocale(name)) {
                found = *language;
                break;
            }
        }
        // The caller owns the list SDL returns; found is a plain value, so it outlives it.
        SDL_free(locales);
    }
    return found;
}

} // namespace Engine
