// The family editor's offset filter and its judgers, by the names the dynamic-panel offset uses:
// the classic offset's rules, written once.
#pragma once

#include "Modify/AllowedElementJudgerForOffsetPickFilter.h"
#include "Modify/OffsetPickFilter.h"

namespace tfam {

using ZmOffsetPickFilter = vexa::OffsetPickFilter;

template <class T>
using AllowedElementJudgerForOffsetPickFilter = vexa::AllowedElementJudgerForOffsetPickFilter<T>;

}  // namespace tfam
