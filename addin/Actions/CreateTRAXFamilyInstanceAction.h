// The dispatch of "zmCreateTRAXFamilyInstance": by the type's placement type, coordinate systems
// and category.
#pragma once

#include <string>

#include "vexa/ActionBase.h"

/*! Sends the placement command, or starts a one-point tool, that suits the type; refuses the
    kinds it cannot place with a notice. */
class CreateTRAXFamilyInstanceAction : public vexa::ActionBase {
public:
    CreateTRAXFamilyInstanceAction(const vexa::ElementId& familyId, const std::wstring& typeName)
        : m_familyId(familyId), m_typeName(typeName) {}
    ~CreateTRAXFamilyInstanceAction() override = default;
    void InitAction(vexa::IUiView* pCurrentView) override;
    void OnChildActionFinished(vexa::IUiView* pView) override;

private:
    // Finishes with the warning, told to the user too.
    void Refuse(const std::wstring& warning);

    vexa::ElementId m_familyId;
    std::wstring m_typeName;
};
