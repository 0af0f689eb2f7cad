// Graphics styles, view overrides, materials and line types of the stand-in: what the style
// dialogs read and write.
#include <gtest/gtest.h>

#include <functional>

#include "common/HostFolderTest.h"
#include "tfam/FamilyTemplates.h"
#include "vexa/DocumentManager.h"
#include "vexa/GraphicsElements.h"
#include "vexa/GraphicsMaterial.h"
#include "vexa/GraphicsSettingsElement.h"

using namespace vexa;
using fixtures::Add;
namespace Bicu = BuiltInCategoryUniIdentities;

namespace {

// Each test starts with a document holding one view, a door style of width 3, and three materials:
// one without a category, which serves as the shared instance, and one each for doors and walls.
// Except for the view, elements are kept by id and looked up again when needed.
class GraphicsStyleTest : public fixtures::HostFolderTest {
protected:
    // The base class is set up first, then everything is added inside one transaction. ASSERT_TRUE
    // ends the setup as a fatal failure if that transaction does not commit, so no test body runs
    // on a half-filled document.
    void SetUp() override {
        HostFolderTest::SetUp();
        m_pDoc = IDocumentManager::Get()->CreateDocument(L"styles");
        ASSERT_TRUE(Commit([&] {
            m_pView = Add<IModelView>(m_pDoc, L"三维");
            auto* pStyle = Add<IGraphicsStyle>(m_pDoc, L"门");
            pStyle->SetTargetCategoryUid(Bicu::BICU_DOOR);
            IGraphicsStyleData data;
            data.SetProjectionLineWidth(3);
            data.SetProjectionLineColor(Color(10, 20, 30));
            pStyle->SetGraphicsStyleData(data);
            m_style = pStyle->GetElementId();
            auto* pSettings = Add<GraphicsSettingsElement>(m_pDoc, L"settings");
            // The record names the style by id, so the style has to be added, and its id read,
            // before this line.
            pSettings->SetStyleId(Bicu::BICU_DOOR, L"", m_style);
            // No target category is set on this material. That is what makes it an instance other
            // materials can bind to, and the binding test relies on the difference.
            auto* pInstance = Add<IGraphicsMaterial>(m_pDoc, L"红砖");
            IGraphicsMaterialData brick;
            brick.SetDiffuse(Color(180, 60, 40));
            brick.SetTransparency(0.25);
            pInstance->SetOwnData(brick);
            m_instance = pInstance->GetElementId();
            auto* pDoorMaterial = Add<IGraphicsMaterial>(m_pDoc, L"门材质");
            pDoorMaterial->SetTargetCategoryUid(Bicu::BICU_DOOR);
            m_doorMaterial = pDoorMaterial->GetElementId();
            auto* pWallMaterial = Add<IGraphicsMaterial>(m_pDoc, L"墙材质");
            pWallMaterial->SetTargetCategoryUid(Bicu::BICU_WALL);
            m_wallMaterial = pWallMaterial->GetElementId();
        }));
    }

    // Runs the work between opening and closing a transaction, ending in a rollback when the flag
    // is false. The result says only whether the commit or rollback itself succeeded, so true
    // after a rollback means the undo worked. Failures within the work have to be checked inside
    // the lambda. If no transaction can be created, the work is not run.
    bool Commit(const std::function<void()>& work, bool commit = true) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"样式");
        if (!op) return false;
        work();
        return commit ? op->Commit() : op->Rollback();
    }
    // Looks the material up afresh on each call, so tests need not hold a pointer across a commit,
    // rollback or deletion. An element of another type gives null.
    IGraphicsMaterial* Material(const ElementId& id) const {
        return dynamic_cast<IGraphicsMaterial*>(m_pDoc->GetElement(id));
    }

    IDocument* m_pDoc = nullptr;
    IModelView* m_pView = nullptr;
    ElementId m_style, m_instance, m_doorMaterial, m_wallMaterial;
};

// A colour text is a hash sign followed by six or eight hexadecimal digits in either case. With
// six digits alpha becomes 255. Other lengths, a missing hash sign or a non-hexadecimal digit are
// refused.
TEST(GraphicsStyleColorTest, TextsReadBackAndBadOnesLeaveTheColour) {
    struct Case {
        const wchar_t* text;
        bool ok;
        Color expected;
    };
    // In #ff800040 the pairs read ff = 255, 80 = 128, 00 = 0 and 40 = 64, the last being alpha.
    // #00000000 shows that a zero alpha is kept and not mistaken for a missing one.
    const Case cases[] = {
        {L"#FF8000", true, Color(255, 128, 0, 255)},
        {L"#ff800040", true, Color(255, 128, 0, 64)},
        {L"#00000000", true, Color(0, 0, 0, 0)},
        {L"FF8000", false, Color(1, 2, 3, 4)},
        {L"#FF80", false, Color(1, 2, 3, 4)},
        {L"#GG8000", false, Color(1, 2, 3, 4)},
        {L"", false, Color(1, 2, 3, 4)},
    };
    for (const Case& c : cases) {
        // The starting value differs from the result of each accepted row, so a refused text that
        // had overwritten even one channel would show up.
        Color color(1, 2, 3, 4);
        EXPECT_EQ(color.FromText(c.text), c.ok) << StringUtil::ToString(c.text);
        EXPECT_EQ(color, c.expected) << StringUtil::ToString(c.text);
        if (c.ok) {
            // The round trip starts from a default colour, so equality can only come from the
            // text, and it covers alpha as well.
            Color back;
            EXPECT_TRUE(back.FromText(color.ToText()));
            EXPECT_EQ(back, color) << StringUtil::ToString(c.text);
        }
    }
}

// In a pattern a positive number is a dash, a negative one a gap and a zero a dot. The pattern
// repeats along the line until its length is used up, and a dash that would run past the end is
// cut there.
TEST(GraphicsStyleLineTypeTest, DiscretisationGivesThePatternsDashesAndDots) {
    struct Case {
        const char* name;
        std::vector<double> pattern;
        double scale;
        double length;
        bool ok;
        // Two neighbouring numbers are the start and end of one dash, so {0, 4, 6, 10} means
        // dashes from 0 to 4 and from 6 to 10.
        std::vector<double> dashes;  // positions along the line, in pairs
        std::vector<double> dots;
    };
    // Take {4, -1, 0, -1} on length 13: dash 0 to 4, gap to 5, dot at 5, gap to 6, dash 6 to 10,
    // dot at 11, gap to 12, then a dash cut at 13. Scale 2 turns {2, -1} into dashes of 4 and gaps
    // of 2, while -1 and 0 leave the lengths alone. An empty pattern is one solid dash. {0, 0}
    // would never move along the line, so it is refused with no output.
    const Case cases[] = {
        {"solid", {}, -1, 10, true, {0, 10}, {}},
        {"dashed, cut at the end", {4, -2}, -1, 10, true, {0, 4, 6, 10}, {}},
        {"dashed, a gap at the end", {3, -2}, -1, 9, true, {0, 3, 5, 8}, {}},
        {"dash-dot", {4, -1, 0, -1}, -1, 13, true, {0, 4, 6, 10, 12, 13}, {5, 11}},
        {"dash-dot, a dot on the end", {4, -1, 0, -1}, -1, 5, true, {0, 4}, {5}},
        {"scaled by two", {2, -1}, 2, 10, true, {0, 4, 6, 10}, {}},
        {"zero scale means one", {2, -1}, 0, 4, true, {0, 2, 3, 4}, {}},
        {"dots only", {0, -2}, -1, 4, true, {}, {0, 2, 4}},
        {"no advance", {0, 0}, -1, 4, false, {}, {}},
    };
    for (const Case& c : cases) {
        const ILineTypeData data(L"t", L"", c.pattern);
        // The line starts at x = 1 instead of the origin, so points that left out the curve's
        // start would fail. It runs parallel to the X axis, which is why X minus 1 below is the
        // distance along it.
        OwnerPtr<ILine3d> opLine = ILine3d::Create(Vector3d(1, 1, 0), Vector3d(1 + c.length, 1, 0));
        std::vector<Vector3d> dashes, dots;
        ASSERT_EQ(data.DiscretizeCurve(opLine.get(), c.scale, dashes, dots), c.ok) << c.name;
        // The sizes are asserted before the loop because the loop indexes the expected list with
        // the actual count.
        ASSERT_EQ(dashes.size(), c.dashes.size()) << c.name;
        for (size_t i = 0; i < dashes.size(); ++i) EXPECT_DOUBLE_EQ(dashes[i].X() - 1, c.dashes[i]) << c.name << " dash " << i;
        ASSERT_EQ(dots.size(), c.dots.size()) << c.name;
        for (size_t i = 0; i < dots.size(); ++i) EXPECT_DOUBLE_EQ(dots[i].X() - 1, c.dots[i]) << c.name << " dot " << i;
    }
    std::vector<Vector3d> dashes, dots;
    // An empty pattern would draw a solid line on a real curve, so the refusal here comes from the
    // null curve alone.
    EXPECT_FALSE(ILineTypeData(L"t", L"", {}).DiscretizeCurve(nullptr, -1, dashes, dots));
}

// Both managers answer with an element id, and a category that has no style or material gives an
// invalid id, which callers must test before using it.
TEST_F(GraphicsStyleTest, TheManagersFindTheStyleAndMaterialOfACategory) {
    IGraphicsStyleManager* pStyles = m_pDoc->GetGraphicsStyleManager();
    ASSERT_NE(pStyles, nullptr);
    EXPECT_EQ(pStyles->GetGraphicsStyleIdByCategory(Bicu::BICU_DOOR), m_style);
    EXPECT_FALSE(pStyles->GetGraphicsStyleIdByCategory(Bicu::BICU_WINDOW).IsValid());
    IGraphicsMaterialManager* pMaterials = m_pDoc->GetGraphicsMaterialManager();
    EXPECT_EQ(pMaterials->GetGraphicsMaterialIdByCategory(Bicu::BICU_DOOR), m_doorMaterial);
    EXPECT_EQ(pMaterials->GetGraphicsMaterialIdByCategory(Bicu::BICU_WALL), m_wallMaterial);
    EXPECT_FALSE(pMaterials->GetGraphicsMaterialIdByCategory(Bicu::BICU_WINDOW).IsValid());
    // The count is three because the list takes in the instance, which has no category, as well as
    // the door and wall materials.
    EXPECT_EQ(IGraphicsMaterial::GetAllGraphicsMaterials(m_pDoc).size(), 3u);

    // A document to which nothing has been added returns null for its style manager, so the
    // pointer needs a check before use.
    IDocument* pBare = IDocumentManager::Get()->CreateDocument(L"bare");
    EXPECT_EQ(pBare->GetGraphicsStyleManager(), nullptr);
}

// A category material can be bound to an instance, and several can share the same one. The test
// takes the binding through refusal, rollback, commit, unbinding and deletion of the instance.
TEST_F(GraphicsStyleTest, BindingSharesTheInstanceAndRollbackUndoesIt) {
    IGraphicsMaterial* pDoor = Material(m_doorMaterial);
    std::wstring name;
    EXPECT_FALSE(pDoor->IsBoundWithMaterialInstance());
    EXPECT_FALSE(pDoor->GetMaterialInstanceName(name));
    EXPECT_FALSE(pDoor->GetGraphicsMaterialDataFromMaterialInstance());
    // The whole model is kept as text, so the comparison after the rollback would also catch side
    // effects outside the two materials.
    const std::string before = m_pDoc->GetModelDataXml();

    // The false at the end of this call asks for a rollback. Two of the four bindings succeed
    // inside it, so there is something real to undo.
    ASSERT_TRUE(Commit([&] {
        EXPECT_FALSE(pDoor->BindMaterialInstance(m_wallMaterial)) << "a category material is no instance";
        EXPECT_FALSE(Material(m_instance)->BindMaterialInstance(m_instance)) << "an instance binds nothing";
        EXPECT_TRUE(pDoor->BindMaterialInstance(m_instance));
        EXPECT_TRUE(Material(m_wallMaterial)->BindMaterialInstance(m_instance));
    }, false));
    EXPECT_EQ(m_pDoc->GetModelDataXml(), before);
    EXPECT_FALSE(Material(m_doorMaterial)->IsBoundWithMaterialInstance());

    ASSERT_TRUE(Commit([&] {
        Material(m_doorMaterial)->BindMaterialInstance(m_instance);
        Material(m_wallMaterial)->BindMaterialInstance(m_instance);
    }));
    // The material is fetched again because a rollback and a commit lie between this use and the
    // first lookup.
    pDoor = Material(m_doorMaterial);
    ASSERT_TRUE(pDoor->GetMaterialInstanceName(name));
    EXPECT_EQ(name, L"红砖");
    ASSERT_TRUE(pDoor->GetGraphicsMaterialDataFromMaterialInstance());
    EXPECT_EQ(pDoor->GetGraphicsMaterialDataFromMaterialInstance()->GetDiffuse(), Color(180, 60, 40));
    // The answer includes the material that was passed in, and the comparison depends on order:
    // door first, then wall.
    EXPECT_EQ(m_pDoc->GetGraphicsMaterialManager()->GetGraphicsMaterialIdsOfSameMaterialInstance(pDoor),
              (std::vector<ElementId>{m_doorMaterial, m_wallMaterial}));

    // Unbinding concerns one material only. The door drops out of the group while the wall stays
    // bound to the same instance.
    ASSERT_TRUE(Commit([&] { EXPECT_TRUE(Material(m_doorMaterial)->UnbindMaterialInstance()); }));
    EXPECT_FALSE(Material(m_doorMaterial)->IsBoundWithMaterialInstance());
    EXPECT_EQ(m_pDoc->GetGraphicsMaterialManager()->GetGraphicsMaterialIdsOfSameMaterialInstance(
                  Material(m_wallMaterial)),
              (std::vector<ElementId>{m_wallMaterial}));
    // Deleting the instance leaves the binding pointing at nothing.
    ASSERT_TRUE(Commit([&] { m_pDoc->DeleteElement(m_instance); }));
    // The list above still held the wall material, so it was bound until the deletion, and false
    // here is the effect of losing the instance.
    EXPECT_FALSE(Material(m_wallMaterial)->IsBoundWithMaterialInstance());
}

// The override is a pair: first the flags telling which items the view overrides, second the
// values. Without a record of its own the view gives empty flags and the document's style values.
TEST_F(GraphicsStyleTest, AViewWithoutRecordShowsTheDocumentsStyleAndKeepsItsOwnOnceSet) {
    auto record = m_pView->GetCategoryGraphicsStyleOverride(Bicu::BICU_DOOR);
    ASSERT_TRUE(record.first && record.second);
    EXPECT_TRUE(record.first->IsEmpty());
    EXPECT_FALSE(record.first->IsOverriddenAsAWhole());
    EXPECT_EQ(record.second->GetProjectionLineWidth(), 3);
    EXPECT_EQ(record.second->GetProjectionLineColor(), Color(10, 20, 30));
    // A category with neither a record nor a document style falls back to default style data,
    // still through a pointer that can be dereferenced.
    EXPECT_EQ(*m_pView->GetCategoryGraphicsStyleOverride(Bicu::BICU_WINDOW).second, IGraphicsStyleData());

    // Only the width is flagged, although the data passed along is a full copy of the style. The
    // flags, not a comparison of values, say what counts as overridden.
    IGraphicsStyleOverrideItems flags;
    flags.SetProjectionLineWidthOverridden(true);
    IGraphicsStyleData data = *record.second;
    data.SetProjectionLineWidth(7);
    ASSERT_TRUE(Commit([&] { m_pView->SetCategoryGraphicsStyleOverride(Bicu::BICU_DOOR, flags, data); }));
    // The document's style changing later leaves the view's record.
    ASSERT_TRUE(Commit([&] {
        // The data is copied, changed and set back as a whole. The document's width goes from 3 to
        // 5 while the view must keep its 7.
        auto* pStyle = dynamic_cast<IGraphicsStyle*>(m_pDoc->GetElement(m_style));
        IGraphicsStyleData changed = *pStyle->GetGraphicsStyleData();
        changed.SetProjectionLineWidth(5);
        pStyle->SetGraphicsStyleData(changed);
    }));
    record = m_pView->GetCategoryGraphicsStyleOverride(Bicu::BICU_DOOR);
    EXPECT_TRUE(record.first->IsProjectionLineWidthOverridden());
    EXPECT_FALSE(record.first->IsProjectionLineColorOverridden());
    EXPECT_EQ(record.second->GetProjectionLineWidth(), 7);
    // Only the door is listed, so asking for the window's override earlier did not create a record
    // for it.
    EXPECT_EQ(m_pView->GetCategoriesWithGraphicsOverride(), (std::vector<UniIdentity>{Bicu::BICU_DOOR}));
}

// An element is shown only if both its category and the element itself are visible in the view.
// The test switches one at a time, so each cause is seen alone.
TEST_F(GraphicsStyleTest, AHiddenCategoryIsNotShownAndMaterialOverridesComeAndGo) {
    IGenericElement* pDoor = nullptr;
    ASSERT_TRUE(Commit([&] {
        pDoor = Add<IGenericElement>(m_pDoc, L"门板");
        // The category ties the element to the view's door switch. It also gets a line as
        // graphics, so that there is something to show.
        pDoor->SetCategoryUid(Bicu::BICU_DOOR);
        OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create();
        opShape->AddChild(IGraphicsLine::Create(Vector3d(0, 0, 0), Vector3d(1, 0, 0)));
        pDoor->SetGraphics(std::move(opShape));
    }));
    EXPECT_TRUE(m_pView->IsElementShown(pDoor));
    ASSERT_TRUE(Commit([&] { m_pView->SetCategoryVisible(Bicu::BICU_DOOR, false); }));
    EXPECT_FALSE(m_pView->IsCategoryVisible(Bicu::BICU_DOOR));
    EXPECT_FALSE(m_pView->IsElementShown(pDoor));
    ASSERT_TRUE(Commit([&] { m_pView->SetCategoryVisible(Bicu::BICU_DOOR, true); }));
    EXPECT_TRUE(m_pView->IsElementShown(pDoor));
    // The category has been made visible again by now, so the element's own switch is what hides
    // it.
    ASSERT_TRUE(Commit([&] { m_pView->SetElementVisible(pDoor->GetElementId(), false); }));
    EXPECT_FALSE(m_pView->IsElementVisible(pDoor->GetElementId()));
    EXPECT_FALSE(m_pView->IsElementShown(pDoor));

    EXPECT_FALSE(m_pView->GetCategoryGraphicsMaterialOverride(Bicu::BICU_DOOR));
    IGraphicsMaterialData glass;
    glass.SetTransparency(0.5);
    ASSERT_TRUE(Commit([&] { m_pView->SetCategoryGraphicsMaterialOverride(Bicu::BICU_DOOR, &glass); }));
    ASSERT_TRUE(m_pView->GetCategoryGraphicsMaterialOverride(Bicu::BICU_DOOR));
    EXPECT_EQ(m_pView->GetCategoryGraphicsMaterialOverride(Bicu::BICU_DOOR)->GetTransparency(), 0.5);
    // Passing null removes the override, and the getter goes back to returning null, which is also
    // its answer for a category that never had one.
    ASSERT_TRUE(Commit([&] { m_pView->SetCategoryGraphicsMaterialOverride(Bicu::BICU_DOOR, nullptr); }));
    EXPECT_FALSE(m_pView->GetCategoryGraphicsMaterialOverride(Bicu::BICU_DOOR));
}

// Transparency is held within 0 to 1: 1.5 and 2 become 1, and -0.5 becomes 0. An invalid category
// cannot be clamped to anything useful, so the view's setters refuse it by returning false.
TEST_F(GraphicsStyleTest, ValuesOutOfRangeAreClampedOrRefused) {
    IGraphicsStyleData style;
    style.SetTransparency(1.5);
    EXPECT_EQ(style.GetTransparency(), 1);
    style.SetTransparency(-0.5);
    EXPECT_EQ(style.GetTransparency(), 0);
    IGraphicsMaterialData material;
    material.SetTransparency(2);
    EXPECT_EQ(material.GetTransparency(), 1);
    EXPECT_FALSE(m_pView->SetCategoryVisible(UniIdentity::InvalidUid, false));
    EXPECT_FALSE(m_pView->SetCategoryGraphicsMaterialOverride(UniIdentity::InvalidUid, &material));
    EXPECT_FALSE(m_pView->SetCategoryGraphicsStyleOverride(UniIdentity::InvalidUid, IGraphicsStyleOverrideItems(),
                                                           IGraphicsStyleData()));
}

}  // namespace

namespace {

// Checks the contents of a newly created door family and then that its model reads back from disk
// unchanged. The list comparisons depend on order as well as content.
TEST_F(GraphicsStyleTest, ANewFamilyHasStylesMaterialsLineTypesAndHatchesThatSurviveSaveAndOpen) {
    IDocument* pFamily = tfam::FamilyDocumentUtility::CreateFamilyDocument(Bicu::BICU_DOOR, L"门族");
    ASSERT_NE(pFamily, nullptr);
    const ICategoryAndGraphicsStyleFilter* pFilter = Platform::GetPlatform()->GetCategoryAndGraphicsStyleFilter();
    const std::vector<UniIdentity> shown = pFilter->GetCategories(pFamily);
    ASSERT_FALSE(shown.empty());
    for (const UniIdentity& category : shown)
        EXPECT_FALSE(pFilter->GetGroupName(category, true).empty());
    EXPECT_EQ(pFilter->GetGroupNames(true), (std::vector<std::wstring>{L"模型对象", L"注释对象", L"分析模型对象"}));
    // Sketch lines are reported through a separate list for internal use.
    EXPECT_EQ(pFilter->GetInternalUseCategories(pFamily), (std::vector<UniIdentity>{Bicu::BICU_SKETCH_LINE}));
    // The fixture document has a style for doors alone. Its wall category has just a material, and
    // that does not bring it into the list.
    EXPECT_TRUE(pFilter->GetCategories(m_pDoc) == (std::vector<UniIdentity>{Bicu::BICU_DOOR}));

    std::vector<std::wstring> lineTypes;
    for (ILineTypeNew* pLineType : ILineTypeNew::GetAllLineTypes(pFamily))
        lineTypes.push_back(pLineType->GetLineTypeData()->GetName());
    EXPECT_EQ(lineTypes, (std::vector<std::wstring>{L"实线", L"虚线", L"点划线"}));
    std::vector<std::wstring> hatches;
    // A hatch is a generic element carrying the fill pattern as its external object, so two casts
    // are needed to reach the name. The assertion stops the test before a null pattern is used.
    for (IElement* pElement : pFamily->GetElementsByCategory(Bicu::BICU_HATCH_PATTERN)) {
        auto* pGeneric = dynamic_cast<IGenericElement*>(pElement);
        const auto* pFill = pGeneric ? dynamic_cast<const IFillPattern*>(pGeneric->GetExternalObject()) : nullptr;
        ASSERT_NE(pFill, nullptr);
        hatches.push_back(pFill->GetHatchPattern()->GetName());
    }
    EXPECT_EQ(hatches, (std::vector<std::wstring>{L"实体填充", L"斜线", L"交叉线", L"砖墙"}));
    // One match is enough: a material without a target category, thus an instance, whose own data
    // has a diffuse texture enabled.
    bool textured = false;
    for (IGraphicsMaterial* pMaterial : IGraphicsMaterial::GetAllGraphicsMaterials(pFamily))
        textured = textured || (!pMaterial->GetTargetCategoryUid().IsValid() && pMaterial->GetOwnData().IsDiffuseTextureEnabled());
    EXPECT_TRUE(textured);
    EXPECT_TRUE(pFamily->GetGraphicsMaterialManager()->GetGraphicsMaterialIdByCategory(Bicu::BICU_DOOR).IsValid());
    EXPECT_FALSE(pFamily->GetGraphicsMaterialManager()->GetGraphicsMaterialIdByCategory(Bicu::BICU_REFERENCE_PLANE).IsValid());

    const std::string before = pFamily->GetModelDataXml();
    bool written = false;
    DocumentSaveResult result;
    const std::wstring path = Path(L"门族.fmx");
    ASSERT_TRUE(pFamily->SaveAs(path, written, result));
    // The text is taken after the save and before the close, because pFamily must not be used once
    // its document is closed.
    const std::string saved = pFamily->GetModelDataXml();
    IDocumentManager::Get()->CloseDocument(pFamily);
    DocumentOpenError error;
    IDocument* pOpened = IDocumentManager::Get()->OpenDocument(path, DocumentLoadOptions(), error, nullptr);
    ASSERT_NE(pOpened, nullptr) << error.errorCode;
    EXPECT_EQ(pOpened->GetModelDataXml(), saved);
    EXPECT_EQ(ILineTypeNew::GetAllLineTypes(pOpened).size(), 3u);
    IDocumentManager::Get()->CloseDocument(pOpened);
}

}  // namespace
