// The nested family instances on inline XML: a loaded family of two types (one "Unknow") with an
// instance parameter and a box, placed free, on planes, on a level's height and on a form's face,
// with aliases, mirror, parameters by storage type and the count of what was placed.
#include <gtest/gtest.h>

#include <cmath>

#include "ImportFormFixture.h"
#include "common/BoxFamily.h"
#include "import/foundation/FamilyInstanceConverter.h"
#include "import/form/ExtrusionConverter.h"
#include "vexa/Document.h"
#include "vexa/FamilyUtils.h"
#include "vexa/GraphicsNodeUtils.h"
#include "vexa/Instance.h"

using namespace vexa;
using formxml::PlaneAndSketch;
using formxml::Rectangle;
using formxml::Sketches;

namespace {

// Path handed to Do: the root element, then the section that InstancesXml writes. Both ends must
// spell the section the same way, or the converter has no instance nodes to read.
const wchar_t* const kInstances = L"InterOpToTRAX/FamilyInstances";

// Passed to LoadFamily by StartWith. It gives one answer for whatever family is found, overwrite
// with parameter values, and returns true, so the loading of the bracket does not depend on what
// the document holds.
struct Overwrite : IFamilyLoadOptions {
    bool OnFamilyFound(const IFamily*, FamilyFoundStrategy& strategy) const override {
        strategy = FamilyFoundStrategy::OverwriteParameterValues;
        return true;
    }
};

// A box 1000 x 500 x 300 from the origin, Revit form id 100.
std::string Box() {
    // Plane 1 carries sketch 2, and the profile's edges are numbered from 11. The centre of the
    // top face is (500, 250, 300), half of 1000 and of 500 at the end offset, which is the
    // refPlaneOrigin the cases hosted on form 100 give.
    return Sketches({PlaneAndSketch(1, 2)}) + "  <Extrusions>\n    <Extrusion id=\"100\" sketchId=\"2\" startOffset=\"0\" "
                                              "endOffset=\"300\"><Profile>" +
           Rectangle(0, 0, 1000, 500, 11) + "</Profile></Extrusion>\n  </Extrusions>\n";
}

// Wraps the nodes unchanged and in the given order. Tests that read several instances back by
// index count on that order.
std::string InstancesXml(const std::vector<std::string>& children) {
    std::string xml = "  <FamilyInstances>\n";
    for (const std::string& child : children) xml += "    " + child + "\n";
    return xml + "  </FamilyInstances>\n";
}

// An instance of the bracket with the attributes given (the world's axes unless they give theirs) and its children.
std::string Bracket(const std::string& attributes, const std::string& children = "") {
    // The default axes go in as a pair and only when no xAxis is given, so a caller that sets
    // yAxis must set xAxis too or the node gets yAxis twice. The origin is fixed at (10, 20, 0),
    // and the expected positions derive from it, such as (10, 20, 500) on the plane at z 500.
    const std::string axes = attributes.find("xAxis=") == std::string::npos ? "xAxis=\"1,0,0\" yAxis=\"0,1,0\" " : "";
    return "<FamilyInstance fname=\"Bracket\" origin=\"10,20,0\" " + axes + attributes + ">" + children +
           "</FamilyInstance>";
}

// Absolute distance below 1e-6, used for points and for unit directions alike.
bool Near(const Vector3d& a, const Vector3d& b) { return (a - b).Length() < 1e-6; }

std::string Text(const Vector3d& p) {
    return "(" + std::to_string(p.X()) + ", " + std::to_string(p.Y()) + ", " + std::to_string(p.Z()) + ")";
}

}  // namespace

class ImportFamilyInstancesTest : public ImportFormTest {
protected:
    /*! The import family with the sections and the box made, the bracket loaded, a plane at
        z 500 (Revit id 501), one at the level's height (502), an upright one through the origin
        (503) and an invalid wall plane (777). */
    void StartWith(const std::string& instances, const std::string& attributes = "") {
        // The box's sections come before the instances in the package, and the extra attributes go
        // on to StartForms; the line family test sets its category that way.
        StartForms(L"常规构件", Box() + instances, attributes);
        const std::wstring bracket = WriteBracket();
        // The box has to be built before any instance is converted: a hostId of 100 is resolved
        // through m_formMap, and this run puts the entry there.
        Run<form::ExtrusionConverter>(L"InterOpToTRAX/Extrusions");
        LoadFamilyInfos infos;
        infos.filePath = bracket;
        std::wstring error;
        // A failed ASSERT in this helper leaves StartWith alone, not the calling test, which then
        // goes on without the planes and parameters set up below.
        ASSERT_NE(FamilyUtils::LoadFamily(m_pFamily, infos, error, Overwrite()), nullptr) << StringUtil::ToString(error);
        // Assignment through [] replaces an entry already there, so a test that calls StartWith
        // once per case gets the id of the plane in its current family.
        m_planeMap[501] = AddPlane(L"高", Vector3d(0, 0, 500), Vector3d(0, 0, 1), 0)->GetElementId();
        m_planeMap[502] = AddPlane(L"底", Vector3d(0, 0, 0), Vector3d(0, 0, 1), 0)->GetElementId();
        m_planeMap[503] = AddPlane(L"竖", Vector3d(0, 0, 0), Vector3d(1, 0, 0), 0)->GetElementId();
        // The key is present but its value is an invalid id. That lets a test tell a host that was
        // found but cannot be used from one missing in the map; both are expected to place
        // nothing.
        m_planeMap[777] = ElementId();
        ParameterStorageType storage;
        UniIdentity unit, type;
        // Fills storage, unit and type for a length once; both definitions added below share them.
        tfam::FamFamilyManager::GetFamilyParameterDefinition(tfam::FamilyParameterType::Length, storage, unit, type);
        tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(m_pFamily);
        for (const wchar_t* name : {L"外长", L"外偏移"})
            pManager->AddFamilyParameterDefinition(name, tfam::FamilyParameterType::Length, storage, unit, type, false);
        // The two values differ from those in the instance XML, so a result shows where it came
        // from: 长 reads 345 if bound and 55 if taken from its Param, the offset 12 if bound and 40
        // if not.
        pManager->SetParameterValueAsDouble(pManager->GetParameterDefinition(L"外长"), 345);
        pManager->SetParameterValueAsDouble(pManager->GetParameterDefinition(L"外偏移"), 12);
    }
    // The bracket: types "默认" and "Unknow", the instance parameters "长", "数" and "名" and a 100 x 50 x 20 box.
    std::wstring WriteBracket() {
        const std::wstring path = Path(L"Bracket.fmx");
        // EXPECT and not ASSERT, since ASSERT needs a function returning void and this one returns
        // the path.
        EXPECT_TRUE(fixtures::SaveBoxFamily(L"Bracket", path, {L"Unknow"}, true));
        return path;
    }
    std::vector<std::wstring> RunInstances(bool hold) {
        // The log grows across the cases of a test and already holds what StartWith caused, so its
        // size is taken first and only later lines are returned. The regeneration runs before the
        // log is read again, so lines it writes would be returned as well.
        const size_t before = LogSize();
        foundation::FamilyInstanceConverter(m_pFamily, m_xml, Helper(), helper::FormHelper::Get(),
                                            FormPlacementHelper::Get(), helper::AssociatedParameterHelper::Get(), hold)
            .Do(kInstances);
        m_pFamily->GetRegenerator()->Regenerate();
        const std::vector<std::wstring> log = Log();
        return std::vector<std::wstring>(log.begin() + static_cast<long>(before), log.end());
    }
    std::vector<IInstance*> Instances() const { return m_pFamily->GetElementsOf<IInstance>(); }
    // Parameters carry a definition id and no name, so each id is resolved through the library and
    // the first name that fits wins. The result "?" marks a parameter the instance lacks and keeps
    // it apart from one whose text is empty.
    std::wstring Value(const IInstance* pInstance, const std::wstring& name) const {
        const ParameterDefinitionLibrary* pLibrary = ParameterDefinitionLibrary::Get(m_pFamily);
        for (const OwnerPtr<IParameter>& op : const_cast<IInstance*>(pInstance)->GetAllParameters())
            if (pLibrary->GetParameterDefinitionById(op->GetParameterDefinitionId()).GetName() == name) return op->GetValueText();
        return L"?";
    }
};

// Each case starts a new family holding one instance node. A refused host is expected to leave the
// same two log lines as a placed one, with 0 in place of 1 as the second number, so nothing else
// in the log tells why it was refused.
TEST_F(ImportFamilyInstancesTest, HostsDispatchAndCountOnlyWhatWasPlaced) {
    struct Case {
        const char* what;
        std::string attributes;
        bool made;
        std::wstring plane;  // the name of the plane it is associated with, "" for a new hidden one
        Vector3d location;
        Vector3d x;
    };
    // The origin (10, 20, 0) is dropped onto the host: plane 501 lifts it to z 500, and the
    // upright plane 503 at x = 0 turns it into (0, 20, 0). Planes 502 and 503 both pass through
    // height 0, but just the one parallel to the level is exchanged for the level's own plane.
    const Case cases[] = {
        {"no host: a hidden plane through the origin", R"(type="默认" hostId="-1" offset="0")", true, L"", {10, 20, 0}, {1, 0, 0}},
        {"a reference plane", R"(type="默认" hostId="501" offset="0" refPlaneNormal="0,0,1")", true, L"高", {10, 20, 500}, {1, 0, 0}},
        {"a plane at the level's height takes the level", R"(type="默认" hostId="502" offset="0" refPlaneNormal="0,0,1")",
         true, L"参照标高", {10, 20, 0}, {1, 0, 0}},
        {"an upright plane through the level's height keeps the plane",
         R"(type="默认" hostId="503" offset="0" xAxis="0,1,0" yAxis="0,0,1" refPlaneNormal="1,0,0")", true, L"竖",
         {0, 20, 0}, {0, 1, 0}},
        {"a form's top face, turned to its X", R"(type="默认" hostId="100" offset="0" xAxis="0,1,0" yAxis="-1,0,0" refPlaneOrigin="500,250,300" refPlaneNormal="0,0,1")",
         true, L"", {10, 20, 300}, {0, 1, 0}},
        {"turned the other way round", R"(type="默认" hostId="100" offset="0" xAxis="0,-1,0" yAxis="1,0,0" refPlaneOrigin="500,250,300" refPlaneNormal="0,0,1")",
         true, L"", {10, 20, 300}, {0, -1, 0}},
        {"a host in neither map", R"(type="默认" hostId="12345")", false, L"", {}, {}},
        {"a missing host reads as 0", R"(type="默认")", false, L"", {}, {}},
        {"an invalid wall plane is never found", R"(type="默认" hostId="777")", false, L"", {}, {}},
        {"a face the form lacks", R"(type="默认" hostId="100" refPlaneOrigin="500,250,999" refPlaneNormal="0,0,1")", false, L"", {}, {}},
        {"an unknown type", R"(type="大" hostId="-1")", false, L"", {}, {}},
    };
    for (const Case& c : cases) {
        StartWith(InstancesXml({Bracket(c.attributes)}));
        const std::vector<std::wstring> log = RunInstances(false);
        const std::wstring count = c.made ? L"共1个族实例，成功转换了1个" : L"共1个族实例，成功转换了0个";
        EXPECT_EQ(log, (std::vector<std::wstring>{L"[族]转换族实例", count})) << c.what;
        const std::vector<IInstance*> instances = Instances();
        // ASSERT because instances[0] is read below. It ends the whole test, so the cases after a
        // failing one do not run.
        ASSERT_EQ(instances.size(), c.made ? 1u : 0u) << c.what;
        if (!c.made) continue;
        const IInstance* p = instances[0];
        EXPECT_TRUE(Near(p->GetPosition(), c.location)) << c.what << " " << Text(p->GetPosition());
        EXPECT_TRUE(Near(p->GetCoordinateSystem().GetX(), c.x)) << c.what << " " << Text(p->GetCoordinateSystem().GetX());
        const IElement* pPlane = m_pFamily->GetElement(p->GetAssociatedPlaneId());
        ASSERT_NE(pPlane, nullptr) << c.what;
        if (c.plane.empty())
            EXPECT_FALSE(pPlane->GetStatus()->IsVisible()) << c.what << ": the plane made for it is switched off";
        else
            EXPECT_EQ(pPlane->GetName(), c.plane) << c.what;
        // A lookup with operator[] would insert an empty entry for hosts such as 501 or -1, making
        // the size 2. The check is reached for placed instances only, because the others have
        // already continued.
        EXPECT_EQ(m_formMap.size(), 1u) << c.what << ": the form map only looked up";
    }
}

// The hidden plane made on the form's face follows the face, and the instance stands on it.
TEST_F(ImportFamilyInstancesTest, AnInstanceOnAFormFaceRisesWithTheFace) {
    StartWith(InstancesXml({Bracket(
        R"(type="默认" hostId="100" offset="0" xAxis="1,0,0" yAxis="0,1,0" refPlaneOrigin="500,250,300" refPlaneNormal="0,0,1")")}));
    RunInstances(false);
    // Exactly one instance is needed before the first is read. Its plane is then fetched by id,
    // and the dynamic_cast gives null both for a missing element and for one that is no reference
    // plane.
    ASSERT_EQ(Instances().size(), 1u);
    const IInstance* pInstance = Instances()[0];
    const auto* pPlane = dynamic_cast<const IReferencePlane*>(m_pFamily->GetElement(pInstance->GetAssociatedPlaneId()));
    ASSERT_NE(pPlane, nullptr);
    EXPECT_TRUE(pPlane->IsFollowingSource());
    // The box is the one form StartWith converts, so the first map entry is form 100.
    auto* pForm = dynamic_cast<tfam::FamExtrusion*>(m_pFamily->GetElement(m_formMap.begin()->second));
    ASSERT_NE(pForm, nullptr);
    EXPECT_EQ(pPlane->GetSourceReference()->GetElementId(), pForm->GetElementId());
    // The end offset goes from 300 to 450. After the regeneration the plane is expected at z 450
    // and the instance at (10, 20, 450), with its x and y unchanged.
    ASSERT_TRUE(pForm->SetEndOffset(pForm->GetEndOffset() + 150));
    m_pFamily->GetRegenerator()->Regenerate();
    EXPECT_NEAR(pPlane->GetOrigin().Z(), 450, 1e-6);
    EXPECT_TRUE(Near(pInstance->GetPosition(), {10, 20, 450})) << Text(pInstance->GetPosition());
}

// The alias turns family "Old" with type 默认 into "Bracket" for the ids "312,45". Id 12 is accepted
// because its digits occur inside 312, while 99 occurs nowhere and is refused. Once aliases exist
// and hold is off, even an instance naming Bracket directly needs one.
TEST_F(ImportFamilyInstancesTest, AliasesAndTheUnknowType) {
    const std::string aliases =
        "  <FamilyTypeAliass>\n    <Alias fname=\"Old\" type=\"默认\" newfname=\"Bracket\" instanceIds=\"312,45\"/>\n"
        "  </FamilyTypeAliass>\n";
    const auto old = [](const std::string& extra) {
        return "<FamilyInstance fname=\"Old\" type=\"默认\" hostId=\"-1\" origin=\"0,0,0\" xAxis=\"1,0,0\" yAxis=\"0,1,0\" " +
               extra + "/>";
    };
    struct Case {
        const char* what;
        std::string sections;
        bool hold;
        size_t placed;
    };
    // The type is "bracket" and the family "Bracket", so the match that leads to Unknow ignores
    // case. The same node run without hold places nothing, which shows that the flag alone makes
    // the difference.
    const Case cases[] = {
        {"an id inside the alias's ids matches as text", InstancesXml({old("id=\"12\"")}) + aliases, false, 1},
        {"no id matches the first alias of the names", InstancesXml({old("")}) + aliases, false, 1},
        {"an id the alias lacks", InstancesXml({old("id=\"99\"")}) + aliases, false, 0},
        {"aliases present: a family without one is not placed", InstancesXml({Bracket(R"(id="1" type="默认" hostId="-1")")}) + aliases,
         false, 0},
        {"with hold the aliases are not read", InstancesXml({old("id=\"12\"")}) + aliases, true, 0},
        {"with hold a type named like its family takes Unknow",
         InstancesXml({Bracket(R"(type="bracket" hostId="-1")")}), true, 1},
        {"without hold it does not", InstancesXml({Bracket(R"(type="bracket" hostId="-1")")}), false, 0},
    };
    for (const Case& c : cases) {
        StartWith(c.sections);
        const std::vector<std::wstring> log = RunInstances(c.hold);
        // Two lines must be there before log[1] is read. The total in that line stays 1 because
        // aliases are not counted as instances.
        ASSERT_EQ(log.size(), 2u) << c.what;
        EXPECT_EQ(log[1], StringUtil::FormatWString(L"共%d个族实例，成功转换了%d个", 1, static_cast<int>(c.placed))) << c.what;
        ASSERT_EQ(Instances().size(), c.placed) << c.what;
        if (c.placed && c.hold) {
            EXPECT_EQ(Instances()[0]->GetFamilyTypeName(), L"Unknow") << c.what;
        }
    }
}

TEST_F(ImportFamilyInstancesTest, ParametersMirrorOffsetAndBindings) {
    // In Bind the attribute name is the bracket's parameter and its value the family parameter
    // that drives it. The children mix a binding, repeated names and an st in the wrong case, so
    // the order and the exact spelling both matter to the result.
    StartWith(InstancesXml({Bracket(R"(type="默认" hostId="501" offset="40" instanceBottomOffsetParameter="外偏移")",
                                 R"(<Bind 长="外长"/><Param name="数" value="7" st="Integer"/>)"
                                 R"(<Param name="名" value="甲" st="String"/><Param name="名" value="乙" st="String"/>)"
                                 R"(<Param name="长" value="55" st="Double"/><Param name="数" value="9" st="integer"/>)"),
                         Bracket(R"(type="默认" hostId="-1" offset="25" mirrored="True" facingOrientation="1,0,0")"),
                         Bracket(R"(type="默认" hostId="-1" mirrored="true" facingOrientation="1,0,0")")}));
    RunInstances(false);
    const std::vector<IInstance*> instances = Instances();
    ASSERT_EQ(instances.size(), 3u);
    const IInstance* pBound = instances[0];
    EXPECT_EQ(Value(pBound, L"长"), L"345") << "bound to 外长, which wins over the Param value";
    EXPECT_EQ(Value(pBound, L"数"), L"7") << "an st of \"integer\" sets nothing";
    EXPECT_EQ(Value(pBound, L"名"), L"乙") << "the later of two values stays";
    EXPECT_DOUBLE_EQ(pBound->GetOffset(), 12) << "the bottom offset bound to 外偏移";
    // The plane's height 500 plus the bound offset 12 gives 512; the offset of 40 in the XML would
    // have given 540.
    EXPECT_TRUE(Near(pBound->GetPosition(), Vector3d(10, 20, 512)));

    const IInstance* pMirrored = instances[1];
    EXPECT_TRUE(pMirrored->IsMirrored());
    EXPECT_TRUE(Near(pMirrored->GetPosition(), Vector3d(10, 20, 25))) << "mirrored about its own origin, then offset";
    EXPECT_TRUE(Near(pMirrored->GetTransformMatrix().TransformVector(Vector3d::UnitX()), Vector3d(-1, 0, 0)));
    EXPECT_FALSE(instances[2]->IsMirrored()) << "\"true\" is not \"True\"";

    // The bracket draws its box at the instance's place: 100 x 50 x 20, turned by the mirror.
    const Box3d box = GraphicsNodeUtils::GetBox(pMirrored->GetElementModelShape());
    ASSERT_FALSE(box.IsEmpty());
    // Mirroring sends the box's x range 0…100 to 0…-100, so from x = 10 it reaches -90. In y it
    // runs from 20 to 20 + 50 = 70, and in z from the offset 25 to 25 + 20 = 45.
    EXPECT_TRUE(Near(box.GetMinPoint(), Vector3d(-90, 20, 25))) << Text(box.GetMinPoint());
    EXPECT_TRUE(Near(box.GetMaxPoint(), Vector3d(10, 70, 45))) << Text(box.GetMaxPoint());
}

// With a line category on the root the converter is expected to stop after its caption: two valid
// nodes, no count line and no instance. The same attributes place an instance in other tests, so
// the category is what decides.
TEST_F(ImportFamilyInstancesTest, ALineFamilyEndsTheSectionWithoutItsCount) {
    StartWith(InstancesXml({Bracket(R"(type="默认" hostId="-1")"), Bracket(R"(type="默认" hostId="-1")")}),
              "builtInCategory=\"OST_GenericModel_Line\"");
    EXPECT_EQ(RunInstances(false), (std::vector<std::wstring>{L"[族]转换族实例"}));
    EXPECT_TRUE(Instances().empty());
}
