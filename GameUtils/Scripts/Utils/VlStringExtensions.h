#pragma once
#include "Engine/Color.h"

#include <string>

// Text helpers. An absent text is the empty string here: every helper returns "" for "".
// Case changes touch ASCII letters only; other characters pass through unchanged.
class VlStringExtensions {
public:
    // The colour an HTML colour text names; fully transparent black when the text is no colour.
    static Engine::Color ToColor(const std::string& that);
    // The first character in upper case, the rest unchanged.
    static std::string ToCapitalize(const std::string& that);
    // A space between every lower-case letter and the upper-case letter after it: "BigBoss" -> "Big Boss".
    static std::string AddSpacesToSentence(const std::string& that);
    // "big boss" or "BigBoss" -> "bigBoss".
    static std::string ToCamelCase(const std::string& that);
    // "BigBoss" -> "Big boss".
    static std::string EnumToString(const std::string& that);
};
