// The one way the add-in's dialogs make child objects outside their form code.
#pragma once

#include <utility>

#include "AddinCommon.h"

namespace carvel {

/*! A new T owned by its Qt parent; an object left without a parent is deleted with the developer
    warning "parent cannot be null" and the caller gets null. */
template <class T, class Parent, class... Args>
T* NewChildWithParent(Parent* pParent, Args&&... args) {
    T* pChild = new T(std::forward<Args>(args)..., pParent);
    if (!pChild->parent()) {
        UI_WARN(L"parent cannot be null");
        delete pChild;
        return nullptr;
    }
    return pChild;
}

}  // namespace carvel
