/*
 * Edits the parameter values of a family's types and links them to parameters of the main family
 * document. InitData supplies the family and type and must run first; the table is then filled
 * from the family type, while the instance type found by the same name supplies links and driven
 * values. Typing in a value cell writes nothing by itself: a changed link, a switch of type or
 * accept() saves the whole table, links before the values they drive. Text that is no number is
 * collected in m_refusedValues during a save and reported in one message afterwards. Table signals
 * are blocked during refills, so that filling is not taken for editing.
 */
#include "ui/FamilyTypeEditDlg.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>
#include <cmath>

#include "AddinCommon.h"
#include "tfam/FamilyManager.h"
#include "ui/ChildCreation.h"
#include "ui/UiText.h"
#include "ui/ui_FamilyTypeEditDlg.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/ModelElements.h"
#include "vexa/Parameters.h"
#include "vexa/TableItemDelegate.h"

namespace {

// The order matches the header texts and widths in the constructor; change all three together.
enum Column { ColumnName = 0, ColumnValue = 1, ColumnExpression = 2, ColumnLink = 3 };

// The same value as Qt::AccessibleDescriptionRole; the header items carry their text under it for
// accessibility tools.
constexpr int kAccessibleDescriptionRole = 12;
// Plain integers, because ConvertStringToParamValue takes the storage type as an int and switches
// on it.
constexpr int kStorageInteger = static_cast<int>(vexa::ParameterStorageType::Integer);
constexpr int kStorageDouble = static_cast<int>(vexa::ParameterStorageType::Double);
constexpr int kStorageString = static_cast<int>(vexa::ParameterStorageType::String);
// A double is written only when it moves by more than this, in degrees for an angle.
constexpr double kValueTolerance = 0.001;
// Editable and enabled, not selectable.
constexpr Qt::ItemFlags kEditableValueFlags = Qt::ItemIsEditable | Qt::ItemIsEnabled;

// Angles are stored in radians but shown and typed in degrees, so both reading and writing a
// double ask this first.
bool IsAngle(const vexa::ParameterDefinition& definition) { return definition.GetUnitTypeId() == vexa::GetUnitUid_Angle(); }

// For example, a stored pi/2 gives 90.
double ToDegrees(double radians) { return radians * 180.0 / vexa::Constants::MATH_PI; }

double ToRadians(double degrees) { return degrees * vexa::Constants::MATH_PI / 180.0; }

std::wstring ToW(const QString& text) { return text.toStdWString(); }

}  // namespace

// The signals are connected last, so nothing done while setting up the table reaches the slots
// before a family is known.
FamilyTypeEditDlg::FamilyTypeEditDlg(QWidget* parent)
    : QDialog(parent), m_opUi(vexa::NewOwnerPtr<Ui::FamilyTypeEditDlg>()) {
    m_opUi->setupUi(this);
    QTableWidget* pTable = m_opUi->tableWidget;
    const QStringList headers = {carvel::Tr(L"名称"), carvel::Tr(L"值"), carvel::Tr(L"表达式"), carvel::Tr(L"关联主体族参数")};
    pTable->setColumnCount(headers.size());
    pTable->setHorizontalHeaderLabels(headers);
    // Needs one entry for each header, since the loop below is bounded by the header count and
    // indexes this array too.
    const int widths[] = {140, 80, 80, 140};
    for (int column = 0; column < headers.size(); ++column) {
        // The header items exist by now because setHorizontalHeaderLabels has created them; before
        // that call this would be a null pointer.
        pTable->horizontalHeaderItem(column)->setData(kAccessibleDescriptionRole, headers[column]);
        pTable->setColumnWidth(column, widths[column]);
    }
    // The link column takes whatever width is left, so its 140 above does not fix its final size.
    pTable->horizontalHeader()->setStretchLastSection(true);
    pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    if (auto* pDelegate = carvel::NewChildWithParent<TableItemDelegate>(this))
        pTable->setItemDelegateForColumn(ColumnLink, pDelegate);

    // These connections are matched by text at run time: renaming a slot or changing its
    // parameters still compiles, but the connection then fails with only a warning.
    connect(m_opUi->typecomboBox, SIGNAL(currentIndexChanged(QString)), this, SLOT(OnTypeChanged()));
    connect(pTable, SIGNAL(itemChanged(QTableWidgetItem*)), this, SLOT(slotRefParamChanged(QTableWidgetItem*)));
}

// Signals stay blocked while the items are deleted, so slotRefParamChanged cannot start a save
// from a half-cleared table.
FamilyTypeEditDlg::~FamilyTypeEditDlg() {
    const bool wasBlocked = m_opUi->tableWidget->blockSignals(true);
    m_opUi->tableWidget->clearContents();
    m_opUi->tableWidget->blockSignals(wasBlocked);
}

// Does nothing when either pointer is null. Both are kept as plain pointers and used until the
// dialog closes, so the family and its type must live that long.
void FamilyTypeEditDlg::InitData(vexa::Family* pFamily, vexa::FamilyType* pFamilyType) {
    if (!pFamily || !pFamilyType) return;
    m_pFamily = pFamily;
    m_pFamilyType = pFamilyType;
    m_opUi->typecomboBox->setEnabled(true);
    InitTypeComboBox();
}

void FamilyTypeEditDlg::InitTypeComboBox() {
    QComboBox* pBox = m_opUi->typecomboBox;
    // Filling the list is no switch of type: nothing is saved.
    const bool wasBlocked = pBox->blockSignals(true);
    pBox->clear();
    QStringList names;
    int current = 0;
    for (vexa::FamilyType* pType : m_pFamily->GetFamilyTypes()) {
        if (!pType) continue;
        // Taking the size before the push gives the index this name is about to get, and skipped
        // null types do not shift it. With the types null, A, B and B current, the names are A, B
        // and the index is 1.
        if (pType == m_pFamilyType) current = names.size();
        names.push_back(QString::fromStdWString(pType->GetName()));
    }
    pBox->addItems(names);
    pBox->setCurrentIndex(current);
    // Called directly, because the blocked combo box does not trigger OnTypeChanged to do it.
    InitParamTable();
    pBox->blockSignals(wasBlocked);
}

// Falls back to the second lookup when the first finds nothing. The result can still be null, and
// callers test for that.
vexa::InstanceType* FamilyTypeEditDlg::FindInstanceType() const {
    if (!m_pFamily || !m_pFamilyType) return nullptr;
    vexa::InstanceType* pFound = m_pFamily->GetInstanceTypeByName(m_pFamilyType->GetName());
    return pFound ? pFound : m_pFamily->FindInstanceTypeByName(m_pFamilyType->GetName());
}

// Rebuilds all rows from the current family type. Without a type the parameter list stays empty
// and the table ends with no rows, which is how OnTypeChanged clears it for an unknown name.
void FamilyTypeEditDlg::InitParamTable() {
    if (!m_pFamily) return;
    vexa::IDocument* pMainDoc = m_pFamily->GetDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pMainDoc, L"pMainDoc指针为空");
    QTableWidget* pTable = m_opUi->tableWidget;
    const bool wasBlocked = pTable->blockSignals(true);
    pTable->clearContents();
    // Owns the parameters that the visible list only points to, so it has to outlive the loop that
    // fills the rows.
    std::vector<vexa::OwnerPtr<vexa::IParameter>> parameters;
    if (m_pFamilyType) parameters = m_pFamilyType->GetFamilyParametersDeprecated();
    std::vector<const vexa::IParameter*> visible;
    for (const auto& opParam : parameters)
        if (opParam && opParam->IsUserVisible()) visible.push_back(opParam.get());
    pTable->setRowCount(static_cast<int>(visible.size()));
    vexa::InstanceType* pInstanceType = FindInstanceType();
    for (size_t row = 0; row < visible.size(); ++row) SetTableItem(visible[row], pInstanceType, static_cast<int>(row));
    pTable->blockSignals(wasBlocked);
}

// Fills one row. The cells start out as the family type's state allows, and the later checks only
// take more away, so a cell locked by one check is not reopened by the next.
void FamilyTypeEditDlg::SetTableItem(const vexa::IParameter* pParam, vexa::InstanceType* pInstanceType, int row) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pParam, L"pCurrentParam指针为空");
    // The row then stays without items, which is why the code that reads cells back tests each
    // item for null.
    if (!pInstanceType) return;
    vexa::IDocument* pDoc = pInstanceType->GetDocument();
    const vexa::ParameterDefinitionLibrary* pLibrary = vexa::ParameterDefinitionLibrary::GetParameterDefinitionLibrary(pDoc);
    if (!pLibrary) return;
    const vexa::ParameterDefinition definition = pLibrary->GetParameterDefinitionByUidEX(pParam->GetParameterDefinitionUid());
    const bool isInstanceParam = !pParam->IsTypeParameter();

    // The document is set on a clone because the parameter passed in is const.
    vexa::OwnerPtr<vexa::IParameter> opCopy = pParam->Clone();
    opCopy->SetDocument(pDoc);
    const QString valueText = ParamValueToString(definition, opCopy.get());

    // The last binding of this parameter names the linked main-family parameter. Only a binding
    // needs the family manager: a document without one (a project) still shows its rows.
    vexa::IElementParameters* pElementParameters = pInstanceType->GetElementParameters();
    UI_WARN_AND_RETURN_VOID_UNLESS(pElementParameters, L"pElementParameters指针为空");
    const tfam::FamParameterDefinition* pLinked = nullptr;
    if (pElementParameters->GetParameterBindings()) {
        for (const vexa::IParameterBinding& binding : pElementParameters->GetParameterBindings()->GetAllBindings()) {
            // There is no break after a match, so with several bindings of the same target the
            // last one decides.
            if (binding.GetTargetParameterDefinitionId() != pParam->GetParameterDefinitionId()) continue;
            tfam::FamFamilyManager* pFamilyManager = tfam::FamFamilyManager::GetFamilyManagerFW(pDoc);
            UI_WARN_AND_RETURN_VOID_UNLESS(pFamilyManager, L"where is the family manager?");
            const vexa::UniIdentity sourceUid = pLibrary->GetParameterDefinitionUidById(binding.GetSourceParameterDefinitionId());
            pLinked = pFamilyManager->GetParameterDefinition(sourceUid);
        }
    }

    // The early returns all lie above this point. From here to the setItem calls there is none, so
    // these raw items reach the table, which takes ownership of them. A new return in between
    // would leak them.
    auto* pNameItem = new QTableWidgetItem(QString::fromStdWString(definition.GetName()));
    // The name cell is locked because SaveSingleParam and UpdateValueItem find the parameter again
    // by its text.
    pNameItem->setFlags(Qt::NoItemFlags);
    auto* pValueItem = new QTableWidgetItem(valueText);
    auto* pExpressionItem = new QTableWidgetItem(QString());
    pExpressionItem->setFlags(Qt::ItemIsSelectable);
    vexa::OwnerPtr<QTableWidgetItem> opLinkItem =
        CreateRefParamItem(pLinked ? pLinked->GetName() : std::wstring(), definition.GetUnitTypeId());
    // A linked value comes from the main family, so it cannot be typed here. UpdateValueItem
    // applies the same rule after a link changes.
    if (pLinked) pValueItem->setFlags(Qt::NoItemFlags);

    vexa::OwnerPtr<vexa::IParameter> opInstanceParam = pElementParameters->GetParameterByUid(pParam->GetParameterDefinitionUid());
    // The case where the family type would allow a change but the instance type does not: the
    // instance type's value is shown in place of the family type's.
    if (opInstanceParam && !pElementParameters->IsParameterModifiable(pParam->GetParameterDefinitionId()) &&
        pParam->IsModifiable()) {
        // Driven on the instance type: show what drives it.
        pValueItem->setText(ParamValueToString(definition, opInstanceParam.get()));
        pValueItem->setFlags(Qt::NoItemFlags);
        pExpressionItem->setFlags(Qt::NoItemFlags);
    }
    // An instance parameter has no value to set on the type, so the value, expression and link
    // cells are all locked; SaveSingleParam skips such rows as well.
    if (isInstanceParam) {
        pValueItem->setFlags(Qt::NoItemFlags);
        pExpressionItem->setFlags(Qt::NoItemFlags);
        opLinkItem->setFlags(Qt::NoItemFlags);
    }
    if (!pParam->IsModifiable()) {
        pValueItem->setFlags(Qt::NoItemFlags);
        opLinkItem->setFlags(Qt::NoItemFlags);
    }
    // With no type elements behind the instance type the value is locked, while the link cell
    // keeps the flags it has.
    if (pInstanceType->GetTypeElementIds().empty()) pValueItem->setFlags(Qt::NoItemFlags);

    QTableWidget* pTable = m_opUi->tableWidget;
    pTable->setItem(row, ColumnName, pNameItem);
    pTable->setItem(row, ColumnValue, pValueItem);
    pTable->setItem(row, ColumnExpression, pExpressionItem);
    // Ownership passes from the pointer to the table here, so the item must not be used through
    // opLinkItem afterwards.
    pTable->setItem(row, ColumnLink, opLinkItem.ReleaseOwnership());
    // Rows are numbered from 1 for the user: row 0 shows "1".
    auto* pHeader = new QTableWidgetItem(QString::number(row + 1));
    pHeader->setData(kAccessibleDescriptionRole, QString::fromStdWString(definition.GetName()));
    pTable->setVerticalHeaderItem(row, pHeader);
}

// Builds the link cell with its list of choices. Entry 0 is blank and means no link, so real
// candidates start at 1: with the candidates Width and Height and a link to Height, the list is
// blank, Width, Height and the current index is 2.
vexa::OwnerPtr<QTableWidgetItem> FamilyTypeEditDlg::CreateRefParamItem(const std::wstring& linkedName,
                                                                        const vexa::UniIdentity& unitTypeId) {
    std::vector<const tfam::FamParameterDefinition*> candidates;
    const bool found = GetMainFamilyParameters(candidates, unitTypeId);
    QStringList choices = {QString()};
    int current = 0;
    for (const tfam::FamParameterDefinition* pCandidate : candidates) {
        if (!pCandidate) {
            UI_WARN(L"mainFamilyParameters[i]指针为空");
            continue;
        }
        if (pCandidate->GetName() == linkedName) current = choices.size();
        choices.push_back(QString::fromStdWString(pCandidate->GetName()));
    }
    // The cell's text has to equal the chosen entry, because saving reads the text and not the
    // stored index.
    vexa::OwnerPtr<QTableWidgetItem> opItem = vexa::NewOwnerPtr<QTableWidgetItem>(choices[current]);
    opItem->setTextAlignment(Qt::AlignVCenter);
    opItem->setData(TableItemDelegate::kKindRole, 5);
    opItem->setData(TableItemDelegate::kListRole, choices);
    opItem->setData(TableItemDelegate::kIndexRole, current);
    // With no main family parameters to be had, as in a project document, only the enabled flag is
    // removed; the cell still shows its text.
    if (!found) opItem->setFlags(opItem->flags() & ~Qt::ItemIsEnabled);
    return opItem;
}

// Appends the main family's parameters of the given unit type, so that a length is not offered for
// an angle. False means the document has no such parameters to offer at all; true with nothing
// appended means that none matched. The pointers belong to the document, not to the caller.
bool FamilyTypeEditDlg::GetMainFamilyParameters(std::vector<const tfam::FamParameterDefinition*>& parameters,
                                                const vexa::UniIdentity& unitTypeId) const {
    UI_WARN_AND_RETURN_UNLESS(m_pFamily, false, L"m_pFamily指针为空");
    vexa::IDocument* pMainDoc = m_pFamily->GetDocument();
    if (!pMainDoc || !pMainDoc->IsFamilyDocument()) return false;
    tfam::FamFamilyManager* pFamilyManager = tfam::FamFamilyManager::GetFamilyManagerFW(pMainDoc);
    UI_WARN_AND_RETURN_UNLESS(pFamilyManager, false, L"无法获得FamilyManager");
    for (const vexa::ElementId& id : pFamilyManager->GetFamParameterDefinitionIds()) {
        vexa::IElement* pElement = pMainDoc->GetElement(id);
        const auto* pDefinition = pElement ? pElement->QueryObject<tfam::FamParameterDefinition>() : nullptr;
        if (!pDefinition) {
            UI_WARN(L"pFamParameterDefinition指针为空");
            continue;
        }
        if (pDefinition->GetUnitTypeId() == unitTypeId) parameters.push_back(pDefinition);
    }
    return true;
}

// Turns the text of a link cell back into its definition. Outside a family document it returns
// null without a warning.
const tfam::FamParameterDefinition* FamilyTypeEditDlg::GetMainFamilyParameterDefinitionByName(const std::wstring& name) const {
    UI_WARN_AND_RETURN_UNLESS(m_pFamily, nullptr, L"m_pFamily指针为空");
    vexa::IDocument* pMainDoc = m_pFamily->GetDocument();
    if (!pMainDoc || !pMainDoc->IsFamilyDocument()) return nullptr;
    tfam::FamFamilyManager* pFamilyManager = tfam::FamFamilyManager::GetFamilyManagerFW(pMainDoc);
    UI_WARN_AND_RETURN_UNLESS(pFamilyManager, nullptr, L"无法获得FamilyManager");
    return pFamilyManager->GetParameterDefinition(name);
}

// Gives the text a value cell shows. Doubles get six decimals, with angles in degrees: a stored
// pi/6 shows as 30.000000. Other storage types, or a missing family type, give empty text.
QString FamilyTypeEditDlg::ParamValueToString(const vexa::ParameterDefinition& definition, const vexa::IParameter* pParam) const {
    UI_WARN_AND_RETURN_UNLESS(pParam, QString(), L"param is null.");
    if (!m_pFamilyType) return QString(QLatin1String(""));
    switch (static_cast<int>(definition.GetStorageType())) {
    case kStorageInteger:
        return QString::number(pParam->GetValueAsInt());
    case kStorageDouble: {
        const double value = pParam->GetValueAsDouble();
        return QString::number(IsAngle(definition) ? ToDegrees(value) : value, 'f', 6);
    }
    case kStorageString:
        return QString::fromStdWString(pParam->GetValueAsString());
    default:
        return QString(QLatin1String(""));
    }
}

// Returns true only when pParam was changed and has to be written back. False covers both an
// unchanged value and refused text; the two differ in that refused text adds a line to
// m_refusedValues.
bool FamilyTypeEditDlg::ConvertStringToParamValue(int storageType, const QString& text, vexa::IParameter* pParam,
                                                  const vexa::ParameterDefinition& definition) {
    UI_WARN_AND_RETURN_UNLESS(pParam, false, L"param is null.");
    bool parsed = true;
    switch (storageType) {
    case kStorageInteger: {
        // Only a whole decimal number passes: empty text and "1.5" are both refused.
        const qlonglong value = text.trimmed().toLongLong(&parsed, 10);
        if (!parsed) break;
        if (value == pParam->GetValueAsInt()) return false;
        pParam->SetValueAsInt(value);
        return true;
    }
    case kStorageDouble: {
        const double value = text.trimmed().toDouble(&parsed);
        parsed = parsed && std::isfinite(value);
        if (!parsed) break;
        // Compared in what the cell shows, so that an angle keeps the tolerance of its degrees.
        const bool angle = IsAngle(definition);
        const double current = angle ? ToDegrees(pParam->GetValueAsDouble()) : pParam->GetValueAsDouble();
        // With 10 stored, "10.0005" differs by 0.0005 and is left alone, while "10.002" is
        // written. The tolerance is far wider than the rounding to six decimals, so saving an
        // untouched cell does not replace the stored value with its rounded text.
        if (!(std::fabs(value - current) > kValueTolerance)) return false;
        pParam->SetValueAsDouble(angle ? ToRadians(value) : value);
        return true;
    }
    case kStorageString:
        // Strings are compared untrimmed, so added spaces count as a change.
        if (ToW(text) == pParam->GetValueAsString()) return false;
        pParam->SetValueAsString(ToW(text));
        return true;
    default:
        return false;
    }
    // Reached only by the breaks above, after a failed parse. The line is stored and not shown at
    // once, so that one message can cover all rows.
    m_refusedValues.push_back(CARVEL_TR(L"参数“") + definition.GetName() + CARVEL_TR(L"”的值“") + ToW(text) +
                              CARVEL_TR(L"”不是有效的数值"));
    return false;
}

// Saves the table into the current family type in two passes: first each row's link or typed
// value, then the values that the links produce. The second pass depends on the first having set
// or removed the bindings.
void FamilyTypeEditDlg::SaveParamValues() {
    if (!m_pFamily || !m_pFamilyType) return;
    vexa::IDocument* pMainDoc = m_pFamily->GetDocument();
    if (!pMainDoc) return;
    vexa::InstanceType* pInstanceType = FindInstanceType();
    for (int row = 0; row < m_opUi->tableWidget->rowCount(); ++row) SaveSingleParam(row, pInstanceType);
    if (!pInstanceType || !pInstanceType->GetElementParameters()) return;

    // What the links drive, copied back into the family type.
    vexa::IElementParameters* pElementParameters = pInstanceType->GetElementParameters();
    vexa::IParameterBindings* pBindings = pElementParameters->GetParameterBindings();
    if (!pBindings) return;
    // Has to come before the loop, which reads the bound parameters and copies them into the
    // family type.
    pBindings->UpdateBindings();
    UI_WARN_AND_RETURN_VOID_UNLESS(tfam::FamFamilyManager::GetFamilyManagerFW(pMainDoc), L"pFamilyManager为空");
    for (const vexa::IParameterBinding& binding : pBindings->GetAllBindings()) {
        vexa::OwnerPtr<vexa::IParameter> opBound = pElementParameters->GetParameterById(binding.GetTargetParameterDefinitionId());
        if (opBound) m_pFamilyType->SetFamilyParameter(pMainDoc, opBound.get());
    }
}

// Saves one row. A chosen link wins and the typed value is ignored; a cleared link is removed
// first and the value is then saved like that of a row never linked.
void FamilyTypeEditDlg::SaveSingleParam(int row, vexa::InstanceType* pInstanceType) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pInstanceType, L"type为空");
    QTableWidget* pTable = m_opUi->tableWidget;
    const QTableWidgetItem* pNameItem = pTable->item(row, ColumnName);
    const QTableWidgetItem* pValueItem = pTable->item(row, ColumnValue);
    const QTableWidgetItem* pLinkItem = pTable->item(row, ColumnLink);
    if (!pNameItem || !pValueItem || !pLinkItem) return;
    vexa::IDocument* pMainDoc = m_pFamily->GetDocument();
    const vexa::ParameterDefinitionLibrary* pLibrary = vexa::ParameterDefinitionLibrary::GetParameterDefinitionLibrary(pMainDoc);
    if (!pLibrary) return;

    vexa::OwnerPtr<vexa::IParameter> opTypeParam;
    for (const auto& opParam : m_pFamilyType->GetFamilyParametersDeprecated()) {
        if (!opParam) {
            UI_WARN(L"pParamValueInFamilyType指针为空");
            continue;
        }
        // The row holds no id, so the parameter is found by comparing its definition's name with
        // the name cell.
        if (pLibrary->GetParameterDefinitionByUidEX(opParam->GetParameterDefinitionUid()).GetName() != ToW(pNameItem->text())) continue;
        // Cloned so that the parameter stays usable after the loop, whatever becomes of the list.
        opTypeParam = opParam->Clone();
        break;
    }
    if (!opTypeParam || !opTypeParam->IsTypeParameter()) return;
    const vexa::ParameterDefinition definition = pLibrary->GetParameterDefinitionByUidEX(opTypeParam->GetParameterDefinitionUid());
    vexa::IElementParameters* pElementParameters = pInstanceType->GetElementParameters();
    vexa::OwnerPtr<vexa::IParameter> opInstanceParam =
        pElementParameters ? pElementParameters->GetParameterByUid(opTypeParam->GetParameterDefinitionUid()) : nullptr;

    const std::wstring linkName = ToW(pLinkItem->text());
    if (!linkName.empty()) {
        // Without the parameter on the instance type there is no target to bind, so the link is
        // not stored.
        if (!opInstanceParam) return;
        const tfam::FamParameterDefinition* pSource = GetMainFamilyParameterDefinitionByName(linkName);
        UI_WARN_AND_RETURN_VOID_UNLESS(pSource, L"不能得到绑定的参数定义");
        tfam::FamFamilyManager* pFamilyManager = tfam::FamFamilyManager::GetFamilyManagerFW(pMainDoc);
        UI_WARN_AND_RETURN_VOID_UNLESS(pFamilyManager, L"无法获得FamilyManager");
        vexa::IParameterBindings* pBindings = pElementParameters->GetParameterBindings();
        if (!pBindings) return;
        // The target is the parameter on the instance type and the source is the main family's
        // parameter that drives it.
        const int targetId = opInstanceParam->GetParameterDefinitionId();
        const int sourceId = pLibrary->GetParameterDefinitionIdByUid(pSource->GetParameterUid());
        // An existing binding is changed in place, so that a target does not gather a second one.
        if (pBindings->GetBinding(targetId))
            pBindings->ChangeBinding(targetId, sourceId, pFamilyManager->GetElementId());
        else
            pBindings->AddBinding(targetId, sourceId, pFamilyManager->GetElementId(), false);
        return;
    }

    // The link cell is blank but the parameter is still bound, so the user has just cleared the
    // link.
    if (opInstanceParam && opInstanceParam->IsBoundParameter()) {
        vexa::IParameterBindings* pBindings = pElementParameters->GetParameterBindings();
        const int targetId = opInstanceParam->GetParameterDefinitionId();
        if (pBindings && pBindings->GetBinding(targetId)) pBindings->DeleteBinding(targetId);
        if (!tfam::FamFamilyManager::GetFamilyManagerFW(pMainDoc)) UI_WARN(L"pFamilyManager为空");
        // The clone was fetched before the binding was deleted; marked as unlinked, it is written
        // to the family type so that the type no longer counts the parameter as linked.
        vexa::OwnerPtr<vexa::IParameter> opUnlinked = opInstanceParam->Clone();
        opUnlinked->SetParameterProcessType(vexa::ParameterProcessType::Unlinked);
        m_pFamilyType->SetFamilyParameter(pMainDoc, opUnlinked.get());
    }
    // The result is not needed: refused text is already noted in m_refusedValues.
    StringToParamValue(definition, pValueItem->text());
}

// Writes the text to the family type and, for a type parameter, to the instance type too. False
// means only that the family, document or type is missing; unchanged or refused text also returns
// true, so the result does not tell whether anything was written.
bool FamilyTypeEditDlg::StringToParamValue(const vexa::ParameterDefinition& definition, const QString& text) {
    UI_WARN_AND_RETURN_UNLESS(m_pFamily, false, L"m_pFamily指针为空");
    vexa::IDocument* pMainDoc = m_pFamily->GetDocument();
    if (!pMainDoc || !m_pFamilyType) return false;
    vexa::OwnerPtr<vexa::IParameter> opParam;
    for (const auto& opEntry : m_pFamilyType->GetFamilyParametersDeprecated()) {
        if (!opEntry) {
            UI_WARN(L"parameterSet[loop]指针为空");
            continue;
        }
        if (opEntry->GetParameterDefinitionId() != definition.GetId()) continue;
        opParam = opEntry->Clone();
        break;
    }
    // When no parameter has the definition's id, opParam is still null; the conversion warns,
    // returns false, and nothing is written.
    if (!ConvertStringToParamValue(static_cast<int>(definition.GetStorageType()), text, opParam.get(), definition)) return true;
    m_pFamilyType->SetFamilyParameter(pMainDoc, opParam.get());
    if (!opParam->IsTypeParameter()) return true;
    // The same lookup as the table's, so that a renamed type's instance type gets the value too.
    vexa::InstanceType* pInstanceType = FindInstanceType();
    vexa::IElementParameters* pElementParameters = pInstanceType ? pInstanceType->GetElementParameters() : nullptr;
    if (!pElementParameters) return true;
    // Wraps opParam without taking it over, so opParam has to stay alive until SetParameter
    // returns.
    vexa::Parameter bound(pMainDoc, opParam.get());
    pElementParameters->SetParameter(&bound, false);
    return true;
}

// The combo box already shows the new type, but m_pFamilyType still points to the one the table
// was filled from. Saving has to come first, or the old rows would be written into the new type.
void FamilyTypeEditDlg::OnTypeChanged() {
    SaveParamValues();
    ReportRefusedValues();
    // An unknown name leaves m_pFamilyType null, and the table is then emptied.
    vexa::FamilyType* pType = m_pFamily ? m_pFamily->GetFamilyTypeByName(ToW(m_opUi->typecomboBox->currentText())) : nullptr;
    m_pFamilyType = pType ? pType->QueryObject<vexa::FamilyType>() : nullptr;
    InitParamTable();
}

// Reacts to the link column alone; edits in a value cell wait for the next save. The save covers
// all rows, so values typed elsewhere are written here too.
void FamilyTypeEditDlg::slotRefParamChanged(QTableWidgetItem* pItem) {
    if (!pItem || pItem->column() != ColumnLink) return;
    SaveParamValues();
    ReportRefusedValues();
    // Runs after the save, because it shows what the save has just put into the family type.
    UpdateValueItem(pItem->row());
}

// Refreshes one row's value and its lock after a link change, without rebuilding the table and
// losing text in other rows.
void FamilyTypeEditDlg::UpdateValueItem(int row) {
    if (!m_pFamily || !m_pFamilyType) return;
    vexa::IDocument* pMainDoc = m_pFamily->GetDocument();
    QTableWidget* pTable = m_opUi->tableWidget;
    QTableWidgetItem* pNameItem = pTable->item(row, ColumnName);
    QTableWidgetItem* pValueItem = pTable->item(row, ColumnValue);
    QTableWidgetItem* pLinkItem = pTable->item(row, ColumnLink);
    if (!pMainDoc || !pNameItem || !pValueItem || !pLinkItem) return;
    const vexa::ParameterDefinitionLibrary* pLibrary = vexa::ParameterDefinitionLibrary::GetParameterDefinitionLibrary(pMainDoc);
    if (!pLibrary) return;
    // Setting text and flags would raise itemChanged. Leave the loop below by break and not by
    // return, or the table's signals stay blocked.
    const bool wasBlocked = pTable->blockSignals(true);
    for (const auto& opParam : m_pFamilyType->GetFamilyParametersDeprecated()) {
        if (!opParam) continue;
        const vexa::ParameterDefinition definition = pLibrary->GetParameterDefinitionByUidEX(opParam->GetParameterDefinitionUid());
        if (QString::fromStdWString(definition.GetName()) != pNameItem->text()) continue;
        vexa::OwnerPtr<vexa::IParameter> opCopy = opParam->Clone();
        opCopy->SetDocument(pMainDoc);
        pValueItem->setText(ParamValueToString(definition, opCopy.get()));
        // Clearing the link opens the value for typing again; setting one locks it.
        pValueItem->setFlags(pLinkItem->text().isEmpty() ? kEditableValueFlags : Qt::NoItemFlags);
        break;
    }
    pTable->blockSignals(wasBlocked);
}

// Takes the type from the combo box again and saves the table into it. Rows with valid values are
// already saved when a refused one keeps the dialog open, so the next attempt finds them
// unchanged.
void FamilyTypeEditDlg::accept() {
    UI_WARN_AND_RETURN_VOID_UNLESS(m_pFamily, L"m_pFamily指针为空");
    vexa::FamilyType* pType = m_pFamily->GetFamilyTypeByName(ToW(m_opUi->typecomboBox->currentText()));
    m_pFamilyType = pType ? pType->QueryObject<vexa::FamilyType>() : nullptr;
    SaveParamValues();
    // Text that is no value leaves the dialog open for the user to mend it.
    if (ReportRefusedValues()) return;
    QDialog::accept();
}

// Shows the refused values of the last save in one message, one per line, and tells whether there
// were any, which accept() uses to stay open.
bool FamilyTypeEditDlg::ReportRefusedValues() {
    if (m_refusedValues.empty()) return false;
    std::wstring text;
    // The line break goes in front of each line but the first, so the text neither starts nor ends
    // with an empty line.
    for (const std::wstring& line : m_refusedValues) text += (text.empty() ? L"" : L"\n") + line;
    // Emptied here so that the next save does not report the same refusals again.
    m_refusedValues.clear();
    vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"族类型和参数"), text, vexa::MessageBoxButtons::Notice);
    return true;
}
