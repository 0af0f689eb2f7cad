/*
 * Copies elements into a private holding document and pastes them from there, so a paste doesn't
 * depend on what later happens to the source. References that leave the copied set get ids in a
 * high range, and each paste maps these onto families, levels, views or sketches of its target.
 * Copy must come first, then target levels must be set, then Paste runs inside an open
 * transaction. The rest of the code makes the insertion point marker and keeps temporary shapes
 * per view.
 */
#include "vexa/ClipBoard.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <pugixml.hpp>
#include <set>

#include "tfam/Sketch.h"
#include "vexa/Category.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/EditMode.h"
#include "vexa/Editing.h"
#include "vexa/FileSystem.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/Instance.h"
#include "vexa/ModelElements.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {

/*! The copies, kept in a document of their own that no manager shows, with the families their
    instances need, and which of the copies are sketch curves. */
struct HeldType {
    // Types are matched by family and type name at the paste, because ids mean nothing in another
    // document.
    std::wstring family;
    // The source's id while HoldCopies gathers the types, then the same id moved into the outside
    // range.
    ElementId id;
    std::wstring name;
    // False stands for an instance type, whose name is that of its family type.
    bool isFamilyType = false;
    std::map<std::wstring, std::wstring> values;  // a family type's
};

struct ClipBoard_Deprecated::Content {
    std::unique_ptr<IDocument> opHolding;
    // Ids in the holding document, not in the source.
    std::vector<ElementId> heldIds;
    // Only compared, together with a check that the document is still open, and not read through,
    // since the document may have been closed.
    const IDocument* sourceDocument = nullptr;
    // The view copied in: curves drawn on its plane go onto the plane of the view pasted in.
    ElementId sourceViewId;
    // The families the instances use, by their id in the source, and their types.
    std::map<ElementId, std::wstring> families;
    std::vector<HeldType> types;
    // By family name: the family's file in the document it was copied from.
    std::map<std::wstring, std::wstring> familyFiles;
    // Set when a curve was copied without its sketch. Paste then needs a sketch being edited to
    // take the curve in.
    bool hasSketchCurves = false;
};

namespace {

// Kinds the clipboard keeps no copy of: what belongs to the document rather than to the model.
bool IsCopyable(const IElement* pElement) {
    // The insertion point marker is the clipboard's own aid and no part of the model.
    if (!pElement || dynamic_cast<const AuxiliaryPointOnClipBoard*>(pElement)) return false;
    const UniIdentity& category = pElement->GetCategoryUid();
    if (!category.IsValid()) return false;
    using namespace BuiltInCategoryUniIdentities;
    for (const UniIdentity* pRefused :
         {&BICU_MODEL_VIEW, &BICU_DRAWING_LAYOUT, &BICU_ELEVATION, &BICU_FAMILY_TYPE, &BICU_FAMILY_PARAMETER,
          &BICU_FAMILY_CONFIG, &BICU_FAMILY_SETTINGS, &BICU_FAMILY_MANAGER, &BICU_GRAPHICS_STYLE,
          &BICU_GRAPHICS_SETTINGS, &BICU_VISIBILITY_FILTER, &BICU_WORK_PLANE, &BICU_SKETCH_PLANE})
        if (category == *pRefused) return false;
    return true;
}

// Collects points that roughly bound a shape. Curves add their middle, so a bulge between the ends
// isn't wholly missed, and an arc gives 33 points with both ends included.
void AddShapePoints(const IGraphicsElementShape& shape, std::vector<Vector3d>& points) {
    for (const IGraphicsPoint* p : shape.CollectNodesOf<IGraphicsPoint>()) points.push_back(p->GetPosition());
    for (const IGraphicsLine* p : shape.CollectNodesOf<IGraphicsLine>()) {
        points.push_back(p->GetStartPoint());
        points.push_back(p->GetEndPoint());
    }
    for (const IGraphicsCurve3d* p : shape.CollectNodesOf<IGraphicsCurve3d>())
        if (const ICurve3d* pCurve = p->GetCurve()) {
            points.push_back(pCurve->GetStartPoint());
            points.push_back(pCurve->GetMiddlePoint());
            points.push_back(pCurve->GetEndPoint());
        }
    for (const IGraphicsBRepEdge* p : shape.CollectNodesOf<IGraphicsBRepEdge>())
        if (const ICurve3d* pCurve = p->GetCurve()) {
            points.push_back(pCurve->GetStartPoint());
            points.push_back(pCurve->GetEndPoint());
        }
    // An arc by points along it: enough for an extent drawn as an outline.
    for (const IGraphicsArc* p : shape.CollectNodesOf<IGraphicsArc>())
        for (int i = 0; i <= 32; ++i) points.push_back(p->GetPointAt(p->GetSweepAngle() * i / 32));
}

// The world points that bound what the elements draw, and where they are placed.
std::vector<Vector3d> ExtentPoints(const IDocument* pDocument, const std::vector<ElementId>& ids) {
    std::vector<Vector3d> points;
    for (const ElementId& id : ids) {
        const IElement* pElement = pDocument->GetElement(id);
        if (!pElement) continue;
        if (const IGraphicsElementShape* pShape = pElement->GetElementModelShape()) AddShapePoints(*pShape, points);
        // The placing points count as well, so an element that draws nothing still has an extent.
        if (const IElementLocation* pLocation = pElement->GetLocation())
            for (int i = 0; i < pLocation->GetPointCount(); ++i) points.push_back(pLocation->GetPoint(i));
    }
    return points;
}

double LevelHeight(const IDocument* pDocument, const ElementId& id) {
    // No document, an invalid id or an element that is no level all give 0.
    const IElement* pElement = pDocument && id.IsValid() ? pDocument->GetElement(id) : nullptr;
    const auto* pLevel = dynamic_cast<const Level_Deprecated*>(pElement);
    return pLevel ? pLevel->GetLevelHeight() : 0;
}

// The ids the holding document gives its copies stay far below this.
constexpr int64_t kOutsideIds = int64_t(1) << 40;
// Id 12 becomes 2^40 + 12, and Inside takes it back to 12. The range alone tells a reference that
// left the copy from a copy's own id.
ElementId Outside(const ElementId& id) { return ElementId(id.AsInt64() + kOutsideIds); }
bool IsOutside(const ElementId& id) { return id.AsInt64() >= kOutsideIds; }
ElementId Inside(const ElementId& id) { return ElementId(id.AsInt64() - kOutsideIds); }

// The runtime id is needed next to the pointer, since a new document can get the address of a
// closed one. The given pointer is compared and never followed, so it may be stale.
bool IsOpenDocument(const IDocument* pDocument, int64_t runtimeId) {
    for (const IDocument* p : IDocumentManager::Get()->GetAllDocuments())
        if (p == pDocument && p->GetRuntimeId() == runtimeId) return true;
    return false;
}

// A family name that is a plain file name, so that its temporary file stays in its folder.
bool IsPlainFileName(const std::wstring& name) {
    // A slash would lead into another folder, and a null character would end the path early in
    // system calls.
    return !name.empty() && name != L"." && name != L".." && name.find(L'/') == std::wstring::npos &&
           name.find(L'\0') == std::wstring::npos;
}

/*! A folder of its own under the host's temporary folder for the family files of one paste. */
std::wstring NewFamilyFolder() {
    // The process id keeps running programs apart and the counter keeps the pastes of one program
    // apart, as in paste-4321-1 and paste-4321-2.
    static std::atomic<int> s_count{0};
    return FileSystem::GetTempDirPath() + L"/clipboard/paste-" + std::to_wstring(getpid()) + L"-" +
           std::to_wstring(++s_count);
}

}  // namespace

IClipBoard* IClipBoard::Get() {
    static ClipBoard_Deprecated* s_pClipBoard = new ClipBoard_Deprecated();
    return s_pClipBoard;
}

ClipBoard_Deprecated::ClipBoard_Deprecated() = default;
// Defined here because Content must be a complete type where its smart pointer destroys it.
ClipBoard_Deprecated::~ClipBoard_Deprecated() = default;

// Also drops the family loader and the target levels, so both must be set again before a later
// paste that needs them. Copy, in contrast, keeps the loader.
void ClipBoard_Deprecated::Clear() {
    m_lastError.clear();
    m_opContent.reset();
    m_pFromDocument = nullptr;
    m_fromRuntimeId = -1;
    m_fromLevelId = ElementId();
    m_fromLevelHeight = 0;
    m_copiedIds.clear();
    m_localCoordinate = Coordinate3d();
    m_localCorners.clear();
    m_minPoint = m_basePoint = m_insertPoint = Vector3d();
    m_modelViewId = ElementId();
    m_loadFamily = nullptr;
    m_targetLevelIds.clear();
}

bool ClipBoard_Deprecated::HasContent() const { return m_opContent && !m_opContent->heldIds.empty(); }

// Gives null once the source has been closed, even if another document now lies at the same
// address.
IDocument* ClipBoard_Deprecated::GetFromDocument() const {
    return m_pFromDocument && IsOpenDocument(m_pFromDocument, m_fromRuntimeId) ? m_pFromDocument : nullptr;
}

// Works in local variables and writes the members only after the last step that can fail. A failed
// copy therefore keeps the earlier content and changes just the error text.
bool ClipBoard_Deprecated::Copy(IDocument* pDocument, const ElementId& modelViewId, const std::vector<ElementId>& ids) {
    if (!pDocument) {
        m_lastError = L"没有要复制的文档";
        return false;
    }
    // Keeps the caller's order and drops repeated ids, which would otherwise be copied twice.
    std::vector<ElementId> copyable;
    for (const ElementId& id : ids)
        if (IsCopyable(pDocument->GetElement(id)) && std::find(copyable.begin(), copyable.end(), id) == copyable.end())
            copyable.push_back(id);
    if (copyable.empty()) {
        m_lastError = L"没有可复制的图元";
        return false;
    }
    const auto* pModelView = dynamic_cast<const IModelView*>(pDocument->GetElement(modelViewId));
    // The frame in which the extent is measured. It is the view's work plane, unless the active
    // edit mode supplies its own coordinate just below.
    Coordinate3d frame = ZmModelViewUtil::GetWorkPlaneCoordinate(pModelView);
    const IEditMode* pMode = IEditMode::GetTopActiveEditMode(pDocument);
    if (const auto* pComponent =
            pMode ? dynamic_cast<const IEditModeCopyPasteComponent*>(pMode->GetEditModeBehavior()) : nullptr)
        frame = pComponent->GetCoordinate(pDocument);

    std::unique_ptr<Content> opContent = HoldCopies(pDocument, copyable);
    if (!opContent) return false;
    if (pModelView) opContent->sourceViewId = modelViewId;

    std::vector<Vector3d> points = ExtentPoints(pDocument, copyable);
    // The box needs at least one point; elements with neither shape nor location are taken to lie
    // at the frame's origin.
    if (points.empty()) points.push_back(frame.GetOrigin());
    // The box is measured along the frame's axes and not the world's, so it lines up with a tilted
    // work plane. Local points (2, 5, 0) and (4, 1, 3) give low (2, 1, 0) and high (4, 5, 3).
    Vector3d low = frame.GetLocalPoint(points.front());
    Vector3d high = low;
    for (const Vector3d& p : points) {
        const Vector3d local = frame.GetLocalPoint(p);
        low = Vector3d(std::min(low.X(), local.X()), std::min(low.Y(), local.Y()), std::min(low.Z(), local.Z()));
        high = Vector3d(std::max(high.X(), local.X()), std::max(high.Y(), local.Y()), std::max(high.Z(), local.Z()));
    }
    m_lastError.clear();
    m_opContent = std::move(opContent);
    m_pFromDocument = pDocument;
    m_fromRuntimeId = pDocument->GetRuntimeId();
    m_fromLevelId = ZmModelViewUtil::GetWorkLevelId(pModelView);
    m_fromLevelHeight = LevelHeight(pDocument, m_fromLevelId);
    m_copiedIds = copyable;
    m_localCoordinate = frame;
    // The corners of the box's lower face, all at the low Z. The low corner comes first, and the
    // base point below relies on that. For the box above they are (2, 1, 0), (2, 5, 0), (4, 1, 0)
    // and (4, 5, 0).
    m_localCorners = {Vector3d(low.X(), low.Y(), low.Z()), Vector3d(low.X(), high.Y(), low.Z()),
                      Vector3d(high.X(), low.Y(), low.Z()), Vector3d(high.X(), high.Y(), low.Z())};
    // Paste measures its offset from this point, so the low corner of the box lands on the point
    // the caller gives.
    m_minPoint = frame.GetWorldPoint(low);
    m_basePoint = frame.GetWorldPoint(m_localCorners.front());
    m_insertPoint = m_basePoint;
    m_modelViewId = modelViewId;
    // Levels chosen for an earlier copy don't carry over; Paste refuses until new ones are set.
    m_targetLevelIds.clear();
    return true;
}

// Checks all preconditions, loads families, then places one set of copies per target level. The
// caller's list grows only when each level succeeded. After a failure, copies already placed
// remain in the caller's open transaction, which is the caller's to roll back.
bool ClipBoard_Deprecated::Paste(IDocument* pDocument, const ElementId& modelViewId, const Vector3d& point,
                                 std::vector<ElementId>& pastedIds) {
    m_lastError.clear();
    if (!pDocument || !pDocument->GetOpenTransaction()) {
        m_lastError = L"粘贴必须在事务中进行";
        return false;
    }
    if (!HasContent()) {
        m_lastError = L"剪贴板为空";
        return false;
    }
    // An empty list is refused, but an entry that is no level is allowed: it pastes once without a
    // change of height.
    if (m_targetLevelIds.empty()) {
        m_lastError = L"没有要粘贴到的标高";
        return false;
    }
    tfam::FamSketch* pSketch = nullptr;
    if (m_opContent->hasSketchCurves) {
        pSketch = tfam::FamCurrentSketch::Get(pDocument)->GetCurSketchFW();
        if (!pSketch) {
            m_lastError = L"没有正在编辑的草图，不能粘贴草图线";
            return false;
        }
    }
    // Must come before the copies are placed, because PlaceCopies looks families up by name in the
    // target.
    if (!LoadMissingFamilies(pDocument)) return false;
    // Set before the loop, as PlaceCopies reads it to map the source view.
    m_modelViewId = modelViewId;
    std::vector<ElementId> pasted;
    for (const ElementId& levelId : m_targetLevelIds) {
        const auto* pLevel = dynamic_cast<const Level_Deprecated*>(levelId.IsValid() ? pDocument->GetElement(levelId) : nullptr);
        // Keeps the height above the level: from a level at 3000 to one at 6000, the copies rise
        // by 3000.
        const double shift = pLevel ? pLevel->GetLevelHeight() - m_fromLevelHeight : 0;
        // For point (10, 0, 0), low corner (4, 0, 0) and a shift of 3000, the offset is (6, 0,
        // 3000).
        const Vector3d offset = point - m_minPoint + Vector3d(0, 0, shift);
        if (!PlaceCopies(pDocument, pLevel ? levelId : ElementId(), offset, pSketch, pasted)) return false;
    }
    pastedIds.insert(pastedIds.end(), pasted.begin(), pasted.end());
    return true;
}

bool ClipBoard_Deprecated::LoadMissingFamilies(IDocument* pDocument) {
    std::wstring folder;
    bool loaded = true;
    for (const auto& family : m_opContent->familyFiles) {
        // A family of that name already in the document is used as it is, even if its content
        // differs.
        if (IFamily::GetFamilyByName(pDocument, family.first)) continue;
        if (!IsPlainFileName(family.first)) {
            m_lastError = L"族“" + family.first + L"”的名称不能用作文件名";
            loaded = false;
            break;
        }
        // Named on the first family that is missing, so a paste that lacks none makes no temporary
        // files.
        if (folder.empty()) folder = NewFamilyFolder();
        const std::wstring path = folder + L"/" + family.first + L".fmx";
        Family* pFamily = nullptr;
        if (m_loadFamily && FileUtility::Copy(family.second, path)) pFamily = m_loadFamily(pDocument, path);
        // The name must match exactly, since PlaceCopies finds the family by it. A missing loader
        // and a failed file copy end here too.
        if (!pFamily || pFamily->GetName() != family.first) {
            m_lastError = L"族“" + family.first + L"”没有载入，无法粘贴";
            loaded = false;
            break;
        }
        // The family keeps belonging to its own file, not to the temporary copy.
        pFamily->SetFamilyFilePath(family.second);
    }
    // The loop leaves by break and not by return, so the temporary files go after a failure as
    // well.
    if (!folder.empty()) FileUtility::RemoveAll(folder);
    return loaded;
}

// Makes the holding document and notes what a later paste needs to know about families and types.
// On failure it returns null with the error set, and the half-built content is destroyed.
std::unique_ptr<ClipBoard_Deprecated::Content> ClipBoard_Deprecated::HoldCopies(IDocument* pDocument,
                                                                             const std::vector<ElementId>& ids) {
    auto opContent = std::make_unique<Content>();
    opContent->opHolding = std::make_unique<IDocument>(L"剪贴板", pDocument->IsFamilyDocument());
    IDocument* pHolding = opContent->opHolding.get();
    // What the copies refer to outside the copy is named in the holding document by its id moved
    // out of the holding document's own range, so that a paste can map it onto the target's own
    // (a family, a level, the sketch being edited).
    const std::vector<ElementId> all = ElementCopyUtils::CollectElementsToCopy(pDocument, ids);
    // Holds the requested elements and those that have to come with them. A reference to one of
    // these is left for CopyElements to map.
    const std::set<ElementId> inCopy(all.begin(), all.end());
    std::map<ElementId, ElementId> idMap;
    for (const ElementId& id : all) {
        const IElement* pElement = pDocument->GetElement(id);
        // If an instance refers to level 7 and the level isn't copied, 7 maps to 2^40 + 7 in the
        // holding document.
        for (const ElementId& referenced : pElement->GetReferencedIds())
            if (!inCopy.count(referenced)) idMap[referenced] = Outside(referenced);
        if (const auto* pInstance = dynamic_cast<const IInstance*>(pElement))
            if (const IFamily* pFamily = dynamic_cast<const IFamily*>(pDocument->GetElement(pInstance->GetFamilyId())))
                opContent->families[pFamily->GetElementId()] = pFamily->GetName();
        // A curve whose sketch is copied along keeps that sketch and needs none at the paste.
        if (const auto* pCurve = dynamic_cast<const tfam::FamSketchCurve*>(pElement))
            if (!inCopy.count(pCurve->GetSketchId())) opContent->hasSketchCurves = true;
    }
    for (const auto& family : opContent->families) {
        const auto* pRecord = dynamic_cast<const FamilyConfigElement*>(pDocument->GetElement(family.first));
        // A family without a record gets an empty path. That matters only if the target lacks the
        // family, as the path is then the file to copy.
        opContent->familyFiles[family.second] = pRecord ? pRecord->GetFamilyFilePath(pDocument) : std::wstring();
        for (const FamilyType* pType : pRecord ? pRecord->GetFamilyTypes() : std::vector<FamilyType*>())
            opContent->types.push_back({family.second, pType->GetElementId(), pType->GetName(), true, pType->GetParameterValues()});
        // An instance type is noted under its family type's name; if that family type isn't found,
        // it is left out.
        for (const InstanceType* pType : pRecord ? pRecord->GetInstanceTypeElements() : std::vector<InstanceType*>())
            if (const IElement* pFamilyType = pDocument->GetElement(pType->GetFamilyTypeId()))
                opContent->types.push_back({family.second, pType->GetElementId(), pFamilyType->GetName(), false, {}});
    }
    std::wstring error;
    std::vector<ElementId> copies;
    // Writing to the holding document needs a transaction too. On the error return it ends
    // uncommitted, before the document it belongs to is destroyed.
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pHolding, L"复制");
    if (!ElementCopyUtils::CopyElements(pDocument, ids, pHolding, idMap, copies, &error)) {
        m_lastError = error;
        return nullptr;
    }
    opTransaction->Commit();
    // CopyElements has added the new ids to the map, so each source id now leads to its copy.
    for (const ElementId& id : all) opContent->heldIds.push_back(idMap[id]);
    // Done last, because the loops above needed the plain ids to look elements up in the source.
    // Types and families then use the same ids as the references in the copies.
    for (HeldType& type : opContent->types) type.id = Outside(type.id);
    std::map<ElementId, std::wstring> families;
    for (const auto& family : opContent->families) families[Outside(family.first)] = family.second;
    opContent->families = families;
    opContent->sourceDocument = pDocument;
    return opContent;
}

// Builds a map from outside ids to the target's own elements, then copies and moves. Later entries
// overwrite earlier ones, so the order of the steps decides which meaning wins.
bool ClipBoard_Deprecated::PlaceCopies(IDocument* pDocument, const ElementId& levelId, const Vector3d& offset,
                                       tfam::FamSketch* pSketch, std::vector<ElementId>& pastedIds) {
    const Content& content = *m_opContent;
    std::map<ElementId, ElementId> idMap;
    // Within the document they came from, what they referred to stays; the source level becomes
    // the target level.
    if (content.sourceDocument == pDocument && IsOpenDocument(m_pFromDocument, m_fromRuntimeId)) {
        // Each outside reference leads back to its element, as 2^40 + 7 to 7. An element deleted
        // since the copy gets no entry.
        for (const IElement* pHeld : content.opHolding->GetAllElements())
            for (const ElementId& referenced : pHeld->GetReferencedIds())
                if (IsOutside(referenced) && pDocument->GetElement(Inside(referenced))) idMap[referenced] = Inside(referenced);
    }
    // Comes after the loop above on purpose: within the same document it replaces the entry that
    // led back to the source level.
    if (m_fromLevelId.IsValid() && levelId.IsValid()) idMap[Outside(m_fromLevelId)] = levelId;
    // In another document the view copied in stands for the view pasted in (curves drawn on its
    // plane land on this one's).
    const bool sameDocument = content.sourceDocument == pDocument && IsOpenDocument(m_pFromDocument, m_fromRuntimeId);
    if (!sameDocument && content.sourceViewId.IsValid() && dynamic_cast<const IModelView*>(pDocument->GetElement(m_modelViewId)))
        idMap[Outside(content.sourceViewId)] = m_modelViewId;
    for (const auto& family : content.families) {
        IFamily* pFamily = IFamily::GetFamilyByName(pDocument, family.second);
        if (!pFamily) continue;
        // The key is already an outside id, as HoldCopies stored it. A family that isn't found is
        // skipped along with its types.
        idMap[family.first] = pFamily->GetElementId();
        // A type the document's family lacks comes along with the values it had.
        for (const HeldType& type : content.types) {
            if (type.family != family.second || !type.isFamilyType) continue;
            // A type that exists under this name keeps the document's values; the held values
            // serve only a type that has to be added.
            const FamilyType* pType = pFamily->GetFamilyTypeByName(type.name);
            if (!pType) pType = pFamily->AddFamilyType(type.name, type.values);
            if (pType) idMap[type.id] = pType->GetElementId();
        }
        for (const HeldType& type : content.types)
            if (type.family == family.second && !type.isFamilyType)
                if (const InstanceType* pType = pFamily->FindInstanceTypeByName(type.name)) idMap[type.id] = pType->GetElementId();
    }
    // Also overrides the way back to the original sketch, so that curves pasted within one
    // document join the sketch being edited.
    if (pSketch) {
        for (const IElement* pHeld : content.opHolding->GetAllElements())
            if (const auto* pCurve = dynamic_cast<const tfam::FamSketchCurve*>(pHeld)) {
                if (IsOutside(pCurve->GetSketchId())) idMap[pCurve->GetSketchId()] = pSketch->GetElementId();
                if (IsOutside(pCurve->GetSketchPlaneId())) idMap[pCurve->GetSketchPlaneId()] = pSketch->GetSketchPlaneId();
            }
    }
    std::vector<ElementId> copies;
    std::wstring error;
    if (!ElementCopyUtils::CopyElements(content.opHolding.get(), content.heldIds, pDocument, idMap, copies, &error)) {
        m_lastError = error;
        return false;
    }
    // Copies land where the originals stood and are then moved as a group. A zero offset needs no
    // move.
    if (offset.Length() > 0 && !MoveUtils::MoveElements(pDocument, copies, offset, &error)) {
        m_lastError = error;
        return false;
    }
    // Appends, because Paste passes the same list for each target level.
    pastedIds.insert(pastedIds.end(), copies.begin(), copies.end());
    return true;
}

AuxiliaryPointOnClipBoard::AuxiliaryPointOnClipBoard() : ElementOf(UniIdentity()) {}

// Needs an open transaction and gives null without one. The document owns the marker; the returned
// pointer doesn't.
AuxiliaryPointOnClipBoard* AuxiliaryPointOnClipBoard::Create(IDocument* pDocument, const Vector3d& position) {
    if (!pDocument || !pDocument->GetOpenTransaction()) return nullptr;
    AuxiliaryPointOnClipBoard* pPoint = pDocument->AddElementOf(NewOwnerPtr<AuxiliaryPointOnClipBoard>());
    if (!pPoint) return nullptr;
    pPoint->SetName(L"插入点");
    pPoint->SetPosition(position);
    return pPoint;
}

bool AuxiliaryPointOnClipBoard::SetPosition(const Vector3d& position) { return SetField(m_position, position); }

// Reuses the cached shape as long as its id and point match the element. A change of position
// therefore needs no extra step to drop the old shape. The returned pointer lasts until a later
// call rebuilds it.
const IGraphicsElementShape* AuxiliaryPointOnClipBoard::GetElementModelShape() const {
    if (m_pShape && m_pShape->GetElementId() == GetElementId()) {
        const auto points = m_pShape->CollectNodesOf<IGraphicsPoint>();
        if (!points.empty() && points.front()->GetPosition() == m_position) return m_pShape.get();
    }
    std::shared_ptr<IGraphicsElementShape> pShape(IGraphicsElementShape::Create().ReleaseOwnership());
    pShape->SetElementId(GetElementId());
    pShape->AddChild(IGraphicsPoint::Create(m_position));
    pShape->AssignGraphicsNodeIds();
    m_pShape = pShape;
    return m_pShape.get();
}

// ReadFields looks for the same name, so the two must change together.
void AuxiliaryPointOnClipBoard::WriteFields(pugi::xml_node& node) const { ElementXml::WriteVector(node, "position", m_position); }
bool AuxiliaryPointOnClipBoard::ReadFields(const ElementXml::Reader& node) {
    return ElementXml::ReadVector(node, "position", m_position);
}

namespace {

// One temporary shape, found by view and id together. The shape is null from the request until the
// first drawing.
struct TempGrep {
    const IUiView* pView;
    ElementId id;
    OwnerPtr<IGraphicsElementShape> opShape;
};

std::vector<TempGrep>& TempGreps() {
    static auto* s_greps = new std::vector<TempGrep>();
    return *s_greps;
}


// Ids count up from 0 and aren't reused after a cleanup. DrawTempGrep relies on this to tell ids
// that were handed out.
int64_t& NextTempId() {
    static int64_t s_next = 0;
    return s_next;
}

}  // namespace

ElementId UIRenderUtils::RequestTempElement(IUiView* pView) {
    if (!pView) return ElementId();
    TempGreps().push_back({pView, ElementId(NextTempId()++), nullptr});
    return TempGreps().back().id;
}

bool UIRenderUtils::DrawTempGrep(IUiView* pView, const ElementId& tempId, OwnerPtr<IGraphicsElementShape> opShape) {
    // After three requests the ids 0 to 2 are accepted and 3 is refused.
    if (!pView || tempId.AsInt64() < 0 || tempId.AsInt64() >= NextTempId()) return false;
    for (TempGrep& grep : TempGreps())
        if (grep.pView == pView && grep.id == tempId) {
            // The earlier shape is destroyed here, so pointers to it from GetAllTempGreps no
            // longer hold.
            grep.opShape = std::move(opShape);
            return true;
        }
    // Drawn again after a cleanup.
    TempGreps().push_back({pView, tempId, std::move(opShape)});
    return true;
}

// Removes the entry but not the claim to the id, which can be drawn again later. An unknown pair
// changes nothing.
void UIRenderUtils::CleanupTempGRep(IUiView* pView, const ElementId& tempId) {
    std::vector<TempGrep>& greps = TempGreps();
    greps.erase(std::remove_if(greps.begin(), greps.end(),
                               [&](const TempGrep& g) { return g.pView == pView && g.id == tempId; }),
                greps.end());
}

void UIRenderUtils::CleanupAllTempGReps() { TempGreps().clear(); }

// Covers all views and leaves out ids not drawn yet. The shapes still belong to the list, so the
// pointers last only until they are redrawn or cleaned up.
std::vector<const IGraphicsElementShape*> UIRenderUtils::GetAllTempGreps() {
    std::vector<const IGraphicsElementShape*> shapes;
    for (const TempGrep& grep : TempGreps())
        if (grep.opShape) shapes.push_back(grep.opShape.get());
    return shapes;
}

}  // namespace vexa
