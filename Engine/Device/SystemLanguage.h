#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The languages a device may report as the player's, by name.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown
};

// The player's preferred language: the POSIX locale variables first (LC_ALL, LC_MESSAGES,
// LANG, in their order of precedence), then the locales SDL reports for the platform.
SystemLanguage GetSystemLanguage();

// A locale name such as "fr_FR.UTF-8", "zh-Hant" or "pt-BR" to its language; nullopt for
// "C", "POSIX", an empty name or a language not listed.
std::optional<SystemLanguage> LanguageOfLocale(std::string_view locale);

} // namespace Engine
