// Imported CAD files in project documents: the file's family, type and element, a category per
// layer with its style, what the category library and undo make of them, and a save and reopen.
#include <gtest/gtest.h>

#include "common/HostFolderTest.h"
#include "common/PlayJournal.h"
#include "vexa/DocumentManager.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/Instance.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

// Drives imports with short journal texts and then reads the outcome from the document that is
// current afterwards. A successful import shows up in three places that the tests compare: the
// family named after the file, its placed elements, and one library category per layer with its
// graphics style. The second test compares the document's whole model XML instead, since a refusal
// must leave it unchanged, and calls the importer directly for a family document. The last one
// follows the same data through undo, redo, saving and reopening.
class ImportCadTest : public fixtures::HostFolderTest {
protected:
    // The fixture's folder is the journal's base, so "open-project cad.fmx" finds the file that
    // SaveAs wrote to Path(L"cad.fmx").
    fixtures::Replay Play(const std::wstring& text) { return fixtures::PlayJournal(text, Path(L"")); }
    // Asked anew at each use, because playing a journal can replace the current document and
    // CloseAll ends it.
    IDocument* Current() const { return UiDocumentViewUtils::GetCurrentDocument(); }

    // The imported-object categories the library lists, by name.
    std::vector<std::wstring> LayerCategories() const {
        // The names keep the library's order and are not sorted, so the expected lists also pin
        // the order in which layers were imported. Each name is the file and the layer joined by a
        // semicolon, as in "A.cad;墙线".
        std::vector<std::wstring> names;
        for (const ICategory* pCategory : ICategoryLibrary::Get(Current())->GetAllCategories())
            if (pCategory->GetParentCategoryUid() == BuiltInCategoryUniIdentities::BICU_IMPORTED_CAD_OBJECT)
                names.push_back(pCategory->GetName());
        return names;
    }
};

TEST_F(ImportCadTest, AFileBecomesAFamilyWithItsLayersAsStyledCategories) {
    // The quotes keep "Layer 0" together as one layer name despite its space.
    const fixtures::Replay replay = Play(L"new-project p\nimport-cad A.cad \"Layer 0\" 墙线\nimport-cad A.cad \"Layer 0\" 墙线\n");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    IDocument* pDoc = Current();
    IFamily* pFamily = IFamily::GetFamilyByName(pDoc, L"A.cad");
    ASSERT_NE(pFamily, nullptr);
    EXPECT_EQ(pFamily->GetCategoryUid(), BuiltInCategoryUniIdentities::BICU_IMPORTED_CAD_OBJECT);
    ASSERT_EQ(pFamily->GetFamilyTypes().size(), 1u);
    // The second import places a second element of the same family and shares its categories.
    const std::vector<IInstance*> instances = pFamily->GetFamilyTypes()[0]->GetInstances();
    ASSERT_EQ(instances.size(), 2u);
    for (IInstance* pInstance : instances) {
        const auto* pCad = pInstance->QueryObject<ImportCADElement>();
        ASSERT_NE(pCad, nullptr);
        // The element drops the extension while the family and its type keep it, which is why the
        // search for "A" further down finds the two elements and nothing else.
        EXPECT_EQ(pCad->GetName(), L"A");
        EXPECT_EQ(pCad->GetLayerNames(), (std::vector<std::wstring>{L"Layer 0", L"墙线"}));
        // The type as the basic information gives it, found by its kind name.
        const IElement* pType = pInstance->GetBasicInformation()->GetType();
        ASSERT_NE(pType, nullptr);
        // GetType returns a plain IElement, so the kind name is what shows it to be an
        // InstanceType, on which the cast below relies.
        EXPECT_EQ(std::wstring(pType->GetKindName()), InstanceType::ClassType());
        EXPECT_EQ(pType->GetName(), L"A.cad");
        EXPECT_EQ(static_cast<const InstanceType*>(pType)->GetFamily(), pFamily);
    }
    // A family has basic information too, but no type of its own.
    EXPECT_EQ(pFamily->GetBasicInformation()->GetType(), nullptr);
    EXPECT_EQ(DocUtil::GetElementsByName(pDoc, L"A").size(), 2u);
    // Two imports of two layers would give four names if the categories were not shared.
    EXPECT_EQ(LayerCategories(), (std::vector<std::wstring>{L"A.cad;Layer 0", L"A.cad;墙线"}));
    for (const wchar_t* layer : {L"Layer 0", L"墙线"}) {
        // The identity follows from the file name and layer name alone, so a layer's category can
        // be found without the element that brought it in.
        const UniIdentity uid = ImportCADElement::GetLayerCategoryUid(L"A.cad", layer);
        const ElementId styleId = pDoc->GetGraphicsStyleManager()->GetGraphicsStyleIdByCategory(uid);
        const IElement* pElement = pDoc->GetElement(styleId);
        // A style id that leads to no element ends in the assertion below instead of a null
        // dereference.
        const auto* pStyle = pElement ? pElement->QueryObject<IGraphicsStyle>() : nullptr;
        ASSERT_NE(pStyle, nullptr) << StringUtil::ToString(layer);
        EXPECT_EQ(pStyle->GetTargetCategoryUid(), uid);
        EXPECT_EQ(pStyle->GetGraphicsStyleData()->GetProjectionLineTypeName(), L"实线");
    }
    EXPECT_TRUE(Platform::GetPlatform()->GetCategoryAndGraphicsStyleFilter()->HasImportedObjectStyles());
}

TEST_F(ImportCadTest, RefusedImportsChangeNothing) {
    struct Case {
        const wchar_t* record;
        const char* reason;
    };
    // The reasons are fragments searched for in the error text. They stand for a missing file
    // name, the layer "0" given twice, and an empty layer name.
    const Case cases[] = {
        {L"import-cad", "takes a file name"},
        {L"import-cad B.cad 0 0", "重复"},
        {L"import-cad B.cad \"\"", "图层名为空"},
    };
    ASSERT_EQ(Play(L"new-project p\n").failedLine, 0);
    const std::string before = Current()->GetModelDataXml();
    for (const Case& c : cases) {
        // Each record is a journal of its own, played into the project that is already open, so
        // the failing line is 1 each time.
        const fixtures::Replay replay = Play(std::wstring(c.record) + L"\n");
        EXPECT_EQ(replay.failedLine, 1) << StringUtil::ToString(c.record);
        EXPECT_NE(replay.error.find(c.reason), std::string::npos) << replay.error;
        EXPECT_EQ(Current()->GetModelDataXml(), before) << StringUtil::ToString(c.record);
    }
    IDocument* pFamilyDoc =
        IDocumentManager::Get()->CreateFamilyDocument(L"f", BuiltInCategoryUniIdentities::BICU_GENERIC_MODEL);
    ASSERT_NE(pFamilyDoc, nullptr);
    // With a transaction open on the family document, the refusal comes from the kind of document,
    // as the reason confirms.
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pFamilyDoc, L"import");
    std::wstring reason;
    EXPECT_EQ(ImportCADElement::Import(pFamilyDoc, L"A.cad", {L"0"}, &reason), nullptr);
    EXPECT_EQ(reason, L"族文档不能导入CAD");
    op->Rollback();
}

TEST_F(ImportCadTest, UndoRemovesTheLayersAndAReopenedFileKeepsThem) {
    ASSERT_EQ(Play(L"new-project p\nimport-cad 底图\n").failedLine, 0);
    // Without an extension the file is a ".dwg" and its one layer "0".
    EXPECT_EQ(LayerCategories(), (std::vector<std::wstring>{L"底图.dwg;0"}));
    ASSERT_NE(IFamily::GetFamilyByName(Current(), L"底图.dwg"), nullptr);
    // One undo step takes back the whole import, both the family and its layer category.
    Current()->Undo();
    EXPECT_TRUE(LayerCategories().empty());
    EXPECT_EQ(IFamily::GetFamilyByName(Current(), L"底图.dwg"), nullptr);
    // The redo brings the first drawing back, so its layer leads the three names expected after
    // reopening.
    Current()->Redo();
    ASSERT_EQ(Play(L"import-cad A.cad 0 1\n").failedLine, 0);
    bool written = false;
    DocumentSaveResult result;
    ASSERT_TRUE(Current()->SaveAs(Path(L"cad.fmx"), written, result));
    // Taken before CloseAll, since the text can no longer be read from the document once it is
    // closed.
    const std::string saved = Current()->GetModelDataXml();
    IDocumentManager::Get()->CloseAll();
    ASSERT_EQ(Play(L"open-project cad.fmx\n").failedLine, 0);
    EXPECT_EQ(Current()->GetModelDataXml(), saved);
    EXPECT_EQ(LayerCategories(), (std::vector<std::wstring>{L"底图.dwg;0", L"A.cad;0", L"A.cad;1"}));
    const std::vector<ImportCADElement*> elements = Current()->GetElementsOf<ImportCADElement>();
    // The count is asserted because the lines below index the second element, which is the later
    // import.
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[1]->GetLayerNames(), (std::vector<std::wstring>{L"0", L"1"}));
    EXPECT_EQ(elements[1]->GetFamily()->GetName(), L"A.cad");
}

}  // namespace
