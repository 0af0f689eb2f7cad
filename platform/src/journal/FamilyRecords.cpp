// The host's own editing of family types ("family-type TYPE [NAME=VALUE ...]") and the printers
// of types ("print family-types FAMILY") and of the last solve ("print solve"); labelling a
// dimension ("label-dimension ID PARAMETER|none") and the dimensions ("print constraints").
#include "Format.h"
#include <algorithm>

#include "tfam/Constraint.h"
#include "tfam/Dimension.h"
#include "tfam/FamilyManager.h"
#include "tfam/Solver.h"
#include "vexa/Category.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/Journal.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

// Edits family types and dimension labels, and prints types, constraints and the last solve. Both
// editing records check their words and look up what they name before they open a transaction,
// then change the family and leave the ending to SolveAndCommit, which commits or rolls back.
// Malformed words and unknown names fail the record, while a failed solve is shown in a dialog and
// the record still succeeds. The printers read the same document without a transaction.
const wchar_t* const kSolveTitle = L"几何约束判断";
const wchar_t* const kTypeTitle = L"族类型和参数";

// Null at any step gives null: no view manager, no current document window, or no document behind
// it.
IDocument* CurrentDocument() {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    IUiDocument* pUiDocument = pManager ? pManager->GetCurrentUiDocument() : nullptr;
    return pUiDocument ? pUiDocument->GetDbDocument() : nullptr;
}

bool Fail(JournalContext& context, const std::wstring& error) {
    context.error = error;
    return false;
}

// Solves inside the transaction and commits; a failed solve is shown to the user and rolled back.
void SolveAndCommit(IDocument* pDocument, IUserTransaction& transaction) {
    // The solve runs while the transaction is open, so the edit and whatever the solver moves are
    // committed or undone together.
    const int code = tfam::SolverHelper::SolveDocument(pDocument);
    if (code == tfam::SolveResult_Success) {
        transaction.Commit();
        return;
    }
    // The rollback comes first, so the message box is not shown while the transaction is still
    // open.
    transaction.Rollback();
    UiCommonDialog::ShowMessageBox(kSolveTitle, tfam::SolverHelper::GetSolveResultString(code), 1);
}

// One NAME=VALUE word after its name has been looked up. The definition is only pointed to, not
// owned; the value stays text until the transaction is open and a parameter reads it.
struct Assignment {
    const tfam::FamParameterDefinition* pDefinition;
    std::wstring value;
};

// Makes the type current, writes the values and solves in one transaction. A refusal is shown
// to the user and rolls everything back; the record itself goes on.
bool FamilyTypeRecord(const JournalRecord& record, JournalContext& context) {
    if (record.args.empty()) return Fail(context, L"family-type takes a type and NAME=VALUE words");
    IDocument* pDocument = CurrentDocument();
    tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(pDocument);
    if (!pManager) return Fail(context, L"no current family");
    // Checked before anything changes, so a misspelt type fails the record and leaves the current
    // type as it was.
    if (!pManager->GetTypeByName(record.args[0])) return Fail(context, L"the family has no type \"" + record.args[0] + L"\"");
    // All words are resolved before the transaction is created; one unknown parameter fails the
    // record without any value having been written.
    std::vector<Assignment> assignments;
    for (size_t i = 1; i < record.args.size(); ++i) {
        const std::wstring& word = record.args[i];
        // The first equals sign splits the word: "W=a=b" sets W to the text "a=b", and "W=" hands
        // on an empty text.
        const size_t eq = word.find(L'=');
        if (eq == std::wstring::npos || eq == 0) return Fail(context, L"\"" + word + L"\" is not NAME=VALUE");
        const tfam::FamParameterDefinition* pDefinition = pManager->GetParameterDefinition(word.substr(0, eq));
        if (!pDefinition) return Fail(context, L"the family has no parameter \"" + word.substr(0, eq) + L"\"");
        assignments.push_back({pDefinition, word.substr(eq + 1)});
    }
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDocument, L"修改族类型参数");
    if (!opTransaction) return Fail(context, L"the family takes no change now");
    // Done inside the transaction, so a rollback covers the switch of type too. It must come
    // before the values, because SetParameterValue is not told which type to write to.
    pManager->SetCurrentType(record.args[0]);
    for (const Assignment& a : assignments) {
        // Each value gets a fresh parameter made by its definition, which then reads the text; the
        // manager receives a parameter, never the raw text.
        OwnerPtr<IParameter> opValue = a.pDefinition->MakeParameter(std::wstring());
        const bool read = opValue->SetValueText(a.value);
        // A text that cannot be read is not offered to the manager. Both steps must succeed for
        // the loop to go on to the next value.
        if (read && pManager->SetParameterValue(a.pDefinition, opValue.get())) continue;
        opTransaction->Rollback();
        // The flag tells the two refusals apart: the text was not recognised, or it was read and
        // the manager turned it down, which is reported as a value set by a formula.
        const std::wstring why = read ? L"由公式决定，不能直接设置" : L"无法识别";
        UiCommonDialog::ShowMessageBox(kTypeTitle, L"参数“" + a.pDefinition->GetName() + L"”的值“" + a.value + L"”" + why, 1);
        return true;
    }
    // Reached also with no values given: "family-type TYPE" alone switches the type and solves.
    SolveAndCommit(pDocument, *opTransaction);
    return true;
}

// Ids join as "4, 9"; an empty list prints "none", so the line is never left blank after its
// heading.
std::wstring Ids(const std::vector<ElementId>& ids) {
    if (ids.empty()) return L"none";
    std::vector<std::wstring> texts;
    for (const ElementId& id : ids) texts.push_back(std::to_wstring(id.AsInt64()));
    return StringUtil::Join(texts, L", ");
}

bool PrintSolve(const JournalRecord&, JournalContext& context) {
    IDocument* pDocument = CurrentDocument();
    if (!pDocument) return Fail(context, L"no current document");
    const tfam::SolveReport* pReport = tfam::SolverHelper::GetLastSolveReport(pDocument);
    // A document that has no solve report is a normal state and prints as such; only a missing
    // document is an error.
    if (!pReport) {
        context.Print(L"solve: none");
        return true;
    }
    // The code is printed as a number in any case; its description is added only when there is
    // one.
    const std::wstring text = tfam::SolverHelper::GetSolveResultString(pReport->code);
    context.Print(L"solve: " + std::to_wstring(pReport->code) + (text.empty() ? L"" : L" " + text) + L", " +
                  std::to_wstring(pReport->constraintCount) + L" constraints, " + std::to_wstring(pReport->unknownCount) +
                  L" unknowns");
    if (!pReport->lostReference.empty()) context.Print(L"lost reference: " + pReport->lostReference);
    context.Print(L"violated: " + Ids(pReport->violated));
    context.Print(L"moved: " + Ids(pReport->moved));
    return true;
}

// One line per parameter of each type: its value, and the loading family's parameter that drives it.
void PrintTypes(JournalContext& context, const std::vector<FamilyType*>& types, const IFamily* pFamily,
                const FamilyType* pCurrent) {
    for (const FamilyType* pType : types) {
        // The mark compares pointers, so a caller that passes null for the current type gets no
        // mark at all.
        context.Print(L"family-type: " + pType->GetName() + (pType == pCurrent ? L" (current)" : L""));
        // Bindings are held by the loading document's instance type, matched to the family type by
        // name. Without a loaded family, or without a type of that name, this is null and the
        // parameters print without links.
        const InstanceType* pInstanceType = pFamily ? pFamily->FindInstanceTypeByName(pType->GetName()) : nullptr;
        for (const OwnerPtr<IParameter>& p : pType->GetFamilyParametersDeprecated()) {
            const ParameterDefinition d =
                ParameterDefinitionLibrary::Get(pType->GetDocument())->GetParameterDefinitionById(p->GetParameterDefinitionId());
            std::wstring link;
            // The binding is looked up by the parameter's id and leads to the parameter that
            // drives it, giving a line such as "  parameter: W = 2 <- Width". An unbound parameter
            // ends after its value.
            if (const IParameterBinding* pBinding = pInstanceType ? pInstanceType->GetBinding(d.GetId()) : nullptr)
                link = L" <- " + ParameterDefinitionLibrary::Get(pType->GetDocument())
                                     ->GetParameterDefinitionById(pBinding->GetSourceParameterDefinitionId())
                                     .GetName();
            context.Print(L"  parameter: " + d.GetName() + L" = " + p->GetValueText() + link);
        }
    }
}

bool PrintFamilyTypes(const JournalRecord& record, JournalContext& context) {
    // The family's name is read from the second word, so exactly two are required; a name with
    // spaces has to arrive as a single word.
    if (record.args.size() != 2) return Fail(context, L"print family-types takes the family's name");
    IDocument* pDocument = CurrentDocument();
    if (!pDocument) return Fail(context, L"no current document");
    const std::wstring& name = record.args[1];
    // A loaded family is tried first. If the open document has the same name as a family loaded in
    // it, the loaded one is printed.
    if (IFamily* pFamily = IFamily::GetFamilyByName(pDocument, name)) {
        PrintTypes(context, pFamily->GetFamilyTypes(), pFamily, nullptr);
        return true;
    }
    tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(pDocument);
    // Otherwise the name must be that of the open document, and that document must have a family
    // manager. This is the case where a current type can be marked.
    if (!pManager || pDocument->GetName() != name) return Fail(context, L"no family \"" + name + L"\"");
    PrintTypes(context, pManager->GetFamilyTypes(), nullptr, pManager->GetCurrentFamilyType());
    return true;
}

// Labels the dimension with a length parameter (or frees it) and solves in one transaction; a
// label the constraints cannot take is shown to the user and changes nothing.
bool LabelDimensionRecord(const JournalRecord& record, JournalContext& context) {
    if (record.args.size() != 2) return Fail(context, L"label-dimension takes a dimension id and a parameter or none");
    IDocument* pDocument = CurrentDocument();
    tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(pDocument);
    if (!pManager) return Fail(context, L"no current family");
    int64_t id = 0;
    if (!StringUtil::TryParseInt64(record.args[0], id)) return Fail(context, L"\"" + record.args[0] + L"\" is not an id");
    // The cast turns a missing element and an element of another kind into the same null, so both
    // give the "no dimension" error.
    auto* pDimension = dynamic_cast<tfam::FamDimConstraint*>(pDocument->GetElement(ElementId(id)));
    if (!pDimension) return Fail(context, L"no dimension " + record.args[0]);
    // Left as constructed for "none"; SetLabel receives this default id when the dimension is to
    // be freed.
    ElementId labelId;
    if (record.args[1] != L"none") {
        const tfam::FamParameterDefinition* pDefinition = pManager->GetParameterDefinition(record.args[1]);
        if (!pDefinition) return Fail(context, L"the family has no parameter \"" + record.args[1] + L"\"");
        // Both conditions are needed: a number with another unit, or a parameter that is not
        // stored as a double, is refused before the transaction opens.
        if (pDefinition->GetStorageType() != ParameterStorageType::Double ||
            pDefinition->GetUnitTypeId() != GetUnitUid_Length())
            return Fail(context, L"\"" + record.args[1] + L"\" is not a length parameter");
        labelId = pDefinition->GetElementId();
    }
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDocument, L"修改尺寸标签");
    if (!opTransaction) return Fail(context, L"the family takes no change now");
    // A refused label fails the record. This differs from a failed solve further down, which is
    // shown in a dialog while the record returns true.
    if (!pDimension->SetLabel(labelId)) {
        opTransaction->Rollback();
        return Fail(context, L"the dimension takes no label");
    }
    SolveAndCommit(pDocument, *opTransaction);
    return true;
}

std::wstring LabelText(const FamilyParameterDefinition* pLabel) { return L" label " + (pLabel ? pLabel->GetName() : L"none"); }

// An unlabelled dimension holding its locked value says so after its label.
std::wstring DimensionLine(const wchar_t* kind, const tfam::FamDimConstraint& d, const FamilyParameterDefinition* pLabel,
                           bool locked) {
    std::vector<std::wstring> references;
    for (const tfam::DimensionReference& r : d.GetReferences())
        references.push_back(FormatReference(*IGraphicsNodeReference::Create(r.elementId, r.ids, r.referenceType)));
    // A radius dimension also names its arc, appended after the general references. The same test
    // chooses "on" instead of "between" in the line below.
    if (const auto* pRadius = dynamic_cast<const tfam::FamRadiusConstraint*>(&d))
        references.push_back(std::to_wstring(pRadius->GetArcId().AsInt64()));
    // The parts join as: distance 31: VALUE between A, B at POINT label none locked. With a label,
    // " locked" is left out even when the lock is set.
    return std::wstring(kind) + L" " + std::to_wstring(d.GetElementId().AsInt64()) + L": " + d.GetValueText() +
           (dynamic_cast<const tfam::FamRadiusConstraint*>(&d) ? L" on " : L" between ") +
           StringUtil::Join(references, L", ") + L" at " + FormatPoint(d.GetPosition()) + LabelText(pLabel) +
           (locked && !pLabel ? L" locked" : L"");
}

// Types without a word here print their number, so an unfamiliar constraint still shows which type
// it has.
std::wstring ConstraintTypeText(int type) {
    switch (type) {
        case tfam::ECT_Alignment: return L"alignment";
        case tfam::ECT_Coincident: return L"coincident";
        case tfam::ECT_Parallel: return L"parallel";
        case tfam::ECT_Perpendicular: return L"perpendicular";
        default: return L"type " + std::to_wstring(type);
    }
}

// The line of a dimension or constraint; empty for a chain's segment, listed with its chain.
std::wstring ConstraintLine(const IElement* pElement) {
    if (const auto* p = dynamic_cast<const tfam::FamMultiDistanceDimension*>(pElement)) {
        // A chain's label and lock are read from its first segment and stand for the whole chain.
        // A chain without segments prints as unlabelled and not locked.
        const tfam::FamDistanceConstraint* pSegment = p->GetSegments().empty() ? nullptr : p->GetSegments().front();
        return DimensionLine(L"dimension", *p, pSegment ? pSegment->GetLabel() : nullptr,
                             pSegment && pSegment->IsLocked()) +
               (p->IsEQConstraint() ? L" EQ" : L"");
    }
    if (const auto* p = dynamic_cast<const tfam::FamDistanceConstraint*>(pElement)) {
        // A distance whose dimension is found in the document belongs to a chain and gives an
        // empty line, which PrintConstraints skips. One without a dimension is printed on its own.
        if (p->GetDocument()->GetElement(p->GetDimensionId())) return L"";
        return DimensionLine(L"distance", *p, p->GetLabel(), p->IsLocked());
    }
    if (const auto* p = dynamic_cast<const tfam::FamAngleConstraint*>(pElement))
        return DimensionLine(L"angle", *p, p->GetLabel(), p->IsLocked());
    // Tested before the radius, so an object that passes both casts is printed as a diameter.
    if (const auto* p = dynamic_cast<const tfam::FamDiameterConstraint*>(pElement))
        return DimensionLine(L"diameter", *p, p->GetLabel(), p->IsLocked());
    if (const auto* p = dynamic_cast<const tfam::FamRadiusConstraint*>(pElement))
        return DimensionLine(L"radius", *p, p->GetLabel(), p->IsLocked());
    // Dimensions have returned by now. What is left is a plain constraint, or an element of
    // another kind that yields an empty line.
    const auto* pConstraint = dynamic_cast<const tfam::FamConstraint*>(pElement);
    if (!pConstraint) return L"";
    // The label is found through its id; an id that leads to no element or to one of another class
    // gives null, meaning unlabelled.
    const auto* pLabel = dynamic_cast<const FamilyParameterDefinition*>(pElement->GetDocument()->GetElement(pConstraint->GetLabelId()));
    const std::wstring id = std::to_wstring(pElement->GetElementId().AsInt64());
    // A ratio lists no references, only its id and label, so it returns before they are collected.
    if (dynamic_cast<const tfam::FamDistanceRatioConstraint*>(pElement)) return L"ratio " + id + L":" + LabelText(pLabel);
    std::vector<std::wstring> references;
    for (const IGraphicsNodeReference* r : pConstraint->GetReferenceObjects())
        if (r) references.push_back(FormatReference(*r));
    // The label appears only when there is one, whereas dimension lines also write "label none".
    return L"constraint " + id + L": " + ConstraintTypeText(pConstraint->GetConstraintType()) + L" between " +
           StringUtil::Join(references, L", ") + (pLabel ? LabelText(pLabel) : L"");
}

// One line per dimension and constraint, by id (a chain's segments are listed with it).
bool PrintConstraints(const JournalRecord&, JournalContext& context) {
    IDocument* pDocument = CurrentDocument();
    if (!pDocument) return Fail(context, L"no current document");
    std::vector<const IElement*> elements;
    for (const IElement* p : pDocument->GetAllElements())
        if (p->GetCategoryUid() == BuiltInCategoryUniIdentities::BICU_FAM_CONSTRAINT) elements.push_back(p);
    // Sorting by id makes the output independent of the order in which the document returns its
    // elements, so two printouts can be compared line by line.
    std::sort(elements.begin(), elements.end(),
              [](const IElement* a, const IElement* b) { return a->GetElementId() < b->GetElementId(); });
    // Counts printed lines, not elements found: if every element gives an empty line, "no
    // dimensions" is still printed.
    int printed = 0;
    for (const IElement* p : elements) {
        const std::wstring line = ConstraintLine(p);
        if (line.empty()) continue;
        context.Print(line);
        ++printed;
    }
    if (printed == 0) context.Print(L"no dimensions");
    return true;
}

struct Registrar {
    Registrar() {
        JournalPlayer::RegisterRecord(L"family-type", FamilyTypeRecord);
        // Registered as a named printer because it takes a family's name; the other printers here
        // ignore their record.
        JournalPlayer::RegisterNamedPrinter(L"family-types", PrintFamilyTypes);
        JournalPlayer::RegisterPrinter(L"solve", PrintSolve);
        JournalPlayer::RegisterRecord(L"label-dimension", LabelDimensionRecord);
        JournalPlayer::RegisterPrinter(L"constraints", PrintConstraints);
    }
};
// Constructing this static object enters the records and printers before they can be looked up by
// name.
const Registrar s_registrar;

}  // namespace
}  // namespace vexa
