// A family document with parameters of its own (lengths "宽度" 600 and "深度" 400, the angle
// "开启角" 30°, the text "说明") and a loaded family "桌子" with two types, for the
// family-type command and its dialog.
#pragma once

#include "OpenFamilyFixture.h"
#include "tfam/FamilyManager.h"
#include "vexa/ModelElements.h"
#include "vexa/Parameters.h"

// SetUp opens a saved host document and adds the main parameters, the loaded family and its two
// types in one transaction, so a test starts from a committed state. The lookups then go by name
// through m_pHost and m_pFamily, which are plain pointers filled by SetUp. Answer has to queue the
// dialog's entries before RunEdit starts the command; the value and binding readers show
// afterwards what changed.
class FamilyTypeEditTest : public OpenFamilyTest {
protected:
    void SetUp() override {
        OpenFamilyTest::SetUp();
        m_pHost = OpenSavedSample(L"host.fmx");
        ASSERT_TRUE(m_pHost);
        vexa::OwnerPtr<vexa::IUserTransaction> op = vexa::IUserTransaction::Create(m_pHost, L"prepare");
        // The sample family has its "宽度" of 600 already.
        MainParameter(L"深度", vexa::FamilyParameterKind_Length, L"400");
        MainParameter(L"开启角", vexa::FamilyParameterKind_Angle, L"30");
        MainParameter(L"说明", vexa::FamilyParameterKind_Text, L"主体");
        m_pFamily = fixtures::Add<vexa::Family>(m_pHost, L"桌子");
        // The family has to exist by now, because LoadedParameter reads m_pFamily's element id to
        // tie the definition to it.
        LoadedParameter(L"长度", vexa::FamilyParameterKind_Length, L"12");
        LoadedParameter(L"角度", vexa::FamilyParameterKind_Angle, L"90");
        LoadedParameter(L"数量", vexa::FamilyParameterKind_Integer, L"3");
        LoadedParameter(L"材质", vexa::FamilyParameterKind_Text, L"木");
        // This definition is missing from Rows() because it is not visible to the user, so seven
        // loaded parameters give six rows.
        LoadedParameter(L"隐藏", vexa::FamilyParameterKind_Length, L"5")->SetIsUserVisible(false);
        LoadedParameter(L"实例宽", vexa::FamilyParameterKind_Length, L"7")->SetIsInstance(true);
        vexa::FamilyParameterDefinition* pHalf = LoadedParameter(L"半长", vexa::FamilyParameterKind_Length, L"6");
        m_pFamily->AddFamilyType(L"A", {{L"长度", L"12"}, {L"角度", L"90"}, {L"数量", L"3"}, {L"材质", L"木"}});
        m_pFamily->AddFamilyType(L"B", {{L"长度", L"20"}, {L"角度", L"45"}, {L"数量", L"4"}, {L"材质", L"铁"}});
        // The formula comes after the types, which name no "半长" of their own. With "长度 / 2" type
        // A's 12 gives 6, the value set above, and type B's 20 gives 10.
        pHalf->SetIsDeterminedByFormula(true);
        std::wstring error;
        EXPECT_TRUE(pHalf->SetFormula(L"长度 / 2", &error)) << vexa::StringUtil::ToString(error);
        ASSERT_TRUE(op->Commit());
    }

    // The visible rows of the dialog, in order.
    static std::vector<std::wstring> Rows() { return {L"长度", L"角度", L"数量", L"材质", L"实例宽", L"半长"}; }
    // The index counts from 0, so "数量" gives 2. An unknown name does not fail here: it gives 6,
    // one past the last row.
    static int RowOf(const std::wstring& name) {
        const auto rows = Rows();
        return static_cast<int>(std::find(rows.begin(), rows.end(), name) - rows.begin());
    }

    vexa::FamilyType* Type(const std::wstring& name) const { return m_pFamily->GetFamilyTypeByName(name); }
    vexa::InstanceType* InstanceTypeOf(const std::wstring& name) const { return m_pFamily->FindInstanceTypeByName(name); }
    // A type's value text, and its instance type's.
    std::wstring TypeValue(const std::wstring& type, const std::wstring& parameter) const {
        return Type(type)->GetFamilyParameter(parameter);
    }
    // Looks the definition up by name, since the instance type is asked by uid. Empty text can
    // mean an unknown parameter, one the instance type lacks, or an empty value. The type itself
    // has to exist.
    std::wstring InstanceValue(const std::wstring& type, const std::wstring& parameter) const {
        vexa::InstanceType* p = InstanceTypeOf(type);
        for (const vexa::FamilyParameterDefinition* d : m_pFamily->GetParameterDefinitions())
            if (d->GetName() == parameter) {
                vexa::OwnerPtr<vexa::IParameter> op = p->GetParameterByUid(d->GetParameterUid());
                return op ? op->GetValueText() : L"";
            }
        return L"";
    }
    // The main-family parameter each instance-type parameter of a type is bound to, "target<-source".
    std::wstring Links(const std::wstring& type) const {
        // Both ids of a binding are resolved to elements of the host, and an id without an element
        // prints as "?". Two bindings read like "长度<-宽度, 角度<-开启角", in the order the instance type
        // returns them.
        std::wstring text;
        for (const vexa::IParameterBinding& b : InstanceTypeOf(type)->GetAllBindings()) {
            const vexa::IElement* pTarget = m_pHost->GetElement(vexa::ElementId(b.GetTargetParameterDefinitionId()));
            const vexa::IElement* pSource = m_pHost->GetElement(vexa::ElementId(b.GetSourceParameterDefinitionId()));
            text += (text.empty() ? L"" : L", ") + (pTarget ? pTarget->GetName() : L"?") + L"<-" +
                    (pSource ? pSource->GetName() : L"?");
        }
        return text;
    }

    static bool RunEdit(const std::wstring& family, const std::wstring& type) {
        return vexa::ICommandManager::Get()->ExecuteCommand(
            L"fam.edit.familytype", {{L"FamilyName", vexa::CommandParameterValue(family)},
                                     {L"FamilyType", vexa::CommandParameterValue(type)}});
    }
    static void Answer(std::vector<std::pair<std::wstring, std::wstring>> entries, const std::wstring& button) {
        vexa::Testing::QueueDialogAnswer(vexa::ModalDialogAnswer{L"FamilyTypeEditDlg", std::move(entries), button});
    }
    // Builds the widget path for one entry of Answer: row 2 and column 1 give "tableWidget[2,1]".
    // RowOf supplies the row for a parameter name.
    static std::wstring Cell(int row, int column) { return L"tableWidget[" + std::to_wstring(row) + L"," + std::to_wstring(column) + L"]"; }

    vexa::IDocument* m_pHost = nullptr;
    vexa::Family* m_pFamily = nullptr;

private:
    void MainParameter(const std::wstring& name, int kind, const std::wstring& value) {
        vexa::FamilyParameterDefinition* p = fixtures::Add<vexa::FamilyParameterDefinition>(m_pHost, name);
        p->SetParameterKind(kind);
        p->SetValueText(value);
    }
    vexa::FamilyParameterDefinition* LoadedParameter(const std::wstring& name, int kind, const std::wstring& value) {
        vexa::FamilyParameterDefinition* p = fixtures::Add<vexa::FamilyParameterDefinition>(m_pHost, name);
        p->SetParameterKind(kind);
        p->SetValueText(value);
        // The family id is what sets this apart from MainParameter, whose definitions get none and
        // so stay with the main family.
        p->SetFamilyId(m_pFamily->GetElementId());
        return p;
    }
};
