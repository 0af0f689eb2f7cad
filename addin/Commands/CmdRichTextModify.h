// "richText.modify": edits the one selected annotation rich text in place, or places a new one;
// a replayed "InitTextCadString" is the content the edit starts from.
#pragma once

#include "vexa/Command.h"

namespace tfam {

class CmdRichTextModify : public vexa::CommandBase {
public:
    CmdRichTextModify();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
};

}  // namespace tfam
