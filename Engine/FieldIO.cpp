/*
 * Moves a component's fields between C++ values and JSON, in a direction fixed at construction. An
 * overload finds its JSON value through Slot, which looks inside the value on top of stack_, and
 * then either writes it or checks and converts it; a missing value leaves the field alone, and a
 * mismatch goes to Reject. Lists and records push their JSON value on stack_ and their name on
 * path_ while their contents are handled, so a Begin that returned true must be matched by its
 * End. References to nodes and components go to TemplateContext, which settles them later.
 */
#include "Engine/FieldIO.h"

#include "Engine/Log.h"
#include "Engine/Template/TemplateContext.h"

#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace Engine {

using json = nlohmann::ordered_json;

FieldIO::FieldIO(json& data, bool reading, TemplateContext& context, std::string scope)
    : reading_(reading), context_(context), scope_(std::move(scope)) {
    // The root stays at the bottom of stack_ for the object's whole life. It is held by address,
    // so data must outlive this FieldIO.
    stack_.push_back(&data);
}

// Returns where the named field lives, or null when reading and it is absent. With create set, a
// missing key is added and a null value turns into an object. An ordered_json object keeps its
// members in a vector, so adding a sibling may move them: use the returned pointer before asking
// for the next field of the same object.
json* FieldIO::Slot(const char* name, bool create) {
    json* current = stack_.back();
    if (!name || !*name) return current;
    if (create) return &(*current)[name];
    if (!current->is_object()) return nullptr;
    auto it = current->find(name);
    return it == current->end() ? nullptr : &*it;
}

// Builds the full field name from scope_, path_ and name: scope "Menu", path "items" and "[2]",
// name "size" give "Menu.items[2].size", an index being joined without a dot. The field must
// exist, since at() throws on a missing key; callers get here after Slot has found it.
void FieldIO::Reject(const char* name, const std::string& expected) const {
    std::vector<std::string> parts = path_;
    if (name && *name) parts.push_back(name);
    std::string field = scope_;
    for (const std::string& part : parts)
        field += (field.empty() || part.front() == '[' ? "" : ".") + part;
    const json& current = *stack_.back();
    const json& got = name && *name ? current.at(name) : current;
    // The replace handler keeps dump from throwing on text that is not valid UTF-8.
    std::string text = got.dump(-1, ' ', false, json::error_handler_t::replace);
    constexpr size_t longest = 80;
    if (text.size() > longest) text = text.substr(0, longest) + "...";
    Log::Error("field \"" + field + "\" expects " + expected + ", not " + text + "; its default is kept",
               context_.SourcePath());
}

namespace {
// The value of j as a T when j holds a number (or boolean) that T can represent exactly or by
// truncation; none for any other value, so a field never takes a wrapped or undefined value.
template <class T> std::optional<T> NumberAs(const json& j) {
    // Booleans and numbers stand in for each other: 0 reads as false and any other number as true,
    // while true reads into a number as 1.
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean()) return j.get<bool>();
        if (j.is_number()) return j.get<double>() != 0.0;
        return std::nullopt;
    } else {
        if (j.is_boolean()) return static_cast<T>(j.get<bool>());
        if constexpr (std::is_integral_v<T>) {
            using Limits = std::numeric_limits<T>;
            // Unsigned values are tested first because is_number_integer is true for them too, and
            // those above the int64_t maximum would not survive the signed path below.
            if (j.is_number_unsigned()) {
                const auto v = j.get<uint64_t>();
                if (v > static_cast<uint64_t>(Limits::max())) return std::nullopt;
                return static_cast<T>(v);
            }
            if (j.is_number_integer()) {
                // The two signs are compared in different types so that neither limit wraps. For
                // an unsigned field min is 0, so -1 gives none instead of 4294967295.
                const auto v = j.get<int64_t>();
                if (v < 0 ? v < static_cast<int64_t>(Limits::min())
                          : static_cast<uint64_t>(v) > static_cast<uint64_t>(Limits::max()))
                    return std::nullopt;
                return static_cast<T>(v);
            }
            if (j.is_number_float()) {
                // Written as a negated range test so that NaN, which fails both comparisons, is
                // turned away. For an int, 3.7 gives 3 and 3e9 gives none.
                const double d = j.get<double>();
                // max + 1 is a power of two, so exact as a double: every d below it truncates into range.
                if (!(d >= static_cast<double>(Limits::min()) &&
                      d < static_cast<double>(Limits::max()) + 1.0))
                    return std::nullopt;
                return static_cast<T>(d);
            }
            return std::nullopt;
        } else {
            if (!j.is_number()) return std::nullopt;
            // The range is checked while still a double: 1e39 is finite there but too large for a
            // float, and converting it would be undefined.
            const double d = j.get<double>();
            if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<T>::max()))
                return std::nullopt;
            return static_cast<T>(d);
        }
    }
}

// N numbers from a list of at least N; none when any of them is not a float.
template <int N> std::optional<std::array<float, N>> Floats(const json& j) {
    // Entries past the first N are ignored, so callers that care about the exact length check it
    // themselves.
    if (!j.is_array() || j.size() < static_cast<size_t>(N)) return std::nullopt;
    std::array<float, N> out{};
    for (int i = 0; i < N; ++i) {
        auto v = NumberAs<float>(j[i]);
        if (!v) return std::nullopt;
        out[i] = *v;
    }
    return out;
}

// The wording Reject puts after "expects"; it follows the same split by type as NumberAs.
template <class T> const char* NumberKind() {
    if constexpr (std::is_same_v<T, bool>)
        return "true or false";
    else if constexpr (std::is_integral_v<T>)
        return std::is_signed_v<T> ? "a number (whole, within the field's range)"
                                   : "a number (whole, not negative, within the field's range)";
    else
        return "a number (within the field's range)";
}
} // namespace

// Backs the overloads for int, unsigned, long long, float, double and bool. A null in the data
// counts as no value, so the field keeps what it has and nothing is logged.
template <class T> void FieldIO::Number(const char* name, T& value) {
    json* slot = Slot(name, !reading_);
    if (!slot) return;
    if (!reading_) {
        *slot = value;
        return;
    }
    if (slot->is_null()) return;
    if (auto v = NumberAs<T>(*slot))
        value = *v;
    else
        Reject(name, NumberKind<T>());
}

template <int N, class V> void FieldIO::Vector(const char* name, V& value) {
    json* slot = Slot(name, !reading_);
    if (!slot) return;
    if (!reading_) {
        *slot = json::array();
        for (int i = 0; i < N; ++i)
            slot->push_back(value[i]);
        return;
    }
    if (slot->is_null()) return;
    // One number fills all the components: 2 read into a vec3 gives (2, 2, 2).
    if (auto one = NumberAs<float>(*slot)) {
        value = V(*one);
    } else if (auto all = Floats<N>(*slot)) {
        // Copied after all N have been converted, so a bad entry cannot leave value half changed.
        for (int i = 0; i < N; ++i)
            value[i] = (*all)[i];
    } else {
        Reject(name, "a number or a list of " + std::to_string(N) + " numbers");
    }
}

void FieldIO::operator()(const char* name, int& value) {
    Number(name, value);
}
void FieldIO::operator()(const char* name, unsigned& value) {
    Number(name, value);
}
void FieldIO::operator()(const char* name, long long& value) {
    Number(name, value);
}
void FieldIO::operator()(const char* name, float& value) {
    Number(name, value);
}
void FieldIO::operator()(const char* name, double& value) {
    Number(name, value);
}
void FieldIO::operator()(const char* name, bool& value) {
    Number(name, value);
}

void FieldIO::operator()(const char* name, std::string& value) {
    json* slot = Slot(name, !reading_);
    if (!slot) return;
    if (!reading_)
        *slot = value;
    else if (slot->is_string())
        value = slot->get<std::string>();
    else if (!slot->is_null())
        Reject(name, "a text");
}

void FieldIO::operator()(const char* name, glm::vec2& value) {
    Vector<2>(name, value);
}
void FieldIO::operator()(const char* name, glm::vec3& value) {
    Vector<3>(name, value);
}
void FieldIO::operator()(const char* name, glm::vec4& value) {
    Vector<4>(name, value);
}

void FieldIO::operator()(const char* name, glm::quat& value) {
    json* slot = Slot(name, !reading_);
    if (!slot) return;
    if (!reading_) {
        *slot = json::array({value.x, value.y, value.z, value.w});
        return;
    }
    if (slot->is_null()) return;
    // The length picks the form: four numbers are x, y, z, w, the order written above, while glm's
    // constructor takes w first.
    if (auto q = slot->size() == 4 ? Floats<4>(*slot) : std::nullopt) {
        value = glm::quat((*q)[3], (*q)[0], (*q)[1], (*q)[2]);
    } else if (auto e = slot->size() == 3 ? Floats<3>(*slot) : std::nullopt) {
        // Three numbers are degrees about x, y and z. In the product the rightmost factor acts
        // first, so the turn about z is applied first, then x, then y; another order would give a
        // different rotation.
        glm::vec3 r = glm::radians(glm::vec3((*e)[0], (*e)[1], (*e)[2]));
        value = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    } else {
        Reject(name, "a rotation (3 angles or 4 quaternion numbers)");
    }
}

void FieldIO::operator()(const char* name, Color& value) {
    json* slot = Slot(name, !reading_);
    if (!slot) return;
    if (!reading_) {
        *slot = json::array({value.r, value.g, value.b, value.a});
        return;
    }
    if (slot->is_null()) return;
    if (slot->is_array()) {
        auto rgba = slot->size() >= 4 ? Floats<4>(*slot) : std::nullopt;
        auto rgb = rgba ? std::nullopt : Floats<3>(*slot);
        if (rgba)
            value = Color((*rgba)[0], (*rgba)[1], (*rgba)[2], (*rgba)[3]);
        else if (rgb)
            value = Color((*rgb)[0], (*rgb)[1], (*rgb)[2], 1.0f);
        else
            Reject(name, "a colour (3 or 4 numbers, or \"#RRGGBB\")");
    } else if (slot->is_string()) {
        // "#RRGGBB" or "#RRGGBBAA", convenient in hand-written templates.
        std::string s = slot->get<std::string>();
        // The digits are checked before std::stoul, which would otherwise accept a prefix or
        // throw. Six digits get an opaque alpha appended: "#FF8000" becomes 0xFF8000FF, which
        // splits into 1, 128/255, 0 and 1.
        unsigned v = 0;
        bool ok = s.size() >= 7 && s[0] == '#';
        for (size_t i = 1; ok && i < s.size(); ++i)
            ok = std::isxdigit(static_cast<unsigned char>(s[i]));
        if (ok && (s.size() == 7 || s.size() == 9)) {
            v = static_cast<unsigned>(std::stoul(s.substr(1), nullptr, 16));
            if (s.size() == 7) v = (v << 8) | 0xFF;
            value = Color(((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f,
                          ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f);
        } else {
            Reject(name, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        }
    } else {
        Reject(name, "a colour (3 or 4 numbers, or \"#RRGGBB\")");
    }
}

// Reading sets nothing yet: the target may not have been built, so assign is kept for later. It
// captures the field's address, and the field must therefore stay where it is until the references
// are resolved.
void FieldIO::ObjectRef(const char* name, Object* current, Object* (*cast)(Object*),
                        std::function<void(Object*)> assign, bool wantsNode) {
    json* slot = Slot(name, !reading_);
    if (!slot) return;
    if (!reading_) {
        *slot = context_.RefFor(current);
        return;
    }
    context_.Defer(*slot, cast, std::move(assign), wantsNode);
}

// A resource is written as its path, so one without a path becomes null in the copy, with a
// warning.
void FieldIO::ResourceRef(const char* name, std::shared_ptr<Resource>& value,
                          std::shared_ptr<Resource> (*load)(const std::string&)) {
    json* slot = Slot(name, !reading_);
    if (!slot) return;
    if (!reading_) {
        if (value && value->Path().empty())
            Log::Warning(std::string("field \"") + name + "\" holds an unnamed resource; a copy drops it");
        *slot = value && !value->Path().empty() ? json(value->Path()) : json(nullptr);
        return;
    }
    // Here an explicit null clears the field, where the plain value overloads would keep the old
    // value. A path that fails to load also leaves it null, and logs an error.
    if (slot->is_null()) {
        value = nullptr;
    } else if (slot->is_string()) {
        value = load(slot->get<std::string>());
        if (!value)
            Log::Error("missing resource \"" + slot->get<std::string>() + "\" for field \"" + name + "\"",
                       context_.SourcePath());
    } else {
        Reject(name, "a resource path");
    }
}

// When reading, size is an output, the length of the list; when writing, it is the input. On false
// nothing was pushed, so EndArray must not be called.
bool FieldIO::BeginArray(const char* name, size_t& size) {
    json* slot = Slot(name, !reading_);
    if (!slot) return false;
    if (reading_) {
        if (!slot->is_array()) {
            if (!slot->is_null()) Reject(name, "a list");
            return false;
        }
        size = slot->size();
    } else {
        *slot = json::array();
        // All elements are created up front, so the list does not grow, and move its elements,
        // while EnterElement holds pointers into it.
        for (size_t i = 0; i < size; ++i)
            slot->push_back(nullptr);
    }
    stack_.push_back(slot);
    path_.push_back(name);
    return true;
}

void FieldIO::EnterElement(size_t index) {
    stack_.push_back(&(*stack_.back())[index]);
    path_.push_back("[" + std::to_string(index) + "]");
}
void FieldIO::LeaveElement() {
    stack_.pop_back();
    path_.pop_back();
}
void FieldIO::EndArray() {
    stack_.pop_back();
    path_.pop_back();
}

bool FieldIO::BeginRecord(const char* name) {
    json* slot = Slot(name, !reading_);
    if (!slot) return false;
    if (reading_ && !slot->is_object()) {
        if (!slot->is_null()) Reject(name, "a record");
        return false;
    }
    // Set before any field is written, so that a record without fields comes out as {} and not
    // null.
    if (!reading_) *slot = json::object();
    stack_.push_back(slot);
    path_.push_back(name);
    return true;
}

void FieldIO::EndRecord() {
    stack_.pop_back();
    path_.pop_back();
}

} // namespace Engine
