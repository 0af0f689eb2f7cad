// Family parameters and types: typed values through the definitions, the current type, the
// definitions and instance types a load brings, bindings, and what a file keeps of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "tfam/FamilyManager.h"
#include "vexa/DocumentManager.h"
#include "vexa/FamilyUtils.h"

using namespace vexa;
using fixtures::Add;
using tfam::FamFamilyManager;
using tfam::FamilyParameterType;
using tfam::FamParameterDefinition;

namespace {

// Drives family parameters from definition to file: values are written through the manager into
// the current type, read back typed, loaded into another family and bound there. Most of the tests
// start from MakeFamily, which builds the same four definitions and two types under a given name.
// LoadedParametersTest saves one such family and loads it into a second, so equal names exist on
// both sides and ids or uids have to tell them apart. Changes are made inside transactions, and
// several tests roll one back to see that the state returns. The built-in parameter test at the
// end needs no document.
struct KeepExisting : IFamilyLoadOptions {
    // Gives the same answer whatever family was found: the choice goes out through the reference
    // parameter, and the result is true.
    bool OnFamilyFound(const IFamily*, FamilyFoundStrategy& strategy) const override {
        strategy = FamilyFoundStrategy::KeepExisting;
        return true;
    }
};

// Lets the manager derive storage, unit and parameter type from the family parameter type, so a
// test names just the type. Returns null when the manager has no such mapping, otherwise whatever
// adding the definition returns.
FamParameterDefinition* Define(FamFamilyManager* pManager, const std::wstring& name, FamilyParameterType type,
                               bool isInstance = false) {
    ParameterStorageType storage = ParameterStorageType::Invalid;
    UniIdentity unit, parameterType;
    if (!FamFamilyManager::GetFamilyParameterDefinition(type, storage, unit, parameterType)) return nullptr;
    return pManager->AddFamilyParameterDefinition(name, type, storage, unit, parameterType, isInstance);
}

class ParametersTest : public fixtures::HostFolderTest {
protected:
    // A family of four parameters and the types "A" and "B".
    IDocument* MakeFamily(const std::wstring& name) {
        IDocument* pDocument = IDocumentManager::Get()->CreateFamilyDocument(name, BuiltInCategoryUniIdentities::BICU_POINT_FAMILY);
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"create");
        FamFamilyManager* pManager = FamFamilyManager::GetFamilyManagerFW(pDocument);
        // Type "A" has to exist before values are set, because the setters below take no type and
        // write to the current one.
        Add<FamilyType>(pDocument, L"A");
        Define(pManager, L"宽度", FamilyParameterType::Length);
        Define(pManager, L"角度", FamilyParameterType::Angle);
        Define(pManager, L"数量", FamilyParameterType::Integer);
        Define(pManager, L"材质 名称", FamilyParameterType::Text, true);
        pManager->SetParameterValueAsDouble(pManager->GetParameterDefinition(L"宽度"), 600);
        // Angles go in as radians; the type keeps them as text in degrees, so π/2 is stored as
        // "90".
        pManager->SetParameterValueAsDouble(pManager->GetParameterDefinition(L"角度"), Constants::MATH_PI / 2);
        // The new type starts from the values of "A": the angle is never set for "B", yet the
        // tests expect 90 there as well.
        pManager->AddNewType(L"B");
        pManager->SetCurrentType(L"B");
        pManager->SetParameterValueAsDouble(pManager->GetParameterDefinition(L"宽度"), 900);
        // Set while "B" is current, so "A" keeps the integer default 0 and the two types differ in
        // this value too.
        pManager->SetParameterValueAsInteger(pManager->GetParameterDefinition(L"数量"), 3);
        // Leaves "A" current; the tests count on that for the starting width of 600.
        pManager->SetCurrentType(L"A");
        // Committed here so that a caller can open its own transaction on the returned document.
        op->Commit();
        return pDocument;
    }
};

TEST_F(ParametersTest, ValuesAreTypedThroughTheirDefinitionsPerType) {
    IDocument* pDocument = MakeFamily(L"f");
    FamFamilyManager* pManager = FamFamilyManager::GetFamilyManagerFW(pDocument);
    ASSERT_EQ(pManager->GetFamParameterDefinitionIds().size(), 4u);
    struct Case {
        const wchar_t* type;
        const wchar_t* name;
        ParameterStorageType storage;
        const wchar_t* text;  // as the type keeps it
        double value;         // typed (radians for the angle)
    };
    // Width and count differ between the types, which shows that values are held per type; the
    // equal angle shows what "B" took over from "A". The text parameter is left out because it is
    // an instance parameter without a number to compare.
    const Case cases[] = {
        {L"A", L"宽度", ParameterStorageType::Double, L"600", 600},
        {L"A", L"角度", ParameterStorageType::Double, L"90", Constants::MATH_PI / 2},
        {L"A", L"数量", ParameterStorageType::Int, L"0", 0},
        {L"B", L"宽度", ParameterStorageType::Double, L"900", 900},
        {L"B", L"角度", ParameterStorageType::Double, L"90", Constants::MATH_PI / 2},
        {L"B", L"数量", ParameterStorageType::Int, L"3", 3},
    };
    for (const Case& c : cases) {
        const std::string name = StringUtil::ToString(std::wstring(c.type) + L" " + c.name);
        FamilyType* pType = pManager->GetTypeByName(c.type);
        ASSERT_NE(pType, nullptr) << name;
        EXPECT_EQ(pType->GetFamilyParameter(c.name), c.text) << name;
        const FamParameterDefinition* pDefinition = pManager->GetParameterDefinition(c.name);
        ASSERT_NE(pDefinition, nullptr) << name;
        EXPECT_EQ(pDefinition->GetStorageType(), c.storage) << name;
        // The type is asked by definition id here, while the text above was read by name; both
        // ways must reach the same value.
        OwnerPtr<IParameter> op = pType->GetFamilyParameterById(pDefinition->GetParameterDefinitionId());
        ASSERT_NE(op.get(), nullptr) << name;
        // The getter has to match the storage type, so the integer is read as an int and widened
        // just for the comparison.
        const double typed = c.storage == ParameterStorageType::Int ? static_cast<double>(op->GetValueAsInt())
                                                                    : op->GetValueAsDouble();
        EXPECT_NEAR(typed, c.value, 1e-12) << name;
        // Looking up by uid must return the very same definition object as looking up by name,
        // hence the pointer comparison.
        EXPECT_EQ(pManager->GetParameterDefinition(pDefinition->GetParameterUid()), pDefinition) << name;
    }
    // The current type's values are the definitions' values.
    EXPECT_EQ(pManager->GetCurrentTypeName(), L"A");
    EXPECT_EQ(pManager->GetParameterDefinition(L"宽度")->GetValueText(), L"600");
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"switch");
    ASSERT_TRUE(pManager->SetCurrentType(L"B"));
    EXPECT_EQ(pManager->GetParameterDefinition(L"宽度")->GetValueText(), L"900");
    // An unknown type name is refused, and "B" would stay current until the rollback.
    EXPECT_FALSE(pManager->SetCurrentType(L"C"));
    // Undoes the switch, which has to restore both the current type's name and the definitions'
    // value texts, from "900" back to "600".
    op->Rollback();
    EXPECT_EQ(pManager->GetCurrentTypeName(), L"A");
    EXPECT_EQ(pManager->GetParameterDefinition(L"宽度")->GetValueText(), L"600");
}

TEST_F(ParametersTest, TheSettersRefuseWhatDoesNotFit) {
    IDocument* pDocument = MakeFamily(L"f");
    // Built from the same recipe, so its 宽度 matches in name and type; the refusal must rest on
    // which document the definition belongs to.
    IDocument* pOther = MakeFamily(L"g");
    FamFamilyManager* pManager = FamFamilyManager::GetFamilyManagerFW(pDocument);
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"set");
    struct Case {
        const char* name;
        bool (*set)(FamFamilyManager*, const FamParameterDefinition*);
        // Resolved when the table is built, before any setter runs, so the cases do not depend on
        // one another for their definitions.
        const FamParameterDefinition* pDefinition;
        bool taken;
    };
    const Case cases[] = {
        {"a length as a double", [](FamFamilyManager* m, const FamParameterDefinition* d) { return m->SetParameterValueAsDouble(d, 1.5); },
         pManager->GetParameterDefinition(L"宽度"), true},
        {"a length as an integer", [](FamFamilyManager* m, const FamParameterDefinition* d) { return m->SetParameterValueAsInteger(d, 2); },
         pManager->GetParameterDefinition(L"宽度"), false},
        {"a text as a string", [](FamFamilyManager* m, const FamParameterDefinition* d) { return m->SetParameterValueAsString(d, L"木"); },
         pManager->GetParameterDefinition(L"材质 名称"), true},
        {"a text as a double", [](FamFamilyManager* m, const FamParameterDefinition* d) { return m->SetParameterValueAsDouble(d, 1); },
         pManager->GetParameterDefinition(L"材质 名称"), false},
        {"not a number", [](FamFamilyManager* m, const FamParameterDefinition* d) { return m->SetParameterValueAsDouble(d, NAN); },
         pManager->GetParameterDefinition(L"宽度"), false},
        {"another family's definition", [](FamFamilyManager* m, const FamParameterDefinition* d) { return m->SetParameterValueAsDouble(d, 1); },
         FamFamilyManager::GetFamilyManagerFW(pOther)->GetParameterDefinition(L"宽度"), false},
        {"no definition", [](FamFamilyManager* m, const FamParameterDefinition* d) { return m->SetParameterValueAsDouble(d, 1); },
         nullptr, false},
    };
    for (const Case& c : cases) {
        // A refusal must leave no trace, so the whole model is compared and not just the return
        // value.
        const std::string before = pDocument->GetModelDataXml();
        EXPECT_EQ(c.set(pManager, c.pDefinition), c.taken) << c.name;
        if (!c.taken) {
            EXPECT_EQ(pDocument->GetModelDataXml(), before) << c.name;
        }
    }
    // Of the four width attempts just 1.5 was taken; the integer 2, the NaN and the 1 meant for
    // the other family's definition must not have replaced it.
    EXPECT_EQ(pManager->GetCurrentFamilyType()->GetFamilyParameter(L"宽度"), L"1.5");
    op->Commit();
}

class LoadedParametersTest : public ParametersTest {
protected:
    // Saves and closes the chair before the main family is made, so the load reads the file and
    // not an open document. The load is committed, which lets each test begin its own transaction
    // on the main document.
    void SetUp() override {
        ParametersTest::SetUp();
        IDocument* pChair = MakeFamily(L"chair");
        m_path = Path(L"chair.fmx");
        ASSERT_TRUE(fixtures::SaveFamily(pChair, m_path));
        IDocumentManager::Get()->CloseDocument(pChair);
        m_pMain = MakeFamily(L"main");
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pMain, L"load");
        std::wstring error;
        // A null result means the load failed, and the text in error is then printed with the
        // assertion.
        m_pFamily = FamilyUtils::LoadFamilyWithFirstType(m_pMain, m_path, error, KeepExisting());
        ASSERT_NE(m_pFamily, nullptr) << StringUtil::ToString(error);
        ASSERT_TRUE(op->Commit());
    }
    // Finds the id of a definition the load brought in, by name. The manager's
    // GetParameterDefinition searches the main family's own definitions instead, where the same
    // name has a different identity. Returns kInvalidParameterDefinitionId if no name matches.
    int TargetId(const std::wstring& name) const {
        for (const FamilyParameterDefinition* p : m_pFamily->GetParameterDefinitions())
            if (p->GetName() == name) return p->GetParameterDefinitionId();
        return kInvalidParameterDefinitionId;
    }
    std::wstring m_path;
    IDocument* m_pMain = nullptr;
    IFamily* m_pFamily = nullptr;
};

TEST_F(LoadedParametersTest, ALoadBringsDefinitionsAndAnInstanceTypePerType) {
    FamFamilyManager* pManager = FamFamilyManager::GetFamilyManagerFW(m_pMain);
    EXPECT_EQ(pManager->GetFamParameterDefinitionIds().size(), 4u) << "the loaded definitions are not the family's own";
    ASSERT_EQ(m_pFamily->GetParameterDefinitions().size(), 4u);
    // The chair file holds "A" and "B", but this way of loading brings the first type alone.
    ASSERT_EQ(m_pFamily->GetFamilyTypes().size(), 1u);
    FamilyType* pType = m_pFamily->GetFamilyTypes()[0];
    EXPECT_EQ(pType->GetName(), L"A");
    std::vector<OwnerPtr<IParameter>> parameters = pType->GetFamilyParametersDeprecated();
    ASSERT_EQ(parameters.size(), 4u);
    ParameterDefinitionLibrary* pLibrary = ParameterDefinitionLibrary::GetParameterDefinitionLibrary(m_pMain);
    for (const OwnerPtr<IParameter>& p : parameters) {
        // Goes from uid to definition to id and back to uid, so that the library and the parameter
        // agree in both directions.
        const ParameterDefinition d = pLibrary->GetParameterDefinitionByUidEX(p->GetParameterDefinitionUid());
        EXPECT_TRUE(d.IsValidParameterDefinition(m_pMain)) << StringUtil::ToString(d.GetName());
        EXPECT_EQ(d.GetId(), p->GetParameterDefinitionId());
        EXPECT_EQ(pLibrary->GetParameterDefinitionUidById(d.GetId()), p->GetParameterDefinitionUid());
        // The text parameter was the one defined with isInstance set, so it alone must not report
        // itself as a type parameter.
        EXPECT_EQ(p->IsTypeParameter(), d.GetName() != L"材质 名称") << StringUtil::ToString(d.GetName());
        // Loaded uids differ from the loading family's own of the same name.
        if (d.GetName() == L"宽度") {
            EXPECT_NE(d.GetUid(), pManager->GetParameterDefinition(L"宽度")->GetParameterUid());
        }
    }
    InstanceType* pInstanceType = m_pFamily->GetInstanceTypeByName(L"A");
    ASSERT_NE(pInstanceType, nullptr);
    // The instance type refers to the family type by element id, which is why the link survives
    // the rename below.
    EXPECT_EQ(pInstanceType->GetTypeElementIds(), std::vector<ElementId>{pType->GetElementId()});
    EXPECT_EQ(m_pFamily->FindInstanceTypeByName(L"A"), pInstanceType);
    OwnerPtr<IParameter> opWidth = pInstanceType->GetParameterById(TargetId(L"宽度"));
    ASSERT_NE(opWidth.get(), nullptr);
    EXPECT_EQ(opWidth->GetValueAsDouble(), 600);

    // A renamed type is found by its id only.
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pMain, L"rename");
    pType->SetName(L"A2");
    // The two lookups part here. GetInstanceTypeByName does not know the new name, while
    // FindInstanceTypeByName goes by the family type's present name: "A2" is found and "A" no
    // longer is.
    EXPECT_EQ(m_pFamily->GetInstanceTypeByName(L"A2"), nullptr);
    EXPECT_EQ(m_pFamily->FindInstanceTypeByName(L"A2"), pInstanceType);
    EXPECT_EQ(m_pFamily->FindInstanceTypeByName(L"A"), nullptr);
    op->Commit();
}

TEST_F(LoadedParametersTest, ABoundTargetTakesItsSourceAndIsNotModifiable) {
    FamFamilyManager* pManager = FamFamilyManager::GetFamilyManagerFW(m_pMain);
    InstanceType* pInstanceType = m_pFamily->GetInstanceTypeByName(L"A");
    IParameterBindings* pBindings = pInstanceType->GetElementParameters()->GetParameterBindings();
    // Target and source share the name 宽度 but are two definitions: the target belongs to the
    // loaded chair, the source to the main family.
    const int target = TargetId(L"宽度");
    const int source = pManager->GetParameterDefinition(L"宽度")->GetParameterDefinitionId();

    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pMain, L"bind");
    // The source value lives on the main family's manager element, so that element's id is given
    // along with the source definition id.
    ASSERT_TRUE(pBindings->AddBinding(target, source, pManager->GetElementId(), false));
    EXPECT_FALSE(pBindings->AddBinding(target, source, pManager->GetElementId(), false)) << "bound once";
    EXPECT_FALSE(pInstanceType->IsParameterModifiable(target));
    EXPECT_TRUE(pInstanceType->GetParameterById(target)->IsBoundParameter());
    ASSERT_TRUE(pBindings->UpdateBindings());
    // Both widths are 600 at this point, so this shows that updating keeps the value right; the
    // switch to "B" below is what proves the value follows its source.
    EXPECT_EQ(pInstanceType->GetParameterById(target)->GetValueAsDouble(), 600);
    // The main family's current type drives it, at each regeneration too.
    pManager->SetCurrentType(L"B");
    // UpdateBindings is not called again; the commit itself must carry the 900 of "B" over to the
    // target.
    ASSERT_TRUE(op->Commit());
    EXPECT_EQ(pInstanceType->GetParameterById(target)->GetValueAsDouble(), 900);

    op = IUserTransaction::Create(m_pMain, L"set");
    OwnerPtr<IParameter> opValue = pInstanceType->GetParameterById(target);
    // Changes the parameter object in hand; SetParameter is the step that offers the 5 to the
    // instance type and can refuse it.
    opValue->SetValueAsDouble(5);
    EXPECT_FALSE(pInstanceType->SetParameter(opValue.get(), false)) << "a bound target";
    // With the binding gone the same parameter object is accepted, so the refusal above was due to
    // the binding and not to the value.
    ASSERT_TRUE(pBindings->DeleteBinding(target));
    EXPECT_TRUE(pInstanceType->SetParameter(opValue.get(), false));
    EXPECT_EQ(pInstanceType->GetParameterById(target)->GetValueAsDouble(), 5);
    // Brings back the deleted binding and drops the 5, so the file saved below holds the bound
    // state.
    op->Rollback();
    EXPECT_NE(pBindings->GetBinding(target), nullptr) << "rolled back";

    // Saved and opened again, the bindings, values and current type stay.
    const std::wstring path = Path(L"main.fmx");
    ASSERT_TRUE(fixtures::SaveFamily(m_pMain, path));
    const std::string xml = m_pMain->GetModelDataXml();
    // Pointers into the main document end here, the fixture's included, so the family and manager
    // are looked up anew in the opened document.
    IDocumentManager::Get()->CloseDocument(m_pMain);
    DocumentOpenError error;
    IDocument* pOpened = IDocumentManager::Get()->OpenDocument(path, DocumentLoadOptions(), error, nullptr);
    ASSERT_NE(pOpened, nullptr);
    EXPECT_EQ(pOpened->GetModelDataXml(), xml);
    IFamily* pFamily = IFamily::GetFamilyByName(pOpened, L"chair");
    ASSERT_NE(pFamily, nullptr);
    // The switch to "B" was committed before the rolled-back transaction, so it is the current
    // type in the file.
    EXPECT_EQ(FamFamilyManager::GetFamilyManagerFW(pOpened)->GetCurrentTypeName(), L"B");
    EXPECT_EQ(pFamily->GetInstanceTypeByName(L"A")->GetAllBindings().size(), 1u);
}

}  // namespace

// Pairs each identity function with the name its definition must carry. Two functions returning
// each other's uid would both fail, since the names in the table are all different.
TEST(BuiltInParameters, EachIdentityNamesItsOwnDefinition) {
    const struct Case {
        UniIdentity (*uid)();
        const wchar_t* name;
    } cases[] = {
        {GetParamDef_LineFamilyLengthBuiltInParameter, L"长度"},
        {GetParamDef_DoorOrWindowWidthBuiltInParameter, L"宽度"},
        {GetParamDef_DoorOrWindowHeightBuiltInParameter, L"高度"},
        {GetParamDef_WallThicknessBuiltInParameter, L"厚度"},
        {GetParamDef_InstancePlacementTypeBuiltInParamter, L"放置类型"},
        {GetParamDef_CoordinateSystemBuiltInParameter, L"坐标系"},
        {GetParamDef_WindowSillHeightBuiltInParameter, L"窗台高度"},
        {GetParamDef_WallHeightBuiltInParameter, L"墙高"},
        {GetParamDef_RectSectionWidthBuiltInParameter, L"截面宽度"},
        {GetParamDef_RectSectionHeightBuiltInParameter, L"截面高度"},
        {GetParamDef_ColumnHeightBuiltInParameter, L"柱高度"},
        {GetParamDef_AssociatedPlaneBuiltInParameter, L"关联平面"},
        {GetParamDef_BottomOffsetBuiltInParameter, L"底部偏移"},
        {GetParamDef_ExtrusionStartOffsetBuiltInParameter, L"拉伸起点"},
        {GetParamDef_ExtrusionEndOffsetBuiltInParameter, L"拉伸终点"},
        {GetParamDef_BlendStartOffsetBuiltInParameter, L"融合起点"},
        {GetParamDef_BlendEndOffsetBuiltInParameter, L"融合终点"},
        {GetParamDef_RevolutionStartAngleBuiltInParameter, L"起始角度"},
        {GetParamDef_RevolutionEndAngleBuiltInParameter, L"结束角度"},
    };
    const std::vector<ParameterDefinition> definitions = ParameterDefinitionLibrary::GetBuiltInParameterDefinitions();
    for (const Case& c : cases) {
        const UniIdentity uid = c.uid();
        // Matched by uid, leaving the name as an independent check on the definition that was
        // found.
        const auto found = std::find_if(definitions.begin(), definitions.end(),
                                        [&](const ParameterDefinition& d) { return d.GetUid() == uid; });
        // Stops the test when a uid has no definition, because the next check dereferences the
        // iterator.
        ASSERT_NE(found, definitions.end()) << StringUtil::ToString(c.name);
        EXPECT_EQ(found->GetName(), c.name) << StringUtil::ToString(c.name);
    }
}
