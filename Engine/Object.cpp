/*
 * Gives each object a unique id and keeps a table from id to address, filled by the constructor
 * and cleared by the destructor.
 */
#include "Engine/Object.h"

#include <unordered_map>

namespace Engine {
namespace {
uint64_t NextInstanceId() {
    static uint64_t next = 1;
    return next++;
}
std::unordered_map<uint64_t, Object*>& Table() {
    static std::unordered_map<uint64_t, Object*> table;
    return table;
}
} // namespace

Object::Object() : life_(std::make_shared<Life>()), instanceId_(NextInstanceId()) {
    Table()[instanceId_] = this;
}

Object::~Object() {
    life_->alive = false;
    Table().erase(instanceId_);
}

Object* Object::Find(uint64_t instanceId) {
    auto it = Table().find(instanceId);
    // An object marked dead stays in the table until its destructor runs, so liveness is checked
    // too.
    return it == Table().end() || !it->second->IsAlive() ? nullptr : it->second;
}

} // namespace Engine
