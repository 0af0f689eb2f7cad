/*
 * Passes the action to a shared helper that sets up its ribbon with zmFamModifyPage, unless the
 * document is null.
 */
#include "Ryx/RyxActionCreatePointFamilyInstance.h"

#include "AddinCommon.h"
#include "tfam/RyxDrawActions.h"

using namespace vexa;

void RyxActionCreatePointFamilyInstance::CreateDynamicRibbonCommand(IDocument* pDocument) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"pDoc为空");
    tfam::AddDynamicPannelUtil::RyxSetupInstanceCreationContextContext(this, L"zmFamModifyPage");
}
