/*
 * Builds and maintains the solid and void forms of a family from sketches, paths, profile
 * instances and other forms. A form stores ids and numbers; its body is derived on demand and
 * cached in FamForm under a text key spelling out its inputs and topology names, so an edited
 * sketch or offset shows up as a key that no longer matches. Creation checks the inputs, adds the
 * element and then builds it, because inputs are looked up through the document. A regeneration
 * pass refreshes the forms after changes, and a mover shifts a form by moving what it is made of.
 */
#include "tfam/Form.h"
#include "FormShape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <pugixml.hpp>
#include <set>

#include "vexa/Curve3d.h"
#include "vexa/Document.h"
#include "vexa/Instance.h"
#include "vexa/Matrix4d.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Regenerator.h"
#include "vexa/Services.h"

namespace tfam {

using namespace vexa;
using namespace vexa::ElementXml;

VEXA_REGISTER_ELEMENT_KIND(FamExtrusion);
VEXA_REGISTER_ELEMENT_KIND(FamBlend);
VEXA_REGISTER_ELEMENT_KIND(FamRevolution);
VEXA_REGISTER_ELEMENT_KIND(FamCombinationForm);
VEXA_REGISTER_ELEMENT_KIND(FamSweep);
VEXA_REGISTER_ELEMENT_KIND(FamSweptLoft);

namespace {

// A null document, an invalid id, a missing element and an element of another kind all come back
// as null, so callers have one test to make.
template <class T>
T* ElementOfKind(const IDocument* pDocument, const ElementId& id) {
    IElement* pElement = pDocument && id.IsValid() ? pDocument->GetElement(id) : nullptr;
    return pElement ? pElement->QueryObject<T>() : nullptr;
}

// Seventeen significant digits let a double survive the trip to text, so two finite values that
// differ give different keys: 0.1 becomes 0.10000000000000001. The longest result, such as
// -1.7976931348623157e+308, has 24 characters and fits the buffer.
std::wstring Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return StringUtil::ToWString(text);
}

// Coordinates enter a key exactly, with no tolerance, so the smallest shift of a point counts as
// changed input.
std::wstring PointKey(const Vector3d& p) { return Number(p.X()) + L"," + Number(p.Y()) + L"," + Number(p.Z()) + L";"; }

// A value the creators take: a finite number within the model's size.
bool IsModelValue(double value) { return std::isfinite(value) && std::fabs(value) <= Constants::MAX_MODEL_SIZE; }

// A kind's start or end field written through its setter, by the built-in definitions it stands under.
template <class Form>
bool SetStartEnd(Form& form, const std::vector<UniIdentity>& uids, const UniIdentity& uid, double value,
                 bool (Form::*setStart)(double), bool (Form::*setEnd)(double)) {
    // The start stands at index 0 and the end at index 1. Any other identity gives false without a
    // setter being called, and a setter's own refusal is passed on in the same way.
    if (uid == uids[0]) return (form.*setStart)(value);
    return uid == uids[1] && (form.*setEnd)(value);
}

// A kind's start or end field by the built-in definitions it stands under, start first.
bool StartEndValue(const std::vector<UniIdentity>& uids, const UniIdentity& uid, double start, double end, double& value) {
    // An identity that is neither start nor end leaves value untouched.
    if (uid != uids[0] && uid != uids[1]) return false;
    value = uid == uids[0] ? start : end;
    return true;
}

// What a sketch's body depends on: its plane and each curve's place in the world.
std::wstring SketchInputKey(const IDocument* pDocument, const ElementId& sketchId) {
    const FamSketch* pSketch = ElementOfKind<FamSketch>(pDocument, sketchId);
    const FamSketchPlane* pPlane = pSketch ? pSketch->GetSketchPlane() : nullptr;
    // A missing sketch or plane still yields a key, so the failed build can be cached under it.
    // Once the sketch resolves the key changes and the body is tried again.
    if (!pPlane) return L"no sketch " + std::to_wstring(sketchId.AsInt64());
    // The origin, X and Y are enough to fix the plane, since Z follows from X and Y.
    const Coordinate3d& cs = pPlane->GetPlane();
    std::wstring key = L"sketch " + std::to_wstring(sketchId.AsInt64()) + L":" + PointKey(cs.GetOrigin()) +
                       PointKey(cs.GetX()) + PointKey(cs.GetY());
    for (const FamSketchCurve* pCurve : pSketch->GetCurves()) {
        OwnerPtr<ICurve3d> opCurve = pCurve->GetCurve().GetCurve3d(pDocument);
        // The "a" mark makes turning a line into an axis a change of input even though its
        // geometry stays the same.
        key += L"c" + std::to_wstring(pCurve->GetElementId().AsInt64()) + (pCurve->IsAxis() ? L"a" : L"") + L":";
        // A curve without 3D geometry leaves just its id in the key, so gaining or losing the
        // geometry is noticed too.
        if (!opCurve) continue;
        key += std::to_wstring(opCurve->GetCurveType()) + L":" + PointKey(opCurve->GetStartPoint()) +
               PointKey(opCurve->GetMiddlePoint()) + PointKey(opCurve->GetEndPoint());
        // On a full circle the start and end coincide, and the points alone no longer fix the
        // plane it lies in; the centre and normal do.
        if (const auto* pArc = dynamic_cast<const IArc3d*>(opCurve.get()))
            key += PointKey(pArc->GetCenter()) + PointKey(pArc->GetNormal());
    }
    return key;
}

// What a swept profile depends on: a profile family's instance's curves where it stands, else the sketch.
std::wstring ProfileInputKey(const IDocument* pDocument, const ElementId& sketchId, const ElementId& instanceId) {
    const IElement* pElement = pDocument && instanceId.IsValid() ? pDocument->GetElement(instanceId) : nullptr;
    const auto* pInstance = pElement ? pElement->QueryObject<IInstance>() : nullptr;
    const IGraphicsElementShape* pShape = pInstance ? pInstance->GetElementModelShape() : nullptr;
    // An instance counts only while it has a model shape. Without one the sketch decides, so the
    // key switches form when the instance gains or loses its shape.
    if (!pShape) return SketchInputKey(pDocument, sketchId);
    std::wstring key = L"instance " + std::to_wstring(instanceId.AsInt64()) + L":";
    for (const auto& [pCurve, id] : InstanceCurves(*pShape))
        key += std::to_wstring(id.AsInt64()) + L":" + PointKey(pCurve->GetStartPoint()) + PointKey(pCurve->GetMiddlePoint()) +
               PointKey(pCurve->GetEndPoint());
    return key;
}

// The curves and planes a body is made of do not refer to it: after any change every form
// regenerates, each after its inputs, and records the names a new body brings.
void MarkForms(IDocument* pDocument, const std::vector<ElementId>&) {
    // The list of changed ids is not consulted. A form whose key has not changed keeps its cached
    // body, so for such forms the pass mainly costs the building of keys.
    for (FamForm* pForm : pDocument->GetElementsOf<FamForm>()) pDocument->GetRegenerator()->RegenerateElement(pForm->GetElementId());
}

// Ties the pass to the lifetime of a static object: it is added during static initialization and
// removed on destruction, so the regenerator keeps no pointer to MarkForms afterwards. The
// registration must not depend on statics of other source files, whose initialization order is not
// fixed.
struct FormPassRegistration {
    FormPassRegistration() { IRegenerator::AddRegenerationPass(MarkForms); }
    ~FormPassRegistration() { IRegenerator::RemoveRegenerationPass(MarkForms); }
};
const FormPassRegistration s_formPass;

}  // namespace

namespace {

// A form moves with what it is made of: its sketch planes, the curves of its 3D paths, the
// instances of profile families it sweeps, its members; its body follows.
bool MoveForm(IElement* pElement, const Vector3d& vector, std::wstring* pErrorText, bool& moved) {
    // The return value says whether the element is a form and was handled here; whether the move
    // worked is reported through moved. For other elements moved is left as it was.
    const FamForm* pForm = pElement->QueryObject<FamForm>();
    if (!pForm) return false;
    IDocument* pDocument = pElement->GetDocument();
    // Sets keep a shared part from moving twice. If both members of a combination stand on one
    // plane, a move by (0, 0, 100) must shift that plane by 100, not 200.
    std::set<ElementId> planes, curves, profiles;
    // A work list replaces recursion, so combinations nested in combinations are opened until only
    // forms with their own sketches and profiles remain.
    std::vector<const FamForm*> todo = {pForm};
    while (!todo.empty()) {
        const FamForm* pNext = todo.back();
        todo.pop_back();
        if (const auto* pCombination = pNext->QueryObject<FamCombinationForm>()) {
            for (const ElementId& id : {pCombination->GetFirstFormId(), pCombination->GetSecondFormId()})
                if (const FamForm* pMember = ElementOfKind<FamForm>(pDocument, id)) todo.push_back(pMember);
            // A combination has no sketches of its own; its members carry all there is to move.
            continue;
        }
        // Unset instance ids may enter the set here; they are filtered out when the profiles are
        // moved.
        if (const auto* pSweep = pNext->QueryObject<FamSweep>()) profiles.insert(pSweep->GetInstanceIdOfProfileFamily());
        if (const auto* pLoft = pNext->QueryObject<FamSweptLoft>()) {
            profiles.insert(pLoft->GetInstanceIdOfProfileFamily1());
            profiles.insert(pLoft->GetInstanceIdOfProfileFamily2());
        }
        const auto* pGeneral = pNext->QueryObject<FamGeneralForm>();
        for (const ElementId& id : pGeneral ? pGeneral->GetSketchIds() : std::vector<ElementId>()) {
            // A path id may name a flat sketch or a 3D path, so both kinds are tried. A sketch is
            // moved through its plane, a 3D path curve by curve.
            if (const FamSketch* pSketch = ElementOfKind<FamSketch>(pDocument, id)) planes.insert(pSketch->GetSketchPlaneId());
            if (const FamPath3d* pPath = ElementOfKind<FamPath3d>(pDocument, id))
                for (const Fam3DSketchCurve* pCurve : pPath->GetCurves()) curves.insert(pCurve->GetElementId());
        }
    }
    moved = true;
    // One part that fails makes moved false, but the loops go on and the remaining parts are still
    // shifted.
    for (const ElementId& id : planes)
        if (!MoveUtils::MoveElement(pDocument->GetElement(id), vector, pErrorText)) moved = false;
    // Curves of a 3D path have no sketch plane to carry them, so their geometry is translated and
    // stored again. A curve that cannot be found or transformed counts as a failure; pCurve is
    // safe to use after the test because opMoved exists only if it does.
    for (const ElementId& id : curves) {
        auto* pCurve = ElementOfKind<FamSketchCurve>(pDocument, id);
        OwnerPtr<ICurve3d> opCurve = pCurve ? pCurve->GetCurve().GetCurve3d(pDocument) : nullptr;
        OwnerPtr<ICurve3d> opMoved = opCurve ? TransformCurve3d(*opCurve, Matrix4d::MakeTranslate(vector)) : nullptr;
        if (!opMoved || !pCurve->SetCurve(ElementCurve(std::move(opMoved)))) moved = false;
    }
    // Unlike a missing path curve, a profile that is unset or no longer an instance is no failure:
    // there is nothing to shift. Only a refused position is.
    for (const ElementId& id : profiles) {
        IElement* pProfile = id.IsValid() ? pDocument->GetElement(id) : nullptr;
        auto* pInstance = pProfile ? pProfile->QueryObject<IInstance>() : nullptr;
        if (pInstance && !pInstance->SetPosition(pInstance->GetPosition() + vector)) moved = false;
    }
    // The general message is used only if no text has been set yet, so a more specific reason from
    // MoveElement survives.
    if (!moved && pErrorText && pErrorText->empty()) *pErrorText = L"形体无法移动";
    return true;
}

// Keeps MoveForm registered for as long as the static object lives, in the same way as the
// regeneration pass above.
struct FormMoverRegistration {
    FormMoverRegistration() { MoveUtils::AddMover(MoveForm); }
    ~FormMoverRegistration() { MoveUtils::RemoveMover(MoveForm); }
};
const FormMoverRegistration s_formMover;

}  // namespace

// ---- TopologyNames ----

GraphicsNodeId TopologyNames::Find(const std::wstring& name) const {
    auto it = m_ids.find(name);
    return it == m_ids.end() ? GraphicsNodeId() : GraphicsNodeId(it->second);
}

// A known name keeps its id, which is what lets a rebuilt face be found again under the same id; a
// new name takes the counter's value. With next at 5 and side:31 at 4, adding side:31 gives 4,
// while adding side:40 gives 5 and leaves next at 6.
GraphicsNodeId TopologyNames::Add(const std::wstring& name) {
    auto it = m_ids.find(name);
    if (it != m_ids.end()) return GraphicsNodeId(it->second);
    m_ids[name] = m_next;
    return GraphicsNodeId(m_next++);
}

// Searches by value, so the cost grows with the table. An unknown id gives an empty string.
std::wstring TopologyNames::NameOf(const GraphicsNodeId& id) const {
    for (const auto& [name, value] : m_ids)
        if (value == id.AsInt64()) return name;
    return std::wstring();
}

// This text is both the saved form of the table and the tail of the body key, for example
// "next=6;side:31=4;side:40=5". The counter comes first because FromText looks for it only there.
std::wstring TopologyNames::ToText() const {
    std::wstring text = L"next=" + std::to_wstring(m_next);
    for (const auto& [name, id] : m_ids) text += L";" + name + L"=" + std::to_wstring(id);
    return text;
}

bool TopologyNames::FromText(const std::wstring& text) {
    // Everything is read into a local table and copied over at the end, so text that is refused
    // leaves the current names as they were.
    TopologyNames read;
    // Empty text is accepted and gives an empty table whose first new id will be 2.
    read.m_next = 2;
    size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        size_t end = text.find(L';', at);
        if (end == std::wstring::npos) end = text.size();
        const std::wstring item = text.substr(at, end - at);
        at = end + 1;
        // The number follows the last equals sign, so a name may itself contain one. A semicolon
        // cannot be part of a name, as it ends the item.
        const size_t eq = item.rfind(L'=');
        if (eq == std::wstring::npos || eq == 0) return false;
        wchar_t* pEnd = nullptr;
        const long long value = std::wcstoll(item.c_str() + eq + 1, &pEnd, 10);
        // Refuses a missing number, characters left after it and ids below 2.
        if (!pEnd || *pEnd || eq + 1 == item.size() || value < 2) return false;
        const std::wstring name = item.substr(0, eq);
        // Only the first item can be the counter; a later "next" is read as an ordinary name.
        // Without a leading counter m_next stays at 2, and any entry then fails the check below.
        if (first && name == L"next") read.m_next = value;
        else read.m_ids[name] = value;
        first = false;
    }
    // Each id must lie below the counter, or Add would later hand out an id already in use.
    // "next=5;side:31=5" is refused for this reason.
    for (const auto& entry : read.m_ids)
        if (entry.second >= read.m_next) return false;
    *this = read;
    return true;
}

// ---- FamForm ----

std::wstring FamForm::GetBodyKey() const { return GetInputKey() + L"|" + m_names.ToText(); }

// The key is computed afresh on each call, so the const getters notice changed inputs without
// being notified. A failed build is cached with its error as well and is not repeated until the
// key changes. The returned reference holds only while this entry stays in m_pCache; a later call
// may replace it.
const FamForm::Cache& FamForm::GetCache() const {
    const std::wstring key = GetBodyKey();
    if (m_pCache && m_pCache->key == key) return *m_pCache;
    auto pCache = std::make_shared<Cache>();
    pCache->key = key;
    pCache->built = BuildBody(m_names);
    if (pCache->built.pBody) {
        // The shape gets its own clone of the body and carries this element's id. After a failed
        // build pShape stays null, and so does the model shape.
        OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create();
        opShape->SetElementId(GetElementId());
        opShape->AddChild(pCache->built.pBody->GetGraphicsBRepBody()->Clone());
        pCache->pShape = std::shared_ptr<const IGraphicsElementShape>(opShape.ReleaseOwnership());
    }
    // The entry is replaced as a whole, never edited in place, so whoever still holds a shared
    // pointer to the old body keeps it intact.
    m_pCache = pCache;
    return *m_pCache;
}

// The pointer belongs to the cached body and can go stale when the inputs change and the body is
// next asked for. Callers that need it longer should hold GetFormBody's shared pointer.
const IGraphicsBRepBody* FamForm::GetGraphicsBRepBody() const {
    const Cache& cache = GetCache();
    return cache.built.pBody ? cache.built.pBody->GetGraphicsBRepBody() : nullptr;
}

std::shared_ptr<const FormBody> FamForm::GetFormBody() const { return GetCache().built.pBody; }

std::wstring FamForm::GetErrorText() const { return GetCache().built.error; }

bool FamForm::SetIsSubstraction(bool isVoid) { return SetField(m_isSubstraction, isVoid); }

// Outside a document the inputs cannot be looked up, so no build is attempted.
const IGraphicsElementShape* FamForm::GetElementModelShape() const {
    if (!GetDocument()) return nullptr;
    return GetCache().pShape.get();
}

void FamForm::Regenerate() {
    if (!GetDocument()) return;
    // Bindings are brought up to date before the key is computed, so the body is built with the
    // field values they leave behind.
    UpdateBindings();
    std::shared_ptr<const Cache> pCache;
    GetCache();
    // Holding the entry through a shared pointer keeps it alive while the names are stored, even
    // if the cache is replaced meanwhile.
    pCache = m_pCache;
    // BuildBody reports the names it ended with. If they match those already stored, there is
    // nothing to record and the cached key is still right.
    if (pCache->built.names == m_names) return;
    if (!SetField(m_names, pCache->built.names)) return;
    // The names are those the body was made with: it stays as it is.
    auto pRekeyed = std::make_shared<Cache>(*pCache);
    // The names are part of the key, so storing them alone would make the next query miss and
    // build again. If a first build adds six names to a table at next=2, the key's tail moves on
    // to next=8; the copied entry is filed under that new key.
    pRekeyed->key = GetBodyKey();
    m_pCache = pRekeyed;
}

// True means that creation has failed and the caller must return null. That covers a form the
// document did not accept and one without a body; the latter is deleted again, so a failed Create
// leaves no element behind and pForm must not be used afterwards. On success the topology names
// are recorded through Regenerate.
bool FamForm::RefuseUnbuilt(IDocument* pDocument, FamForm* pForm) {
    if (!pForm) return true;
    if (pForm->GetFormBody()) {
        pForm->Regenerate();
        return false;
    }
    // The error text is fetched before the deletion, while the form still exists.
    DBG_WARN(L"形体无法生成: " + pForm->GetErrorText(), L"tfam", L"2026-12-27");
    pDocument->DeleteElement(pForm->GetElementId());
    return true;
}

std::vector<ElementId> FamForm::WithBindingSources(const std::vector<ElementId>& ids) const {
    // The base version is named explicitly. The kinds override GetReferencedIds and call this
    // method from it, so a virtual call here would recurse without end.
    std::vector<ElementId> all = ParameterizedElement::GetReferencedIds();
    all.insert(all.begin(), ids.begin(), ids.end());
    return ValidElementIds(all);
}

void FamForm::WriteFields(pugi::xml_node& node) const {
    ParameterizedElement::WriteFields(node);
    // The flag is written only when true, so solid forms carry no entry for it.
    if (m_isSubstraction) WriteBool(node, "void", m_isSubstraction);
    WriteText(node, "topologyNames", m_names.ToText());
}

bool FamForm::ReadFields(const Reader& node) {
    std::wstring names;
    if (!ParameterizedElement::ReadFields(node) || !ReadBool(node, "void", m_isSubstraction) || !ReadText(node, "topologyNames", names))
        return false;
    // Empty text leaves the name table as it is; malformed text fails the whole read.
    return names.empty() || m_names.FromText(names);
}

// ---- FamGeneralForm ----

ElementId FamGeneralForm::GetAssociatedPlaneId() const {
    // A plane set explicitly wins over the sketches. Otherwise the first id of GetSketchIds
    // decides, which makes the order of that list matter; if that id is not a flat sketch, the
    // result is invalid.
    if (m_hasRelatedPlane) return m_relatedPlaneId;
    const std::vector<ElementId> sketches = GetSketchIds();
    const FamSketch* pSketch = sketches.empty() ? nullptr : ElementOfKind<FamSketch>(GetDocument(), sketches.front());
    return pSketch ? pSketch->GetSketchPlaneId() : ElementId();
}

namespace {

// The origin of the form's first sketch plane; false for a form without one.
bool FirstSketchOrigin(const FamGeneralForm& form, Vector3d& origin) {
    // Ids that are not sketches, such as a 3D path, are passed over, so the first usable plane may
    // belong to a later entry.
    for (const ElementId& id : form.GetSketchIds()) {
        const FamSketch* pSketch = ElementOfKind<FamSketch>(form.GetDocument(), id);
        const auto* pPlane = pSketch ? ElementOfKind<FamSketchPlane>(form.GetDocument(), pSketch->GetSketchPlaneId()) : nullptr;
        if (!pPlane) continue;
        origin = pPlane->GetPlane().GetOrigin();
        return true;
    }
    return false;
}

// Moves the form along the plane's normal until its first sketch plane's origin lies on the plane.
bool MoveOntoPlane(FamGeneralForm& form, const ElementId& planeId) {
    Coordinate3d plane;
    Vector3d origin;
    if (!ReferencePlaneUtils::GetPlaneCoordinate3d(form.GetDocument(), planeId, plane)) return false;
    // A form without a sketch plane has nothing to line up, which counts as success.
    if (!FirstSketchOrigin(form, origin)) return true;
    // The signed distance from the plane to the sketch origin. With the plane at height 0, its
    // normal (0, 0, 1) and the origin at height 300, the distance is 300 and the form moves by (0,
    // 0, -300). Offsets along the plane are kept.
    const double distance = (origin - plane.GetOrigin()).Dot(plane.GetZ());
    // Regenerate comes through here each time, so a form already in place must not be moved again.
    if (std::fabs(distance) < 1e-9) return true;
    return MoveUtils::MoveElement(&form, plane.GetZ() * -distance, nullptr);
}

}  // namespace

bool FamGeneralForm::SetAssociatedPlaneId(const ElementId& planeId) {
    Coordinate3d plane;
    // The plane is resolved before any field changes, so an id that names no plane leaves the form
    // untouched.
    if (!ReferencePlaneUtils::GetPlaneCoordinate3d(GetDocument(), planeId, plane)) return false;
    if (!ModifyFields([&] {
            m_hasRelatedPlane = 1;
            m_relatedPlaneId = planeId;
        }))
        return false;
    // The relation is already stored at this point; a false result here tells that the form could
    // not be brought onto the plane.
    return MoveOntoPlane(*this, planeId);
}

// Only the relation is dropped: the form stays where it is. Without a relation the call changes
// nothing and returns false.
bool FamGeneralForm::RemoveRelatedPlane() {
    if (!m_hasRelatedPlane) return false;
    return ModifyFields([&] {
        m_hasRelatedPlane = 0;
        m_relatedPlaneId = ElementId();
    });
}

void FamGeneralForm::Regenerate() {
    // Placement comes before the body is built, because moving the form changes the sketch planes
    // its key is made from. The result is not needed: a plane that cannot be resolved leaves the
    // form in place.
    if (m_hasRelatedPlane && GetDocument()) MoveOntoPlane(*this, m_relatedPlaneId);
    FamForm::Regenerate();
}

// Reports the related plane among the form's inputs, next to its sketches.
std::vector<ElementId> FamGeneralForm::WithRelatedPlane(std::vector<ElementId> ids) const {
    if (m_hasRelatedPlane && m_relatedPlaneId.IsValid()) ids.push_back(m_relatedPlaneId);
    return ids;
}

void FamGeneralForm::WriteFields(pugi::xml_node& node) const {
    FamForm::WriteFields(node);
    if (m_hasRelatedPlane) WriteId(node, "relatedPlane", m_relatedPlaneId);
}

bool FamGeneralForm::ReadFields(const Reader& node) {
    // Cleared first so that no earlier relation survives the read. The flag itself is not saved
    // but follows from whether an id was found.
    m_relatedPlaneId = ElementId();
    if (!FamForm::ReadFields(node) || !ReadId(node, "relatedPlane", m_relatedPlaneId)) return false;
    m_hasRelatedPlane = m_relatedPlaneId.IsValid() ? 1 : 0;
    return true;
}

// The ids come in ascending order, not in the order the curves meet, and axis lines are left out
// because they do not bound the form.
std::vector<ElementId> FamGeneralForm::GetSketchCurveIds() const {
    std::vector<ElementId> ids;
    for (const ElementId& sketchId : GetSketchIds())
        if (const FamSketch* pSketch = ElementOfKind<FamSketch>(GetDocument(), sketchId))
            for (const FamSketchCurve* pCurve : pSketch->GetCurves())
                if (!pCurve->IsAxis()) ids.push_back(pCurve->GetElementId());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// ---- FamExtrusion ----

FamExtrusion* FamExtrusion::Create(IDocument* pDocument, const ElementId& sketchId, double startOffset,
                                   double endOffset) {
    const FamSketch* pSketch = ElementOfKind<FamSketch>(pDocument, sketchId);
    DBG_WARN_AND_RETURN_UNLESS(pSketch, nullptr, L"pSketch无效", L"tfam", L"2026-12-27");
    DBG_WARN_AND_RETURN_UNLESS(IsModelValue(startOffset) && IsModelValue(endOffset), nullptr, L"拉伸的偏移无效",
                               L"tfam", L"2026-12-27");
    // The offsets may come in either order, as only the distance between them counts: 300 to 0 is
    // accepted, 5 to 5 is not.
    DBG_WARN_AND_RETURN_UNLESS(std::fabs(endOffset - startOffset) > Constants::LENGTH_EPS, nullptr, L"拉伸厚度为零",
                               L"tfam", L"2026-12-27");
    // The loops are fetched only for their state. A sketch that is not closed is refused here,
    // before an element has been added.
    std::vector<SketchPolygon> polygons;
    DBG_WARN_AND_RETURN_UNLESS(pSketch->GetPolygons(polygons) == ESS_Closed, nullptr, L"草图轮廓不封闭", L"tfam",
                               L"2026-12-27");
    OwnerPtr<FamExtrusion> opForm = NewOwnerPtr<FamExtrusion>();
    opForm->m_sketchId = sketchId;
    opForm->m_start = startOffset;
    opForm->m_end = endOffset;
    FamExtrusion* pForm = pDocument->AddElementOf(std::move(opForm));
    if (RefuseUnbuilt(pDocument, pForm)) return nullptr;
    return pForm;
}

// The setters check one value at a time: its size and that it is finite. The thickness between the
// two offsets is tested in Create.
bool FamExtrusion::SetStartOffset(double offset) { return IsModelValue(offset) && SetField(m_start, offset); }
bool FamExtrusion::SetEndOffset(double offset) { return IsModelValue(offset) && SetField(m_end, offset); }

ElementId FamExtrusion::GetSketchIdOfFace(const GraphicsNodeId& faceId) const {
    std::shared_ptr<const FormBody> pBody = GetFormBody();
    const FormBody::Face* pFace = pBody ? pBody->FindFace(faceId) : nullptr;
    // Only side faces come from a sketch curve and are named with this prefix at the very start.
    // Other faces, or an id the body does not know, give an invalid id.
    if (!pFace || pFace->name.rfind(L"side:", 0) != 0) return ElementId();
    return m_sketchId;
}

std::vector<ElementId> FamExtrusion::GetReferencedIds() const { return WithRelatedPlane(WithBindingSources({m_sketchId})); }

// StartEndValue and SetStartEnd go by position, so the start must stay first. Swapping the entries
// would exchange the two offsets for whoever reads or sets them by identity.
std::vector<UniIdentity> FamExtrusion::GetFieldParameterUids() const {
    return {GetParamDef_ExtrusionStartOffsetBuiltInParameter(), GetParamDef_ExtrusionEndOffsetBuiltInParameter()};
}

bool FamExtrusion::GetFieldValue(const UniIdentity& uid, double& value) const {
    return StartEndValue(GetFieldParameterUids(), uid, m_start, m_end, value);
}
bool FamExtrusion::SetFieldValue(const UniIdentity& uid, double value) {
    return SetStartEnd(*this, GetFieldParameterUids(), uid, value, &FamExtrusion::SetStartOffset, &FamExtrusion::SetEndOffset);
}

// A value that shapes the body has to appear here, since the cached body is rebuilt only when this
// text or the names change. The leading word keeps the keys of different kinds apart.
std::wstring FamExtrusion::GetInputKey() const {
    return L"extrusion " + Number(m_start) + L" " + Number(m_end) + L" " + SketchInputKey(GetDocument(), m_sketchId);
}

void FamExtrusion::WriteFields(pugi::xml_node& node) const {
    FamGeneralForm::WriteFields(node);
    WriteId(node, "sketch", m_sketchId);
    WriteDouble(node, "startOffset", m_start);
    WriteDouble(node, "endOffset", m_end);
}

bool FamExtrusion::ReadFields(const Reader& node) {
    // The chain stops at the first entry that cannot be read, so a false result can leave some
    // fields already overwritten.
    return FamGeneralForm::ReadFields(node) && ReadId(node, "sketch", m_sketchId) && ReadDouble(node, "startOffset", m_start) &&
           ReadDouble(node, "endOffset", m_end);
}

// ---- FamBlend ----

namespace {

// A null sketch counts as not closed. The polygons are discarded, as only the state matters here.
bool HasClosedLoops(const FamSketch* pSketch) {
    std::vector<SketchPolygon> polygons;
    return pSketch && pSketch->GetPolygons(polygons) == ESS_Closed;
}

void WriteInts(pugi::xml_node& node, const char* name, const std::vector<int>& values) {
    // An empty list writes no entry at all; otherwise the numbers are separated by single blanks,
    // as in "0 1 2".
    if (values.empty()) return;
    std::wstring text;
    for (int v : values) text += (text.empty() ? L"" : L" ") + std::to_wstring(v);
    WriteText(node, name, text);
}

bool ReadInts(const Reader& node, const char* name, std::vector<int>& values) {
    std::wstring text;
    if (!ReadText(node, name, text)) return false;
    values.clear();
    const wchar_t* p = text.c_str();
    while (*p) {
        wchar_t* pEnd = nullptr;
        const long value = std::wcstol(p, &pEnd, 10);
        // If no digits were consumed, the text is not a number and the read fails. Returning here
        // also keeps the loop from standing still on the same character.
        if (pEnd == p) return false;
        values.push_back(static_cast<int>(value));
        // Blanks are skipped after each number so that a trailing one ends the loop; left in
        // place, it would be taken for a missing number and fail the read.
        p = pEnd;
        while (*p == L' ') ++p;
    }
    return true;
}

}  // namespace

FamBlend* FamBlend::Create(IDocument* pDocument, const ElementId& topSketchId, const ElementId& bottomSketchId,
                           double startOffset, double endOffset) {
    const FamSketch* pTop = ElementOfKind<FamSketch>(pDocument, topSketchId);
    const FamSketch* pBottom = ElementOfKind<FamSketch>(pDocument, bottomSketchId);
    // The two ends need separate sketches, so the same id given twice is refused along with a
    // missing one.
    DBG_WARN_AND_RETURN_UNLESS(pTop && pBottom && topSketchId != bottomSketchId, nullptr, L"融合的草图无效", L"tfam",
                               L"2026-12-27");
    DBG_WARN_AND_RETURN_UNLESS(IsModelValue(startOffset) && IsModelValue(endOffset), nullptr, L"融合的偏移无效",
                               L"tfam", L"2026-12-27");
    DBG_WARN_AND_RETURN_UNLESS(HasClosedLoops(pTop) && HasClosedLoops(pBottom), nullptr, L"草图轮廓不封闭", L"tfam",
                               L"2026-12-27");
    OwnerPtr<FamBlend> opForm = NewOwnerPtr<FamBlend>();
    opForm->m_topSketchId = topSketchId;
    opForm->m_bottomSketchId = bottomSketchId;
    opForm->m_start = startOffset;
    opForm->m_end = endOffset;
    FamBlend* pForm = pDocument->AddElementOf(std::move(opForm));
    // The last gate: two sketches may each be closed and still give no body together, in which
    // case the new element is removed again.
    if (RefuseUnbuilt(pDocument, pForm)) return nullptr;
    return pForm;
}

bool FamBlend::SetStartOffset(double offset) { return IsModelValue(offset) && SetField(m_start, offset); }
bool FamBlend::SetEndOffset(double offset) { return IsModelValue(offset) && SetField(m_end, offset); }
bool FamBlend::SetBottomVertexIndexPairArrayFromRevit(const std::vector<int>& pairs) { return SetField(m_bottomPairs, pairs); }
bool FamBlend::SetTopVertexIndexPairArrayFromRevit(const std::vector<int>& pairs) { return SetField(m_topPairs, pairs); }
bool FamBlend::SetUseVertexConnectionMapFromRevit(bool use) { return SetField(m_useMap, use); }

std::vector<ElementId> FamBlend::GetReferencedIds() const { return WithRelatedPlane(WithBindingSources({m_bottomSketchId, m_topSketchId})); }

std::vector<UniIdentity> FamBlend::GetFieldParameterUids() const {
    return {GetParamDef_BlendStartOffsetBuiltInParameter(), GetParamDef_BlendEndOffsetBuiltInParameter()};
}

bool FamBlend::GetFieldValue(const UniIdentity& uid, double& value) const {
    return StartEndValue(GetFieldParameterUids(), uid, m_start, m_end, value);
}
bool FamBlend::SetFieldValue(const UniIdentity& uid, double value) {
    return SetStartEnd(*this, GetFieldParameterUids(), uid, value, &FamBlend::SetStartOffset, &FamBlend::SetEndOffset);
}

std::wstring FamBlend::GetInputKey() const {
    // The bottom sketch stands before the top one, so exchanging the two yields a different key
    // and a new body.
    return L"blend " + Number(m_start) + L" " + Number(m_end) + L" " + SketchInputKey(GetDocument(), m_bottomSketchId) +
           L" " + SketchInputKey(GetDocument(), m_topSketchId);
}

void FamBlend::WriteFields(pugi::xml_node& node) const {
    FamGeneralForm::WriteFields(node);
    WriteId(node, "bottomSketch", m_bottomSketchId);
    WriteId(node, "topSketch", m_topSketchId);
    WriteDouble(node, "startOffset", m_start);
    WriteDouble(node, "endOffset", m_end);
    WriteInts(node, "bottomPairs", m_bottomPairs);
    WriteInts(node, "topPairs", m_topPairs);
    if (m_useMap) WriteBool(node, "useVertexMap", m_useMap);
}

bool FamBlend::ReadFields(const Reader& node) {
    return FamGeneralForm::ReadFields(node) && ReadId(node, "bottomSketch", m_bottomSketchId) &&
           ReadId(node, "topSketch", m_topSketchId) && ReadDouble(node, "startOffset", m_start) &&
           ReadDouble(node, "endOffset", m_end) && ReadInts(node, "bottomPairs", m_bottomPairs) &&
           ReadInts(node, "topPairs", m_topPairs) && ReadBool(node, "useVertexMap", m_useMap);
}

// ---- FamRevolution ----

FamRevolution* FamRevolution::Create(IDocument* pDocument, const ElementId& sketchId, double startAngle,
                                     double endAngle) {
    const FamSketch* pSketch = ElementOfKind<FamSketch>(pDocument, sketchId);
    DBG_WARN_AND_RETURN_UNLESS(pSketch, nullptr, L"pSketch无效", L"tfam", L"2026-12-27");
    // Angles are in radians. Only the span is limited, to one full turn in either direction, while
    // the start itself may be any finite number. The tolerance lets 0 to 2π through despite
    // rounding.
    DBG_WARN_AND_RETURN_UNLESS(std::isfinite(startAngle) && std::isfinite(endAngle) &&
                                   std::fabs(endAngle - startAngle) <= Constants::MATH_2PI + Constants::ANGLE_EPS,
                               nullptr, L"旋转的角度无效", L"tfam", L"2026-12-27");
    DBG_WARN_AND_RETURN_UNLESS(std::fabs(endAngle - startAngle) > Constants::ANGLE_EPS, nullptr, L"旋转角度为零", L"tfam",
                               L"2026-12-27");
    DBG_WARN_AND_RETURN_UNLESS(HasClosedLoops(pSketch), nullptr, L"草图轮廓不封闭", L"tfam", L"2026-12-27");
    OwnerPtr<FamRevolution> opForm = NewOwnerPtr<FamRevolution>();
    opForm->m_sketchId = sketchId;
    opForm->m_start = startAngle;
    opForm->m_end = endAngle;
    // The inner function gives the id of the first axis curve or an invalid id, which
    // ElementOfKind turns into null. One test thus covers a sketch without an axis, and it runs
    // before the element is added.
    DBG_WARN_AND_RETURN_UNLESS(ElementOfKind<FamSketchCurve>(pDocument, [&] {
                                   for (const FamSketchCurve* pCurve : pSketch->GetCurves())
                                       if (pCurve->IsAxis()) return pCurve->GetElementId();
                                   return ElementId();
                               }()),
                               nullptr, L"旋转草图没有轴线", L"tfam", L"2026-12-27");
    FamRevolution* pForm = pDocument->AddElementOf(std::move(opForm));
    if (RefuseUnbuilt(pDocument, pForm)) return nullptr;
    return pForm;
}

ElementId FamRevolution::GetAxisCurveId() const {
    const FamSketch* pSketch = ElementOfKind<FamSketch>(GetDocument(), m_sketchId);
    if (!pSketch) return ElementId();
    // Only a straight line can serve here: a curve marked as axis but of another shape is passed
    // over.
    for (const FamSketchCurve* pCurve : pSketch->GetCurves())
        if (pCurve->IsAxis() && dynamic_cast<const ILine2d*>(pCurve->GetCurve2d())) return pCurve->GetElementId();
    return ElementId();
}

// Any finite angle is taken, negative or beyond a full turn. The span between the two angles is
// checked in Create.
bool FamRevolution::SetStartAngle(double angle) { return std::isfinite(angle) && SetField(m_start, angle); }
bool FamRevolution::SetEndAngle(double angle) { return std::isfinite(angle) && SetField(m_end, angle); }

bool FamRevolution::RegenerateCenterSketch(IDocument* pDocument) {
    // The form must belong to the given document and have a straight axis; otherwise nothing is
    // regenerated.
    if (!pDocument || pDocument != GetDocument() || !GetAxisCurveId().IsValid()) return false;
    pDocument->GetRegenerator()->RegenerateElement(GetElementId());
    // Success is judged by the outcome: true only if the form has a body after regeneration.
    return GetFormBody() != nullptr;
}

std::vector<ElementId> FamRevolution::GetReferencedIds() const { return WithRelatedPlane(WithBindingSources({m_sketchId})); }

std::vector<UniIdentity> FamRevolution::GetFieldParameterUids() const {
    return {GetParamDef_RevolutionStartAngleBuiltInParameter(), GetParamDef_RevolutionEndAngleBuiltInParameter()};
}

bool FamRevolution::GetFieldValue(const UniIdentity& uid, double& value) const {
    return StartEndValue(GetFieldParameterUids(), uid, m_start, m_end, value);
}
bool FamRevolution::SetFieldValue(const UniIdentity& uid, double value) {
    return SetStartEnd(*this, GetFieldParameterUids(), uid, value, &FamRevolution::SetStartAngle, &FamRevolution::SetEndAngle);
}

std::wstring FamRevolution::GetInputKey() const {
    return L"revolution " + Number(m_start) + L" " + Number(m_end) + L" " + SketchInputKey(GetDocument(), m_sketchId);
}

void FamRevolution::WriteFields(pugi::xml_node& node) const {
    FamGeneralForm::WriteFields(node);
    WriteId(node, "sketch", m_sketchId);
    WriteDouble(node, "startAngle", m_start);
    WriteDouble(node, "endAngle", m_end);
}

bool FamRevolution::ReadFields(const Reader& node) {
    return FamGeneralForm::ReadFields(node) && ReadId(node, "sketch", m_sketchId) && ReadDouble(node, "startAngle", m_start) &&
           ReadDouble(node, "endAngle", m_end);
}

// ---- FamCombinationForm ----

FamCombinationForm* FamCombinationForm::Create(IDocument* pDocument, const ElementId& firstId,
                                               const ElementId& secondId, int operation) {
    // Both members must already be forms in this document and must differ, as a form cannot be
    // combined with itself.
    DBG_WARN_AND_RETURN_UNLESS(ElementOfKind<FamForm>(pDocument, firstId) && ElementOfKind<FamForm>(pDocument, secondId) &&
                                   firstId != secondId,
                               nullptr, L"组合的形体无效", L"tfam", L"2026-12-27");
    DBG_WARN_AND_RETURN_UNLESS(operation == static_cast<int>(BooleanOperationTypes::Join) ||
                                   operation == static_cast<int>(BooleanOperationTypes::Cut),
                               nullptr, L"布尔运算类型无效", L"tfam", L"2026-12-27");
    OwnerPtr<FamCombinationForm> opForm = NewOwnerPtr<FamCombinationForm>();
    opForm->m_first = firstId;
    opForm->m_second = secondId;
    opForm->m_operation = operation;
    FamCombinationForm* pForm = pDocument->AddElementOf(std::move(opForm));
    // A combination stays in the document even when its body cannot be built; GetErrorText then
    // tells why. The other kinds delete such an element when their inputs were complete.
    if (pForm) pForm->Regenerate();
    return pForm;
}

std::vector<ElementId> FamCombinationForm::GetReferencedIds() const { return WithBindingSources({m_first, m_second}); }

// Each member contributes its own body key, so a moved sketch deep inside nested combinations
// changes the keys all the way up. The void or solid mark is added because a member's own key does
// not hold it, and a lost member reads "none". Members must not lead back to this form, since the
// key is built recursively through them.
std::wstring FamCombinationForm::GetInputKey() const {
    std::wstring key = L"combination " + std::to_wstring(m_operation);
    for (const ElementId& id : {m_first, m_second}) {
        const FamForm* pMember = ElementOfKind<FamForm>(GetDocument(), id);
        key += L" [" + std::to_wstring(id.AsInt64()) + L" " +
               (pMember ? (pMember->IsSubstraction() ? L"void " : L"solid ") + pMember->GetBodyKey() : L"none") + L"]";
    }
    return key;
}

void FamCombinationForm::WriteFields(pugi::xml_node& node) const {
    FamForm::WriteFields(node);
    WriteId(node, "first", m_first);
    WriteId(node, "second", m_second);
    WriteInt(node, "operation", m_operation);
}

bool FamCombinationForm::ReadFields(const Reader& node) {
    return FamForm::ReadFields(node) && ReadId(node, "first", m_first) && ReadId(node, "second", m_second) &&
           ReadInt(node, "operation", m_operation);
}

// ---- FamSweep ----

namespace {

// The curves of a path sketch or a 3D path, by id.
std::vector<FamSketchCurve*> PathCurves(const IDocument* pDocument, const ElementId& pathId) {
    // The order is by element id, not along the path, and a sweep's location index counts in this
    // order. An id that is neither a sketch nor a 3D path gives an empty list, which the Create
    // methods treat as an invalid path.
    std::vector<FamSketchCurve*> curves;
    if (const FamSketch* pSketch = ElementOfKind<FamSketch>(pDocument, pathId)) {
        for (FamSketchCurve* pCurve : pSketch->GetCurves())
            if (!pCurve->IsAxis()) curves.push_back(pCurve);
    } else if (const FamPath3d* pPath = ElementOfKind<FamPath3d>(pDocument, pathId)) {
        for (Fam3DSketchCurve* pCurve : pPath->GetCurves()) curves.push_back(pCurve);
    }
    std::sort(curves.begin(), curves.end(),
              [](const FamSketchCurve* a, const FamSketchCurve* b) { return a->GetElementId() < b->GetElementId(); });
    return curves;
}

// The unit tangent of a curve at its middle, in its direction.
Vector3d MiddleTangent(const ICurve3d& curve) {
    if (const auto* pArc = dynamic_cast<const IArc3d*>(&curve)) {
        // The normal crossed with the radius points counterclockwise: normal (0, 0, 1) and radius
        // (1, 0, 0) give (0, 1, 0). A clockwise arc runs the other way, so its tangent is
        // reversed.
        const Vector3d radius = pArc->GetMiddlePoint() - pArc->GetCenter();
        const Vector3d t = pArc->GetNormal().Cross(radius).Normalized();
        return pArc->IsCounterClockwise() ? t : t * -1.0;
    }
    // The chord from start to end, which for a straight line is the tangent itself.
    return (curve.GetEndPoint() - curve.GetStartPoint()).Normalized();
}

std::wstring PathInputKey(const IDocument* pDocument, const ElementId& pathId) {
    std::wstring key;
    // A flat path adds its plane, which later orients the profile. A 3D path has none and is
    // described by its curves alone.
    if (ElementOfKind<FamSketch>(pDocument, pathId)) key += SketchInputKey(pDocument, pathId);
    for (const FamSketchCurve* pCurve : PathCurves(pDocument, pathId)) {
        OwnerPtr<ICurve3d> opCurve = pCurve->GetCurve().GetCurve3d(pDocument);
        key += L"c" + std::to_wstring(pCurve->GetElementId().AsInt64()) + L":";
        if (opCurve) key += PointKey(opCurve->GetStartPoint()) + PointKey(opCurve->GetMiddlePoint()) + PointKey(opCurve->GetEndPoint());
    }
    return key;
}

// The curves of a path in chain order: a path sketch's chains, a 3D path's curves from the end
// that no other curve meets.
std::vector<ElementId> ChainedPathCurveIds(const IDocument* pDocument, const ElementId& pathId) {
    std::vector<ElementId> ids;
    if (const FamSketch* pSketch = ElementOfKind<FamSketch>(pDocument, pathId)) {
        // The state returned by GetPolygons is not looked at, because a path may be open as well
        // as closed.
        std::vector<SketchPolygon> chains;
        pSketch->GetPolygons(chains);
        for (const SketchPolygon& chain : chains) ids.insert(ids.end(), chain.curveIds.begin(), chain.curveIds.end());
        return ids;
    }
    std::vector<FamSketchCurve*> curves = PathCurves(pDocument, pathId);
    auto meets = [](const Vector3d& a, const Vector3d& b) { return (a - b).Length() <= Constants::LENGTH_EPS; };
    // Remains 0 if each curve's start meets another curve, as on a closed path drawn in one
    // direction; the walk then begins at the curve with the lowest id.
    size_t first = 0;
    for (size_t i = 0; i < curves.size(); ++i) {
        bool joined = false;
        for (size_t j = 0; j < curves.size(); ++j)
            if (i != j && (meets(curves[i]->GetStartPoint(), curves[j]->GetStartPoint()) ||
                           meets(curves[i]->GetStartPoint(), curves[j]->GetEndPoint())))
                joined = true;
        if (!joined) {
            first = i;
            break;
        }
    }
    std::vector<bool> used(curves.size(), false);
    // Steps from curve to curve through shared end points, in either drawing direction, never
    // returning to a used one. Take 11 from 0 to 1, 12 from 2 to 3 and 13 from 1 to 2: the start
    // of 11 is free, 13 touches it at 1 and 12 follows at 2, giving 11, 13, 12.
    for (size_t at = first; at < curves.size() && !used[at];) {
        used[at] = true;
        ids.push_back(curves[at]->GetElementId());
        size_t next = curves.size();
        for (size_t j = 0; j < curves.size(); ++j)
            if (!used[j] && (meets(curves[at]->GetEndPoint(), curves[j]->GetStartPoint()) ||
                             meets(curves[at]->GetEndPoint(), curves[j]->GetEndPoint()) ||
                             meets(curves[at]->GetStartPoint(), curves[j]->GetStartPoint()) ||
                             meets(curves[at]->GetStartPoint(), curves[j]->GetEndPoint())))
                next = j;
        at = next;
    }
    // Curves the walk did not reach are appended in id order, so no curve of the path is lost from
    // the result.
    for (size_t i = 0; i < curves.size(); ++i)
        if (!used[i]) ids.push_back(curves[i]->GetElementId());
    return ids;
}

// The plane normal to a curve at a point of it: Z along the tangent, Y the path sketch's normal
// made perpendicular (another axis for a 3D path or a tangent along it).
bool PlaneAcross(const IDocument* pDocument, const ElementId& pathId, const Vector3d& origin, const Vector3d& tangent,
                 Coordinate3d& plane) {
    const Vector3d z = tangent.Normalized();
    Vector3d y;
    if (const FamSketch* pSketch = ElementOfKind<FamSketch>(pDocument, pathId))
        if (const FamSketchPlane* pPlane = pSketch->GetSketchPlane()) y = pPlane->GetPlane().GetZ();
    // Without a sketch normal, or with one almost parallel to the tangent, nothing usable would
    // remain after the projection below. World Z steps in, or world X if the tangent is itself
    // within about 26 degrees of Z, where its Z component reaches 0.9.
    if (y.IsZero() || std::fabs(y.Dot(z)) > 1 - Constants::ANGLE_EPS)
        y = std::fabs(z.Z()) < 0.9 ? Vector3d::UnitZ() : Vector3d::UnitX();
    // Takes away the part of y that runs along the tangent. For z (1, 0, 0) and a path normal (0,
    // 0, 1) nothing is removed, and the X axis becomes y cross z, that is (0, 1, 0), which makes a
    // right-handed system.
    y = (y - z * y.Dot(z)).Normalized();
    // A tangent of zero length, as from a curve whose start and end coincide, gives no plane.
    if (z.IsZero() || y.IsZero()) return false;
    plane = Coordinate3d(origin, y.Cross(z), y);
    return true;
}

}  // namespace

FamSweep* FamSweep::Create(IDocument* pDocument, const ElementId& pathId, const ElementId& profileSketchId,
                           int locationIndex, SweepProfilePlaneLocationTypes locationType) {
    const std::vector<FamSketchCurve*> curves = PathCurves(pDocument, pathId);
    DBG_WARN_AND_RETURN_UNLESS(!curves.empty(), nullptr, L"放样路径无效", L"tfam", L"2026-12-27");
    // The index refers to the id-ordered list of PathCurves: a path of three curves takes 0 to 2.
    DBG_WARN_AND_RETURN_UNLESS(locationIndex >= 0 && locationIndex < static_cast<int>(curves.size()), nullptr,
                               L"轮廓位置无效", L"tfam", L"2026-12-27");
    // No profile sketch is allowed, since one can be set later or a profile instance used instead.
    // An id that is valid but names no sketch is an error.
    DBG_WARN_AND_RETURN_UNLESS(!profileSketchId.IsValid() || ElementOfKind<FamSketch>(pDocument, profileSketchId),
                               nullptr, L"放样轮廓无效", L"tfam", L"2026-12-27");
    OwnerPtr<FamSweep> opForm = NewOwnerPtr<FamSweep>();
    opForm->m_pathId = pathId;
    opForm->m_profileSketchId = profileSketchId;
    opForm->m_locationIndex = locationIndex;
    opForm->m_locationType = static_cast<int>(locationType);
    FamSweep* pForm = pDocument->AddElementOf(std::move(opForm));
    if (!pForm) return nullptr;
    // Without a profile there may be nothing to build yet, so the form is kept regardless. With
    // one given, the body must come out or the form is removed.
    if (!profileSketchId.IsValid()) {
        pForm->Regenerate();
        return pForm;
    }
    if (RefuseUnbuilt(pDocument, pForm)) return nullptr;
    return pForm;
}

// The profile setters store the id as it is given; whether it can be swept shows when the body is
// next built.
bool FamSweep::SetProfileSketchId(const ElementId& id) { return SetField(m_profileSketchId, id); }
bool FamSweep::SetInstanceIdOfProfileFamily(const ElementId& id) { return SetField(m_profileInstanceId, id); }
bool FamSweep::SetIsEditingSweep(bool editing) { return SetField(m_editing, editing); }

// The profile comes before the path because the associated plane is taken from the first entry.
// With no profile sketch the path moves to the front.
std::vector<ElementId> FamSweep::GetSketchIds() const { return ValidElementIds({m_profileSketchId, m_pathId}); }

std::vector<ElementId> FamSweep::GetPathCurveIds() const { return ChainedPathCurveIds(GetDocument(), m_pathId); }

bool FamSweep::ComputeProfilePlane(Coordinate3d& plane) const {
    const std::vector<FamSketchCurve*> curves = PathCurves(GetDocument(), m_pathId);
    // Checked again although Create did so, because the path may have lost curves since.
    if (m_locationIndex < 0 || m_locationIndex >= static_cast<int>(curves.size())) return false;
    OwnerPtr<ICurve3d> opCurve = curves[m_locationIndex]->GetCurve().GetCurve3d(GetDocument());
    if (!opCurve) return false;
    // The profile stands at the middle of the chosen curve, across its direction there.
    return PlaneAcross(GetDocument(), m_pathId, opCurve->GetMiddlePoint(), MiddleTangent(*opCurve), plane);
}

std::vector<ElementId> FamSweep::GetReferencedIds() const {
    return WithRelatedPlane(WithBindingSources({m_pathId, m_profileSketchId, m_profileInstanceId}));
}

std::wstring FamSweep::GetInputKey() const {
    return L"sweep " + std::to_wstring(m_locationIndex) + L" path " + PathInputKey(GetDocument(), m_pathId) +
           L" profile " + ProfileInputKey(GetDocument(), m_profileSketchId, m_profileInstanceId);
}

void FamSweep::WriteFields(pugi::xml_node& node) const {
    FamGeneralForm::WriteFields(node);
    // The path and location index are always written; the entries below appear only when they
    // differ from their empty or zero state.
    WriteId(node, "path", m_pathId);
    if (m_profileSketchId.IsValid()) WriteId(node, "profileSketch", m_profileSketchId);
    WriteInt(node, "locationIndex", m_locationIndex);
    if (m_locationType) WriteInt(node, "locationType", m_locationType);
    if (m_profileInstanceId.IsValid()) WriteId(node, "profileInstance", m_profileInstanceId);
    if (m_editing) WriteBool(node, "editing", m_editing);
}

bool FamSweep::ReadFields(const Reader& node) {
    return FamGeneralForm::ReadFields(node) && ReadId(node, "path", m_pathId) && ReadId(node, "profileSketch", m_profileSketchId) &&
           ReadInt(node, "locationIndex", m_locationIndex) && ReadInt(node, "locationType", m_locationType) &&
           ReadId(node, "profileInstance", m_profileInstanceId) && ReadBool(node, "editing", m_editing);
}

// ---- FamSweptLoft ----

FamSweptLoft* FamSweptLoft::Create(IDocument* pDocument, const ElementId& profileSketch1Id,
                                   const ElementId& profileSketch2Id, const ElementId& pathId) {
    DBG_WARN_AND_RETURN_UNLESS(!PathCurves(pDocument, pathId).empty(), nullptr, L"放样路径无效", L"tfam", L"2026-12-27");
    for (const ElementId& id : {profileSketch1Id, profileSketch2Id})
        DBG_WARN_AND_RETURN_UNLESS(!id.IsValid() || ElementOfKind<FamSketch>(pDocument, id), nullptr, L"放样轮廓无效",
                                   L"tfam", L"2026-12-27");
    OwnerPtr<FamSweptLoft> opForm = NewOwnerPtr<FamSweptLoft>();
    opForm->m_pathId = pathId;
    opForm->m_profile1 = profileSketch1Id;
    opForm->m_profile2 = profileSketch2Id;
    FamSweptLoft* pForm = pDocument->AddElementOf(std::move(opForm));
    if (!pForm) return nullptr;
    // If either profile sketch is still open the form is kept without demanding a body, so
    // profiles can be supplied afterwards. With both given, a form that cannot be built is
    // removed.
    if (!profileSketch1Id.IsValid() || !profileSketch2Id.IsValid()) {
        pForm->Regenerate();
        return pForm;
    }
    if (RefuseUnbuilt(pDocument, pForm)) return nullptr;
    return pForm;
}

bool FamSweptLoft::SetProfileSketch1Id(const ElementId& id) { return SetField(m_profile1, id); }
bool FamSweptLoft::SetProfileSketch2Id(const ElementId& id) { return SetField(m_profile2, id); }
bool FamSweptLoft::SetInstanceIdOfProfileFamily1(const ElementId& id) { return SetField(m_instance1, id); }
bool FamSweptLoft::SetInstanceIdOfProfileFamily2(const ElementId& id) { return SetField(m_instance2, id); }
bool FamSweptLoft::SetIsEditingSweptLoft(bool editing) { return SetField(m_editing, editing); }

// Profile 1 leads, so its sketch plane is the associated plane as long as none is set explicitly.
std::vector<ElementId> FamSweptLoft::GetSketchIds() const { return ValidElementIds({m_profile1, m_profile2, m_pathId}); }

std::vector<ElementId> FamSweptLoft::GetPathCurveIds() const { return ChainedPathCurveIds(GetDocument(), m_pathId); }

bool FamSweptLoft::ComputeProfilePlane(Coordinate3d& plane, bool first) const {
    // Chain order is needed here, unlike in FamSweep: the first and last ids are the two ends of
    // the path, whatever their element ids.
    const std::vector<ElementId> ids = GetPathCurveIds();
    if (ids.empty()) return false;
    const FamSketchCurve* pEnd = ElementOfKind<FamSketchCurve>(GetDocument(), first ? ids.front() : ids.back());
    // The neighbour is the second curve when looking at the first end and the second to last at
    // the other. A path of one curve has none, and its own start and end then serve.
    const FamSketchCurve* pNext = ids.size() > 1 ? ElementOfKind<FamSketchCurve>(GetDocument(), first ? ids[1] : ids[ids.size() - 2]) : nullptr;
    if (!pEnd) return false;
    // The end of the path is the curve's end that its neighbour does not meet.
    auto meets = [pNext](const Vector3d& p) {
        return pNext && ((pNext->GetStartPoint() - p).Length() <= Constants::LENGTH_EPS ||
                         (pNext->GetEndPoint() - p).Length() <= Constants::LENGTH_EPS);
    };
    // A curve may be drawn against the path. For curves from 0 to 1 and from 2 to 1, the last
    // one's start at 2 meets nothing, so it is the path's end; its tangent points back towards 1
    // and is turned round below.
    const bool atStart = pNext ? !meets(pEnd->GetStartPoint()) : first;
    const double parameter = atStart ? pEnd->GetStartLimit() : pEnd->GetEndLimit();
    Vector3d tangent = pEnd->GetTangentAt(parameter);
    // Z runs along the path, from profile 1 to profile 2.
    if (atStart != first) tangent = tangent * -1.0;
    return PlaneAcross(GetDocument(), m_pathId, pEnd->GetPointAt(parameter), tangent, plane);
}

std::vector<ElementId> FamSweptLoft::GetReferencedIds() const {
    return WithRelatedPlane(WithBindingSources({m_pathId, m_profile1, m_profile2, m_instance1, m_instance2}));
}

std::wstring FamSweptLoft::GetInputKey() const {
    return L"swept blend path " + PathInputKey(GetDocument(), m_pathId) + L" profiles " +
           ProfileInputKey(GetDocument(), m_profile1, m_instance1) + L" " + ProfileInputKey(GetDocument(), m_profile2, m_instance2);
}

void FamSweptLoft::WriteFields(pugi::xml_node& node) const {
    FamGeneralForm::WriteFields(node);
    WriteId(node, "path", m_pathId);
    if (m_profile1.IsValid()) WriteId(node, "profileSketch1", m_profile1);
    if (m_profile2.IsValid()) WriteId(node, "profileSketch2", m_profile2);
    if (m_instance1.IsValid()) WriteId(node, "profileInstance1", m_instance1);
    if (m_instance2.IsValid()) WriteId(node, "profileInstance2", m_instance2);
    if (m_editing) WriteBool(node, "editing", m_editing);
}

bool FamSweptLoft::ReadFields(const Reader& node) {
    return FamGeneralForm::ReadFields(node) && ReadId(node, "path", m_pathId) && ReadId(node, "profileSketch1", m_profile1) &&
           ReadId(node, "profileSketch2", m_profile2) && ReadId(node, "profileInstance1", m_instance1) &&
           ReadId(node, "profileInstance2", m_instance2) && ReadBool(node, "editing", m_editing);
}

// ---- FamFormUtility ----

OwnerPtr<IGraphicsNodeReference> FamFormUtility::GetOriginNodeReference(const FamForm* pForm,
                                                                        const GraphicsNodeId& faceId) {
    // A side face is traced back to the sketch curve that made it, so the reference is tied to the
    // curve rather than to the face. A face without such a curve is referred to directly on the
    // form.
    if (!pForm) return nullptr;
    std::shared_ptr<const FormBody> pBody = pForm->GetFormBody();
    const FormBody::Face* pFace = pBody ? pBody->FindFace(faceId) : nullptr;
    if (!pFace) return nullptr;
    // "side:<curve id>", or a member's side "<member id>/side:<curve id>".
    const size_t at = pFace->name.find(L"side:");
    // The prefix must open the name or follow a slash, so text that merely contains it does not
    // count. In "12/side:31" it is found at index 3 after the slash, and the five characters of
    // "side:" are skipped to read 31.
    if (at != std::wstring::npos && (at == 0 || pFace->name[at - 1] == L'/')) {
        const long long curveId = std::wcstoll(pFace->name.c_str() + at + 5, nullptr, 10);
        // The curve must still exist in the form's document; otherwise the face itself is
        // referenced instead.
        if (ElementOfKind<FamSketchCurve>(pForm->GetDocument(), ElementId(curveId)))
            return IGraphicsNodeReference::Create(ElementId(curveId), {FamSketchCurve::GetGraphicsNodeId()}, GNRT_Node);
    }
    // The path leads from the form's body node to the face.
    return IGraphicsNodeReference::Create(pForm->GetElementId(), {TopologyNames::BodyNodeId, faceId}, GNRT_Node);
}

std::vector<FamForm*> FamFormUtility::GetForms(const IDocument* pDocument) {
    if (!pDocument) return {};
    std::vector<FamForm*> forms = pDocument->GetElementsOf<FamForm>();
    // Sorting by id gives callers the same order whatever order the document delivers the forms
    // in.
    std::sort(forms.begin(), forms.end(),
              [](const FamForm* a, const FamForm* b) { return a->GetElementId() < b->GetElementId(); });
    return forms;
}

}  // namespace tfam
