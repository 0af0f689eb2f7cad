/*
 * Loads families from family files into a document and answers queries about those already there.
 * A family, its types, its instance types and its parameter definitions are separate document
 * elements tied together by element ids, so lookups scan the document and filter on those ids.
 * Both load entry points run through LoadTypes, which checks the request, copies what it needs out
 * of the file into plain structs, then adds a new family or updates the one with the same name.
 * The caller must have a transaction open on the document before loading.
 */
#include <algorithm>

#include "../document/DocumentStore.h"
#include "tfam/Family.h"
#include "vexa/Document.h"
#include "vexa/FamilyUtils.h"
#include "vexa/FileSystem.h"
#include "vexa/Services.h"

namespace vexa {

// A null document yields an empty list, so GetFamilyByName also accepts null and finds nothing.
std::vector<IFamily*> IFamily::GetAllFamilies(const IDocument* pDocument) {
    return pDocument ? pDocument->GetElementsOf<IFamily>() : std::vector<IFamily*>();
}

// The match is exact, and the first family in document order wins. LoadTypes relies on this lookup
// to decide between adding and updating.
IFamily* IFamily::GetFamilyByName(const IDocument* pDocument, const std::wstring& name) {
    for (IFamily* pFamily : GetAllFamilies(pDocument))
        if (pFamily->GetName() == name) return pFamily;
    return nullptr;
}

// Returns the FamilyType elements whose family id is this one. The list is rebuilt by a document
// scan on every call, and is empty when the family belongs to no document.
std::vector<FamilyType*> IFamily::GetInstanceTypes() const {
    std::vector<FamilyType*> types;
    const IDocument* pDocument = GetDocument();
    if (!pDocument) return types;
    for (FamilyType* pType : pDocument->GetElementsOf<FamilyType>())
        if (pType->GetFamilyId() == GetElementId()) types.push_back(pType);
    return types;
}

FamilyType* IFamily::GetFamilyTypeByName(const std::wstring& name) const {
    for (FamilyType* pType : GetInstanceTypes())
        if (pType->GetName() == name) return pType;
    return nullptr;
}

// Compares the instance type's own name, whereas FindInstanceTypeByName goes through the family
// type.
InstanceType* IFamily::GetInstanceTypeByName(const std::wstring& name) const {
    for (InstanceType* p : GetInstanceTypeElements())
        if (p->GetName() == name) return p;
    return nullptr;
}

// Resolves the name to a family type first and then follows the type id, so the instance type is
// found even if its own name differs from that of its type.
InstanceType* IFamily::FindInstanceTypeByName(const std::wstring& name) const {
    const FamilyType* pType = GetFamilyTypeByName(name);
    if (!pType) return nullptr;
    for (InstanceType* p : GetInstanceTypeElements())
        if (p->GetFamilyTypeId() == pType->GetElementId()) return p;
    return nullptr;
}

std::vector<InstanceType*> IFamily::GetInstanceTypeElements() const {
    std::vector<InstanceType*> found;
    const IDocument* pDocument = GetDocument();
    if (!pDocument) return found;
    for (InstanceType* p : pDocument->GetElementsOf<InstanceType>())
        if (p->GetFamilyId() == GetElementId()) found.push_back(p);
    return found;
}

std::vector<FamilyParameterDefinition*> IFamily::GetParameterDefinitions() const {
    std::vector<FamilyParameterDefinition*> found;
    const IDocument* pDocument = GetDocument();
    if (!pDocument) return found;
    for (FamilyParameterDefinition* p : pDocument->GetElementsOf<FamilyParameterDefinition>())
        if (p->GetFamilyId() == GetElementId()) found.push_back(p);
    return found;
}

// Creates a pair: the type holding the values, and an instance type of the same name pointing at
// it. Names are not compared with existing types here; UpdateFamily looks the name up before
// calling.
FamilyType* IFamily::AddFamilyType(const std::wstring& name, const std::map<std::wstring, std::wstring>& values) {
    IDocument* pDocument = GetDocument();
    if (!pDocument) return nullptr;
    FamilyType* pType = pDocument->AddElementOf(NewOwnerPtr<FamilyType>());
    if (!pType) return nullptr;
    pType->SetName(name);
    pType->SetParameterValues(values);
    pType->SetFamilyId(GetElementId());
    InstanceType* pInstanceType = pDocument->AddElementOf(NewOwnerPtr<InstanceType>());
    if (!pInstanceType) return nullptr;
    pInstanceType->SetName(name);
    pInstanceType->SetFamilyId(GetElementId());
    // This link is what FindInstanceTypeByName and DeleteFamilyType follow. It needs the type's
    // element id, hence the type is added to the document first.
    pInstanceType->SetFamilyTypeId(pType->GetElementId());
    return pType;
}

// Removes a type together with the instance types that point at it. Returns false for an unknown
// name, for the family's last type, or when the document refuses a deletion.
bool IFamily::DeleteFamilyType(const std::wstring& name) {
    FamilyType* pType = GetFamilyTypeByName(name);
    if (!pType) return false;
    // A family must keep at least one type: with two types one may go, with one the call is
    // refused before anything is touched.
    if (GetInstanceTypes().size() < 2) {
        DBG_WARN(L"族“" + GetName() + L"”只有一个类型“" + name + L"”，不能删除族的最后一个类型", L"vexa", L"2026-12-26");
        return false;
    }
    // Ids are gathered before the first deletion, so the deleting loop holds no pointers to
    // elements that are going away. Dependants go first and the type last, as its id is still read
    // at the end.
    std::vector<ElementId> instanceTypes;
    for (const InstanceType* p : GetInstanceTypeElements())
        if (p->GetFamilyTypeId() == pType->GetElementId()) instanceTypes.push_back(p->GetElementId());
    for (const ElementId& id : instanceTypes)
        if (!GetDocument()->DeleteElement(id)) return false;
    return GetDocument()->DeleteElement(pType->GetElementId());
}

namespace {

// The file's own types, by id.
std::vector<const FamilyType*> OwnTypes(const IDocument& family) {
    std::vector<const FamilyType*> types;
    // An invalid family id marks a type as the file's own. Types added by AddFamilyType carry the
    // id of their family, so those of a family loaded into this file are skipped.
    for (const FamilyType* pType : family.GetElementsOf<FamilyType>())
        if (!pType->GetFamilyId().IsValid()) types.push_back(pType);
    return types;
}

// A definition of the file's own, as the loading document copies it.
struct DefinitionCopy {
    // Everything is held by value, because the source document is released before these copies are
    // used.
    std::wstring name;
    int kind = 0;
    std::wstring value;
    UniIdentity uid;
    bool instance = false;
    bool visible = true;
    std::wstring formula;
    bool byFormula = false;
};

struct FileType {
    std::wstring name;
    std::map<std::wstring, std::wstring> values;
    // Filled for the first type of a file and left empty for the others.
    std::vector<DefinitionCopy> definitions;
};

// What the family keeps of the file besides its types: its model data and its category.
struct FileModel {
    std::string modelData;
    // May be invalid when the file has no category; KeepModel then leaves the family's category as
    // it is.
    UniIdentity category;
};

// Reads the file's own types, by id, without opening it as a document of the host.
bool ReadFileTypes(const std::wstring& path, std::vector<FileType>& types, FileModel& model, std::wstring& errorText) {
    DocumentOpenError error;
    const DocumentLoadOptions options(false, true, true, true, false, true, 0xFFFF, std::wstring(), false);
    OwnerPtr<IDocument> opFamily = DocumentStore::Open(path, options, error, nullptr);
    if (!opFamily) {
        errorText = L"族文件无法读取：" + path;
        return false;
    }
    // Once the file is open, every outcome sets this flag or the error text and falls through to
    // the release at the end. An early return in between would skip that release.
    bool ok = false;
    std::wstring version;
    // If the version cannot be read, this test is passed over and the remaining checks decide.
    if (tfam::CarvelVersionToXML::ReadVersion(opFamily->GetWorkingFolder(), version) &&
        tfam::CarvelInformation().IsNewerThanEditor(version)) {
        errorText = L"该族文件的版本过高，文件打开失败。";
    } else if (!opFamily->IsFamilyDocument()) {
        errorText = L"不是族文件：" + path;
    } else if (OwnTypes(*opFamily).empty()) {
        errorText = L"族文件中没有族类型：" + path;
    } else {
        // Reached only with at least one own type, which is why the code below and the callers can
        // use types.front().
        types.clear();
        for (const FamilyType* pType : OwnTypes(*opFamily)) types.push_back({pType->GetName(), pType->GetParameterValues(), {}});
        // The definitions travel with the first type, so a load copies them once.
        for (const FamilyParameterDefinition* p : opFamily->GetElementsOf<FamilyParameterDefinition>())
            if (!p->GetFamilyId().IsValid())
                types.front().definitions.push_back({p->GetName(), p->GetParameterKind(), p->GetValueText(),
                                                     p->GetParameterUid(), p->IsInstance(), p->IsUserVisible(),
                                                     p->GetFormula(), p->GetIsDeterminedByFormulaFlag()});
        model.modelData = opFamily->GetModelDataXml();
        model.category = opFamily->GetFamilyCategory();
        ok = true;
    }
    // Ends the use of the opened file. By now types and model hold copies, so no pointer into the
    // file's document outlives it.
    DocumentStore::Release(*opFamily, true);
    return ok;
}

bool IsBuiltIn(const UniIdentity& uid) {
    for (const ParameterDefinition& d : ParameterDefinitionLibrary::GetBuiltInParameterDefinitions())
        if (d.GetUid() == uid) return true;
    return false;
}

// Stores the file's model data and category on the family's config element. Fails if there is no
// such element or it rejects a value; an invalid category is not an error and changes nothing.
bool KeepModel(IFamily* pFamily, const FileModel& model) {
    auto* pRecord = pFamily->QueryObject<FamilyConfigElement>();
    if (!pRecord || !pRecord->SetModelData(model.modelData)) return false;
    return !model.category.IsValid() || pRecord->SetCategoryUid(model.category);
}

/*! Copies the file's definitions the family lacks. Their uids follow from the family's name and
    the file's uid, so they are unique in the document and the same at each load. */
bool AddDefinitions(IDocument* pDocument, IFamily* pFamily, const FileType& first) {
    // Definitions are matched by name. One the family already has is skipped whole, so its kind,
    // value and formula stay as they are even when the file's differ.
    const std::vector<FamilyParameterDefinition*> existing = pFamily->GetParameterDefinitions();
    for (const DefinitionCopy& d : first.definitions) {
        if (std::any_of(existing.begin(), existing.end(), [&](const FamilyParameterDefinition* p) { return p->GetName() == d.name; }))
            continue;
        FamilyParameterDefinition* p = pDocument->AddElementOf(NewOwnerPtr<FamilyParameterDefinition>());
        if (!p) return false;
        p->SetName(d.name);
        p->SetParameterKind(d.kind);
        p->SetValueText(d.value);
        // A built-in parameter keeps its identity: callers find it by the built-in definition.
        p->SetParameterUid(IsBuiltIn(d.uid) ? d.uid
                                            : UniIdentity(GuidUtils::FromName(L"LoadedFamilyParameter:" + pFamily->GetName() +
                                                                              L"/" + d.uid.GetGuidString()),
                                                          d.name));
        p->SetIsInstance(d.instance);
        p->SetIsUserVisible(d.visible);
        // Ties the copy to the family, so GetParameterDefinitions finds it on the next load and it
        // is not added again.
        p->SetFamilyId(pFamily->GetElementId());
        p->StoreFormula(d.formula);
        p->SetIsDeterminedByFormula(d.byFormula);
    }
    return true;
}

IFamily* AddFamily(IDocument* pDocument, const std::wstring& name, const std::wstring& path,
                   const std::vector<FileType>& types, const FileModel& model) {
    FamilyConfigElement* pFamily = pDocument->AddElementOf(NewOwnerPtr<FamilyConfigElement>());
    if (!pFamily) return nullptr;
    // The name must be set before AddDefinitions runs, since the uids of the copied definitions
    // are derived from it.
    pFamily->SetName(name);
    pFamily->SetFamilyFilePath(path);
    if (!KeepModel(pFamily, model) || !AddDefinitions(pDocument, pFamily, types.front())) return nullptr;
    for (const FileType& type : types)
        if (!pFamily->AddFamilyType(type.name, type.values)) return nullptr;
    return pFamily;
}

// Merges the file into a family already present. Types new to the document are added under any
// strategy, while matching ones change only when overwriting. With A and B in the document and B
// and C in the file, C is added, A stays, and B gets the file's values only under
// OverwriteParameterValues.
bool UpdateFamily(IFamily* pFamily, const std::wstring& path, const std::vector<FileType>& types,
                  const FileModel& model, FamilyFoundStrategy strategy) {
    // A reload takes the file's model data whatever happens to the values.
    if (!KeepModel(pFamily, model) || !AddDefinitions(pFamily->GetDocument(), pFamily, types.front())) return false;
    if (strategy == FamilyFoundStrategy::OverwriteParameterValues)
        if (auto* pRecord = dynamic_cast<FamilyConfigElement*>(pFamily)) pRecord->SetFamilyFilePath(path);
    for (const FileType& type : types) {
        FamilyType* pType = pFamily->GetFamilyTypeByName(type.name);
        if (!pType) {
            if (!pFamily->AddFamilyType(type.name, type.values)) return false;
            continue;
        }
        if (strategy != FamilyFoundStrategy::OverwriteParameterValues) continue;
        pType->SetParameterValues(type.values);
        // Reads the values back to confirm the document took them; a difference counts as a
        // refused change.
        if (pType->GetParameterValues() != type.values) return false;
    }
    return true;
}

/*! Loads the file's types (all of them, or only the first) into the document inside its open
    transaction; the options decide about a family loaded already. */
IFamily* LoadTypes(IDocument* pDocument, const std::wstring& path, bool firstTypeOnly, std::wstring& errorText,
                   const IFamilyLoadOptions& options) {
    errorText.clear();
    if (!pDocument) {
        errorText = L"没有要载入族的文档";
        return nullptr;
    }
    // Every element a load adds is part of one undo step.
    if (!pDocument->GetOpenTransaction()) {
        errorText = L"载入族必须在事务中进行";
        return nullptr;
    }
    if (!FileInfo(path).IsFile()) {
        errorText = L"族文件不存在：" + path;
        return nullptr;
    }
    // The canonical form serves for the self-load comparison, for opening the file, for the family
    // name and as the stored path.
    const std::wstring canonical = FileSystem::GetCanonicalPath(path);
    if (canonical == pDocument->GetFilePath()) {
        errorText = L"不能将族载入到它自身中";
        return nullptr;
    }
    // The file is read in full before the document is changed, so an unreadable or unsuitable file
    // leaves the document untouched.
    std::vector<FileType> types;
    FileModel model;
    if (!ReadFileTypes(canonical, types, model, errorText)) return nullptr;
    // Drops all types but the first. The definitions sit on that one, so they are still loaded in
    // full.
    if (firstTypeOnly) types.resize(1);

    // The file name is the family's identity: a file Door in one folder and a Door in another
    // count as the same family, and loading the second updates the first.
    const std::wstring name = FilePath(canonical).GetFileNameWithoutExtension();
    IFamily* pExisting = IFamily::GetFamilyByName(pDocument, name);
    if (!pExisting) {
        IFamily* pFamily = AddFamily(pDocument, name, canonical, types, model);
        if (!pFamily) errorText = L"文档拒绝了修改";
        return pFamily;
    }
    // The callback may change this value. If it accepts but leaves Ask in place, UpdateFamily
    // treats that as not overwriting existing values.
    FamilyFoundStrategy strategy = FamilyFoundStrategy::Ask;
    if (!options.OnFamilyFound(pExisting, strategy)) {
        errorText = L"族“" + name + L"”已存在，载入已取消";
        return nullptr;
    }
    if (!UpdateFamily(pExisting, canonical, types, model, strategy)) {
        errorText = L"文档拒绝了修改";
        return nullptr;
    }
    return pExisting;
}

}  // namespace

namespace FamilyUtils {

IFamily* LoadFamilyWithFirstType(IDocument* pDocument, const std::wstring& path, std::wstring& errorText,
                                 const IFamilyLoadOptions& options) {
    return LoadTypes(pDocument, path, true, errorText, options);
}

IFamily* LoadFamily(IDocument* pDocument, const LoadFamilyInfos& infos, std::wstring& errorText,
                    const IFamilyLoadOptions& options, LoadFamilyResult* pResult) {
    IFamily* pFamily = LoadTypes(pDocument, infos.filePath, false, errorText, options);
    // On failure the result receives the invalid id, so a value from an earlier load does not
    // linger in a reused struct.
    if (pResult) pResult->familyId = pFamily ? pFamily->GetElementId() : ElementId::InvalidID;
    return pFamily;
}

}  // namespace FamilyUtils
}  // namespace vexa
