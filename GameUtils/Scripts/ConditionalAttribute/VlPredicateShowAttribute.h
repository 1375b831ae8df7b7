#pragma once
#include <string>
#include <utility>

// Editor hint: show a field only while the member named `Predicate` answers true.
struct VlPredicateShowAttribute {
    std::string Predicate;
    bool IsReadOnly = false;

    VlPredicateShowAttribute(std::string predicate, bool isReadOnly)
        : Predicate(std::move(predicate)), IsReadOnly(isReadOnly) {}
};
