// "print instances": the instances of the current document, with their family, type and place.
#include "InstanceRecords.h"

#include "Format.h"
#include "vexa/Document.h"
#include "vexa/GraphicsNodeUtils.h"
#include "vexa/Instance.h"
#include "vexa/Journal.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

// Writes an id that is not valid as the word "none" instead of its number.
std::wstring IdOrNone(const ElementId& id) { return id.IsValid() ? std::to_wstring(id.AsInt64()) : L"none"; }

// The axes it stands by (Z as its transform takes it), mirrored, and the box of its graphics.
std::wstring Placement(const IInstance& instance) {
    // Y is read from the coordinate system but Z is sent through the transform matrix. A transform
    // that flips the Z direction therefore shows up in the text, for example as "z (0, 0, -1)".
    const Matrix4d matrix = instance.GetTransformMatrix();
    std::wstring text = L" y " + FormatPoint(instance.GetCoordinateSystem().GetY()) + L" z " +
                        FormatPoint(matrix.TransformVector(Vector3d::UnitZ()));
    if (instance.IsMirrored()) text += L" mirrored";
    const Box3d box = GraphicsNodeUtils::GetBox(instance.GetElementModelShape());
    // An empty box has no useful corners, so "box none" is printed instead of two points.
    text += box.IsEmpty() ? L" box none" : L" box " + FormatPoint(box.GetMinPoint()) + L" " + FormatPoint(box.GetMaxPoint());
    return text;
}

}  // namespace

// Starts at the family and leaves out the element id and placement, which PrintInstances puts
// around it. An instance without a family prints an empty name in quotes, so the words after it
// keep their order.
std::wstring DescribeInstance(const IInstance& instance) {
    const IFamily* pFamily = instance.GetFamily();
    const std::wstring sill = instance.GetInstanceValueText(GetParamDef_WindowSillHeightBuiltInParameter());
    const Coordinate3d& cs = instance.GetCoordinateSystem();
    std::wstring text = L"family \"" + (pFamily ? pFamily->GetName() : std::wstring()) + L"\" type \"" +
                        instance.GetFamilyTypeName() + L"\" location " + FormatPoint(instance.GetPosition()) +
                        L" x " + FormatPoint(cs.GetX()) + L" host " + IdOrNone(instance.GetHostElementId()) +
                        L" plane " + IdOrNone(instance.GetAssociatedPlaneId());
    // The offset is printed only when the instance has a plane association. A line without
    // "offset" thus differs from one with "offset 0".
    if (instance.GetPlaneAssociation()) text += L" offset " + FormatNumber(instance.GetOffset());
    text += instance.GetStatus()->IsVisible() ? L" shown" : L" hidden";
    // An empty value text means there is no sill to show, and the word is then left out.
    if (!sill.empty()) text += L" sill " + sill;
    return text;
}

namespace {

// Prints the count before the instances, so a document without any still gives the line "0
// instances".
bool PrintInstances(const JournalRecord&, JournalContext& context) {
    const IDocument* pDocument = UiDocumentViewUtils::GetCurrentDocument();
    if (!pDocument) {
        context.error = L"no current document";
        return false;
    }
    const std::vector<IInstance*> instances = pDocument->GetElementsOf<IInstance>();
    context.Print(std::to_wstring(instances.size()) + L" instances");
    for (const IInstance* pInstance : instances)
        context.Print(L"instance " + std::to_wstring(pInstance->GetElementId().AsInt64()) + L" " +
                      DescribeInstance(*pInstance) + Placement(*pInstance));
    return true;
}

struct Registrar {
    Registrar() { JournalPlayer::RegisterPrinter(L"instances", PrintInstances); }
};
// Constructing this object at program start registers the printer. The registry is created on
// first use, so the order in which files are initialised does not matter.
const Registrar s_registrar;

}  // namespace
}  // namespace vexa
