// What the tests of the new-family and save commands share: the templates the build wrote, a
// common application data folder of the test's own, and the commands run as the host runs them.
#pragma once

#include <sys/stat.h>

#include "OpenFamilyFixture.h"
#include "tfam/FamilyManager.h"
#include "tfam/FamilyUi.h"
#include "vexa/Config.h"
#include "vexa/SnapSettings.h"

class NewFamilyTest : public OpenFamilyTest {
protected:
    void SetUp() override {
        OpenFamilyTest::SetUp();
        vexa::Testing::SetCommonAppDataFolder(Path(L"appdata"));
    }

    // A template the build wrote ("常规构件", "门", ...).
    static std::wstring TemplatePath(const std::wstring& name) {
        return vexa::StringUtil::ToWString(VEXA_BUILD_DIR) + L"/data/templates/" + name + L".fmx";
    }
    // A copy of a shipped template under a name of the test's choice, writable.
    std::wstring CopyTemplate(const std::wstring& name, const std::wstring& as) {
        const std::wstring path = Path(as);
        vexa::FileUtility::Copy(TemplatePath(name), path);
        ::chmod(vexa::StringUtil::ToString(path).c_str(), 0644);
        return path;
    }

    static bool Run(const wchar_t* commandId, const vexa::CommandParameters& parameters = {}) {
        return vexa::ICommandManager::Get()->ExecuteCommand(commandId, parameters);
    }
    static bool NewFamily(const vexa::CommandParameters& parameters = {}) { return Run(L"zmCarvelNewProject", parameters); }
    static bool NewFamilyFrom(const std::wstring& path) { return NewFamily({{L"FilePath", path}}); }
    /*! A new door family shown in the plan of its level (work plane: the level at 0), the view
        current and snapping off, so that clicks land where they are given; null when it fails. */
    static vexa::IUiView* NewDoorFamilyInLevelPlan() {
        if (!NewFamilyFrom(TemplatePath(L"门")) || !CurrentDocument()) return nullptr;
        vexa::IUiView* pView = nullptr;
        for (vexa::IModelView* pModelView : CurrentDocument()->GetElementsOf<vexa::IModelView>())
            if (pModelView->GetBasicInformation()->GetName() == L"参照标高")
                pView = tfam::UiDocUtils::CreateUiView(vexa::IUiDocumentViewManager::Get()->GetCurrentUiDocument(),
                                                       pModelView->GetElementId(), L"", nullptr);
        if (!pView) return nullptr;
        vexa::IUiDocumentViewManager::Get()->ActivateUiView(pView);
        vexa::ISnapSettings::GetGlobalSnapSettings()->SetSnapDisabled(true);
        return pView;
    }
    // The by-code branch, its dialog answered with a click on the button (or "reject").
    static bool NewFamilyByCode(const std::wstring& answer) {
        vexa::Testing::QueueDialogAnswer(answer);
        return Run(L"zmCarvelNewFileUseTemplate");
    }

    // Template copies left in the temporary folder.
    static std::vector<std::wstring> TemplateCopies() {
        std::vector<std::wstring> copies;
        for (const std::wstring& f : vexa::FileUtility::GetFilesRecursively(vexa::FileSystem::GetTempDirPath()))
            if (f.rfind(L"template", 0) == 0) copies.push_back(f);
        return copies;
    }
    static std::wstring ParameterOf(vexa::IDocument* pDocument, const std::wstring& name) {
        tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(pDocument);
        vexa::FamilyType* pType = pManager ? pManager->GetFamilyType(L"默认") : nullptr;
        return pType ? pType->GetFamilyParameter(name) : L"";
    }
};
