// The family-types pass, reached through the import command on families of each category.
#include <gtest/gtest.h>

#include "ImportRevitFixture.h"
#include "common/RevitExamples.h"
#include "tfam/Dimension.h"
#include "tfam/FamilyManager.h"
#include "vexa/DocumentManager.h"
#include "vexa/Parameters.h"

using namespace vexa;
using fixtures::ParameterRow;
using fixtures::TypeRow;

// ImportInto starts from a new template family, while ImportSections adds to the family that is
// current. The value helpers read through m_pFamily, so they answer for whichever family was set
// last.
class FamilyTypesImportTest : public ImportRevitTest {
protected:
    // A new family from the template, the package of the sections imported into it; the log it wrote.
    std::vector<std::wstring> ImportInto(const std::wstring& templateName, const std::string& sections,
                                         const std::string& rootAttributes = "") {
        // The host is reset first so that no family of an earlier case is left. m_pFamily must
        // then be fetched again, because the old pointer belongs to a document from before the
        // reset.
        ResetHost();
        EXPECT_TRUE(NewFamilyFrom(TemplatePath(templateName)));
        m_pFamily = CurrentDocument();
        return ImportSections(sections, rootAttributes);
    }
    std::vector<std::wstring> ImportSections(const std::string& sections, const std::string& rootAttributes = "") {
        // The log's size before the import marks where this import's lines begin, so a test with
        // several imports sees each one's lines apart.
        const size_t before = LogSize();
        fixtures::RevitPackage package;
        package.Main(fixtures::RevitFamilyXml(fixtures::FamilyAttributes("T.rfa") + " " + rootAttributes, sections));
        EXPECT_TRUE(Import(package));
        const std::vector<std::wstring> log = Log();
        return std::vector<std::wstring>(log.begin() + static_cast<long>(before), log.end());
    }
    // Looked up on every call and not kept, because m_pFamily changes with each ImportInto.
    tfam::FamFamilyManager* Manager() const { return tfam::FamFamilyManager::GetFamilyManagerFW(m_pFamily); }
    // The value text of a parameter in a type; "(none)" without the definition.
    std::wstring Value(const std::wstring& type, const std::wstring& name) const {
        // The definition is checked before the type, so "(none)" means that the parameter does not
        // exist in the family at all. An empty text is a third result: defined, but without a
        // value, as the material case expects.
        if (!Manager()->GetParameterDefinition(name)) return L"(none)";
        const FamilyType* pType = Manager()->GetFamilyType(type);
        return pType ? pType->GetFamilyParameter(name) : L"(no type)";
    }
    // Finds the definition by its built-in identity and passes its actual name to Value, so the
    // check holds whatever name the template or the import gave the parameter.
    std::wstring BuiltInValue(const std::wstring& type, const UniIdentity& uid) const {
        const tfam::FamParameterDefinition* p = Manager()->GetParameterDefinition(uid);
        return p ? Value(type, p->GetName()) : L"(none)";
    }
    static bool Contains(const std::vector<std::wstring>& lines, const std::wstring& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// The types disagree on the formula of Board, and the first one read stays: "Width / 2" gives 100
// / 2 = 50, 200 / 2 = 100 and 300 / 2 = 150. Had B's "Width * 5" won, B would show 1000, and the
// empty formula of C does not clear it.
TEST_F(FamilyTypesImportTest, ThreeTypesDefineOnceSetPerTypeAndTakeTheFirstFormulas) {
    // Note holds the type's own name, so a value written to the wrong type shows up. Board's plain
    // value 1 must give way to the formula, and its "True" is what makes it an instance parameter.
    auto type = [](const std::string& name, const std::string& width, const std::string& formula) {
        return TypeRow{name,
                       {ParameterRow{"Width", width},
                        ParameterRow{"Count", "3", "Integer"},
                        ParameterRow{"Open", "True", "YesNo"},
                        ParameterRow{"Note", name, "Text"},
                        ParameterRow{"Board", "1", "Length", "INVALID", "True", formula}}};
    };
    const std::vector<std::wstring> log =
        ImportInto(L"常规构件", fixtures::FamilyTypes("B", {type("A", "100", "Width / 2"), type("B", "200", "Width * 5"),
                                                            type("C", "300", "")}));
    EXPECT_TRUE(Contains(log, L"[族]转换参数"));
    EXPECT_TRUE(Contains(log, L"共3个参数类型，成功转换了3个"));
    struct Case {
        const wchar_t* type;
        const wchar_t* width;
        const wchar_t* board;
    };
    for (const Case& c : {Case{L"A", L"100", L"50"}, Case{L"B", L"200", L"100"}, Case{L"C", L"300", L"150"}}) {
        EXPECT_EQ(Value(c.type, L"Width"), c.width) << c.type;
        EXPECT_EQ(Value(c.type, L"Board"), c.board) << c.type;
        EXPECT_EQ(Value(c.type, L"Note"), c.type) << c.type;
        EXPECT_EQ(Value(c.type, L"Count"), L"3") << c.type;
    }
    EXPECT_EQ(Manager()->GetParameterDefinition(L"Board")->GetFormula(), L"Width / 2");
    EXPECT_TRUE(Manager()->GetParameterDefinition(L"Board")->IsInstance());
    // C is handled last, yet B ends up current because the section names it as currentType.
    EXPECT_EQ(Manager()->GetCurrentTypeName(), L"B");
}

// Half carries an error message, so its formula is dropped, the message is logged with the
// parameter's name, and its type is left out of the success count: 1 of 2. The definition itself
// and the type's other values, such as Depth 30, are kept.
TEST_F(FamilyTypesImportTest, ReusedTypesErrorsCurrentTypeAndEmptySections) {
    const TypeRow first{"默认", {ParameterRow{"Depth", "30"}, ParameterRow{"Half", "0", "Length", "INVALID", "False",
                                                                            "Depth / 2", "unknown name"}}};
    const TypeRow second{"Deep", {ParameterRow{"Depth", "60"}}};
    const std::vector<std::wstring> log = ImportInto(L"常规构件", fixtures::FamilyTypes("none", {first, second}));
    EXPECT_TRUE(Contains(log, L"Error: 参数名: Half, unknown name"));
    EXPECT_TRUE(Contains(log, L"共2个参数类型，成功转换了1个"));
    EXPECT_TRUE(Manager()->GetParameterDefinition(L"Half")->GetFormula().empty());
    EXPECT_EQ(Value(L"默认", L"Depth"), L"30");
    EXPECT_EQ(Value(L"Deep", L"Depth"), L"60");
    // "currentType" names no type: the last one handled stays current.
    EXPECT_EQ(Manager()->GetCurrentTypeName(), L"Deep");

    // Two ways of having no types, a section without children and no section at all. Neither may
    // write even the caption.
    for (const char* sections : {"  <FamilyTypes currentType=\"A\"/>\n", ""}) {
        const std::vector<std::wstring> none = ImportInto(L"常规构件", sections);
        EXPECT_FALSE(Contains(none, L"[族]转换参数")) << sections;
    }
}

// Each row is imported alone into a new family. A mapped built-in moves the value to the family's
// own parameter: WINDOW_WIDTH lands in 宽度, and no W is created. A name without a mapping is logged
// and defines nothing, and an empty name goes the same way with nothing after the colon.
TEST_F(FamilyTypesImportTest, BuiltInNamesAndParameterTypes) {
    struct Case {
        const char* what;
        ParameterRow row;
        const wchar_t* name;       // where the value lands
        const wchar_t* value;      // its text in the type, "(none)" when nothing is defined
        const wchar_t* logged;     // a line the lookup writes, or null
    };
    const Case cases[] = {
        {"own length", {"P", "12"}, L"P", L"12", nullptr},
        {"door or window width", {"W", "900", "Length", "WINDOW_WIDTH"}, L"宽度", L"900", nullptr},
        {"thickness as an own parameter", {"T", "50", "Length", "DOOR_THICKNESS"}, L"T", L"50", nullptr},
        {"unmapped built-in", {"U", "5", "Length", "NOPE"}, L"U", L"(none)", L"[族] 有内建参数 名字:NOPE还未建立映射"},
        {"missing built-in", {"E", "5", "Length", ""}, L"E", L"(none)", L"[族] 有内建参数 名字:还未建立映射"},
        {"material", {"M", "Oak", "Material"}, L"M", L"", nullptr},
        {"material built-in", {"MW", "Oak", "Material", "DOOR_WIDTH"}, L"宽度", L"(none)", nullptr},
        {"volume as a number", {"V", "3.5", "Volume"}, L"V", L"3.5", nullptr},
        {"lower-case type", {"Q", "7", "length"}, L"Q", L"(none)", nullptr},
    };
    for (const Case& c : cases) {
        const std::vector<std::wstring> log =
            ImportInto(L"常规构件", fixtures::FamilyTypes("A", {TypeRow{"A", {c.row}}}));
        EXPECT_EQ(Value(L"A", c.name), c.value) << c.what;
        // Where the value is expected under another name, the row's own name must not have been
        // defined beside it.
        if (std::wstring(c.name) != StringUtil::ToWString(c.row.name)) {
            EXPECT_EQ(Manager()->GetParameterDefinition(StringUtil::ToWString(c.row.name)), nullptr) << c.what;
        }
        if (c.logged) {
            EXPECT_TRUE(Contains(log, c.logged)) << c.what;
        }
    }
    // The last case imported Q into a new family, so V is absent here. The kind read below
    // therefore comes from the import that follows, where a Volume becomes a plain number.
    EXPECT_EQ(Manager()->GetParameterDefinition(L"V"), nullptr);
    ImportInto(L"常规构件", fixtures::FamilyTypes("A", {TypeRow{"A", {ParameterRow{"V", "3.5", "Volume"}}}}));
    EXPECT_EQ(Manager()->GetParameterDefinition(L"V")->GetParameterKind(), FamilyParameterKind_Number);
}

TEST_F(FamilyTypesImportTest, CategoryRules) {
    const std::string beamPlanes = fixtures::RefPlanes({{"1", "杆件左", "9", "1,0,0", "0,0,0"},
                                                        {"2", "杆件右", "9", "1,0,0", "4000,0,0"}});
    const std::vector<TypeRow> beamTypes = {TypeRow{"A", {ParameterRow{"L", "1"}}}, TypeRow{"B", {ParameterRow{"L", "2"}}}};
    // The beam's length is measured between its two end planes, 4000 - 0, and written to both
    // types. The types' own parameter L is not taken over.
    ImportInto(L"梁", fixtures::FamilyTypes("A", beamTypes) + beamPlanes);
    const UniIdentity length = GetParamDef_LineFamilyLengthBuiltInParameter();
    EXPECT_EQ(BuiltInValue(L"A", length), L"4000");
    EXPECT_EQ(BuiltInValue(L"B", length), L"4000");
    EXPECT_EQ(Manager()->GetParameterDefinition(L"L"), nullptr);
    // Nothing measured: nothing written.
    ImportInto(L"梁", fixtures::FamilyTypes("A", beamTypes));
    // Without the planes there is no measurement, so the built-in keeps the 6000 the new family
    // already had.
    EXPECT_EQ(BuiltInValue(L"A", length), L"6000");

    const UniIdentity width = GetParamDef_RectSectionWidthBuiltInParameter();
    // One type calls its width 宽度 and the other b. Both must land in the same built-in section
    // width, 500 in A and 650 in B.
    const std::vector<TypeRow> columnTypes = {TypeRow{"A", {ParameterRow{"宽度", "500"}}},
                                              TypeRow{"B", {ParameterRow{"b", "650"}}}};
    ImportInto(L"柱", fixtures::FamilyTypes("A", columnTypes));
    EXPECT_EQ(Value(L"A", L"宽度"), L"500");
    EXPECT_EQ(Value(L"B", L"宽度"), L"650");
    EXPECT_EQ(Manager()->GetParameterDefinition(width)->GetName(), L"宽度");
    // A column family whose template has no section width: the built-in is added.
    ResetHost();
    // ImportInto cannot be used here, since the category has to change between creating the family
    // and importing into it.
    ASSERT_TRUE(NewFamilyFrom(TemplatePath(L"常规构件")));
    m_pFamily = CurrentDocument();
    {
        // The category is set inside a transaction that is committed and released at the end of
        // this block, before the import starts.
        OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(m_pFamily, L"柱");
        ASSERT_TRUE(Manager()->GetFamilyInfo()->SetCategoryUid(BuiltInCategoryUniIdentities::BICU_COLUMN));
        opTransaction->Commit();
    }
    ImportSections(fixtures::FamilyTypes("A", columnTypes));
    ASSERT_TRUE(Manager()->GetParameterDefinition(width));
    EXPECT_EQ(BuiltInValue(L"A", width), L"500");
    EXPECT_EQ(BuiltInValue(L"B", width), L"650");

    struct Fitting {
        const char* category;
        const wchar_t* value;
    };
    // The template is the same each time and only the category attribute differs: elbow and
    // transition take the parameter Gap, the wye leaves it undefined.
    for (const Fitting& f : {Fitting{"OST_DuctFitting_Elbow", L"7"}, Fitting{"OST_DuctFitting_Transition", L"7"},
                             Fitting{"OST_DuctFitting_Wye", L"(none)"}}) {
        ImportInto(L"弯头", fixtures::FamilyTypes("A", {TypeRow{"A", {ParameterRow{"Gap", "7"}}}}),
                   std::string("builtInCategory=\"") + f.category + "\"");
        EXPECT_EQ(Value(L"A", L"Gap"), f.value) << f.category;
    }
}

TEST_F(FamilyTypesImportTest, ASavedAndReopenedWindowKeepsPlaneTypesMovesAndParameters) {
    ResetHost();
    ASSERT_TRUE(NewFamilyFrom(TemplatePath(L"窗")));
    m_pFamily = CurrentDocument();
    ASSERT_TRUE(Import(fixtures::WindowPackage()));
    const std::wstring path = Path(L"window.fmx");
    // The answer has to be queued before the command runs, because the command asks for the path
    // while it is running.
    Testing::QueueSaveFileAnswer(path);
    ASSERT_TRUE(Run(L"zmCarvelSaveFileAs"));
    // Closing everything ends the document m_pFamily points to. It must not be used again until it
    // is set from the reopened file.
    IDocumentManager::Get()->CloseAll();
    ASSERT_TRUE(OpenPath(path));
    m_pFamily = CurrentDocument();
    ASSERT_NE(m_pFamily, nullptr);
    struct Plane {
        const wchar_t* name;
        int type;
        double y;
    };
    // The inner and outer wall planes lie at y -120 and 120, so 240 apart, which is the wall
    // thickness read back from the type below.
    for (const Plane& p : {Plane{L"左", 8, 0}, Plane{L"右", 9, 0}, Plane{L"底", 11, 0}, Plane{L"头", 5, 0},
                           Plane{L"内墙", 0, -120}, Plane{L"外墙", 0, 120}}) {
        const IReferencePlane* pPlane = nullptr;
        for (const IReferencePlane* q : m_pFamily->GetElementsOf<IReferencePlane>())
            if (q->GetName() == p.name) pPlane = q;
        ASSERT_TRUE(pPlane) << StringUtil::ToString(p.name);
        EXPECT_EQ(pPlane->GetReferenceType(), p.type) << StringUtil::ToString(p.name);
        EXPECT_DOUBLE_EQ(pPlane->GetOrigin().Y(), p.y) << StringUtil::ToString(p.name);
    }
    EXPECT_EQ(Value(L"900 x 1500", L"宽度"), L"900");
    EXPECT_EQ(BuiltInValue(L"900 x 1500", GetParamDef_WallThicknessBuiltInParameter()), L"240");
    // The template's height dimension came through the import and the reopening, its value the package's.
    size_t heights = 0;
    // A dimension without a label is skipped before its label is read. The count afterwards guards
    // the loop: with no height dimension left, the check inside would never run and the loss would
    // go unseen.
    for (const tfam::FamDistanceConstraint* p : m_pFamily->GetElementsOf<tfam::FamDistanceConstraint>()) {
        if (!p->GetLabel() || p->GetLabel()->GetParameterUid() != GetParamDef_DoorOrWindowHeightBuiltInParameter()) continue;
        ++heights;
        EXPECT_NEAR(p->CalcDimValue(), 1500, 1e-6);
    }
    EXPECT_EQ(heights, 1u);
}
