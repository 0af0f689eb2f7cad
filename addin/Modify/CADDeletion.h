// Deleting the one imported CAD element whose name the command is given.
#pragma once

#include <string>

#include "vexa/ActionBase.h"
#include "vexa/Command.h"

namespace vexa {

class IDocument;
class IElement;

class CmdDeleteCADElement : public CommandBase {
public:
    CmdDeleteCADElement();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
};

/*! Deletes the one element of its name at its start, in a transaction "删除", and ends; otherwise
    it stays until the host ends it. */
class DeleteCADElementAction : public ActionBase {
public:
    explicit DeleteCADElementAction(const std::wstring& elementName) : m_elementName(elementName) {}
    ~DeleteCADElementAction() override = default;
    void InitAction(IUiView* pView) override;
    void DeleteElement(IDocument* pDocument, IElement* pElement);
    void ReplaceCurrentSelectionGReps(IDocument* pDocument, IElement* pElement);

private:
    std::wstring m_elementName;
};

}  // namespace vexa
