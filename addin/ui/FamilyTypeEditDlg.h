// The dialog "族类型和参数": the types of a loaded family, their parameters and their links to the
// parameters of the document's own family.
#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Guid.h"

class QTableWidgetItem;

namespace Ui {
class FamilyTypeEditDlg;
}

namespace vexa {
class FamilyConfigElement;
class FamilyParameterDefinition;
class FamilyType;
class IParameter;
class InstanceType;
class ParameterDefinition;
using Family = FamilyConfigElement;
}  // namespace vexa

namespace tfam {
using FamParameterDefinition = vexa::FamilyParameterDefinition;
}

/*! Shows one type of a family loaded into the main document and writes the edits straight into
    the document (the caller holds the transaction): on a type switch into the type that was shown,
    on a link change and on OK. Only type parameters are written, into the family type and into its
    instance type; links are bindings of the instance type, whose values are copied back into the
    family type after each save. Text that is no value of its parameter is refused with a message
    and keeps the value; OK then leaves the dialog open. */
class FamilyTypeEditDlg : public QDialog {
    Q_OBJECT
public:
    explicit FamilyTypeEditDlg(QWidget* parent = nullptr);
    ~FamilyTypeEditDlg() override;

    // Nothing happens unless both are given.
    void InitData(vexa::Family* pFamily, vexa::FamilyType* pFamilyType);

    const Ui::FamilyTypeEditDlg* GetForm() const { return m_opUi.get(); }
    vexa::FamilyType* GetCurrentFamilyType() const { return m_pFamilyType; }

    // The text a value cell shows: integers in decimal, doubles with six decimals (angles in
    // degrees), strings as they are; a null string without a parameter.
    QString ParamValueToString(const vexa::ParameterDefinition& definition, const vexa::IParameter* pParam) const;
    /*! Parses the whole text into the parameter by its storage type; true when the value changed.
        A double changes only by more than 0.001, compared in degrees for an angle. Text that is no
        value of that type leaves the parameter as it was and is noted as refused. */
    bool ConvertStringToParamValue(int storageType, const QString& text, vexa::IParameter* pParam,
                                   const vexa::ParameterDefinition& definition);

public slots:
    void OnTypeChanged();
    void accept() override;
    void slotRefParamChanged(QTableWidgetItem* pItem);

private:
    void InitTypeComboBox();
    void InitParamTable();
    void SetTableItem(const vexa::IParameter* pParam, vexa::InstanceType* pInstanceType, int row);
    vexa::OwnerPtr<QTableWidgetItem> CreateRefParamItem(const std::wstring& linkedName, const vexa::UniIdentity& unitTypeId);
    bool GetMainFamilyParameters(std::vector<const tfam::FamParameterDefinition*>& parameters,
                                 const vexa::UniIdentity& unitTypeId) const;
    const tfam::FamParameterDefinition* GetMainFamilyParameterDefinitionByName(const std::wstring& name) const;
    vexa::InstanceType* FindInstanceType() const;
    void SaveParamValues();
    void SaveSingleParam(int row, vexa::InstanceType* pInstanceType);
    bool StringToParamValue(const vexa::ParameterDefinition& definition, const QString& text);
    void UpdateValueItem(int row);
    // Shows the values the dialog could not take since the last save, and forgets them.
    bool ReportRefusedValues();

    vexa::OwnerPtr<Ui::FamilyTypeEditDlg> m_opUi;
    vexa::Family* m_pFamily = nullptr;
    vexa::FamilyType* m_pFamilyType = nullptr;
    // "name: text" of each value refused since the last save.
    std::vector<std::wstring> m_refusedValues;
};
