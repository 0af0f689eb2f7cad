// The host's default tool.
#pragma once

#include "vexa/ActionBase.h"

namespace vexa {

/*! The host's modify tool, started by its command "zmModifyCmd"; it runs until another tool
    replaces it. */
class ActionModify : public ActionBase {
public:
    static constexpr const wchar_t* CommandId = L"zmModifyCmd";
    void InitAction(IUiView*) override {}
};

}  // namespace vexa
