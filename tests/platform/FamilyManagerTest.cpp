// The family manager as an element of its family document: when it is made, that it shifts no
// id, that it is the same object for the document's life and that it is saved with it.
#include <gtest/gtest.h>

#include <functional>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "tfam/FamilyManager.h"
#include "tfam/FamilyTemplates.h"
#include "vexa/DocumentManager.h"
#include "vexa/Zip.h"

using namespace vexa;

namespace {

class FamilyManagerTest : public fixtures::HostFolderTest {};

IDocument* Open(const std::wstring& path) {
    DocumentOpenError error;
    return IDocumentManager::Get()->OpenDocument(path, DocumentLoadOptions(), error, nullptr);
}

// Searches the document's elements by kind. GetFamilyManagerFW can hand out a manager that is not
// an element yet, so comparing the two shows whether it has been added.
std::vector<IElement*> Managers(const IDocument* pDocument) {
    return pDocument->GetElementsByKind(tfam::FamFamilyManager::KindName);
}

// Model data as files held it before the family manager was an element.
const char* const kOlderModel = R"xml(<?xml version="1.0"?>
<ModelData format="1" family="true">
  <Element kind="FamilySettings" id="1" name="" category="" />
  <Element kind="Level" id="2" name="参照标高" category="" elevation="0" />
  <Element kind="ReferencePlane" id="3" name="中心(左/右)" category="" normal="1 0 0" direction="0 1 0" />
  <Element kind="ModelView" id="4" name="参照标高" category="" viewType="QDVI_BaseLevel" viewKind="1" workLevel="2" />
</ModelData>
)xml";

// One way for a document to get its manager. Cases that never ask leave pAsked null, and the test
// then skips the comparison with the object handed out early.
struct Case {
    const char* name;
    // Makes a family document and asks for its manager; the manager asked for goes to pAsked.
    std::function<IDocument*(const std::wstring& folder, tfam::FamFamilyManager*& pAsked)> make;
    bool undoable;  // the document has an undo step afterwards
};

const Case kCases[] = {
    {"a template's base, then its kind in a transaction",
     [](const std::wstring&, tfam::FamFamilyManager*& pAsked) {
         IDocument* pDocument = tfam::FamilyDocumentUtility::CreateFamilyDocument(BuiltInCategoryUniIdentities::BICU_POINT_FAMILY, L"");
         OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"初始化族模板");
         tfam::FamTemplateUtility::InitDoorFamilyDocument(pDocument, false);
         // Asked while the transaction is still open; after the commit the test expects this very
         // object to be the document's element.
         pAsked = tfam::FamFamilyManager::GetFamilyManagerFW(pDocument);
         op->Commit();
         return pDocument;
     },
     true},
    {"asked outside a transaction, made at the next commit",
     [](const std::wstring&, tfam::FamFamilyManager*& pAsked) {
         fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"asked");
         pAsked = tfam::FamFamilyManager::GetFamilyManagerFW(f.pDocument);
         EXPECT_EQ(Managers(f.pDocument).size(), 0u) << "asking outside a transaction makes no element";
         EXPECT_FALSE(pAsked->GetElementId().IsValid());
         EXPECT_EQ(pAsked->GetFamilyTypes().size(), 1u) << "it answers for its document already";
         OwnerPtr<IUserTransaction> op = IUserTransaction::Create(f.pDocument, L"rolled back");
         // A real change, so the rollback has something to discard. The later check that ids run
         // from 1 without a gap also means that this discarded level must not use one up.
         fixtures::Add<Level_Deprecated>(f.pDocument, L"标高 2");
         op->Rollback();
         EXPECT_EQ(Managers(f.pDocument).size(), 0u) << "a rollback makes none";
         op = IUserTransaction::Create(f.pDocument, L"改名");
         // Renaming a level has nothing to do with the manager, which shows that any ordinary
         // commit is enough to add the one asked for earlier.
         f.pDocument->GetElement(f.level)->SetName(L"标高 1");
         op->Commit();
         return f.pDocument;
     },
     true},
    {"a family built by code, saved",
     [](const std::wstring& folder, tfam::FamFamilyManager*&) {
         // The sample starts without a manager element, as the previous case checks, and nothing
         // asks for one here. It has to come with the save, and must not leave the document
         // modified afterwards.
         fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"saved");
         EXPECT_TRUE(fixtures::SaveFamily(f.pDocument, folder + L"/saved.fmx"));
         EXPECT_FALSE(f.pDocument->IsModified());
         return f.pDocument;
     },
     true},
    {"a file written before it was an element",
     [](const std::wstring& folder, tfam::FamFamilyManager*&) {
         const std::wstring path = folder + L"/older.fmx";
         // The package holds the model data and nothing else, so opening has to cope without the
         // Config entries.
         EXPECT_TRUE(ZipUtils::PackEntries({{L"Data/model.xml", kOlderModel}}, path));
         IDocument* pDocument = Open(path);
         // The plane keeps id 3. The file's elements take 1 to 4, so the manager made while
         // opening gets 5, without marking the document as modified or leaving an undo step.
         EXPECT_EQ(pDocument->GetElement(ElementId(3))->GetName(), L"中心(左/右)");
         EXPECT_FALSE(pDocument->IsModified());
         return pDocument;
     },
     false},
};

TEST_F(FamilyManagerTest, MadeAfterTheDocumentsElementsAndKeptForItsLife) {
    for (const Case& c : kCases) {
        tfam::FamFamilyManager* pAsked = nullptr;
        IDocument* pDocument = c.make(Path(L""), pAsked);
        ASSERT_NE(pDocument, nullptr) << c.name;
        // Asserted, not just expected, because the next line takes the first entry.
        ASSERT_EQ(Managers(pDocument).size(), 1u) << c.name;
        auto* pManager = static_cast<tfam::FamFamilyManager*>(Managers(pDocument)[0]);
        if (pAsked) {
            EXPECT_EQ(pManager, pAsked) << c.name << ": the manager asked for is the element";
        }
        EXPECT_EQ(tfam::FamFamilyManager::GetFamilyManagerFW(pDocument), pManager) << c.name;
        // After every element the document had, which keep their ids 1 … n.
        const ElementId id = pManager->GetElementId();
        // The count includes the manager itself: four older elements plus the manager make 5, and
        // its id is 5. This holds as long as the ids have no gaps.
        EXPECT_EQ(id.AsInt64(), static_cast<int64_t>(pDocument->GetElementCount())) << c.name;
        EXPECT_EQ(pDocument->GetElementIds().back(), id) << c.name;
        EXPECT_EQ(pDocument->CanUndo(), c.undoable) << c.name;

        // No undo removes it; the document refuses to lose it.
        while (pDocument->CanUndo()) pDocument->Undo();
        // Compares pointers, so a manager removed and made again by the undo steps would fail even
        // with the same id.
        EXPECT_EQ(Managers(pDocument), std::vector<IElement*>({pManager})) << c.name;
        std::wstring reason;
        EXPECT_FALSE(pDocument->DeleteElement(id, reason)) << c.name;
        EXPECT_FALSE(reason.empty()) << c.name;

        // Saved and read again it is the same element, and there is one.
        const std::wstring path = Path(L"again.fmx");
        ASSERT_TRUE(fixtures::SaveFamily(pDocument, path)) << c.name;
        // Taken before the document is closed, since pDocument must not be used afterwards.
        const std::string xml = pDocument->GetModelDataXml();
        IDocumentManager::Get()->CloseDocument(pDocument);
        IDocument* pAgain = Open(path);
        ASSERT_NE(pAgain, nullptr) << c.name;
        // Compares the full text: reading and writing the model again must neither add a second
        // manager nor change the order or values of anything else.
        EXPECT_EQ(pAgain->GetModelDataXml(), xml) << c.name;
        ASSERT_EQ(Managers(pAgain).size(), 1u) << c.name;
        EXPECT_EQ(Managers(pAgain)[0]->GetElementId(), id) << c.name;
        IDocumentManager::Get()->CloseDocument(pAgain);
    }
}

TEST_F(FamilyManagerTest, NoneForDocumentsThatAreNoFamilies) {
    EXPECT_EQ(tfam::FamFamilyManager::GetFamilyManagerFW(nullptr), nullptr);
    // A plain project document gets null, the same answer as no document, so callers must be ready
    // for it.
    EXPECT_EQ(tfam::FamFamilyManager::GetFamilyManagerFW(IDocumentManager::Get()->CreateDocument(L"project")), nullptr);
}

}  // namespace
