// The form sections on inline XML: extrusions with the wall alignment, blends, revolutions,
// openings and combinations, each through its converter's run loop.
#include <gtest/gtest.h>

#include <cmath>

#include "ImportFormFixture.h"
#include "import/form/BlendConverter.h"
#include "import/form/CombinationFormConverter.h"
#include "import/form/ExtrusionConverter.h"
#include "import/form/OpeningConverter.h"
#include "import/form/MatchedFaceFinder.h"
#include "import/form/RevolutionConverter.h"
#include "vexa/Document.h"

using namespace vexa;
using formxml::PlaneAndSketch;
using formxml::Rectangle;
using formxml::Sketches;

namespace {

// Paths given to Run, root element first. The last part must equal the name the test passes to
// SectionXml, or the converter gets no children.
const wchar_t* const kExtrusions = L"InterOpToTRAX/Extrusions";
const wchar_t* const kBlends = L"InterOpToTRAX/Blends";
const wchar_t* const kRevolutions = L"InterOpToTRAX/Revolutions";
const wchar_t* const kOpenings = L"InterOpToTRAX/Openings";
const wchar_t* const kCombinations = L"InterOpToTRAX/GeomCombinations";

std::string SectionXml(const std::string& name, const std::vector<std::string>& children) {
    std::string xml = "  <" + name + ">\n";
    for (const std::string& child : children) xml += "    " + child + "\n";
    return xml + "  </" + name + ">\n";
}
std::string Extrusion(const std::string& attributes, const std::string& profile) {
    return "<Extrusion " + attributes + "><Profile>" + profile + "</Profile></Extrusion>";
}
// A missing form or body gives -1, which no expected volume of a built form equals, so a test
// reports a mismatch and does not read through a null pointer.
double VolumeOf(const tfam::FamForm* pForm) {
    const std::shared_ptr<const tfam::FormBody> pBody = pForm ? pForm->GetFormBody() : nullptr;
    return pBody ? pBody->GetVolume() : -1;
}
int FaceCountOf(const tfam::FamForm* pForm) {
    const IGraphicsBRepBody* pBody = pForm ? pForm->GetGraphicsBRepBody() : nullptr;
    return pBody ? pBody->GetFaceCount() : -1;
}
// Follows the map's iteration order. The expected lists are written in ascending id order, so the
// comparison checks which ids are mapped and also the order.
std::vector<int64_t> Keys(const RevitIdMap& map) {
    std::vector<int64_t> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

}  // namespace

class ImportFormConvertersTest : public ImportFormTest {};

// Each case starts a new family with sketches 2 and 4 and compares everything the run leaves: log
// lines, mapped ids, the first form's volume, the state of sketch 2 and the number of extrusions.
TEST_F(ImportFormConvertersTest, ExtrusionRunLoop) {
    const std::string sketches = Sketches({PlaneAndSketch(1, 2), PlaneAndSketch(3, 4)});
    const std::string box = Rectangle(0, 0, 1000, 500, 11);
    // Three points make two lines that never return to the start, so the profile stays open.
    const std::string open = formxml::Lines({"0,0,0", "1000,0,0", "1000,500,0"}, 21);
    struct Case {
        const char* what;
        std::vector<std::string> children;
        std::vector<std::wstring> log;
        std::vector<int64_t> keys;
        double volume;  // of the first key's form
        bool sketchShown;  // sketch 2, through its status
        size_t extrusions;
    };
    // A start offset that is empty or absent counts as 0. An unknown sketch is passed over without
    // a line of its own, while an open profile and a zero height (50 to 50) are logged. For the
    // repeated id both extrusions are made, but the map keeps the first, so the volume is 1000 x
    // 500 x 300 and not 10 x 10 x 10.
    const Case cases[] = {
        {"no children", {}, {}, {}, -1, true, 0},
        {"a rectangle, empty start", {Extrusion(R"(id="100" sketchId="2" startOffset="" endOffset="300")", box)},
         {L"[族]转换拉伸体"}, {100}, 1000.0 * 500 * 300, true, 1},
        {"an open profile", {Extrusion(R"(id="100" sketchId="2" startOffset="0" endOffset="300")", open)},
         {L"[族]转换拉伸体", L"[族] 拉伸体 id:100的草图不封闭，转换失败"}, {}, -1, false, 0},
        {"an unknown sketch", {Extrusion(R"(id="100" sketchId="9" endOffset="300")", box)}, {L"[族]转换拉伸体"}, {},
         -1, true, 0},
        {"zero thickness", {Extrusion(R"(id="100" sketchId="2" startOffset="50" endOffset="50")", box)},
         {L"[族]转换拉伸体", L"[族] 拉伸体 id:100转换失败"}, {}, -1, true, 0},
        {"three, the second failing",
         {Extrusion(R"(id="100" sketchId="2" endOffset="300")", box),
          Extrusion(R"(id="101" sketchId="9" endOffset="300")", box),
          Extrusion(R"(id="102" sketchId="4" startOffset="-100" endOffset="100")", Rectangle(0, 0, 10, 10, 31))},
         {L"[族]转换拉伸体"}, {100, 102}, 1000.0 * 500 * 300, true, 2},
        {"one id twice: the first stays",
         {Extrusion(R"(id="100" sketchId="2" endOffset="300")", box),
          Extrusion(R"(id="100" sketchId="4" endOffset="10")", Rectangle(0, 0, 10, 10, 31))},
         {L"[族]转换拉伸体"}, {100}, 1000.0 * 500 * 300, true, 2},
    };
    for (const Case& c : cases) {
        // Without children the section is written as an empty element. The run is then expected to
        // log nothing, not even its caption.
        StartForms(L"常规构件", sketches + (c.children.empty() ? "  <Extrusions/>\n" : SectionXml("Extrusions", c.children)));
        EXPECT_EQ(Run<form::ExtrusionConverter>(kExtrusions), c.log) << c.what;
        EXPECT_EQ(Keys(m_formMap), c.keys) << c.what;
        if (!c.keys.empty()) {
            const auto* pExtrusion = Form<tfam::FamExtrusion>(c.keys.front());
            ASSERT_TRUE(pExtrusion) << c.what;
            EXPECT_NEAR(VolumeOf(pExtrusion), c.volume, 1e-3) << c.what;
            EXPECT_EQ(FaceCountOf(pExtrusion), 6) << c.what;
            // Two separate flags are checked. A sketch taken by a form is no longer switched on,
            // yet its status still reads visible; after an open profile it is the status that
            // reads hidden.
            EXPECT_FALSE(SketchOf(2)->IsSwitchedOn()) << c.what << ": the form took its sketch";
        }
        EXPECT_EQ(SketchOf(2)->GetStatus()->IsVisible(), c.sketchShown) << c.what;
        // Counts the extrusions in the document, so a form that was made but not mapped, as with
        // the repeated id, is seen here.
        EXPECT_EQ(m_pFamily->GetElementsOf<tfam::FamExtrusion>().size(), c.extrusions) << c.what;
    }
}

namespace {

std::string Edge(int id, const std::string& start, const std::string& end) {
    return "<Edge id=\"" + std::to_string(id) + "\" start=\"" + start + "\" end=\"" + end + "\"/>";
}
// Id 500 and sketch 2 are fixed, and the expected failure line and the lookup of the void rely on
// them.
std::string Opening(const std::vector<std::string>& edges) {
    std::string xml = R"(<Opening id="500" sketchId="2">)";
    for (const std::string& e : edges) xml += e;
    return xml + "</Opening>";
}

}  // namespace

// The edges of an opening may be given in either direction, and the converter joins each to its
// neighbour by whichever ends meet. With n edges that all meet there are n joints, the last one
// closing the loop, but closing is tried only from three edges up: two edges get a single joint
// and no void.
TEST_F(ImportFormConvertersTest, OpeningsChainTheirEdgesAndCloseFromThreeUp) {
    const std::wstring caption = L"[族]转换洞口";
    const std::wstring failed = L"[族] 洞口 id:500转换失败";
    struct Case {
        const char* what;
        std::vector<std::string> edges;
        std::vector<std::wstring> log;  // the joints that failed are counted apart
        size_t lines, joints, unjoined;
        double volume;  // of the void; -1 for none
    };
    // The pentagon is the 1000 x 1000 square less two corner triangles of 0.5 x 500 x 500, so
    // 750000 in area, times the depth 1000. In the gap case edge 3 ends at (0, 1000) and edge 4
    // runs from (0, 900) to (0, 0), so that joint is logged as failed, the other three are made
    // and the void is refused.
    const Case cases[] = {
        {"four edges, the second and fourth reversed",
         {Edge(1, "0,0,0", "1000,0,0"), Edge(2, "1000,1000,0", "1000,0,0"), Edge(3, "1000,1000,0", "0,1000,0"),
          Edge(4, "0,0,0", "0,1000,0")},
         {caption}, 4, 4, 0, 1000.0 * 1000 * 1000},
        {"the first edge reversed",
         {Edge(1, "1000,0,0", "0,0,0"), Edge(2, "1000,0,0", "1000,1000,0"), Edge(3, "1000,1000,0", "0,1000,0"),
          Edge(4, "0,1000,0", "0,0,0")},
         {caption}, 4, 4, 0, 1000.0 * 1000 * 1000},
        {"three edges: two neighbours and the closing joint",
         {Edge(1, "0,0,0", "1000,0,0"), Edge(2, "1000,0,0", "0,1000,0"), Edge(3, "0,1000,0", "0,0,0")},
         {caption}, 3, 3, 0, 500.0 * 1000 * 1000},
        {"five edges: four neighbours and last to first",
         {Edge(1, "0,0,0", "1000,0,0"), Edge(2, "1000,0,0", "1000,500,0"), Edge(3, "1000,500,0", "500,1000,0"),
          Edge(4, "500,1000,0", "0,500,0"), Edge(5, "0,500,0", "0,0,0")},
         {caption}, 5, 5, 0, (1000.0 * 1000 - 2 * 0.5 * 500 * 500) * 1000},
        {"two edges cannot close", {Edge(1, "0,0,0", "1000,0,0"), Edge(2, "1000,0,0", "1000,500,0")},
         {caption, failed}, 2, 1, 0, -1},
        {"one edge draws nothing", {Edge(1, "0,0,0", "1000,0,0")}, {caption, failed}, 0, 0, 0, -1},
        {"a gap: the joint is logged, not requested",
         {Edge(1, "0,0,0", "1000,0,0"), Edge(2, "1000,0,0", "1000,1000,0"), Edge(3, "1000,1000,0", "0,1000,0"),
          Edge(4, "0,900,0", "0,0,0")},
         {caption, failed}, 4, 3, 1, -1},
    };
    for (const Case& c : cases) {
        StartForms(L"常规构件", Sketches({PlaneAndSketch(1, 2)}) + SectionXml("Openings", {Opening(c.edges)}));
        std::vector<std::wstring> log = Run<form::OpeningConverter>(kOpenings);
        // The joint messages are counted first and then taken out, so that the remaining lines can
        // be compared exactly with the caption and the failure line.
        const auto unjoined = std::count_if(log.begin(), log.end(), [](const std::wstring& line) {
            return line.find(L"无法建立共点约束") != std::wstring::npos;
        });
        log.erase(std::remove_if(log.begin(), log.end(),
                                 [](const std::wstring& line) { return line.find(L"无法建立共点约束") != std::wstring::npos; }),
                  log.end());
        EXPECT_EQ(log, c.log) << c.what;
        EXPECT_EQ(static_cast<size_t>(unjoined), c.unjoined) << c.what;
        EXPECT_EQ(SketchOf(2)->GetCurves().size(), c.lines) << c.what;
        // Each drawn line must also be registered under its package id. A single edge draws
        // nothing and registers nothing.
        EXPECT_EQ(m_curveMap.size(), c.lines) << c.what;
        EXPECT_EQ(CountConstraints(12), c.joints) << c.what;
        const auto* pVoid = Form<tfam::FamExtrusion>(500);
        // A negative volume marks the cases without a void; nothing of the form can be checked
        // there.
        if (c.volume < 0) {
            EXPECT_EQ(pVoid, nullptr) << c.what;
            continue;
        }
        ASSERT_TRUE(pVoid) << c.what;
        EXPECT_TRUE(pVoid->IsSubstraction()) << c.what;
        // The void reaches 500 to either side of its sketch plane, which gives the factor 1000 at
        // the end of the expected volumes.
        EXPECT_DOUBLE_EQ(pVoid->GetStartOffset(), -500) << c.what;
        EXPECT_DOUBLE_EQ(pVoid->GetEndOffset(), 500) << c.what;
        EXPECT_NEAR(VolumeOf(pVoid), c.volume, 1e-3 * c.volume) << c.what;
    }
}

namespace {

// Box A (1000 × 500 × 300), box B inside it, box C beside it: extrusions 100, 101, 102.
std::string ThreeBoxes() {
    // B spans x 200…400 and y 100…300 inside A, so cutting it removes its whole volume and A minus
    // B keeps a body while B minus A is empty. C begins at x 2000 and touches neither, so joining
    // it simply adds its volume.
    return Sketches({PlaneAndSketch(1, 2), PlaneAndSketch(3, 4), PlaneAndSketch(5, 6)}) +
           SectionXml("Extrusions", {Extrusion(R"(id="100" sketchId="2" endOffset="300")", Rectangle(0, 0, 1000, 500, 11)),
                                  Extrusion(R"(id="101" sketchId="4" endOffset="300")", Rectangle(200, 100, 400, 300, 21)),
                                  Extrusion(R"(id="102" sketchId="6" endOffset="300")",
                                            Rectangle(2000, 0, 2100, 100, 31))});
}
// The isSolid texts are written as given, so cases can use "true", "x" or an empty text beside
// "True".
std::string Combination(const std::vector<std::pair<std::string, std::string>>& members) {
    std::string xml = R"(<GeomCombination id="900">)";
    for (const auto& m : members) xml += "<Member id=\"" + m.first + "\" isSolid=\"" + m.second + "\"/>";
    return xml + "</GeomCombination>";
}

}  // namespace

// Members are folded from left to right: the first is the base, and each further one is joined or
// cut according to its own flag. Two members give one combination and three give two, and node 900
// is mapped to the last one made.
TEST_F(ImportFormConvertersTest, CombinationsFoldTheirMembers) {
    // A is 1.5e8, B 1.2e7 and C 3e6, so A minus B is 1.38e8, and joining C to that gives 1.41e8.
    const double a = 1000.0 * 500 * 300, b = 200.0 * 200 * 300, c3 = 100.0 * 100 * 300;
    // The caption of this run has the same text as that of the extrusions, so it appears twice in
    // the log of a whole import.
    const std::wstring caption = L"[族]转换拉伸体";
    const std::wstring failed = L"[族] 布尔体 id:900转换失败";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> members;
        std::vector<std::wstring> log;
        size_t combinations;
        // In the cases below 2 goes with a cut and 1 with a join.
        std::vector<int> operations;  // of the combinations, in id order
        double volume;                // of the form mapped to the node; -1 for none
        std::vector<int64_t> hidden;  // members switched off
        size_t boxes;
    };
    // Only the exact text "True" joins; "true", "x" and an empty text all cut. The flag of the
    // first member is ignored, as the pair 100 "False" and 102 "True" is still a join. Where the
    // cut leaves nothing, the combination element remains in the document but is not mapped, and
    // its members stay visible.
    const Case cases[] = {
        {"a void member is cut", {{"100", "True"}, {"101", "true"}}, {caption}, 1, {2}, a - b, {100, 101}, 0},
        {"only the second flag counts", {{"100", "False"}, {"102", "True"}}, {caption}, 1, {1}, a + c3, {100, 102}, 0},
        {"three members: the node names the last", {{"100", "True"}, {"101", "x"}, {"102", "True"}}, {caption}, 2,
         {2, 1}, a - b + c3, {100, 101, 102}, 0},
        {"an unknown member is dropped", {{"100", "True"}, {"999", "True"}, {"", "True"}, {"101", ""}}, {caption}, 1,
         {2}, a - b, {100, 101}, 0},
        {"one member left", {{"100", "True"}, {"999", "True"}}, {caption}, 0, {}, -1, {}, 0},
        {"a cut that leaves nothing", {{"101", "True"}, {"100", "False"}}, {caption, failed}, 1, {2}, -1, {}, 1},
    };
    for (const Case& c : cases) {
        StartForms(L"常规构件", ThreeBoxes() + SectionXml("GeomCombinations", {Combination(c.members)}));
        // The members are looked up among the converted forms, so the extrusions must run first.
        Run<form::ExtrusionConverter>(kExtrusions);
        // Message boxes add up over the cases, so the difference is compared. An answer is queued
        // only where a box is expected, so that none is left waiting for a later case.
        const size_t boxesBefore = Testing::GetMessageBoxes().size();
        if (c.boxes) Testing::QueueMessageBoxAnswer(MessageBoxResult::Ok);
        EXPECT_EQ(Run<form::CombinationFormConverter>(kCombinations), c.log) << c.what;
        EXPECT_EQ(Testing::GetMessageBoxes().size() - boxesBefore, c.boxes) << c.what;
        if (c.boxes) {
            EXPECT_EQ(Testing::GetMessageBoxes().back().title, L"String_Boolean_Operation") << c.what;
            EXPECT_EQ(Testing::GetMessageBoxes().back().text, L"String_Boolean_Operation_Failed") << c.what;
        }
        std::vector<int> operations;
        for (const auto* p : m_pFamily->GetElementsOf<tfam::FamCombinationForm>())
            operations.push_back(p->GetBooleanOperation());
        EXPECT_EQ(operations.size(), c.combinations) << c.what;
        EXPECT_EQ(operations, c.operations) << c.what;
        const tfam::FamForm* pMapped = Form<tfam::FamCombinationForm>(900);
        if (c.volume < 0) {
            EXPECT_EQ(pMapped, nullptr) << c.what;
        } else {
            ASSERT_TRUE(pMapped) << c.what;
            // The tolerance is relative: for 1.41e8 it is about 141, far below the smallest
            // member's 3e6, so a member that was left out or joined the wrong way is noticed.
            EXPECT_NEAR(VolumeOf(pMapped), c.volume, 1e-6 * c.volume) << c.what;
            EXPECT_TRUE(pMapped->GetStatus()->IsVisible()) << c.what << ": the result stays shown";
        }
        std::vector<int64_t> hidden;
        // All three boxes are read whether or not they are members, so one that was hidden by
        // mistake is found too.
        for (int64_t id : {100, 101, 102})
            if (!Form(id)->GetStatus()->IsVisible()) hidden.push_back(id);
        EXPECT_EQ(hidden, c.hidden) << c.what;
        // Of two combinations the first is an intermediate, used up by the second, and is expected
        // to be off while the mapped one stays shown.
        if (c.combinations == 2) {
            const auto combinations = m_pFamily->GetElementsOf<tfam::FamCombinationForm>();
            EXPECT_FALSE(combinations.front()->GetStatus()->IsVisible()) << c.what << ": the intermediate is off";
        }
    }
}

namespace {

std::string Pairs(const std::vector<std::pair<int, int>>& pairs) {
    std::string xml = "<VertexIndexPairs>";
    for (const auto& p : pairs)
        xml += "<Pair bottom=\"" + std::to_string(p.first) + "\" top=\"" + std::to_string(p.second) + "\"/>";
    return xml + "</VertexIndexPairs>";
}

}  // namespace

// The blend picks its bottom and top profile by the sketch id attribute each one carries, draws
// the bottom first and then hands the vertex pairs on. A bottom that does not close stops the work
// before the top is drawn.
TEST_F(ImportFormConvertersTest, BlendsTakeTheirProfilesAndVertexPairs) {
    const std::string bottom = "<Profile bottomSketchId=\"2\">" + Rectangle(0, 0, 1000, 1000, 11) + "</Profile>";
    const std::string top = "<Profile topSketchId=\"4\">" + Rectangle(250, 250, 750, 750, 21) + "</Profile>";
    const std::string head = R"(<Blend id="200" bottomSketchId="2" topSketchId="4" bottomOffset="100" topOffset="400">)";
    // Volume of a frustum, height / 3 x (A1 + A2 + sqrt(A1 x A2)). With height 400 - 100 = 300 and
    // areas 1e6 and 2.5e5 this is 100 x 1.75e6 = 1.75e8.
    const double frustum = 300.0 / 3 * (1e6 + 2.5e5 + std::sqrt(1e6 * 2.5e5));
    struct Case {
        const char* what;
        std::string children;
        bool made;
        std::vector<int> bottom, top;
        bool useMap;
        size_t bottomCurves, topCurves;
        bool bottomShown;
    };
    // Pairs whose top side uses just the two indices 0 and 1 switch the connection map off, while
    // three different ones or no pairs at all leave it on. Several lists are read one after the
    // other, so {0,1} followed by {1,2} and {2,3} gives bottoms 0, 1, 2 and tops 1, 2, 3.
    const Case cases[] = {
        {"no pairs", bottom + top, true, {}, {}, true, 4, 4, true},
        {"two distinct top indices", bottom + top + Pairs({{0, 0}, {1, 0}, {2, 1}, {3, 1}}), true, {0, 1, 2, 3},
         {0, 0, 1, 1}, false, 4, 4, true},
        {"three each", bottom + top + Pairs({{0, 0}, {1, 1}, {2, 2}}), true, {0, 1, 2}, {0, 1, 2}, true, 4, 4, true},
        {"two pair lists append", bottom + top + Pairs({{0, 1}}) + Pairs({{1, 2}, {2, 3}}), true, {0, 1, 2},
         {1, 2, 3}, true, 4, 4, true},
        {"a profile given to neither", bottom + "<Profile topSketchId=\"\">" + Rectangle(0, 0, 10, 10, 31) +
         "</Profile>" + top, true, {}, {}, true, 4, 4, true},
        {"an unclosed bottom leaves the top undrawn",
         "<Profile bottomSketchId=\"2\">" + formxml::Lines({"0,0,0", "1000,0,0", "1000,1000,0"}, 11) + "</Profile>" + top,
         false, {}, {}, false, 2, 0, false},
    };
    for (const Case& c : cases) {
        StartForms(L"常规构件", Sketches({PlaneAndSketch(1, 2), PlaneAndSketch(3, 4)}) +
                                    SectionXml("Blends", {head + c.children + "</Blend>"}));
        // The caption is the only line expected in every case, the failing one included: an
        // unclosed bottom is not logged here.
        EXPECT_EQ(Run<form::BlendConverter>(kBlends), std::vector<std::wstring>{L"[族]转换融合体"}) << c.what;
        EXPECT_EQ(SketchOf(2)->GetCurves().size(), c.bottomCurves) << c.what;
        EXPECT_EQ(SketchOf(4)->GetCurves().size(), c.topCurves) << c.what;
        EXPECT_EQ(SketchOf(2)->GetStatus()->IsVisible(), c.bottomShown) << c.what;
        const auto* pBlend = Form<tfam::FamBlend>(200);
        // ASSERT on whether the form exists, so that the checks below run on a real blend. For the
        // refused case the loop simply goes on.
        ASSERT_EQ(pBlend != nullptr, c.made) << c.what;
        if (!pBlend) continue;
        EXPECT_DOUBLE_EQ(pBlend->GetStartOffset(), 100) << c.what;
        EXPECT_DOUBLE_EQ(pBlend->GetEndOffset(), 400) << c.what;
        EXPECT_EQ(pBlend->GetBottomVertexIndexPairArrayFromRevit(), c.bottom) << c.what;
        EXPECT_EQ(pBlend->GetTopVertexIndexPairArrayFromRevit(), c.top) << c.what;
        EXPECT_EQ(pBlend->IsUseVertexConnectionMapFromRevit(), c.useMap) << c.what;
        // One volume serves every blend that is made, as the pairs given here change how corners
        // are connected but not the expected volume.
        EXPECT_NEAR(VolumeOf(pBlend), frustum, 1e-6 * frustum) << c.what;
        EXPECT_FALSE(SketchOf(2)->IsSwitchedOn() || SketchOf(4)->IsSwitchedOn()) << c.what;
    }
}

TEST_F(ImportFormConvertersTest, RevolutionsTurnAboutTheirAxisLine) {
    const double pi = std::acos(-1.0);
    // The sketch plane is the one spanned by X and Z: (1,0,0) x (0,0,1) gives the normal (0,-1,0).
    // The profile points therefore all have y = 0.
    const std::string sketches = Sketches({PlaneAndSketch(1, 2, "0,0,0", "0,-1,0", "1,0,0", "0,0,1")});
    // The axis is a model line outside the profile, lying on the Z axis, and the revolution refers
    // to it by axisId.
    const std::string axis = "  <ModelLines><Line id=\"50\" start=\"0,0,0\" end=\"0,0,1000\" sketchPlaneId=\"1\"/></ModelLines>\n";
    // The list returns to its first point, giving four lines: a rectangle between radius 100 and
    // 200, 300 high.
    const std::string ring = "<Profile>" +
                             formxml::Lines({"100,0,0", "200,0,0", "200,0,300", "100,0,300", "100,0,0"}, 11) +
                             "</Profile>";
    const std::string open = "<Profile>" + formxml::Lines({"100,0,0", "200,0,0", "200,0,300"}, 11) + "</Profile>";
    auto node = [](const std::string& attributes, const std::string& profile) {
        return "<Revolution id=\"300\" sketchId=\"2\" " + attributes + ">" + profile + "</Revolution>";
    };
    const std::wstring caption = L"[族]转换旋转体";
    struct Case {
        const char* what;
        std::string child;
        std::vector<std::wstring> log;
        double volume;  // -1 for none
        size_t curves;  // in the sketch afterwards
        int warnings;   // "pRevoltion为空"
    };
    // to_string writes six decimals, so the angle is 6.283185 and not quite a full turn. The
    // volume is therefore compared with a relative tolerance.
    const std::string full = "startAngle=\"0\" endAngle=\"" + std::to_string(2 * pi) + "\"";
    // A full turn sweeps pi x (200² - 100²) x 300. The sketch ends with five curves because the
    // axis is added to the four profile lines. With an unknown axis it keeps four and nothing is
    // logged, whereas the zero turn has its axis already, fails on creation, and both logs and
    // warns.
    const Case cases[] = {
        {"a full turn", node("axisId=\"50\" " + full, ring), {caption}, pi * (200.0 * 200 - 100.0 * 100) * 300, 5, 0},
        {"a half turn", node("axisId=\"50\" startAngle=\"0\" endAngle=\"" + std::to_string(pi) + "\"", ring), {caption},
         pi / 2 * (200.0 * 200 - 100.0 * 100) * 300, 5, 0},
        {"no such axis", node("axisId=\"99\" " + full, ring), {caption}, -1, 4, 0},
        {"a zero turn", node("axisId=\"50\" startAngle=\"1\" endAngle=\"1\"", ring),
         {caption, L"[族] 旋转体 id:300转换失败"}, -1, 5, 1},
        {"an open profile", node("axisId=\"50\" " + full, open), {caption}, -1, 2, 0},
    };
    for (const Case& c : cases) {
        StartForms(L"常规构件", sketches + axis + SectionXml("Revolutions", {c.child}));
        // Warnings add up over the cases, so each case compares the increase and not the total.
        const int warningsBefore = CountWarning(L"pRevoltion为空");
        EXPECT_EQ(Run<form::RevolutionConverter>(kRevolutions), c.log) << c.what;
        EXPECT_EQ(CountWarning(L"pRevoltion为空") - warningsBefore, c.warnings) << c.what;
        EXPECT_EQ(SketchOf(2)->GetCurves().size(), c.curves) << c.what;
        const auto* pRevolution = Form<tfam::FamRevolution>(300);
        ASSERT_EQ(pRevolution != nullptr, c.volume > 0) << c.what;
        if (pRevolution) {
            EXPECT_NEAR(VolumeOf(pRevolution), c.volume, 1e-3 * c.volume) << c.what;
            EXPECT_TRUE(pRevolution->GetAxisCurveId().IsValid()) << c.what;
        }
    }
}

namespace {

std::string WallFaces(const std::vector<std::string>& faces) {
    std::string xml = "  <WallPlanarFaces>\n";
    for (const std::string& f : faces) xml += "    <WallPlanarFace " + f + "/>\n";
    return xml + "  </WallPlanarFaces>\n";
}

}  // namespace

// After the extrusions are built, each listed wall face is looked for on them, and a form with a
// matching face gets an alignment constraint to the wall plane that assistId names. The outcome
// depends on the family's template as well as on the geometry.
TEST_F(ImportFormConvertersTest, WallFacesAlignTheExtrusionFacesOnThem) {
    // 100 and 101: boxes on the floor whose +Y sides lie at y = 200; 102: a box standing on a plane
    // facing Y, its end cap at y = 200.
    const std::string sketches =
        Sketches({PlaneAndSketch(1, 2), PlaneAndSketch(3, 4), PlaneAndSketch(5, 6, "0,0,0", "0,1,0", "1,0,0", "0,0,-1")});
    // Both boxes go into one string, which SectionXml then writes as one child; the section still
    // holds two extrusion nodes.
    const std::string floorBoxes =
        Extrusion(R"(id="100" sketchId="2" endOffset="300")", Rectangle(0, 0, 1000, 200, 11)) +
        Extrusion(R"(id="101" sketchId="4" endOffset="300")", Rectangle(2000, 0, 3000, 200, 21));
    const std::string standing =
        Extrusion(R"(id="102" sketchId="6" startOffset="0" endOffset="200")",
                  formxml::Lines({"5000,0,0", "5100,0,0", "5100,0,100", "5000,0,100", "5000,0,0"}, 31));
    // The three faces name plane 70 with points at y = 200: the first on box 100, the second on
    // box 101 with its normal reversed, the third in the middle of the standing box's end cap.
    const std::string side = R"(assistId="70" origin="500,200,100" normal="0,1,0")";
    const std::string wide = R"(assistId="70" origin="2500,200,100" normal="0,-1,0")";
    const std::string cap = R"(assistId="70" origin="5050,200,50" normal="0,1,0")";
    struct Case {
        const char* what;
        const wchar_t* templateName;
        std::string extrusions;
        std::vector<std::string> faces;
        std::vector<int64_t> forms;  // aligned, in constraint order
        std::vector<bool> throughSketch;
    };
    // A face listed twice still yields one constraint, and the pair given as 101 then 100 comes
    // out as 100 then 101, so the order follows the extrusions. The same boxes and face in a
    // generic model yield none.
    const Case cases[] = {
        {"a side face of one", L"窗", floorBoxes, {side}, {100}, {true}},
        {"a listed face twice", L"窗", floorBoxes, {side, side}, {100}, {true}},
        {"two faces, each its own", L"窗", floorBoxes, {wide, side}, {100, 101}, {true, true}},
        {"a cap", L"门", standing, {cap}, {102}, {false}},
        {"an unknown plane", L"窗", floorBoxes, {R"(assistId="71" origin="500,200,100" normal="0,1,0")"}, {}, {}},
        {"a face along X", L"窗", floorBoxes, {R"(assistId="70" origin="1000,100,100" normal="1,0,0")"}, {}, {}},
        {"a generic model", L"常规构件", floorBoxes, {side}, {}, {}},
    };
    for (const Case& c : cases) {
        StartForms(c.templateName, sketches + SectionXml("Extrusions", {c.extrusions}) + WallFaces(c.faces));
        // The wall plane is added by hand at y = 200 after the package is set up and before the
        // extrusions run, since the alignment looks for id 70 during that run.
        IReferencePlane* pWall = AddPlane(L"墙面", Vector3d(0, 200, 0), Vector3d(0, 1, 0), 0);
        ASSERT_TRUE(pWall) << c.what;
        m_planeMap.emplace(70, pWall->GetElementId());
        // Expected to be 0, so that every constraint of this type found later comes from the run.
        const size_t before = CountConstraints(20);
        Run<form::ExtrusionConverter>(kExtrusions);
        std::vector<int64_t> forms;
        std::vector<bool> throughSketch;
        for (const tfam::FamConstraint* p : m_pFamily->GetElementsOf<tfam::FamConstraint>()) {
            if (p->GetConstraintType() != 20) continue;
            const auto references = p->GetReferenceObjects();
            ASSERT_EQ(references.size(), 2u) << c.what;
            EXPECT_EQ(references[0]->GetElementId(), pWall->GetElementId()) << c.what;
            // The second reference is traced back to its form in one of two ways: it names the
            // form itself, or the constraint lies in the sketch the form was made from. Side faces
            // are expected with a valid sketch plane and the end cap without one.
            for (const auto& entry : m_formMap) {
                const tfam::FamExtrusion* pExtrusion = Form<tfam::FamExtrusion>(entry.first);
                const bool ofThis = references[1]->GetElementId() == entry.second ||
                                    p->GetSketchId() == pExtrusion->GetSketchId();
                if (ofThis) forms.push_back(entry.first);
            }
            throughSketch.push_back(p->GetSketchPlaneId().IsValid());
        }
        EXPECT_EQ(before, 0u) << c.what;
        EXPECT_EQ(forms, c.forms) << c.what;
        EXPECT_EQ(throughSketch, c.throughSketch) << c.what;
    }
}

TEST_F(ImportFormConvertersTest, FaceFindersByVariantAndSituation) {
    // A window family whose sill height is 900: the box (0…1000, 0…500, 0…300 in the package) is
    // moved down to z −900…−600.
    const std::string refPlanes =
        "  <RefPlanes><RefPlane id=\"60\" isRef=\"6\" origin=\"0,0,900\" normal=\"0,0,1\"/></RefPlanes>\n";
    StartForms(L"窗", refPlanes + Sketches({PlaneAndSketch(1, 2)}) +
                         SectionXml("Extrusions", {Extrusion(R"(id="100" sketchId="2" endOffset="300")",
                                                          Rectangle(0, 0, 1000, 500, 11))}));
    Run<form::ExtrusionConverter>(kExtrusions);
    const tfam::FamForm* pBox = Form(100);
    ASSERT_TRUE(pBox);
    // The sill height 900 is taken off the package's heights, so the bottom at 0 stands at -900.
    // The cases below rely on this shift.
    ASSERT_NEAR(pBox->GetFormBody()->GetBox().GetMinPoint().Z(), -900, 1e-6);

    FormPlacementHelper* pPlacement = FormPlacementHelper::Get();
    const form::MatchedFaceFinderFromTransformedForm base(m_pFamily, pPlacement);
    const form::MatchedFaceFinderFromTransformedForm4Window window(m_pFamily, pPlacement);
    const form::MatchedFaceFinderFromTransformedForm4Instance instance(m_pFamily, pPlacement);
    const form::MatchedFaceFinderFromTransformedFormMaybeWithoutBox maybe(m_pFamily, pPlacement);
    // The order of this array is the order of the columns in matched.
    const form::MatchedFaceFinderFromTransformedFormBase* finders[] = {&base, &window, &instance, &maybe};
    struct Case {
        const char* what;
        Vector3d origin, normal;
        bool matched[4];  // base, window, instance, maybe without box
    };
    // The box spans x 0…1000, so a point at x 5000 lies in the plane of the +Y side but outside
    // the box, and only the last two finders accept it. The top is at 300 in the package and 300 -
    // 900 = -600 in the family: the instance finder matches it at -600, the finder without box at
    // 300. The window finder refuses the +X side that the base accepts.
    const Case cases[] = {
        {"the +Y side, inside it", {500, 500, -750}, {0, 1, 0}, {true, true, true, true}},
        {"the +Y side, beyond it", {5000, 500, 0}, {0, 1, 0}, {false, false, true, true}},
        {"the +X side", {1000, 250, -750}, {1, 0, 0}, {true, false, true, true}},
        {"the top at the package's height", {500, 250, 300}, {0, 0, 1}, {false, false, false, true}},
        {"the top where it stands", {500, 250, -600}, {0, 0, 1}, {false, false, true, false}},
    };
    for (const Case& c : cases) {
        for (int v = 0; v < 4; ++v) {
            const IGraphicsBRepFace* pFace = nullptr;
            EXPECT_EQ(finders[v]->Execute(c.origin, c.normal, pBox->GetElementId(), pFace), c.matched[v])
                << c.what << ", variant " << v;
            if (!c.matched[v] || !pFace) continue;
            // The face is flat, so its normal at parameter (0, 0) stands for the whole face.
            EXPECT_TRUE(Vector3dUtils::IsParallel(pFace->GetNormal(Vector2d(0, 0)), c.normal)) << c.what << v;
        }
    }
    const IGraphicsBRepFace* pFace = nullptr;
    // An invalid form id must be refused with a warning. The total of exactly 1 also shows that
    // none of the calls in the loop above raised it.
    EXPECT_FALSE(base.Execute(Vector3d(), Vector3d(0, 0, 1), ElementId(), pFace));
    EXPECT_EQ(CountWarning(L"pForm为空"), 1);
}

// Runs the whole chain through the import command. The type pass defines 板厚 as 20, the extrusion
// takes its end offset from it, the opening makes a void, and the combination cuts the two, so
// each step needs the results of the ones before.
TEST_F(ImportFormConvertersTest, AnImportThroughTheCommandBuildsBindsAndCombinesItsForms) {
    // The extrusion gives an end offset of 5 and the parameter 板厚 of 20, two different numbers, so
    // the final thickness shows which was used. Edges 22 and 24 of the opening are reversed.
    const std::string sections = R"(  <FamilyTypes currentType="A">
    <FamilyType name="A">
      <familyParameter name="板厚" value="20" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="" errMsg=""/>
    </FamilyType>
  </FamilyTypes>
)" + Sketches({PlaneAndSketch(1, 2), PlaneAndSketch(3, 4)}) +
                                 SectionXml("Extrusions", {Extrusion(R"(id="100" sketchId="2" endOffset="5" endParameter="板厚")",
                                                                  Rectangle(0, 0, 1000, 500, 11))}) +
                                 SectionXml("Openings", {R"(<Opening id="101" sketchId="4">)" +
                                                      Edge(21, "100,100,0", "300,100,0") + Edge(22, "300,300,0", "300,100,0") +
                                                      Edge(23, "300,300,0", "100,300,0") + Edge(24, "100,100,0", "100,300,0") +
                                                      "</Opening>"}) +
                                 SectionXml("GeomCombinations", {Combination({{"100", "True"}, {"101", "False"}})});
    ASSERT_TRUE(Import(fixtures::RevitPackage().Main(
        fixtures::RevitFamilyXml(fixtures::FamilyAttributes("Board.rfa"), sections))));
    const std::vector<std::wstring> log = Log();
    // Keeps the captions and every line that reports a failure, so an unexpected failure breaks
    // the comparison. The third entry is the combination's caption.
    std::vector<std::wstring> captions;
    for (const std::wstring& line : log)
        if (line == L"[族]转换拉伸体" || line == L"[族]转换洞口" || line.find(L"失败") != std::wstring::npos)
            captions.push_back(line);
    EXPECT_EQ(captions, (std::vector<std::wstring>{L"[族]转换拉伸体", L"[族]转换洞口", L"[族]转换拉伸体"}));

    const auto extrusions = m_pFamily->GetElementsOf<tfam::FamExtrusion>();
    ASSERT_EQ(extrusions.size(), 2u);
    EXPECT_DOUBLE_EQ(extrusions[0]->GetEndOffset(), 20) << "bound to 板厚";
    EXPECT_TRUE(extrusions[1]->IsSubstraction());
    const auto combinations = m_pFamily->GetElementsOf<tfam::FamCombinationForm>();
    ASSERT_EQ(combinations.size(), 1u);
    // The void reaches well past the board on both sides, so a 200 x 200 hole goes right through:
    // (500000 - 40000) x 20 = 9.2e6.
    EXPECT_NEAR(VolumeOf(combinations[0]), (1000.0 * 500 - 200.0 * 200) * 20, 1e-3);
    EXPECT_FALSE(extrusions[0]->GetStatus()->IsVisible());
    EXPECT_FALSE(extrusions[1]->GetStatus()->IsVisible());
}

// Each curve of a 3D path is compared with the edges of the given forms and, where it coincides
// with one, gets a reference to it. Forms are taken in list order and a later match replaces an
// earlier one, so on the shared edge the last form in the list wins.
TEST_F(ImportFormConvertersTest, PathCurvesTakeTheFormEdgesTheyLieOn) {
    // Boxes 100 (0…1000) and 101 (1000…2000) share the edge at x = 1000, y = 0.
    StartForms(L"常规构件", Sketches({PlaneAndSketch(1, 2), PlaneAndSketch(3, 4)}) +
                                SectionXml("Extrusions",
                                           {Extrusion(R"(id="100" sketchId="2" endOffset="300")", Rectangle(0, 0, 1000, 500, 11)),
                                            Extrusion(R"(id="101" sketchId="4" endOffset="300")",
                                                      Rectangle(1000, 0, 2000, 500, 21))}));
    Run<form::ExtrusionConverter>(kExtrusions);
    tfam::FamForm* pA = Form(100);
    tfam::FamForm* pB = Form(101);
    ASSERT_TRUE(pA && pB);
    struct Case {
        const char* what;
        std::vector<tfam::FamForm*> forms;
        // The form each curve follows: the shared edge given backwards, an edge of A only, no edge.
        std::vector<const tfam::FamForm*> followed;
    };
    // The first curve runs down the shared edge and matches although its direction is reversed.
    // The second is an edge of A alone. The third covers just half of that edge, 0…500 of 0…1000,
    // and must stay free. A null between the forms is skipped.
    const Case cases[] = {
        {"A then B: the later wins", {pA, nullptr, pB}, {pB, pA, nullptr}},
        {"B then A", {pB, pA}, {pA, pA, nullptr}},
        {"no forms", {}, {nullptr, nullptr, nullptr}},
    };
    for (const Case& c : cases) {
        // Every case gets a new path, because references set by an earlier case would otherwise
        // still be on the curves. The boxes can be reused.
        tfam::FamPath3d* pPath = tfam::FamPath3d::Create(m_pFamily);
        ASSERT_TRUE(pPath) << c.what;
        const std::pair<Vector3d, Vector3d> lines[] = {{{1000, 0, 300}, {1000, 0, 0}},
                                                       {{0, 0, 0}, {1000, 0, 0}},
                                                       {{0, 0, 0}, {500, 0, 0}}};
        std::vector<tfam::Fam3DSketchLine*> curves;
        for (const auto& line : lines)
            curves.push_back(tfam::Fam3DSketchLine::Create(m_pFamily, pPath->GetElementId(), line.first, line.second, 0));
        // Only the association method is called on this converter; its run loop is not started, so
        // no further forms are made.
        form::ExtrusionConverter converter(&m_category, m_pFamily, m_xml, Helper(), FormPlacementHelper::Get(),
                                           helper::FormHelper::Get(), helper::AssociatedParameterHelper::Get());
        EXPECT_TRUE(converter.BuildAsocciationBetweenPath3d2Edge(c.forms, pPath)) << c.what;
        for (size_t i = 0; i < curves.size(); ++i) {
            ASSERT_TRUE(curves[i]) << c.what;
            const IGraphicsNodeReference* pReference = curves[i]->GetGNodeRefObj();
            ASSERT_EQ(pReference != nullptr, c.followed[i] != nullptr) << c.what << ", curve " << i;
            if (!pReference) continue;
            EXPECT_EQ(pReference->GetElementId(), c.followed[i]->GetElementId()) << c.what << ", curve " << i;
            // The reference's path has two steps, the face's id and then the edge's. The edge must
            // be among those of that very face.
            ASSERT_EQ(pReference->GetGraphicsNodeIdPath().size(), 2u) << c.what;
            const auto* pFace = c.followed[i]->GetFormBody()->FindFace(pReference->GetGraphicsNodeIdPath()[0]);
            ASSERT_TRUE(pFace) << c.what << ": a face, then its edge";
            EXPECT_NE(std::find(pFace->edgeIds.begin(), pFace->edgeIds.end(), pReference->GetGraphicsNodeIdPath()[1]),
                      pFace->edgeIds.end())
                << c.what;
        }
    }
    form::ExtrusionConverter converter(&m_category, m_pFamily, m_xml, Helper(), FormPlacementHelper::Get(),
                                       helper::FormHelper::Get(), helper::AssociatedParameterHelper::Get());
    // A missing path is refused with one warning, whereas an empty list of forms above returned
    // true.
    EXPECT_FALSE(converter.BuildAsocciationBetweenPath3d2Edge({pA}, nullptr));
    EXPECT_EQ(CountWarning(L"pPath3d为空"), 1);
}

TEST_F(ImportFormConvertersTest, FormHelperCreatorsCheckTheirInputsAndSwitchOffWhatTheyTake) {
    StartForms(L"常规构件", Sketches({PlaneAndSketch(1, 2), PlaneAndSketch(3, 4)}) + R"(  <Forms>
    <Form id="1">
      <Profile bottomSketchId="2">)" + Rectangle(0, 0, 100, 100, 11) + R"(</Profile>
      <Path>)" + formxml::Lines({"0,0,0", "0,1000,0"}, 21) + R"(</Path>
      <Path3D><Line id="31" start="0,0,0" end="0,0,1000"/><Ellipse id="32"/></Path3D>
      <PathSelected><Line id="33" start="0,0,1000" end="500,0,1000"/></PathSelected>
    </Form>
  </Forms>
)");
    helper::FormHelper* pHelper = helper::FormHelper::Get();
    // The helpers are called directly on this node, so its sections need not belong to one real
    // kind of form.
    const pugi::xml_node node = m_xml.child("InterOpToTRAX").child("Forms").first_child();
    tfam::FamSketch* pProfile = SketchOf(2);
    tfam::FamSketch* pPathSketch = SketchOf(4);
    // A profile selected by another value, then by its own; the path sketch from "Path".
    EXPECT_TRUE(pHelper->ConvertProfile(node, L"bottomSketchId", 3, pProfile->GetElementId(), pProfile->GetSketchPlaneId()));
    EXPECT_TRUE(pProfile->GetCurves().empty());
    EXPECT_TRUE(pHelper->ConvertProfile(node, L"bottomSketchId", 2, pProfile->GetElementId(), pProfile->GetSketchPlaneId()));
    EXPECT_EQ(pProfile->GetCurves().size(), 4u);
    EXPECT_EQ(CountConstraints(12), 4u) << "three neighbours and the closing joint";
    // An invalid plane is refused with a warning even though the sketch and its profile are fine.
    EXPECT_FALSE(pHelper->ConvertProfile(node, L"bottomSketchId", 2, pProfile->GetElementId(), ElementId()));
    EXPECT_EQ(CountWarning(L"pSketchPlane为空"), 1);
    EXPECT_TRUE(pHelper->ConvertPaths(node, pPathSketch->GetElementId(), pPathSketch->GetSketchPlaneId()));
    EXPECT_EQ(pPathSketch->GetCurves().size(), 1u);
    tfam::FamPath3d* pPath = tfam::FamPath3d::Create(m_pFamily);
    ASSERT_TRUE(pPath);
    EXPECT_TRUE(pHelper->ConvertPath3D(node, pPath->GetElementId()));
    EXPECT_EQ(pPath->GetCurves().size(), 2u) << "Path3D and PathSelected alike, no ellipse";
    EXPECT_EQ(m_curveMap.count(31) + m_curveMap.count(32) + m_curveMap.count(33), 2u);

    struct Refusal {
        const char* what;
        bool made;
        const wchar_t* warning;
    };
    const ElementId none;
    const ElementId profile = pProfile->GetElementId(), plane = pProfile->GetSketchPlaneId();
    // Each creation runs while this table is being built, so all the warnings have been written
    // before the loop reads them. Most calls pair one valid input with one invalid one, so either
    // check is tested alone.
    const Refusal refusals[] = {
        {"extrusion without a sketch", pHelper->CreateExtrusion(0, 10, none, plane) != nullptr, L"sketchId无效"},
        {"extrusion without a plane", pHelper->CreateExtrusion(0, 10, profile, none) != nullptr, L"sketchPlaneId无效"},
        {"blend without a bottom", pHelper->CreateBlend(0, 10, none, profile) != nullptr, L"bottomSketchId无效"},
        {"blend without a top", pHelper->CreateBlend(0, 10, profile, none) != nullptr, L"topSketchId无效"},
        {"revolution without a sketch", pHelper->CreateRevolution(0, 1, none) != nullptr, L"sketchId无效"},
        {"sweep without a path", pHelper->CreateSweep(none, profile) != nullptr, L"pathSketchId无效"},
        {"sweep without a profile", pHelper->CreateSweep(pPath->GetElementId(), none) != nullptr, L"profileSketchId无效"},
        {"swept blend without a path", pHelper->CreateSweptBlend(none, profile, profile) != nullptr, L"pathSketchId无效"},
    };
    for (const Refusal& r : refusals) {
        EXPECT_FALSE(r.made) << r.what;
        // At least one and not exactly one, since some texts, such as the one for a missing path,
        // are caused by more than one row.
        EXPECT_GE(CountWarning(r.warning), 1) << r.what;
    }
    EXPECT_TRUE(pProfile->IsSwitchedOn() && pPath->IsSwitchedOn()) << "nothing taken by a refused creation";

    // A sweep takes its 3D path and its profile sketch.
    tfam::FamPath3d* pStraight = tfam::FamPath3d::Create(m_pFamily);
    // A separate path with a single straight line is used for the sweep. The earlier path stays
    // out of it and serves to show that a sketch or path not taken remains switched on.
    ASSERT_TRUE(pStraight);
    ASSERT_TRUE(tfam::Fam3DSketchLine::Create(m_pFamily, pStraight->GetElementId(), Vector3d(0, 0, 0), Vector3d(0, 0, 500), 0));
    const tfam::FamSweep* pSweep = pHelper->CreateSweep(pStraight->GetElementId(), profile);
    ASSERT_TRUE(pSweep);
    EXPECT_FALSE(pStraight->IsSwitchedOn());
    EXPECT_TRUE(pPath->IsSwitchedOn());
    EXPECT_FALSE(pProfile->IsSwitchedOn());
    EXPECT_TRUE(pPathSketch->IsSwitchedOn());
}
