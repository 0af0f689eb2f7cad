// The associated-parameter helper binding an element's parameters to the family's, and the form
// placement helper's moves and point offsets, per family category.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "ImportFoundationFixture.h"
#include "import/helper/AssociatedParameterHelper.h"
#include "import/helper/FormPlacementHelper.h"
#include "tfam/Sketch.h"
#include "vexa/Parameters.h"

using namespace vexa;

namespace {

// An imported element with two length parameters, registered only while a test of this file runs.
class BindableProbe : public ElementOf<BindableProbe, ParameterizedElement> {
public:
    static constexpr const wchar_t* KindName = L"TestImportBindableProbe";
    BindableProbe() : ElementOf(BuiltInCategoryUniIdentities::BICU_GENERIC_MODEL) {}
    // A uid the probe doesn't have reads as 0, since the false from GetFieldValue is dropped.
    double Get(const UniIdentity& uid) const {
        double value = 0;
        GetFieldValue(uid, value);
        return value;
    }
    void WriteFields(pugi::xml_node& node) const override {
        ElementXml::WriteDouble(node, "height", m_height);
        ElementXml::WriteDouble(node, "width", m_width);
        ParameterizedElement::WriteFields(node);
    }
    // Takes the parts in the order WriteFields writes them and stops at the first that fails, so a
    // failed height leaves the width and the base's fields unread.
    bool ReadFields(const ElementXml::Reader& node) override {
        return ElementXml::ReadDouble(node, "height", m_height) && ElementXml::ReadDouble(node, "width", m_width) &&
               ParameterizedElement::ReadFields(node);
    }

protected:
    // The uids listed have to be the ones GetFieldValue and SetFieldValue answer to: both return
    // false for others and leave the value as it was.
    std::vector<UniIdentity> GetFieldParameterUids() const override { return {Height(), Width()}; }
    bool GetFieldValue(const UniIdentity& uid, double& value) const override {
        if (uid != Height() && uid != Width()) return false;
        value = uid == Height() ? m_height : m_width;
        return true;
    }
    bool SetFieldValue(const UniIdentity& uid, double value) override {
        if (uid == Height()) return SetField(m_height, value);
        return uid == Width() && SetField(m_width, value);
    }

private:
    static UniIdentity Height() { return GetParamDef_DoorOrWindowHeightBuiltInParameter(); }
    static UniIdentity Width() { return GetParamDef_DoorOrWindowWidthBuiltInParameter(); }
    double m_height = 10;
    double m_width = 20;
};

// Searches the built-in definitions one by one. An unknown uid gives an empty name, which a test
// has to rule out before it uses the name in a lookup.
std::wstring BuiltInName(const UniIdentity& uid) {
    for (const ParameterDefinition& d : ParameterDefinitionLibrary::GetBuiltInParameterDefinitions())
        if (d.GetUid() == uid) return d.GetName();
    return L"";
}

// The same search for the number, because GetBinding is asked by number and not by uid.
int BuiltInId(const UniIdentity& uid) {
    for (const ParameterDefinition& d : ParameterDefinitionLibrary::GetBuiltInParameterDefinitions())
        if (d.GetUid() == uid) return d.GetId();
    return kInvalidParameterDefinitionId;
}

}  // namespace

class AssociatedParameterHelperTest : public ImportFoundationTest {
protected:
    // A family with the parameters "Depth" and "Span" and one probe; the helper on it.
    void StartWithProbe() {
        // Start comes first, as the parameters and the probe go into the family it makes. Tests
        // call this again for each case, so the shared helper has to be pointed at the new family
        // every time.
        Start(L"常规构件", "");
        ParameterStorageType storage;
        UniIdentity unit, type;
        tfam::FamFamilyManager::GetFamilyParameterDefinition(tfam::FamilyParameterType::Length, storage, unit, type);
        for (const wchar_t* name : {L"Depth", L"Span"})
            ASSERT_TRUE(Manager()->AddFamilyParameterDefinition(name, tfam::FamilyParameterType::Length, storage, unit,
                                                                type, false));
        // The family takes ownership of the probe; the fixture keeps only its id, and Probe looks
        // the element up anew at each call.
        m_probe = m_pFamily->AddElement(OwnerPtr<IElement>(NewOwnerPtr<BindableProbe>()))->GetElementId();
        Parameters()->Init(m_pFamily);
    }
    static helper::AssociatedParameterHelper* Parameters() { return helper::AssociatedParameterHelper::Get(); }
    tfam::FamFamilyManager* Manager() const { return tfam::FamFamilyManager::GetFamilyManagerFW(m_pFamily); }
    BindableProbe* Probe() const { return dynamic_cast<BindableProbe*>(m_pFamily->GetElement(m_probe)); }
    int FamilyId(const std::wstring& name) const {
        const tfam::FamParameterDefinition* p = Manager()->GetParameterDefinition(name);
        return p ? Manager()->GetFamilyParamerDefinitionId(p->GetElementId()) : kInvalidParameterDefinitionId;
    }
    // The family definition a target is bound to, by name; empty when it is not bound.
    std::wstring BoundTo(const UniIdentity& target) const {
        // A binding holds the ids of its source, here the family manager and the parameter's
        // number in it, so the name is found by going through the family's definitions until one
        // has that number. A source that matches none gives "?", which can't be taken for the
        // empty text of an unbound target.
        const IParameterBinding* pBinding = Probe()->GetBinding(BuiltInId(target));
        if (!pBinding) return L"";
        EXPECT_EQ(pBinding->GetSourceElementId(), Manager()->GetElementId());
        for (const ElementId& id : Manager()->GetFamParameterDefinitionIds())
            if (Manager()->GetFamilyParamerDefinitionId(id) == pBinding->GetSourceParameterDefinitionId())
                return Manager()->GetParameterDefinition(id)->GetParameterDefinition().GetName();
        return L"?";
    }

    // gtest makes a new fixture for each test, so the probe's kind is registered before the test
    // body runs and stays so until the fixture goes, after TearDown.
    ElementKindRegistration<BindableProbe> m_registration;
    ElementId m_probe;
};

TEST_F(AssociatedParameterHelperTest, ByNamesExactlyAndInOrder) {
    const UniIdentity height = GetParamDef_DoorOrWindowHeightBuiltInParameter();
    const UniIdentity width = GetParamDef_DoorOrWindowWidthBuiltInParameter();
    const std::wstring heightName = BuiltInName(height);
    const std::wstring widthName = BuiltInName(width);
    ASSERT_FALSE(heightName.empty());
    struct Case {
        const char* what;
        std::wstring family, element;
        bool bound;
        std::wstring heightTo, widthTo;
    };
    const Case cases[] = {
        {"both names match", L"Depth", heightName, true, L"Depth", L""},
        {"the other parameter", L"Span", widthName, true, L"", L"Span"},
        {"the family name in another case", L"depth", heightName, false, L"", L""},
        {"the element name with a blank after it", L"Depth", heightName + L" ", false, L"", L""},
        {"an unknown family parameter", L"Length", heightName, false, L"", L""},
        {"an unknown element parameter", L"Depth", L"Nothing", false, L"", L""},
    };
    for (const Case& c : cases) {
        // A new family for each case, since a binding made by one would still be there for the
        // next. Both targets are checked, so binding the wrong one of the two also fails.
        StartWithProbe();
        EXPECT_EQ(Parameters()->SetAssociatedParameter(Probe(), c.family, c.element), c.bound) << c.what;
        EXPECT_EQ(BoundTo(height), c.heightTo) << c.what;
        EXPECT_EQ(BoundTo(width), c.widthTo) << c.what;
    }
    // By name, a parameter bound already is bound anew.
    StartWithProbe();
    ASSERT_TRUE(Parameters()->SetAssociatedParameter(Probe(), L"Depth", heightName));
    EXPECT_TRUE(Parameters()->SetAssociatedParameter(Probe(), L"Span", heightName));
    EXPECT_EQ(BoundTo(height), L"Span");
    // The new binding takes the place of the old one, so the count stays at 1.
    EXPECT_EQ(Probe()->GetAllBindings().size(), 1u);
}

// Unlike the overload that takes the element parameter's name, this one refuses a parameter that
// has a binding. The two calls that find no match come first, so the later count of 1 also shows
// that they left nothing behind.
TEST_F(AssociatedParameterHelperTest, ByBuiltInIdentity) {
    const UniIdentity height = GetParamDef_DoorOrWindowHeightBuiltInParameter();
    StartWithProbe();
    EXPECT_FALSE(Parameters()->SetAssociatedParameter(Probe(), L"Depth", GetParamDef_WallThicknessBuiltInParameter()))
        << "no such parameter on the element";
    EXPECT_FALSE(Parameters()->SetAssociatedParameter(Probe(), L"DEPTH", height)) << "names compare exactly";
    ASSERT_TRUE(Parameters()->SetAssociatedParameter(Probe(), L"Depth", height));
    EXPECT_EQ(BoundTo(height), L"Depth");
    // Already bound: refused, the binding kept.
    EXPECT_FALSE(Parameters()->SetAssociatedParameter(Probe(), L"Span", height));
    EXPECT_EQ(BoundTo(height), L"Depth");
    EXPECT_EQ(Probe()->GetAllBindings().size(), 1u);

    // The bound value follows the family parameter.
    tfam::FamParameterDefinition* pDepth = Manager()->GetParameterDefinition(std::wstring(L"Depth"));
    ASSERT_TRUE(pDepth);
    ASSERT_TRUE(Manager()->SetParameterValueAsDouble(pDepth, 750));
    m_opTransaction->Commit();
    // The height began at 10, so 750 can only have come over the binding. It is read after the
    // commit, which closes the transaction Start opened.
    EXPECT_DOUBLE_EQ(Probe()->Get(height), 750);
}

TEST_F(AssociatedParameterHelperTest, MissingElementOrFamily) {
    StartWithProbe();
    EXPECT_FALSE(Parameters()->SetAssociatedParameter(nullptr, L"Depth", L"x"));
    EXPECT_FALSE(Parameters()->SetAssociatedParameter(nullptr, L"Depth", GetParamDef_DoorOrWindowHeightBuiltInParameter()));
    // Each overload checks the element and logs once, hence 2 for the two calls.
    EXPECT_EQ(CountWarning(L"pElement为空"), 2);
    // The helper is now without a family while the probe lives on in m_pFamily, so the calls get
    // past the element check and stop at the family manager. The empty bindings at the end show
    // that nothing was written before that.
    Parameters()->Init(nullptr);
    EXPECT_FALSE(Parameters()->SetAssociatedParameter(Probe(), L"Depth", BuiltInName(GetParamDef_DoorOrWindowHeightBuiltInParameter())));
    EXPECT_FALSE(Parameters()->SetAssociatedParameter(Probe(), L"Depth", GetParamDef_DoorOrWindowHeightBuiltInParameter()));
    EXPECT_EQ(CountWarning(L"pFamilyManager为空"), 2);
    EXPECT_TRUE(Probe()->GetAllBindings().empty());
}

class FormPlacementHelperTest : public ImportFoundationTest {
protected:
    static FormPlacementHelper* Placement() { return FormPlacementHelper::Get(); }
};

// Each category here has at most one rule: the generic one shifts in X and Y, the window in Z, the
// door not at all. Both moves can therefore be run on the same element, and the displacement is
// that of a single one.
TEST_F(FormPlacementHelperTest, MovesAndOffsetsPerCategoryGoRoundTrip) {
    const std::string planes = fixtures::RefPlanes({{"1", "", "1", "1,0,0", "250,0,0"},
                                                    {"2", "", "4", "0,1,0", "0,-80,0"},
                                                    {"3", "", "6", "0,0,1", "0,0,900"}});
    // With the planes at 0 a move still answers true: the result says that the category has the
    // rule, not that the element changed place.
    const std::string zeroPlanes = fixtures::RefPlanes({{"1", "", "1", "1,0,0", "0,0,0"}, {"3", "", "6", "0,0,1", "0,0,0"}});
    struct Case {
        const wchar_t* templateName;
        std::string planes;
        bool generic, sill;     // what each move answers
        Vector3d displacement;  // of the element, both moves made
    };
    // The moves subtract what the planes give. From (10, 20, 30) the generic case goes to (10 -
    // 250, 20 + 80, 30) = (-240, 100, 30), and the window to z 30 - 900 = -870.
    const Case cases[] = {
        {L"常规构件", planes, true, false, Vector3d(-250, 80, 0)},
        {L"常规构件", zeroPlanes, true, false, Vector3d(0, 0, 0)},
        {L"窗", planes, false, true, Vector3d(0, 0, -900)},
        {L"窗", zeroPlanes, false, true, Vector3d(0, 0, 0)},
        {L"门", planes, false, false, Vector3d(0, 0, 0)},
    };
    const Vector3d origin(10, 20, 30);
    for (const Case& c : cases) {
        Start(c.templateName, c.planes);
        const std::string what = StringUtil::ToString(c.templateName) + (c.planes == planes ? "" : " at 0");
        Placement()->Init(&m_category, m_pFamily, m_xml, Helper());
        IReferencePlane* pPlane = AddPlane(L"Form", origin, Vector3d::UnitZ(), 0);
        ASSERT_TRUE(pPlane) << what;
        EXPECT_EQ(Placement()->MoveByGenericOriginOffset(pPlane), c.generic) << what;
        EXPECT_EQ(Placement()->MoveByDefaultSillHeight(pPlane), c.sill) << what;
        EXPECT_TRUE(Vector3dUtils::IsEqual(pPlane->GetOrigin(), origin + c.displacement, 1e-9)) << what;
        // The offsets bring a point of the moved element back to where the package put it.
        Vector3d point = pPlane->GetOrigin();
        // What the moves took is added back: -240 + 250 = 10 and 100 - 80 = 20. The answers have
        // to agree with those of the moves, or a point and its form would be shifted by different
        // rules.
        EXPECT_EQ(Placement()->OffsetPointByGenericOrigin(point), c.generic) << what;
        EXPECT_EQ(Placement()->OffsetPointBySillHeight(point), c.sill) << what;
        EXPECT_TRUE(Vector3dUtils::IsEqual(point, origin, 1e-9)) << what;
        // No form: nothing to move, false.
        EXPECT_FALSE(Placement()->MoveByGenericOriginOffset(nullptr)) << what;
        EXPECT_FALSE(Placement()->MoveByDefaultSillHeight(nullptr)) << what;
    }
}
