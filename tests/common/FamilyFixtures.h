// Small family documents and packages built inside the tests.
#pragma once

#include <stdlib.h>

#include <string>

#include "tfam/Family.h"
#include "vexa/DocumentManager.h"
#include "vexa/FileSystem.h"
#include "vexa/Testing.h"

namespace fixtures {

/*! A fresh folder under the system's temporary folder, removed with the object. */
class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/vexa-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_path = vexa::StringUtil::ToWString(made ? made : "/tmp");
    }
    ~TempFolder() { vexa::FileUtility::RemoveAll(m_path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& Path() const { return m_path; }
    std::wstring operator/(const std::wstring& name) const { return vexa::FilePath::Combine(m_path, name); }

private:
    std::wstring m_path;
};

/*! Points the host's temporary, log and working folders into a temp folder for one test. */
class HostFolders {
public:
    HostFolders() {
        vexa::Testing::SetTempFolder(m_root / L"temp");
        vexa::Testing::SetLogFolder(m_root / L"logs");
        vexa::Testing::SetWorkingFolder(m_root / L"work");
        vexa::Testing::SetLocalAppDataFolder(m_root / L"appdata");
        vexa::FileUtility::CreateDirectories(m_root / L"work");
    }
    const TempFolder& Root() const { return m_root; }
    std::wstring operator/(const std::wstring& name) const { return m_root / name; }

private:
    TempFolder m_root;
};

struct SampleFamily {
    vexa::IDocument* pDocument = nullptr;
    vexa::ElementId level;
    vexa::ElementId plane;
    vexa::ElementId type;
    vexa::ElementId view3d;
    vexa::ElementId plan;
    vexa::ElementId front;
};

template <class T>
T* Add(vexa::IDocument* pDocument, const std::wstring& name) {
    vexa::OwnerPtr<T> op = vexa::NewOwnerPtr<T>();
    op->SetName(name);
    return pDocument->AddElementOf(std::move(op));
}

inline vexa::IModelView* AddView(vexa::IDocument* pDocument, const std::wstring& name, const std::wstring& type,
                                 int kind) {
    vexa::IModelView* pView = Add<vexa::IModelView>(pDocument, name);
    pView->SetViewType(type);
    pView->SetViewKind(kind);
    return pView;
}

/*! A family of a level, a reference plane, a parameter, a type and three views (3D, plan,
    front elevation), built in one transaction. */
inline SampleFamily CreateSampleFamily(const std::wstring& name) {
    using namespace vexa;
    SampleFamily f;
    f.pDocument = IDocumentManager::Get()->CreateFamilyDocument(name, BuiltInCategoryUniIdentities::BICU_POINT_FAMILY);
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(f.pDocument, L"create");
    Level_Deprecated* pLevel = Add<Level_Deprecated>(f.pDocument, L"参照标高");
    pLevel->SetLevelHeight(0);
    f.level = pLevel->GetElementId();
    IReferencePlane* pPlane = Add<IReferencePlane>(f.pDocument, L"中心(左/右)");
    pPlane->SetNormal(Vector3d(1, 0, 0));
    pPlane->SetDirection(Vector3d(0, 1, 0));
    f.plane = pPlane->GetElementId();
    FamilyParameterDefinition* pWidth = Add<FamilyParameterDefinition>(f.pDocument, L"宽度");
    pWidth->SetParameterKind(1);
    pWidth->SetValueText(L"600");
    FamilyType* pType = Add<FamilyType>(f.pDocument, L"默认");
    pType->SetFamilyParameter(L"宽度", L"600");
    f.type = pType->GetElementId();
    IModelView* p3d = AddView(f.pDocument, L"三维", L"QDVI_3D", ModelViewKind_3D);
    p3d->SetViewDirection(Vector3d(-1, 1, -1).Normalized());
    p3d->SetUpDirection(Vector3d(0, 0, 1));
    f.view3d = p3d->GetElementId();
    IModelView* pPlan = AddView(f.pDocument, L"参照标高", L"QDVI_BaseLevel", ModelViewKind_Plan);
    pPlan->SetWorkLevelId(f.level);
    f.plan = pPlan->GetElementId();
    IModelView* pFront = AddView(f.pDocument, L"前", L"QDVI_Elevation", ModelViewKind_Elevation);
    pFront->SetViewDirection(Vector3d(0, 1, 0));
    pFront->SetUpDirection(Vector3d(0, 0, 1));
    f.front = pFront->GetElementId();
    op->Commit();
    return f;
}

// Writes a file into the document's working folder, so that it is packed with the next save.
inline void PutCustomFile(vexa::IDocument* pDocument, const std::wstring& relativePath, const std::string& content) {
    const std::wstring path = vexa::FilePath::Combine(pDocument->GetWorkingFolder(), relativePath);
    vexa::FileUtility::CreateDirectories(vexa::FilePath(path).GetDirectoryName());
    vexa::FileUtility::WriteFile(path, content);
}

inline std::string DocSettings(const std::string& currentView) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ConfigRoot><DocState><CurrentView>" + currentView +
           "</CurrentView></DocState></ConfigRoot>\n";
}

// Saves under a path with the family library's version file, as the save commands do.
inline bool SaveFamily(vexa::IDocument* pDocument, const std::wstring& path) {
    tfam::CarvelVersionToXML::GetInstance();
    bool written = false;
    vexa::DocumentSaveResult result;
    return pDocument->SaveAs(path, written, result) && written && result.errorCode == 0;
}

/*! Saves the family under the path, closes it and opens the file into pDocument (null when a step
    fails, with the open error in pErrorCode); the model data as saved goes to savedXml. */
inline void SaveCloseAndOpen(vexa::IDocument*& pDocument, const std::wstring& path, std::string& savedXml,
                             int* pErrorCode = nullptr) {
    const bool saved = SaveFamily(pDocument, path);
    savedXml = pDocument->GetModelDataXml();
    vexa::IDocumentManager::Get()->CloseDocument(pDocument);
    pDocument = nullptr;
    if (!saved) return;
    vexa::DocumentOpenError error;
    pDocument = vexa::IDocumentManager::Get()->OpenDocument(path, vexa::DocumentLoadOptions(), error, nullptr);
    if (pErrorCode) *pErrorCode = error.errorCode;
}

// Saves a sample family to a file and closes it; the file's model data is returned.
inline std::string WriteSampleFamily(const std::wstring& path, const std::string& docSettings = std::string()) {
    SampleFamily f = CreateSampleFamily(L"sample");
    if (!docSettings.empty()) PutCustomFile(f.pDocument, L"Config/DocSettings.xml", docSettings);
    SaveFamily(f.pDocument, path);
    const std::string xml = f.pDocument->GetModelDataXml();
    vexa::IDocumentManager::Get()->CloseDocument(f.pDocument);
    return xml;
}

}  // namespace fixtures
