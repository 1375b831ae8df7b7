/*
 * Turns text into colours and converts between naming styles. AddSpacesToSentence is the shared
 * first step: ToCamelCase and EnumToString both split words with it and then rework the letter
 * case. Each helper returns a new value and leaves its argument unchanged.
 */
#include "GameUtils/Scripts/Utils/VlStringExtensions.h"

#include "GameUtils/Scripts/Utils/HtmlColor.h"

namespace {
// Plain range checks ignore the locale and accept negative char values, which std::islower must
// not be given.
bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
char ToUpper(char c) {
    return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}
char ToLower(char c) {
    return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

Engine::Color VlStringExtensions::ToColor(const std::string& that) {
    return Velmora::GameUtils::HtmlColor::Parse(that).value_or(Engine::Color::Clear());
}

std::string VlStringExtensions::ToCapitalize(const std::string& that) {
    std::string result = that;
    if (!result.empty()) result[0] = ToUpper(result[0]);
    return result;
}

std::string VlStringExtensions::AddSpacesToSentence(const std::string& that) {
    std::string result;
    // A space needs a lower-case and an upper-case letter of its own, so at most one is added per
    // two characters.
    result.reserve(that.size() + that.size() / 2);
    for (std::size_t i = 0; i < that.size(); ++i) {
        result += that[i];
        // Runs of capitals stay together: "myURLParser" becomes "my URLParser".
        if (i + 1 < that.size() && IsLower(that[i]) && IsUpper(that[i + 1])) result += ' ';
    }
    return result;
}

std::string VlStringExtensions::ToCamelCase(const std::string& that) {
    if (that.empty()) return that;
    // Dropping the spaces and raising each word's first letter is the same as splitting and joining.
    const std::string spaced = AddSpacesToSentence(that);
    std::string result;
    result.reserve(spaced.size());
    bool wordStart = true;
    for (const char c : spaced) {
        if (c == ' ') {
            wordStart = true;
            continue;
        }
        result += wordStart ? ToUpper(c) : c;
        wordStart = false;
    }
    // The loop raises the first word as well, so "big boss" is "BigBoss" until this line.
    if (!result.empty()) result[0] = ToLower(result[0]);
    return result;
}

std::string VlStringExtensions::EnumToString(const std::string& that) {
    std::string result = AddSpacesToSentence(that);
    // Lowering has to follow the split, which relies on the capitals to find words.
    for (char& c : result)
        c = ToLower(c);
    return ToCapitalize(result);
}
