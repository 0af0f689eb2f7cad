// Element parameters and their bindings: an element's number fields read as owned parameters by
// built-in identity, bound to the family's parameters through the binding interface, and a bound
// field follows its family parameter in every type, undone and saved with the element.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "tfam/FamilyManager.h"
#include "vexa/DocumentManager.h"
#include "vexa/Parameters.h"

using namespace vexa;

namespace {

// A kind with two length fields, registered only while a test of this file runs.
class ProbeElement : public ElementOf<ProbeElement, ParameterizedElement> {
public:
    static constexpr const wchar_t* KindName = L"TestParameterizedProbe";
    ProbeElement() : ElementOf(BuiltInCategoryUniIdentities::BICU_GENERIC_MODEL) {}
    double GetLength() const { return m_length; }
    // The names must match those in ReadFields. This class writes only its two numbers, so the
    // base call has to stay: a test below expects the binding to be there again after save and
    // open.
    void WriteFields(pugi::xml_node& node) const override {
        ElementXml::WriteDouble(node, "length", m_length);
        ElementXml::WriteDouble(node, "width", m_width);
        ParameterizedElement::WriteFields(node);
    }
    // Reading stops at the first part that fails: without a readable length neither the width nor
    // the base class's fields are read, and the caller gets false.
    bool ReadFields(const ElementXml::Reader& node) override {
        return ElementXml::ReadDouble(node, "length", m_length) && ElementXml::ReadDouble(node, "width", m_width) &&
               ParameterizedElement::ReadFields(node);
    }

protected:
    // The first test expects this order from GetAllParameters, the length at 0 and the width at 1.
    // A uid added here needs a branch in both GetFieldValue and SetFieldValue.
    std::vector<UniIdentity> GetFieldParameterUids() const override {
        return {GetParamDef_LineFamilyLengthBuiltInParameter(), GetParamDef_DoorOrWindowWidthBuiltInParameter()};
    }
    // For a uid that is no field the result is false and value stays as it was.
    bool GetFieldValue(const UniIdentity& uid, double& value) const override {
        if (uid == GetParamDef_LineFamilyLengthBuiltInParameter()) value = m_length;
        else if (uid == GetParamDef_DoorOrWindowWidthBuiltInParameter()) value = m_width;
        else return false;
        return true;
    }
    // Writes go through SetField, not a plain assignment, and its result is passed on. The tests
    // undo a changed length and expect the old one back.
    bool SetFieldValue(const UniIdentity& uid, double value) override {
        if (uid == GetParamDef_LineFamilyLengthBuiltInParameter()) return SetField(m_length, value);
        if (uid == GetParamDef_DoorOrWindowWidthBuiltInParameter()) return SetField(m_width, value);
        return false;
    }

private:
    double m_length = 100;
    double m_width = 50;
};

class ElementBindingsTest : public fixtures::HostFolderTest {
public:
    // The sample family comes first, since the probe and the two definitions go into its document.
    // They are added in one transaction, committed before a test body starts.
    void SetUp() override {
        HostFolderTest::SetUp();
        f = fixtures::CreateSampleFamily(L"bindings");
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"probe");
        // The document takes the element over and only the id is kept, because a pointer would not
        // outlive closing and reopening the document.
        m_probe = Doc()->AddElement(OwnerPtr<IElement>(NewOwnerPtr<ProbeElement>()))->GetElementId();
        tfam::FamFamilyManager* pManager = Manager();
        ParameterStorageType storage;
        UniIdentity unit, type;
        // Fills storage, unit and type for the call that follows. It is called again for the text
        // parameter, or 说明 would be added with the settings of a length.
        tfam::FamFamilyManager::GetFamilyParameterDefinition(tfam::FamilyParameterType::Length, storage, unit, type);
        pManager->AddFamilyParameterDefinition(L"深度", tfam::FamilyParameterType::Length, storage, unit, type, false);
        tfam::FamFamilyManager::GetFamilyParameterDefinition(tfam::FamilyParameterType::Text, storage, unit, type);
        pManager->AddFamilyParameterDefinition(L"说明", tfam::FamilyParameterType::Text, storage, unit, type, false);
        op->Commit();
    }
    IDocument* Doc() const { return f.pDocument; }
    tfam::FamFamilyManager* Manager() const { return tfam::FamFamilyManager::GetFamilyManagerFW(Doc()); }
    // Looked up at each call, so it follows f.pDocument. Null when the element is missing or is no
    // ProbeElement; the tests use the result unchecked.
    ProbeElement* Probe() const { return dynamic_cast<ProbeElement*>(Doc()->GetElement(m_probe)); }
    int DefinitionId(const std::wstring& name) const {
        // The name leads to the definition, and the definition's element id to the int id that
        // AddBinding takes as its source. An unknown name gives the invalid constant.
        const tfam::FamParameterDefinition* p = Manager()->GetParameterDefinition(name);
        return p ? Manager()->GetFamilyParamerDefinitionId(p->GetElementId()) : kInvalidParameterDefinitionId;
    }
    // Fields are named by uid but bindings by int id, so the id is searched for in the built-in
    // definitions.
    static int BuiltInId(const UniIdentity& uid) {
        for (const ParameterDefinition& d : ParameterDefinitionLibrary::GetBuiltInParameterDefinitions())
            if (d.GetUid() == uid) return d.GetId();
        return kInvalidParameterDefinitionId;
    }

    // As a member it is constructed before SetUp adds the probe and destroyed after TearDown, so
    // it is also in place when a test opens the saved file.
    ElementKindRegistration<ProbeElement> m_registration;
    fixtures::SampleFamily f;
    ElementId m_probe;
};

TEST_F(ElementBindingsTest, TheFieldsAreOwnedParametersByBuiltInIdentity) {
    const std::vector<OwnerPtr<IParameter>> all = Probe()->GetAllParameters();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->GetParameterDefinitionUid(), GetParamDef_LineFamilyLengthBuiltInParameter());
    EXPECT_EQ(all[0]->GetValueAsDouble(), 100);
    EXPECT_EQ(all[1]->GetValueAsDouble(), 50);
    OwnerPtr<IParameter> opLength = Probe()->GetParameterByUid(GetParamDef_LineFamilyLengthBuiltInParameter());
    ASSERT_TRUE(opLength);
    EXPECT_EQ(opLength->GetParameterDefinitionId(), BuiltInId(GetParamDef_LineFamilyLengthBuiltInParameter()));
    EXPECT_FALSE(Probe()->GetParameterByUid(GetParamDef_WallThicknessBuiltInParameter())) << "no field of the kind";

    const std::string before = Doc()->GetModelDataXml();
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"length");
    // This changes the parameter object; the element gets the 250 from SetParameter on the next
    // line.
    opLength->SetValueAsDouble(250);
    ASSERT_TRUE(Probe()->SetParameter(opLength.get(), false));
    op->Commit();
    EXPECT_EQ(Probe()->GetLength(), 250);
    ASSERT_TRUE(Doc()->Undo());
    EXPECT_EQ(Doc()->GetModelDataXml(), before);
}

TEST_F(ElementBindingsTest, BindingsAreAddedByTargetAndRefusedWhereTheyCannotHold) {
    const int length = BuiltInId(GetParamDef_LineFamilyLengthBuiltInParameter());
    const int width = BuiltInId(GetParamDef_DoorOrWindowWidthBuiltInParameter());
    const int thickness = BuiltInId(GetParamDef_WallThicknessBuiltInParameter());
    const ElementId manager = Manager()->GetElementId();
    struct Case {
        const char* name;
        int target;
        int source;
        bool added;
        int lengthIndex, widthIndex;  // after the case
    };
    // The cases share one set of bindings, so their order matters. The first gives the length
    // index 0, the second is refused because the length is bound already, and the third gives the
    // width index 1. The remaining refusals must leave 0 and 1 as they are.
    const Case cases[] = {
        {"the length to 宽度", length, DefinitionId(L"宽度"), true, 0, -1},
        {"the length again", length, DefinitionId(L"深度"), false, 0, -1},
        {"the width to 深度", width, DefinitionId(L"深度"), true, 0, 1},
        {"a target that is no field", thickness, DefinitionId(L"宽度"), false, 0, 1},
        {"a text source", width, DefinitionId(L"说明"), false, 0, 1},
        {"a source that is no definition", width, 9999, false, 0, 1},
    };
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"bind");
    IParameterBindings* pBindings = Probe()->GetParameterBindings();
    for (const Case& c : cases) {
        EXPECT_EQ(pBindings->AddBinding(c.target, c.source, manager, false), c.added) << c.name;
        EXPECT_EQ(pBindings->GetBindingIndex(length), c.lengthIndex) << c.name;
        EXPECT_EQ(pBindings->GetBindingIndex(width), c.widthIndex) << c.name;
    }
    EXPECT_EQ(pBindings->GetBindingIndex(thickness), -1);
    OwnerPtr<IParameter> opLength = Probe()->GetParameterById(length);
    ASSERT_TRUE(opLength);
    EXPECT_TRUE(opLength->IsBoundParameter());
    EXPECT_FALSE(opLength->IsModifiable());
    EXPECT_FALSE(Probe()->SetParameter(opLength.get(), false)) << "a bound parameter takes its source's value only";
    EXPECT_TRUE(Probe()->SetParameter(opLength.get(), true)) << "unless forced";
    op->Commit();
}

TEST_F(ElementBindingsTest, ABoundFieldFollowsTheFamilyParameterInEveryType) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"types");
    // Adding a type does not make it current: after the commit the length is the 600 of 默认, not
    // the 900 set here.
    fixtures::Add<FamilyType>(Doc(), L"宽")->SetFamilyParameter(L"宽度", L"900");
    ASSERT_TRUE(Probe()->GetParameterBindings()->AddBinding(BuiltInId(GetParamDef_LineFamilyLengthBuiltInParameter()),
                                                            DefinitionId(L"宽度"), Manager()->GetElementId(), true));
    op->Commit();
    EXPECT_EQ(Probe()->GetLength(), 600) << "the current type's value";

    struct Case {
        const wchar_t* type;
        double length;
    };
    // The length is followed both ways between the types. The loop has to end on 宽, since the 900
    // after the undo below is that type's value.
    const Case cases[] = {{L"宽", 900}, {L"默认", 600}, {L"宽", 900}};
    for (const Case& c : cases) {
        OwnerPtr<IUserTransaction> opType = IUserTransaction::Create(Doc(), L"type");
        ASSERT_TRUE(Manager()->SetCurrentType(c.type));
        opType->Commit();
        EXPECT_EQ(Probe()->GetLength(), c.length) << StringUtil::ToString(c.type);
    }
    // A transaction of its own, so that one Undo takes back the 1250 alone: the type stays 宽 and
    // the length returns to 900, not to the 600 of 默认.
    OwnerPtr<IUserTransaction> opValue = IUserTransaction::Create(Doc(), L"value");
    ASSERT_TRUE(Manager()->SetParameterValueAsDouble(Manager()->GetParameterDefinition(L"宽度"), 1250));
    opValue->Commit();
    EXPECT_EQ(Probe()->GetLength(), 1250);
    ASSERT_TRUE(Doc()->Undo());
    EXPECT_EQ(Probe()->GetLength(), 900) << "undone with the value";

    std::string saved;
    int code = 0;
    fixtures::SaveCloseAndOpen(f.pDocument, Path(L"bindings.fmx"), saved, &code);
    ASSERT_NE(Doc(), nullptr) << code;
    EXPECT_EQ(Doc()->GetModelDataXml(), saved);
    EXPECT_EQ(Probe()->GetBindingIndex(BuiltInId(GetParamDef_LineFamilyLengthBuiltInParameter())), 0);
}

TEST_F(ElementBindingsTest, TheFamilyManagerNamesItsDefinitionsAndAFamilyItsClass) {
    // One definition from the sample family and the two from SetUp, in the order of adding, so
    // ids[1] is 深度.
    const std::vector<ElementId> ids = Manager()->GetFamParameterDefinitionIds();
    ASSERT_EQ(ids.size(), 3u);
    struct Case {
        ElementId id;
        int definitionId;
    };
    // A definition's int id is the number of its element id, narrowed to int. An element that is
    // no definition, like the probe, and an invalid id both give the invalid constant.
    const Case cases[] = {{ids[0], static_cast<int>(ids[0].AsInt64())},
                          {ids[2], static_cast<int>(ids[2].AsInt64())},
                          {m_probe, kInvalidParameterDefinitionId},
                          {ElementId(), kInvalidParameterDefinitionId}};
    for (const Case& c : cases) EXPECT_EQ(Manager()->GetFamilyParamerDefinitionId(c.id), c.definitionId) << c.id.AsInt64();
    EXPECT_EQ(Manager()->GetParameterDefinition(ids[1])->GetParameterDefinition().GetName(), L"深度");

    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"family");
    const IElement* pChair = fixtures::Add<FamilyConfigElement>(Doc(), L"椅子");
    op->Commit();
    EXPECT_EQ(std::wstring(pChair->GetKindName()), Family::ClassType());
    EXPECT_NE(std::wstring(Probe()->GetKindName()), Family::ClassType());
}

}  // namespace
