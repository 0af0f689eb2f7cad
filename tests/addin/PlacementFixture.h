// A project with a plan view and families made for the placement commands: a chosen category,
// placement type and number of coordinate systems.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "common/FamilyFixtures.h"
#include "tfam/FamilyTemplates.h"
#include "vexa/ActionManager.h"
#include "vexa/Command.h"
#include "vexa/DocumentManager.h"
#include "vexa/FamilyUtils.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/Instance.h"
#include "vexa/ModelElements.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"
#include "vexa/ViewInput.h"

namespace placement {

// An example family of the repository, by file name.
inline std::wstring Example(const wchar_t* name) {
    return vexa::StringUtil::ToWString(VEXA_SOURCE_DIR "/examples/") + name;
}

// Compares by distance, not coordinate by coordinate. The bound is strict and absolute, so at
// coordinates in the thousands it still forgives little more than rounding.
inline bool Near(const vexa::Vector3d& a, const vexa::Vector3d& b) { return (a - b).Length() < 1e-6; }

inline std::string Text(const vexa::Vector3d& p) {
    return "(" + std::to_string(p.X()) + ", " + std::to_string(p.Y()) + ", " + std::to_string(p.Z()) + ")";
}

// Consents whichever family is found, so a test may load the same family into the project again.
// Both family arguments stay unused.
struct OverwriteOptions : vexa::IFamilyLoadOptions {
    bool OnFamilyFound(const vexa::IFamily*, vexa::FamilyFoundStrategy& strategy) const override {
        strategy = vexa::FamilyFoundStrategy::OverwriteParameterValues;
        return true;
    }
};

// Shared state of the placement tests: one project document, its plan view and one level. Tests
// reach the tools through Run, feed them with Click, Move and Key, then read the result back from
// m_pDoc.
class PlacementTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        m_folders.reset(new fixtures::HostFolders());
        m_view = vexa::Testing::CreateDocumentWithView(L"project", L"PlanViewType", vexa::ModelViewKind_Plan, L"标高 1");
        // Run passes a command id and parameters but no view or document, so the project's view
        // has to be the current one before a test starts a tool.
        vexa::IUiDocumentViewManager::Get()->ActivateUiView(m_view.pUiView);
        m_pDoc = m_view.pDocument;
        auto op = vexa::IUserTransaction::Create(m_pDoc, L"level");
        m_levelId = fixtures::Add<vexa::Level_Deprecated>(m_pDoc, L"标高 1")->GetElementId();
        // The temporary style of the previews comes from the document's graphics settings.
        fixtures::Add<vexa::GraphicsSettingsElement>(m_pDoc, L"图形设置");
        op->Commit();
        // Drops the "level" step, so a test starts with an empty undo history and can compare step
        // names or expect CanUndo to be false.
        m_pDoc->ClearUndoRedo();
    }
    void TearDown() override {
        // The host goes down before the folders are released, the reverse of SetUp, so the folders
        // outlast the documents that were loaded from them.
        HostTest::TearDown();
        m_folders.reset();
    }

    /*! Saves and loads a family of the category; a placement type below 0 leaves both placement
        parameters out. Answers the family's only type name through typeName. */
    vexa::IFamily* LoadFamily(const std::wstring& name, const vexa::UniIdentity& category, int placementType,
                              int coordinateCount, std::wstring* pTypeName = nullptr) {
        using namespace vexa;
        // The family is built in a document of its own, saved to a file and closed, and then comes
        // back through LoadFile, so it takes the same route as the example families.
        IDocument* pFamilyDoc = IDocumentManager::Get()->CreateFamilyDocument(name, category);
        {
            auto op = IUserTransaction::Create(pFamilyDoc, L"create");
            fixtures::Add<Level_Deprecated>(pFamilyDoc, L"参照标高");
            fixtures::Add<FamilyType>(pFamilyDoc, L"默认");
            // Zero is a placement type like the others; a negative number means that the family
            // carries neither parameter.
            if (placementType >= 0) {
                // Origins lie 1000 apart along X: a count of 3 gives (0, 0, 0), (1000, 0, 0) and
                // (2000, 0, 0). A count of 0 still writes the parameter, from an empty list.
                std::vector<Coordinate3d> systems;
                for (int i = 0; i < coordinateCount; ++i)
                    systems.emplace_back(Vector3d(1000.0 * i, 0, 0), Vector3d::UnitX(), Vector3d::UnitY());
                tfam::FamTemplateUtility::AddBuiltInParameterDefination(
                    pFamilyDoc, GetParamDef_InstancePlacementTypeBuiltInParamter(), std::to_wstring(placementType));
                tfam::FamTemplateUtility::AddBuiltInParameterDefination(
                    pFamilyDoc, GetParamDef_CoordinateSystemBuiltInParameter(), CoordinateListText::Format(systems));
            }
            op->Commit();
        }
        const std::wstring path = *m_folders / (name + L".fmx");
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. A failed save
        // is recorded and the load is still tried.
        EXPECT_TRUE(fixtures::SaveFamily(pFamilyDoc, path));
        IDocumentManager::Get()->CloseDocument(pFamilyDoc);
        return LoadFile(path, pTypeName);
    }

    // Records a test failure and returns null when the load fails, so callers check the result
    // before using it. The type name is then left as it was.
    vexa::IFamily* LoadFile(const std::wstring& path, std::wstring* pTypeName = nullptr) {
        using namespace vexa;
        auto op = IUserTransaction::Create(m_pDoc, L"load");
        std::wstring error;
        LoadFamilyInfos infos;
        infos.filePath = path;
        IFamily* pFamily = FamilyUtils::LoadFamily(m_pDoc, infos, error, OverwriteOptions());
        EXPECT_NE(pFamily, nullptr) << StringUtil::ToString(error);
        if (!pFamily) return nullptr;
        op->Commit();
        // The "load" step is dropped too, which leaves the steps of the tool under test as the
        // ones a test counts.
        m_pDoc->ClearUndoRedo();
        // Takes the first type. A family without types leaves the caller's string untouched.
        if (pTypeName && !pFamily->GetFamilyTypes().empty()) *pTypeName = pFamily->GetFamilyTypes().front()->GetName();
        return pFamily;
    }

    static bool Run(const std::wstring& id, const vexa::CommandParameters& parameters = {}) {
        return vexa::ICommandManager::Get()->ExecuteCommand(id, parameters);
    }
    static vexa::IActionManager* Actions() { return vexa::IActionManager::Get(); }
    static vexa::IAction* Top() { return vexa::IActionManager::CurrentAction(); }
    template <class T>
    static T* Running() {
        // Searches the running actions in list order and returns the first of type T, or null, so
        // a tool is found even when another action is on top.
        for (const auto& a : Actions()->GetRunningActions())
            if (auto* p = dynamic_cast<T*>(a.pAction)) return p;
        return nullptr;
    }
    // Input goes to the project's view, even if a test has made another view current.
    void Click(const vexa::Vector3d& p) { vexa::ViewInput::Click(m_view.pUiView, p); }
    void Move(const vexa::Vector3d& p) { vexa::ViewInput::MovePoint(m_view.pUiView, p); }
    void Key(int key) { vexa::ViewInput::Key(m_view.pUiView, key); }
    // The list is built anew at each call; fetch it again after a placement, an undo or a cancel
    // instead of keeping an old one.
    std::vector<vexa::IInstance*> Instances() const { return m_pDoc->GetElementsOf<vexa::IInstance>(); }

    std::unique_ptr<fixtures::HostFolders> m_folders;
    vexa::Testing::ViewFixture m_view;
    vexa::IDocument* m_pDoc = nullptr;
    vexa::ElementId m_levelId;
};

}  // namespace placement
