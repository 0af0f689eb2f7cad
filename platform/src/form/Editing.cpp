/*
 * Copies, moves, turns and deletes the elements of a document named by id. A copy widens the list
 * with what belongs to the elements, gives the clones their new ids and then reads the fields
 * again through the id map. Moves and turns share one path: the ids are checked and widened with
 * hosted instances, the elements are edited one by one by kind, and the solver runs once at the
 * end. Deletion tests the whole list before it removes anything. A failure returns at once with a
 * reason, and edits made before it stay in the document, so undoing them is the caller's matter.
 */
#include "vexa/Editing.h"

#include "EditingInternal.h"

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>

#include "tfam/Constraint.h"
#include "tfam/Dimension.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "tfam/Solver.h"
#include "vexa/Curve3d.h"
#include "vexa/Document.h"
#include "vexa/GeometryAlgorithms.h"
#include "vexa/Instance.h"
#include "vexa/Matrix4d.h"
#include "vexa/ModelElements.h"
#include "vexa/Parameters.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Services.h"

namespace vexa {

namespace {

// Folds the misses into one null: no document, an invalid id, an id not in the document, or an
// element of another kind. Callers therefore need a single test.
template <class T>
T* ElementOfKind(const IDocument* pDocument, const ElementId& id) {
    IElement* pElement = pDocument && id.IsValid() ? pDocument->GetElement(id) : nullptr;
    return pElement ? pElement->QueryObject<T>() : nullptr;
}

bool Fail(std::wstring* pErrorText, const std::wstring& text) {
    if (pErrorText) *pErrorText = text;
    return false;
}

// Layouts and viewports count as views here, so they are refused for copies and edits alike, and a
// constraint that refers to one can still be copied.
bool IsView(const IElement* pElement) {
    return pElement->QueryObject<IModelView>() || pElement->QueryObject<IDrawingLayout>() ||
           pElement->QueryObject<IDrawingViewport>();
}

bool IsType(const IElement* pElement) {
    return pElement->QueryObject<InstanceType>() || pElement->QueryObject<FamilyType>() ||
           pElement->QueryObject<FamilyConfigElement>();
}

// Edits pass over these, since they follow the geometry they tie, and the copy decides on them
// last.
bool IsConstraintOrDimension(const IElement* pElement) {
    return pElement->QueryObject<tfam::FamConstraint>() || pElement->QueryObject<tfam::FamDimConstraint>();
}

// The elements a copy of this one takes with it besides what is deleted with it.
std::vector<ElementId> OwnedIds(const IElement* pElement) {
    // One step of ownership, which the caller repeats: a form leads to its sketches, a sketch to
    // its plane. A sketch and its plane name each other, so the caller has to remember what it has
    // already seen or the walk would not end.
    const IDocument* pDocument = pElement->GetDocument();
    if (const auto* pGeneral = pElement->QueryObject<tfam::FamGeneralForm>()) return pGeneral->GetSketchIds();
    if (const auto* pCombination = pElement->QueryObject<tfam::FamCombinationForm>())
        return {pCombination->GetFirstFormId(), pCombination->GetSecondFormId()};
    if (const auto* pSketch = pElement->QueryObject<tfam::FamSketch>()) return {pSketch->GetSketchPlaneId()};
    if (const auto* pPlane = pElement->QueryObject<tfam::FamSketchPlane>()) {
        const ElementId sketchId = pPlane->GetSketchId();
        if (sketchId.IsValid()) return {sketchId};
        // A plane that holds no valid sketch id is matched from the other side, by looking through
        // the document's sketches for those that name it.
        std::vector<ElementId> sketches;
        for (const tfam::FamSketch* p : pDocument->GetElementsOf<tfam::FamSketch>())
            if (p->GetSketchPlaneId() == pElement->GetElementId()) sketches.push_back(p->GetElementId());
        return sketches;
    }
    return {};
}

}  // namespace

// ---- EditingUtils ----

std::wstring EditingUtils::NameOf(const IElement* pElement) {
    // The name in quotes, or for an unnamed element its kind and id, so that a message can still
    // tell two unnamed elements apart. Null gives an empty text.
    if (!pElement) return std::wstring();
    if (!pElement->GetName().empty()) return L"“" + pElement->GetName() + L"”";
    return std::wstring(pElement->GetKindName()) + L" " + std::to_wstring(pElement->GetElementId().AsInt64());
}

bool EditingUtils::CanBeCopied(const IElement* pElement) { return pElement && !IsView(pElement) && !IsType(pElement); }

// An empty answer means the edit is allowed. Null gives an empty answer too, so callers have to
// rule out a missing element first. The verb is set into the message as it stands. Unlike
// CanBeCopied this also refuses pinned elements, which may be copied but not edited.
std::wstring EditingUtils::RefusalOf(const IElement* pElement, const std::wstring& verb) {
    if (!pElement) return std::wstring();
    if (IsView(pElement)) return L"视图" + NameOf(pElement) + L"不能" + verb;
    if (IsType(pElement)) return L"类型" + NameOf(pElement) + L"不能" + verb;
    if (tfam::ConstraintUtility::ElementIsPinned(pElement)) return L"元素" + NameOf(pElement) + L"已锁定，不能" + verb;
    return std::wstring();
}

// The edited geometry is handed to the solver as held references: both ends of a curve, the node
// of a reference plane. Ids no longer in the document, constraints, dimensions and other kinds add
// nothing to the list.
bool EditingUtils::SolveAfterEdit(IDocument* pDocument, const std::vector<ElementId>& editedIds, std::wstring* pErrorText) {
    if (!pDocument) return Fail(pErrorText, L"没有文档");
    // Only family documents are solved; for another one the edit counts as finished here.
    if (!pDocument->IsFamilyDocument()) return true;
    std::vector<tfam::SolverReference> held;
    for (const ElementId& id : editedIds) {
        const IElement* pElement = pDocument->GetElement(id);
        if (!pElement || IsConstraintOrDimension(pElement)) continue;
        if (dynamic_cast<const ICurveElement*>(pElement)) {
            held.emplace_back(id, tfam::EDRT_StartPoint);
            held.emplace_back(id, tfam::EDRT_EndPoint);
        } else if (pElement->QueryObject<IReferencePlane>()) {
            held.emplace_back(id, tfam::EDRT_Node);
        }
    }
    const int code = tfam::SolverHelper::SolveSketchOrDocument(pDocument, nullptr, nullptr, &held);
    // Any code but success makes the whole edit fail with the solver's own text, although the
    // geometry has been changed by then.
    if (code == tfam::SolveResult_Success) return true;
    return Fail(pErrorText, tfam::SolverHelper::GetSolveResultString(code));
}

// ---- ElementCopyUtils ----

std::vector<ElementId> ElementCopyUtils::CollectElementsToCopy(const IDocument* pSource, const std::vector<ElementId>& ids) {
    // Walks outwards from the requested ids. The result lists these first, in the caller's order
    // without repeats, then what comes along in id order, because that part is gathered in a set.
    // With ids 7, 3, 7 and an element 5 that belongs to 7, the answer is 7, 3, 5.
    if (!pSource) return {};
    std::vector<ElementId> order;
    std::set<ElementId> taken;
    std::vector<ElementId> todo;
    for (const ElementId& id : ids)
        if (pSource->GetElement(id) && taken.insert(id).second) {
            // Ids that are not in the document are dropped without a word; CopyElements has
            // refused them before it calls this.
            order.push_back(id);
            todo.push_back(id);
        }
    std::set<ElementId> along;
    std::vector<ElementId> constraints;
    // An id enters the stack only when it is new to taken, so the loop ends even where elements
    // name each other in a ring.
    while (!todo.empty()) {
        const ElementId id = todo.back();
        todo.pop_back();
        const IElement* pElement = pSource->GetElement(id);
        std::vector<ElementId> next = OwnedIds(pElement);
        for (const ElementId& referring : pSource->GetReferringIds(id)) {
            const IElement* pReferring = pSource->GetElement(referring);
            // Being deleted with an element is the test for belonging to it. An element that
            // merely refers to this one and would outlive it is left out of the copy.
            if (!pReferring || !pReferring->IsDeletedWithReferencedElement(id)) continue;
            // Constraints wait until the walk is over, because only then is it known whether
            // everything they tie is copied too.
            if (IsConstraintOrDimension(pReferring)) constraints.push_back(referring);
            else next.push_back(referring);
        }
        for (const ElementId& n : next)
            if (pSource->GetElement(n) && taken.insert(n).second) {
                along.insert(n);
                todo.push_back(n);
            }
    }
    // Constraints and dimensions among the copied elements only.
    for (const ElementId& id : constraints) {
        // A constraint the caller asked for by id is already in the list, whatever it ties.
        if (taken.count(id)) continue;
        const IElement* pConstraint = pSource->GetElement(id);
        bool among = true;
        for (const ElementId& referenced : pConstraint->GetReferencedIds()) {
            const IElement* pReferenced = pSource->GetElement(referenced);
            // Views cannot be copied, so a reference to one does not count against the constraint.
            // Any other reference outside the set does: a dimension between planes 4 and 9 comes
            // along only if both 4 and 9 are taken. An id that no longer resolves rules it out as
            // well.
            if (pReferenced && IsView(pReferenced)) continue;
            if (!taken.count(referenced)) among = false;
        }
        if (among) along.insert(id);
    }
    for (const ElementId& id : along)
        if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
    return order;
}

bool ElementCopyUtils::CopyElements(const IDocument* pSource, const std::vector<ElementId>& ids, IDocument* pTarget,
                                    std::map<ElementId, ElementId>& idMap, std::vector<ElementId>& copies,
                                    std::wstring* pErrorText) {
    // On success copies has one entry for each requested id in the given order, and a repeated id
    // gets the same copy twice. The elements taken along appear only in idMap. Entries the caller
    // already had in idMap stay and take part in the mapping.
    copies.clear();
    if (!pSource || !pTarget) return Fail(pErrorText, L"没有文档");
    // The transaction has to be open on the target; the source is only read.
    if (!pTarget->GetOpenTransaction()) return Fail(pErrorText, L"没有打开的事务");
    // The requested ids are all tested before the first clone is added, so a refusal here leaves
    // the target unchanged.
    for (const ElementId& id : ids) {
        const IElement* pElement = pSource->GetElement(id);
        if (!pElement) return Fail(pErrorText, L"元素 " + std::to_wstring(id.AsInt64()) + L" 不存在");
        if (!EditingUtils::CanBeCopied(pElement)) return Fail(pErrorText, EditingUtils::RefusalOf(pElement, L"复制"));
    }
    const std::vector<ElementId> all = CollectElementsToCopy(pSource, ids);
    // Each copy first takes its id, then reads its fields again with the ids mapped.
    std::vector<std::pair<ElementId, ElementId>> made;
    for (const ElementId& id : all) {
        // This pass only hands out ids. The clones still hold the ids of the source elements in
        // their fields until the second pass.
        IElement* pCopy = pTarget->AddElement(pSource->GetElement(id)->CloneAsNewElement());
        if (!pCopy) return Fail(pErrorText, L"文档拒绝修改");
        idMap[id] = pCopy->GetElementId();
        made.emplace_back(id, pCopy->GetElementId());
    }
    // The mapping begins only when the whole list has new ids: a sketch and its plane name each
    // other, so whichever was read first would otherwise miss the other. It stays in force until
    // the function returns.
    const ElementXml::IdMapScope scope(idMap, pSource != pTarget);
    for (const auto& m : made) {
        const IElement* pOriginal = pSource->GetElement(m.first);
        pugi::xml_document xml;
        pugi::xml_node node = xml.append_child("Element");
        pOriginal->WriteFields(node);
        IElement* pCopy = pTarget->GetElementForModify(m.second);
        // The fields are read into a clone and taken over in one step, so a read that fails does
        // not leave the stored copy half filled.
        OwnerPtr<IElement> opFields = pCopy ? pCopy->Clone() : OwnerPtr<IElement>();
        if (!opFields || !opFields->ReadFields(ElementXml::Reader(node)))
            return Fail(pErrorText, pSource != pTarget ? EditingUtils::NameOf(pOriginal) + L"所依附的元素不在目标文档中"
                                                       : EditingUtils::NameOf(pOriginal) + L"无法复制");
        pCopy->RestoreFrom(*opFields);
    }
    for (const ElementId& id : ids) copies.push_back(idMap[id]);
    return true;
}

// ---- MoveUtils::MoveElements ----

namespace {

// The curve moved by the transform, kept on its plane; false when it leaves the plane.
bool TransformElementCurve(ICurveElement* pCurveElement, const IDocument* pDocument, const Matrix4d& matrix,
                           std::wstring* pErrorText, const std::wstring& name) {
    // The curve is taken to the world, transformed there and, if it is bound to a plane, brought
    // back into that plane's 2D coordinates. The plane itself is not changed.
    const ElementCurve& curve = pCurveElement->GetCurve();
    OwnerPtr<ICurve3d> opWorld = curve.GetCurve3d(pDocument);
    OwnerPtr<ICurve3d> opMoved = opWorld ? TransformCurve3d(*opWorld, matrix) : OwnerPtr<ICurve3d>();
    if (!opMoved) return Fail(pErrorText, name + L"的曲线无法变换");
    // A curve without a plane has nothing to stay on and is stored in world coordinates as it is.
    if (!curve.IsOnPlane()) return pCurveElement->SetCurve(ElementCurve(std::move(opMoved))) || Fail(pErrorText, L"文档拒绝修改");
    Coordinate3d plane;
    if (!curve.GetPlaneCoordinate(pDocument, plane)) return Fail(pErrorText, name + L"的平面不存在");
    // Staying on the plane: every point keeps its distance from it.
    for (const Vector3d& p : {opWorld->GetStartPoint(), opWorld->GetEndPoint(), opWorld->GetMiddlePoint()}) {
        // Two ends and the middle are enough for a line and for an open arc, whose plane three of
        // its points fix. On a plane at z 0 a move by (5, 0, 0) leaves the distance 0 and passes;
        // a move by (0, 0, 2) gives 2 and is refused.
        const Vector3d q = matrix.TransformPoint(p);
        if (std::fabs((q - plane.GetOrigin()).Dot(plane.GetZ())) > Constants::LENGTH_EPS)
            return Fail(pErrorText, name + L"只能在其所在平面内移动");
    }
    OwnerPtr<IPlane> opPlane = ReferencePlaneUtils::CreateUnboundedPlane(plane);
    // The points were just found to lie on the plane, so the projection changes only the
    // coordinates, not the shape. The new curve keeps the old plane id and thus its binding.
    OwnerPtr<ICurve2d> opCurve2d = AlgorithmProject::Project(opMoved.get(), opPlane.get());
    if (!opCurve2d) return Fail(pErrorText, name + L"的曲线无法变换");
    return pCurveElement->SetCurve(ElementCurve(curve.GetPlaneId(), std::move(opCurve2d))) || Fail(pErrorText, L"文档拒绝修改");
}

// The instances a wall hosts, by id.
std::vector<ElementId> HostedIds(const IDocument* pDocument, const IElement* pElement) {
    std::vector<ElementId> hosted;
    // Anything but a wall hosts nothing as far as edits go, so a move of another host does not
    // carry instances along.
    if (!ProjectUtils::IsWall(pElement)) return hosted;
    for (const IInstance* pInstance : pDocument->GetElementsOf<IInstance>())
        if (pInstance->GetHostElementId() == pElement->GetElementId()) hosted.push_back(pInstance->GetElementId());
    return hosted;
}

// Picks the way to move by kind and leaves what it does not know to MoveUtils::MoveElement. True
// also covers elements that are left where they are on purpose. The element has to come from
// GetElementForModify, and the caller runs the solve.
bool MoveOne(IDocument* pDocument, IElement* pElement, const Vector3d& vector, std::wstring* pErrorText) {
    const std::wstring name = EditingUtils::NameOf(pElement);
    // Constraints and dimensions follow what they tie.
    if (IsConstraintOrDimension(pElement)) return true;
    if (auto* pLevel = pElement->QueryObject<Level_Deprecated>()) {
        // Levels move up and down only.
        if (vector.Z() == 0) return true;
        // Only the vertical part of the vector counts: a level at 3000 moved by (500, 0, 200) ends
        // at 3200.
        pLevel->SetLevelHeight(pLevel->GetLevelHeight() + vector.Z());
        return true;
    }
    // These curves go through the plane test, so one drawn on a plane cannot be moved off it.
    if (pElement->QueryObject<IModelLine>() || pElement->QueryObject<ReferenceLine>() ||
        pElement->QueryObject<tfam::FamSketchCurve>()) {
        auto* pCurveElement = dynamic_cast<ICurveElement*>(pElement);
        return TransformElementCurve(pCurveElement, pDocument, Matrix4d::MakeTranslate(vector), pErrorText, name);
    }
    // The general refusal is recognised by its exact text, to put the element's name into it. The
    // text here has to stay equal to the one MoveUtils::MoveElement writes, or the unnamed message
    // comes through. Other reasons pass unchanged.
    if (!MoveUtils::MoveElement(pElement, vector, pErrorText)) {
        // Kinds no mover takes are named.
        if (pErrorText && *pErrorText == L"只能移动参照平面、草图平面和实例") *pErrorText = name + L"不能移动";
        return false;
    }
    return true;
}

// What a form is made of: the sketch planes of its sketches and the curves of its 3D paths, its
// members' too.
void CollectFormParts(const IDocument* pDocument, const tfam::FamForm* pForm, std::set<ElementId>& planes,
                      std::set<ElementId>& curves) {
    // Combinations are opened with a stack, so nested ones are followed down to the forms that
    // have sketches. Members that are not in the document are passed over.
    std::vector<const tfam::FamForm*> todo = {pForm};
    while (!todo.empty()) {
        const tfam::FamForm* pNext = todo.back();
        todo.pop_back();
        if (const auto* pCombination = pNext->QueryObject<tfam::FamCombinationForm>()) {
            for (const ElementId& id : {pCombination->GetFirstFormId(), pCombination->GetSecondFormId()})
                if (const auto* pMember = ElementOfKind<tfam::FamForm>(pDocument, id)) todo.push_back(pMember);
            continue;
        }
        const auto* pGeneral = pNext->QueryObject<tfam::FamGeneralForm>();
        for (const ElementId& id : pGeneral ? pGeneral->GetSketchIds() : std::vector<ElementId>()) {
            // A sketch adds only its plane, because its curves are kept in the plane's coordinates
            // and follow it. The curves of a 3D path are added singly, as they have no common
            // plane to carry them.
            if (const auto* pSketch = ElementOfKind<tfam::FamSketch>(pDocument, id)) planes.insert(pSketch->GetSketchPlaneId());
            if (const auto* pPath = ElementOfKind<tfam::FamPath3d>(pDocument, id))
                for (const tfam::Fam3DSketchCurve* pCurve : pPath->GetCurves()) curves.insert(pCurve->GetElementId());
        }
    }
}

// A form turns with what it is made of.
bool RotateForm(IDocument* pDocument, const tfam::FamForm* pForm, const Matrix4d& matrix, std::wstring* pErrorText) {
    // Sets matter here: a plane shared by two members of a combination would otherwise be turned
    // twice, by 60 degrees instead of 30.
    std::set<ElementId> planes, curves;
    CollectFormParts(pDocument, pForm, planes, curves);
    for (const ElementId& id : planes) {
        auto* pPlane = ElementOfKind<tfam::FamSketchPlane>(pDocument, id);
        // Setting the plane is enough for a flat sketch; its curves are read through the plane and
        // turn with it.
        if (!pPlane || !pPlane->SetPlane(matrix.Transform(pPlane->GetPlane()))) return Fail(pErrorText, L"文档拒绝修改");
    }
    for (const ElementId& id : curves) {
        auto* pCurve = ElementOfKind<tfam::FamSketchCurve>(pDocument, id);
        if (!pCurve || !TransformElementCurve(pCurve, pDocument, matrix, pErrorText, EditingUtils::NameOf(pCurve))) return false;
    }
    return true;
}

// Despite the name it applies whatever matrix it is given, and the mirror service relies on that
// for reference planes and curves. The test for a curve element comes last, as the most general
// one.
bool RotateOne(IDocument* pDocument, IElement* pElement, const Matrix4d& matrix, std::wstring* pErrorText) {
    const std::wstring name = EditingUtils::NameOf(pElement);
    if (IsConstraintOrDimension(pElement)) return true;
    // Levels are horizontal planes: a turn about a vertical axis leaves them.
    if (pElement->QueryObject<Level_Deprecated>()) return true;
    if (auto* pPlane = pElement->QueryObject<IReferencePlane>()) {
        // The origin is transformed as a point and so takes the matrix's translation; the two
        // directions are transformed as vectors and must not. They are brought back to unit length
        // against rounding.
        const Vector3d origin = matrix.TransformPoint(pPlane->GetOrigin());
        const Vector3d normal = matrix.TransformVector(pPlane->GetNormal()).Normalized();
        const Vector3d direction = matrix.TransformVector(pPlane->GetDirection()).Normalized();
        pPlane->SetOrigin(origin);
        pPlane->SetNormal(normal);
        pPlane->SetDirection(direction);
        // The setters' results are not looked at, so a refused write is noticed by reading the
        // origin back.
        return pPlane->GetOrigin() == origin || Fail(pErrorText, L"文档拒绝修改");
    }
    if (auto* pSketchPlane = pElement->QueryObject<tfam::FamSketchPlane>())
        return pSketchPlane->SetPlane(matrix.Transform(pSketchPlane->GetPlane())) || Fail(pErrorText, L"文档拒绝修改");
    if (auto* pInstance = pElement->QueryObject<IInstance>())
        return pInstance->SetCoordinateSystem(matrix.Transform(pInstance->GetCoordinateSystem())) ||
               Fail(pErrorText, L"文档拒绝修改");
    if (const auto* pForm = pElement->QueryObject<tfam::FamForm>()) return RotateForm(pDocument, pForm, matrix, pErrorText);
    if (auto* pCurveElement = dynamic_cast<ICurveElement*>(pElement))
        return TransformElementCurve(pCurveElement, pDocument, matrix, pErrorText, name);
    // MirrorOne recognises this message by its ending and puts its own in place, so the two texts
    // have to be changed together.
    return Fail(pErrorText, name + L"不能旋转");
}

// The turn by the angle about the axis through the centre (Rodrigues).
Matrix4d MakeRotation(const Vector3d& centre, const Vector3d& axis, double angle) {
    // The axis may have any length but zero, which the caller has to rule out. The angle is in
    // radians. About (0, 0, 1) by a quarter turn, c is 0 and s and t are 1, so the first rows
    // become (0, -1, 0) and (1, 0, 0), and the X axis goes to the Y axis.
    const Vector3d k = axis.Normalized();
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    const double x = k.X(), y = k.Y(), z = k.Z();
    const double r[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                            {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                            {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
    Matrix4d rotation;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) rotation.Set(i, j, r[i][j]);
    // Read from right to left: the centre goes to the origin, the turn is made, the centre goes
    // back. With the centre (10, 0, 0) and that quarter turn, (11, 0, 0) ends at (10, 1, 0).
    return Matrix4d::MakeTranslate(centre) * rotation * Matrix4d::MakeTranslate(centre * -1.0);
}

// The ids checked: each there and editable; the list without repeats, a wall's hosted instances added.
bool CheckedEditIds(IDocument* pDocument, const std::vector<ElementId>& ids, const std::wstring& verb,
                    std::vector<ElementId>& edited, std::wstring* pErrorText) {
    // Nothing is edited here, so one bad id stops the edit before it starts. Repeats are dropped
    // because an element listed twice would be edited twice. For ids 3, 8, 3, where wall 3 hosts 8
    // and 9, the result is 3, 8, 9. The count is fixed before hosted instances are added, so these
    // are not searched in turn.
    edited.clear();
    if (ids.empty()) return Fail(pErrorText, L"没有要" + verb + L"的元素");
    for (const ElementId& id : ids) {
        const IElement* pElement = pDocument->GetElement(id);
        if (!pElement) return Fail(pErrorText, L"元素 " + std::to_wstring(id.AsInt64()) + L" 不存在");
        const std::wstring refusal = EditingUtils::RefusalOf(pElement, verb);
        if (!refusal.empty()) return Fail(pErrorText, refusal);
        if (std::find(edited.begin(), edited.end(), id) == edited.end()) edited.push_back(id);
    }
    // A wall carries what it hosts.
    for (size_t i = 0, n = edited.size(); i < n; ++i)
        for (const ElementId& hosted : HostedIds(pDocument, pDocument->GetElement(edited[i])))
            if (std::find(edited.begin(), edited.end(), hosted) == edited.end()) edited.push_back(hosted);
    return true;
}

}  // namespace

bool MoveUtils::MoveElements(IDocument* pDocument, const std::vector<ElementId>& ids, const Vector3d& vector,
                             std::wstring* pErrorText) {
    if (!pDocument) return Fail(pErrorText, L"没有文档");
    if (!vector.IsFinite()) return Fail(pErrorText, L"移动的向量无效");
    std::vector<ElementId> moved;
    if (!CheckedEditIds(pDocument, ids, L"移动", moved, pErrorText)) return false;
    // A zero vector succeeds only after the ids are checked, so a missing or pinned element is
    // reported even when nothing would move.
    if (vector.IsZero()) return true;
    for (const ElementId& id : moved) {
        IElement* pElement = pDocument->GetElementForModify(id);
        if (!pElement) return Fail(pErrorText, L"文档拒绝修改");
        if (!MoveOne(pDocument, pElement, vector, pErrorText)) return false;
    }
    // One solve after the loop lets the constraints meet all the moved elements in their new
    // places; a solve in between would see a half-moved group.
    return EditingUtils::SolveAfterEdit(pDocument, moved, pErrorText);
}

// ---- RotateUtils ----

bool RotateUtils::RotateElements(IDocument* pDocument, const std::vector<ElementId>& ids, const Vector3d& centre,
                                 const Vector3d& axis, double angle, std::wstring* pErrorText) {
    if (!pDocument) return Fail(pErrorText, L"没有文档");
    if (!centre.IsFinite() || !axis.IsFinite() || axis.IsZero() || !std::isfinite(angle))
        return Fail(pErrorText, L"旋转的中心、轴或角度无效");
    std::vector<ElementId> turned;
    if (!CheckedEditIds(pDocument, ids, L"旋转", turned, pErrorText)) return false;
    // An angle too small to matter leaves the elements untouched and skips the solve, but the ids
    // have been checked.
    if (std::fabs(angle) < Constants::DOUBLE_EPS) return true;
    // One matrix serves the whole list, so the elements turn as a rigid group about the common
    // centre and not each about its own.
    const Matrix4d matrix = MakeRotation(centre, axis, angle);
    for (const ElementId& id : turned) {
        IElement* pElement = pDocument->GetElementForModify(id);
        if (!pElement) return Fail(pErrorText, L"文档拒绝修改");
        if (!RotateOne(pDocument, pElement, matrix, pErrorText)) return false;
    }
    return EditingUtils::SolveAfterEdit(pDocument, turned, pErrorText);
}

namespace editing {

// Opens the step to the other editing services. The caller fetches the element for modification,
// and calls SolveAfterEdit when its whole batch is done.
bool MoveElement(IDocument* pDocument, IElement* pElement, const Vector3d& vector, std::wstring* pErrorText) {
    return MoveOne(pDocument, pElement, vector, pErrorText);
}
bool TransformElement(IDocument* pDocument, IElement* pElement, const Matrix4d& matrix, std::wstring* pErrorText) {
    return RotateOne(pDocument, pElement, matrix, pErrorText);
}
bool TransformCurveElement(ICurveElement* pCurveElement, const IDocument* pDocument, const Matrix4d& matrix,
                           std::wstring* pErrorText) {
    // The name is needed only for messages; the cast crosses from the curve interface to the
    // element, and where that gives null the name is empty.
    return TransformElementCurve(pCurveElement, pDocument, matrix, pErrorText,
                                 EditingUtils::NameOf(dynamic_cast<const IElement*>(pCurveElement)));
}
void FormParts(const IDocument* pDocument, const tfam::FamForm* pForm, std::set<ElementId>& planes,
               std::set<ElementId>& curves) {
    CollectFormParts(pDocument, pForm, planes, curves);
}
bool CheckEditIds(IDocument* pDocument, const std::vector<ElementId>& ids, const std::wstring& verb,
                  std::vector<ElementId>& edited, std::wstring* pErrorText) {
    return CheckedEditIds(pDocument, ids, verb, edited, pErrorText);
}

}  // namespace editing

// ---- Deletion ----

namespace {

class ElementDeletionContext : public IElementDeletionContext {
public:
    ElementDeletionContext(IDocument* pDocument, const std::set<ElementId>& ids) : m_pDocument(pDocument), m_ids(ids) {}
    IDocument* GetDocument() const override { return m_pDocument; }
    const std::set<ElementId>& GetElementIds() const override { return m_ids; }

private:
    IDocument* m_pDocument;
    // A copy of the caller's set, so the context does not depend on how long that lives; the
    // document is only pointed to.
    std::set<ElementId> m_ids;
};

class DeletedViewNames : public IDeletedViewNames {
public:
    explicit DeletedViewNames(std::vector<std::wstring> names) : m_names(std::move(names)) {}
    // Appends to the list it is given, without clearing it, and answers whether it had names to
    // add.
    bool GetViewNames(std::vector<std::wstring>& names) const override {
        names.insert(names.end(), m_names.begin(), m_names.end());
        return !m_names.empty();
    }

private:
    std::vector<std::wstring> m_names;
};

// The views that show only this level.
std::vector<const IModelView*> ViewsOfLevel(const IDocument* pDocument, const ElementId& levelId) {
    std::vector<const IModelView*> views;
    for (const IModelView* pView : pDocument->GetModelViews())
        if (pView->GetLevelId() == levelId) views.push_back(pView);
    return views;
}

// What the document does not delete with the element by itself: a level's views, a form's sketches.
std::vector<ElementId> DeletedAlong(const IDocument* pDocument, const IElement* pElement) {
    // Has to be called before the deletion, while the element can still be asked. It gives ids and
    // not pointers, because some of these may vanish with the element itself.
    std::vector<ElementId> along;
    if (pElement->QueryObject<Level_Deprecated>())
        for (const IModelView* pView : ViewsOfLevel(pDocument, pElement->GetElementId())) along.push_back(pView->GetElementId());
    if (const auto* pGeneral = pElement->QueryObject<tfam::FamGeneralForm>())
        for (const ElementId& id : pGeneral->GetSketchIds()) {
            // A sketch is represented by its plane; another part, such as a 3D path, by its own
            // id.
            if (const auto* pSketch = ElementOfKind<tfam::FamSketch>(pDocument, id)) along.push_back(pSketch->GetSketchPlaneId());
            else if (pDocument->GetElement(id)) along.push_back(id);
        }
    return along;
}

}  // namespace

OwnerPtr<IElementDeletionContext> IElementDeletionContext::CreateElementDeletionContext(IDocument* pDocument,
                                                                                       const std::set<ElementId>& ids,
                                                                                       const std::set<ElementId>&,
                                                                                       const std::set<ElementId>&) {
    if (!pDocument) return OwnerPtr<IElementDeletionContext>();
    return OwnerPtr<IElementDeletionContext>(new ElementDeletionContext(pDocument, ids));
}

OwnerPtr<IDeletedViewNames> DeleteUtils::GetDeletedViewNames(const IElement* pElement) {
    // Null stands for no view being lost, so a caller can skip its warning. A result that is not
    // null always holds at least one name.
    if (!pElement || !pElement->GetDocument()) return OwnerPtr<IDeletedViewNames>();
    std::vector<std::wstring> names;
    if (const auto* pView = pElement->QueryObject<IModelView>()) names.push_back(pView->GetName());
    if (pElement->QueryObject<Level_Deprecated>())
        for (const IModelView* pView : ViewsOfLevel(pElement->GetDocument(), pElement->GetElementId()))
            names.push_back(pView->GetName());
    if (names.empty()) return OwnerPtr<IDeletedViewNames>();
    return OwnerPtr<IDeletedViewNames>(new DeletedViewNames(std::move(names)));
}

bool DeleteUtils::DeleteElements(IDocument* pDocument, const IElementDeletionContext* pContext,
                                 const std::vector<ElementId>& ids, std::vector<std::wstring>& failures) {
    if (!pDocument) {
        failures.push_back(L"没有文档");
        return false;
    }
    // A null context is accepted; one made for another document is not.
    if (pContext && pContext->GetDocument() != pDocument) {
        failures.push_back(L"删除的上下文不属于该文档");
        return false;
    }
    // The caller's list may already hold messages, so the count before the checks tells whether
    // this call added any. With two old entries and one pinned id it becomes 3, and nothing is
    // deleted.
    const size_t before = failures.size();
    for (const ElementId& id : ids) {
        const IElement* pElement = pDocument->GetElement(id);
        if (!pElement) {
            failures.push_back(L"元素 " + std::to_wstring(id.AsInt64()) + L" 不存在");
            continue;
        }
        if (tfam::ConstraintUtility::ElementIsPinned(pElement))
            failures.push_back(L"元素" + EditingUtils::NameOf(pElement) + L"已锁定，不能删除");
    }
    if (failures.size() != before) return false;
    for (const ElementId& id : ids) {
        const IElement* pElement = pDocument->GetElement(id);
        // Gone already with one before it.
        if (!pElement) continue;
        // The name and the companions are taken now, as pElement must not be used once
        // DeleteElement has run.
        const std::wstring name = EditingUtils::NameOf(pElement);
        const std::vector<ElementId> along = DeletedAlong(pDocument, pElement);
        std::wstring reason;
        if (!pDocument->DeleteElement(id, reason)) {
            failures.push_back(name + L"：" + reason);
            return false;
        }
        // A companion may have gone with the element already, hence the test before it is deleted.
        for (const ElementId& other : along)
            if (pDocument->GetElement(other) && !pDocument->DeleteElement(other, reason)) {
                failures.push_back(name + L"：" + reason);
                return false;
            }
    }
    return true;
}

// ---- DocUtil ----

bool DocUtil::DeleteElement(IDocument* pDocument, const ElementId& id, std::wstring* pErrorText) {
    // For a null document the context is null too, and DeleteElements reports the missing
    // document. The reasons are joined with line breaks into one text.
    OwnerPtr<IElementDeletionContext> opContext =
        IElementDeletionContext::CreateElementDeletionContext(pDocument, {id}, {}, {});
    std::vector<std::wstring> failures;
    if (DeleteUtils::DeleteElements(pDocument, opContext.get(), {id}, failures)) return true;
    if (pErrorText) *pErrorText = StringUtil::Join(failures, L"\n");
    return false;
}

}  // namespace vexa
