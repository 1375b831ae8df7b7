/*
 * Gives typed resource loads one signature that returns the base pointer.
 */
#pragma once
#include "Engine/Resources/Resources.h"

namespace Engine {

template <class T> std::shared_ptr<Resource> LoadResourceOfType(const std::string& path) {
    return Resources::Load<T>(path);
}

} // namespace Engine
