// What the journal prints of an instance.
#pragma once

#include <string>

namespace vexa {

class IInstance;

// Family, type, location, X axis, host, plane (and offset), shown or hidden, sill.
std::wstring DescribeInstance(const IInstance& instance);

}  // namespace vexa
