// The document store: transactions, undo and redo, the family file, the document manager.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "tfam/Family.h"
#include "vexa/DocumentManager.h"
#include "vexa/FileSystem.h"
#include "vexa/GraphicsElements.h"
#include "vexa/Services.h"
#include "vexa/Shell.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"
#include "vexa/Zip.h"

using namespace vexa;
using fixtures::Add;

namespace {

class StoreTest : public fixtures::HostFolderTest {
protected:
    static IDocumentManager* Manager() { return IDocumentManager::Get(); }
    // The manager needs an error object, so one is made here and handed on just when the caller
    // asks for it. No validator takes part.
    static IDocument* Open(const std::wstring& path, DocumentOpenError* pError = nullptr,
                           const DocumentLoadOptions& options = DocumentLoadOptions()) {
        DocumentOpenError error;
        IDocument* pDocument = Manager()->OpenDocument(path, options, error, nullptr);
        if (pError) *pError = error;
        return pDocument;
    }
};

// Changes a document in one transaction, each case its own way.
struct ChangeCase {
    const char* name;
    // A plain function pointer, so the cases capture nothing and find what they change through the
    // sample.
    void (*change)(fixtures::SampleFamily&);
};

// The rollback and the undo test both run this table. Each case has to leave the model data
// different from before, as the rollback test checks that first.
const ChangeCase kChanges[] = {
    {"rename an element", [](fixtures::SampleFamily& f) { f.pDocument->GetElement(f.level)->SetName(L"标高 2"); }},
    {"move a level", [](fixtures::SampleFamily& f) {
         static_cast<Level_Deprecated*>(f.pDocument->GetElement(f.level))->SetLevelHeight(3000);
     }},
    {"change a view twice", [](fixtures::SampleFamily& f) {
         // One element changes several times within a transaction. Going back must reach the state
         // before the first change, not one in between.
         auto* pView = static_cast<IModelView*>(f.pDocument->GetElementForModify(f.plan));
         pView->SetViewBox(Box3d(Vector3d(-1, -1, -1), Vector3d(1, 1, 1)));
         pView->SetCamera({true, Vector3d(5, 5, 5)});
     }},
    {"add elements", [](fixtures::SampleFamily& f) {
         Add<IReferencePlane>(f.pDocument, L"new")->SetOrigin(Vector3d(1, 2, 3));
         Add<Level_Deprecated>(f.pDocument, L"标高 3");
     }},
    {"delete elements", [](fixtures::SampleFamily& f) {
         f.pDocument->DeleteElement(f.plane);
         f.pDocument->DeleteElement(f.front);
     }},
    {"change, then delete", [](fixtures::SampleFamily& f) {
         // The value is changed before the element goes, so restoring has to bring the type back
         // with its earlier width, not with 1200.
         static_cast<FamilyType*>(f.pDocument->GetElement(f.type))->SetFamilyParameter(L"宽度", L"1200");
         f.pDocument->DeleteElement(f.type);
     }},
    {"add, change, then delete", [](fixtures::SampleFamily& f) {
         // This view comes and goes within the transaction and must leave nothing behind. The
         // renamed type makes the case differ from the start.
         IModelView* pView = fixtures::AddView(f.pDocument, L"后", L"QDVI_Elevation", ModelViewKind_Elevation);
         pView->SetOrigin(Vector3d(0, 9, 0));
         f.pDocument->DeleteElement(pView->GetElementId());
         f.pDocument->GetElement(f.type)->SetName(L"类型 2");
     }},
    {"change the family category", [](fixtures::SampleFamily& f) {
         // The category belongs to the document and not to an element, so it must be recorded as
         // well.
         f.pDocument->SetFamilyCategory(BuiltInCategoryUniIdentities::BICU_DOOR);
     }},
    {"hide elements in a view", [](fixtures::SampleFamily& f) {
         // The level is hidden and shown again, while the plane stays hidden. Both the visibility
         // and the reserved element have to be taken back.
         auto* pView = static_cast<IModelView*>(f.pDocument->GetElement(f.plan));
         pView->SetElementVisibleByElementId(f.plane, false);
         pView->SetElementVisibleByElementId(f.level, false);
         pView->SetElementVisibleByElementId(f.level, true);
         pView->SetReservedElementId(f.type);
     }},
    {"add an element with graphics", [](fixtures::SampleFamily& f) {
         OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create();
         opShape->AddChild(IGraphicsLine::Create(Vector3d(0, 0, 0), Vector3d(5, 0, 0)));
         Add<IGenericElement>(f.pDocument, L"line")->SetGraphics(std::move(opShape));
     }},
};

}  // namespace

TEST_F(StoreTest, RollbackLeavesTheModelDataAsItWas) {
    for (const ChangeCase& c : kChanges) {
        fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"doc");
        const std::string before = f.pDocument->GetModelDataXml();
        // No case deletes the level, so its address can be compared after the rollback.
        IElement* pLevel = f.pDocument->GetElement(f.level);
        {
            OwnerPtr<IUserTransaction> op = IUserTransaction::Create(f.pDocument, L"change");
            ASSERT_TRUE(op) << c.name;
            c.change(f);
            EXPECT_NE(f.pDocument->GetModelDataXml(), before) << c.name;
            EXPECT_TRUE(op->Rollback()) << c.name;
        }
        EXPECT_EQ(f.pDocument->GetModelDataXml(), before) << c.name;
        // A changed element is restored in place: pointers to it stay good.
        EXPECT_EQ(f.pDocument->GetElement(f.level), pLevel) << c.name;
        // A transaction that was rolled back adds no step; the one from building the sample
        // remains.
        EXPECT_EQ(f.pDocument->GetUndoStepNames(), std::vector<std::wstring>({L"create"})) << c.name;
        // A new element gets the id the rolled-back one had.
        IElement* pNew = Add<Level_Deprecated>(f.pDocument, L"x");
        // The front view was the last element created in the sample. Adding two elements, for
        // instance, used up front + 1 and front + 2; after the rollback the next id is front + 1
        // again.
        EXPECT_EQ(pNew->GetElementId().AsInt64(), f.front.AsInt64() + 1) << c.name;
        Manager()->CloseDocument(f.pDocument);
    }
}

TEST_F(StoreTest, CommitMakesOneUndoStepThatUndoAndRedoReplay) {
    for (const ChangeCase& c : kChanges) {
        fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"doc");
        // These two snapshots frame the step: undo must give exactly the first, redo exactly the
        // second.
        const std::string before = f.pDocument->GetModelDataXml();
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(f.pDocument, L"change");
        c.change(f);
        ASSERT_TRUE(op->Commit()) << c.name;
        const std::string after = f.pDocument->GetModelDataXml();
        EXPECT_EQ(f.pDocument->GetUndoStepNames(), std::vector<std::wstring>({L"create", L"change"})) << c.name;
        ASSERT_TRUE(f.pDocument->Undo()) << c.name;
        EXPECT_EQ(f.pDocument->GetModelDataXml(), before) << c.name;
        EXPECT_EQ(f.pDocument->GetRedoStepNames(), std::vector<std::wstring>({L"change"})) << c.name;
        ASSERT_TRUE(f.pDocument->Redo()) << c.name;
        EXPECT_EQ(f.pDocument->GetModelDataXml(), after) << c.name;
        ASSERT_TRUE(f.pDocument->Undo()) << c.name;
        // The second undo takes back the creation of the sample itself, which was a step like any
        // other.
        ASSERT_TRUE(f.pDocument->Undo()) << c.name;
        EXPECT_EQ(f.pDocument->GetElementCount(), 1u) << c.name << ": only the family settings stay";
        Manager()->CloseDocument(f.pDocument);
    }
}

TEST_F(StoreTest, UndoneDeletionBringsTheElementBackAndAddedElementsDieOnUndo) {
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"doc");
    // The weak pointer shows whether the object itself is destroyed, which a lookup by id could
    // not tell.
    WeakPtr<IElement> plane(f.pDocument->GetElement(f.plane));
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(f.pDocument, L"delete");
        f.pDocument->DeleteElement(f.plane);
        op->Commit();
    }
    // Committing the deletion destroys the object. Undo then makes another one under the same id,
    // so pointers taken before a deletion must not be used again; look the element up by id.
    EXPECT_FALSE(plane.IsAlive());
    f.pDocument->Undo();
    auto* pPlane = dynamic_cast<IReferencePlane*>(f.pDocument->GetElement(f.plane));
    ASSERT_NE(pPlane, nullptr);
    EXPECT_EQ(pPlane->GetName(), L"中心(左/右)");
    EXPECT_EQ(pPlane->GetDocument(), f.pDocument);
    // Fields of the derived type come back too, not just the id and the name.
    EXPECT_EQ(pPlane->GetNormal(), Vector3d(1, 0, 0));

    WeakPtr<IElement> added;
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(f.pDocument, L"add");
        added = WeakPtr<IElement>(Add<Level_Deprecated>(f.pDocument, L"L2"));
        op->Commit();
    }
    // A new step drops what could be redone.
    EXPECT_TRUE(f.pDocument->GetRedoStepNames().empty());
    f.pDocument->Undo();
    // Undoing the addition destroys the element, so a pointer returned when it was added is dead
    // from here.
    EXPECT_FALSE(added.IsAlive());
}

TEST_F(StoreTest, GroupsMergeStepsAndChangesOutsideTransactionsDropHistory) {
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"doc");
    const std::string before = f.pDocument->GetModelDataXml();
    {
        // Each round commits its own transaction, but while the group is open these are parts of
        // it. Committing the group turns the three into one step with the group's name.
        OwnerPtr<IUserTransactionGroup> opGroup = IUserTransactionGroup::Create(f.pDocument, L"tool");
        for (int i = 0; i < 3; ++i) {
            OwnerPtr<IUserTransaction> op = IUserTransaction::Create(f.pDocument, L"step");
            static_cast<Level_Deprecated*>(f.pDocument->GetElement(f.level))->SetLevelHeight(100.0 * (i + 1));
            Add<IReferencePlane>(f.pDocument, L"p");
            op->Commit();
        }
        EXPECT_TRUE(opGroup->Commit());
    }
    EXPECT_EQ(f.pDocument->GetUndoStepNames(), std::vector<std::wstring>({L"create", L"tool"}));
    // One undo takes back all three height changes, from 300 past 200 and 100 to the original, and
    // the three added planes.
    f.pDocument->Undo();
    EXPECT_EQ(f.pDocument->GetModelDataXml(), before);

    {
        // The group is left without a commit. Being declared first it is destroyed last, and it
        // then takes back the inner step although that had been committed.
        OwnerPtr<IUserTransactionGroup> opGroup = IUserTransactionGroup::Create(f.pDocument, L"cancelled");
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(f.pDocument, L"step");
        Add<IReferencePlane>(f.pDocument, L"p");
        op->Commit();
    }
    EXPECT_EQ(f.pDocument->GetModelDataXml(), before);
    EXPECT_EQ(f.pDocument->GetUndoStepNames(), std::vector<std::wstring>({L"create"}));

    // A change without a transaction cannot be undone, and it also costs the history from before:
    // even the step that created the sample is no longer available.
    f.pDocument->GetElement(f.level)->SetName(L"outside");
    EXPECT_EQ(f.pDocument->GetUnrecordedChangeCount(), 1);
    EXPECT_FALSE(f.pDocument->CanUndo());
    EXPECT_FALSE(f.pDocument->CanRedo());
}

TEST_F(StoreTest, TransactionErrorsRollBackUnlessTheProcessorKeepsThem) {
    // The return value decides the fate of the transaction: true keeps the changes in spite of the
    // errors, false rolls them back. What was passed in is stored as "name: errors".
    struct Processor : ITransactionErrorProcessor {
        explicit Processor(bool keep) : m_keep(keep) {}
        bool ProcessErrors(IDocument*, const std::wstring& name, const std::vector<std::wstring>& errors) override {
            m_seen = name + L": " + StringUtil::Join(errors, L",");
            return m_keep;
        }
        bool m_keep;
        std::wstring m_seen;
    };
    struct Case {
        const char* name;
        int processor;  // 0 none, 1 keeps, 2 rolls back, 3 the UI processor
        bool committed;
    };
    const Case cases[] = {{"no processor", 0, false}, {"keeping", 1, true}, {"refusing", 2, false}, {"UI", 3, false}};
    for (const Case& c : cases) {
        // The checks below expect exactly one message or one box, so nothing may be left from the
        // case before.
        ResetHost();
        fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"doc");
        const std::string before = f.pDocument->GetModelDataXml();
        Processor* pProcessor = nullptr;
        if (c.processor == 1 || c.processor == 2) {
            pProcessor = new Processor(c.processor == 1);
            // The document takes ownership of the processor. The plain pointer is kept for reading
            // what it saw and is good as long as the processor stays installed.
            UserTransactionUtils::SetTransactionErrorProcessor(f.pDocument, OwnerPtr<ITransactionErrorProcessor>(pProcessor));
        } else if (c.processor == 3) {
            UserTransactionUtils::SetTransactionErrorProcessor(f.pDocument, NewOwnerPtr<UiTransactionErrorProcessor>());
        }
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(f.pDocument, L"move");
        // Adds something that can be seen to stay or to go.
        Add<Level_Deprecated>(f.pDocument, L"L2");
        // Reporting does not end the transaction; the error is dealt with when it is committed.
        f.pDocument->ReportTransactionError(L"标高重名");
        EXPECT_EQ(op->Commit(), c.committed) << c.name;
        // The model data equals the old text exactly when the commit was refused.
        EXPECT_EQ(f.pDocument->GetModelDataXml() == before, !c.committed) << c.name;
        if (pProcessor) {
            EXPECT_EQ(pProcessor->m_seen, L"move: 标高重名") << c.name;
        }
        // With nobody to ask, the error text goes to the debug messages.
        if (c.processor == 0) {
            EXPECT_EQ(DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts(), std::vector<std::wstring>({L"标高重名"}));
        }
        if (c.processor == 3) {
            ASSERT_EQ(Testing::GetMessageBoxes().size(), 1u);
            // The box names the transaction and puts the error on a line of its own.
            EXPECT_EQ(Testing::GetMessageBoxes()[0].text, L"“move”未能完成：\n标高重名");
        }
    }
}

TEST_F(StoreTest, SavedFamilyOpensWithEveryElementAsItWas) {
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"doc");
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(f.pDocument, L"more");
        auto* pView = static_cast<IModelView*>(f.pDocument->GetElement(f.view3d));
        // These numbers are hard to keep in text: 1/3 has no finite decimal form, and 1e-17 and
        // 1e300 need an exponent. Writing too few digits would show after reading.
        pView->SetViewBox(Box3d(Vector3d(-0.1, 1e-17, 2), Vector3d(1.0 / 3, 1e300, 3)));
        pView->SetViewBoxEnabled(true);
        pView->SetCamera({true, Vector3d(1.5, -2.25, 7)});
        pView->SetOrigin(Vector3d(0.1, 0.2, 0.3));
        auto* pLayout = Add<IDrawingLayout>(f.pDocument, L"A1");
        auto* pViewport = Add<IDrawingViewport>(f.pDocument, L"vp");
        // The viewport refers to a view and the layout to the viewport, so references between
        // elements pass through the file as well.
        pViewport->SetModelViewId(f.plan);
        pLayout->AddViewport(pViewport->GetElementId());
        auto* pConfig = Add<FamilyConfigElement>(f.pDocument, L"椅子");
        pConfig->SetFamilyFilePath(L"/families/椅子.fmx");
        // Quotes, angle brackets and the ampersand have a meaning in XML and must be escaped and
        // read back unchanged.
        Add<Level_Deprecated>(f.pDocument, L"名字 \"引号\" <和> &")->SetLevelHeight(-1250.5);
        op->Commit();
    }
    const std::wstring path = Path(L"椅子 族.fmx");
    ASSERT_TRUE(fixtures::SaveFamily(f.pDocument, path));
    // As saved: a family document made in this run gets its family manager at its first save.
    const std::string xml = f.pDocument->GetModelDataXml();
    // Saving under a path renames the document after the file, without the extension.
    EXPECT_EQ(f.pDocument->GetName(), L"椅子 族");
    EXPECT_FALSE(f.pDocument->IsModified());
    Manager()->CloseDocument(f.pDocument);

    DocumentOpenError error;
    IDocument* pDocument = Open(path, &error);
    ASSERT_NE(pDocument, nullptr);
    EXPECT_EQ(error.errorCode, 0);
    // Comparing the whole text covers every stored field at once; the checks after it look at what
    // is derived from it or kept beside it.
    EXPECT_EQ(pDocument->GetModelDataXml(), xml);
    EXPECT_TRUE(pDocument->IsFamilyDocument());
    EXPECT_EQ(pDocument->GetFamilyCategory(), BuiltInCategoryUniIdentities::BICU_POINT_FAMILY);
    EXPECT_EQ(pDocument->GetName(), L"椅子 族");
    EXPECT_EQ(pDocument->GetFilePath(), FileSystem::GetCanonicalPath(path));
    EXPECT_EQ(DocUtil::GetElementIdsByCategory(pDocument, BuiltInCategoryUniIdentities::BICU_MODEL_VIEW),
              std::vector<ElementId>({f.view3d, f.plan, f.front}));
    auto* pView = dynamic_cast<IModelView*>(pDocument->GetElement(f.view3d));
    ASSERT_NE(pView, nullptr);
    // Compared for equality and not within a tolerance, so a single lost bit would fail.
    EXPECT_EQ(pView->GetViewBox().GetMaxPoint().X(), 1.0 / 3);
    // The package holds the model data, the version file and the custom-data folder.
    std::vector<std::wstring> entries;
    ASSERT_TRUE(ZipUtils::ListEntries(path, entries));
    // The order of the entries in the package does not matter here.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, std::vector<std::wstring>({L"Config/carvel_version.xml", L"Data/model.xml"}));
}

TEST_F(StoreTest, SaveWritesTheVersionFileOnlyThroughTheFamilyLibrary) {
    Testing::SetEditorVersion(L"3.4.5.6");
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"doc");
    bool written = false;
    DocumentSaveResult result;
    // Saving through the document alone writes the package without a version file. Callers who
    // need one must go through the family save used below.
    ASSERT_TRUE(f.pDocument->SaveAs(Path(L"a.fmx"), written, result));
    std::string bytes;
    EXPECT_FALSE(ZipUtils::ReadEntry(Path(L"a.fmx"), L"Config/carvel_version.xml", bytes));

    // An older package kept its version file beside the model data; saving moves it.
    fixtures::PutCustomFile(f.pDocument, L"Data/carvel_version.xml", tfam::CarvelVersionToXML::ToXml(L"0.1.0.0"));
    ASSERT_TRUE(fixtures::SaveFamily(f.pDocument, Path(L"a.fmx")));
    ASSERT_TRUE(ZipUtils::ReadEntry(Path(L"a.fmx"), L"Config/carvel_version.xml", bytes));
    // The entry holds the running version, not the text that was carried over from the old place.
    EXPECT_NE(bytes.find("<CarvelVersion>3.4.5.6</CarvelVersion>"), std::string::npos) << bytes;
    // The old entry has to go, or the package would hold two versions that disagree.
    EXPECT_FALSE(ZipUtils::ReadEntry(Path(L"a.fmx"), L"Data/carvel_version.xml", bytes));
}

TEST_F(StoreTest, ASaveThatFailsBeforeTheRenameLeavesTheOldFileIntact) {
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"doc");
    const std::wstring path = Path(L"keep.fmx");
    ASSERT_TRUE(fixtures::SaveFamily(f.pDocument, path));
    std::string oldBytes;
    ASSERT_TRUE(FileUtility::ReadFile(path, oldBytes));
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(f.pDocument, L"change");
        // The missing front view later tells the new content from the old.
        f.pDocument->DeleteElement(f.front);
        op->Commit();
    }
    // The package is written beside the target and then renamed over it. Making the rename fail
    // stops the save at the last moment before the old file would be replaced.
    Testing::SetFailingRenames(true);
    // Starts as true, so the check below proves that a failed save sets it to false.
    bool written = true;
    DocumentSaveResult result;
    EXPECT_FALSE(f.pDocument->Save(written, result));
    EXPECT_FALSE(written);
    EXPECT_EQ(result.errorCode, DocumentSave_WriteFailed);
    // The document still counts as modified, so its changes are not taken for saved and a later
    // save can succeed.
    EXPECT_TRUE(f.pDocument->IsModified());
    std::string bytes;
    ASSERT_TRUE(FileUtility::ReadFile(path, bytes));
    EXPECT_EQ(bytes, oldBytes);
    // No half-written package is left beside it.
    std::vector<std::wstring> files;
    // Names are relative to the test's root. Those with a slash lie in subfolders, such as the
    // temporary one, and do not count as left beside the family.
    for (const std::wstring& name : FileUtility::GetFilesRecursively(m_folders->Root().Path()))
        if (name.find(L'/') == std::wstring::npos) files.push_back(name);
    EXPECT_EQ(files, std::vector<std::wstring>({L"keep.fmx"}));

    Testing::SetFailingRenames(false);
    EXPECT_TRUE(f.pDocument->Save(written, result));
    Manager()->CloseDocument(f.pDocument);
    IDocument* pDocument = Open(path);
    ASSERT_NE(pDocument, nullptr);
    // The retry wrote the change that the failed save could not.
    EXPECT_EQ(pDocument->GetElement(f.front), nullptr);
}

TEST_F(StoreTest, SaveErrors) {
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"doc");
    bool written = false;
    DocumentSaveResult result;
    // A document that was never saved has no path, so a plain save has nowhere to write.
    EXPECT_FALSE(f.pDocument->Save(written, result));
    EXPECT_EQ(result.errorCode, DocumentSave_PathNotFound) << "no file yet";
    // The parent folder is missing, and saving does not create it.
    EXPECT_FALSE(f.pDocument->SaveAs(Path(L"missing/x.fmx"), written, result));
    EXPECT_EQ(result.errorCode, DocumentSave_PathNotFound);
    fixtures::SampleFamily other = fixtures::CreateSampleFamily(L"other");
    ASSERT_TRUE(fixtures::SaveFamily(other.pDocument, Path(L"other.fmx")));
    EXPECT_FALSE(f.pDocument->SaveAs(Path(L"other.fmx"), written, result)) << "the file of another open document";
    EXPECT_EQ(result.errorCode, DocumentSave_WriteFailed);
}

TEST_F(StoreTest, OpenErrors) {
    // The good model data is used again in the last two cases, so that the extra entry is the sole
    // reason for refusing them.
    const std::string model = fixtures::WriteSampleFamily(Path(L"good.fmx"));
    // Packs the entries and returns the full path, so a case can build its file in place.
    auto package = [&](const wchar_t* name, std::vector<std::pair<std::wstring, std::string>> entries) {
        EXPECT_TRUE(ZipUtils::PackEntries(entries, Path(name)));
        return Path(name);
    };
    // Opens the root element without closing it. Most cases add an element and the end tag, while
    // the malformed one stops in the middle of a tag.
    const std::string head = "<ModelData format=\"1\" family=\"true\">";
    FileUtility::CreateDirectories(Path(L"folder.fmx"));
    FileUtility::WriteFile(Path(L"text.fmx"), "not a package");
    struct Case {
        const char* name;
        std::wstring path;
        int code;
    };
    // Three kinds of failure are told apart: a package or XML that cannot be read counts as
    // damaged, readable XML with an unknown kind has its own code, and a known kind with a bad,
    // missing or repeated value counts as bad object data.
    const Case cases[] = {
        {"missing", Path(L"none.fmx"), DocumentOpen_PathNotFound},
        {"a folder", Path(L"folder.fmx"), DocumentOpen_NotAFile},
        {"not a package", Path(L"text.fmx"), DocumentOpen_FileDamaged},
        {"no model data", package(L"empty.fmx", {{L"Config/x.txt", "x"}}), DocumentOpen_FileDamaged},
        {"malformed model data", package(L"bad.fmx", {{L"Data/model.xml", head + "<Element"}}), DocumentOpen_FileDamaged},
        {"another root", package(L"root.fmx", {{L"Data/model.xml", "<Other/>"}}), DocumentOpen_FileDamaged},
        {"unknown kind",
         package(L"kind.fmx", {{L"Data/model.xml", head + "<Element kind=\"Teapot\" id=\"3\"/></ModelData>"}}),
         DocumentOpen_UnknownObject},
        {"bad field",
         package(L"field.fmx",
                 {{L"Data/model.xml", head + "<Element kind=\"Level\" id=\"3\" elevation=\"high\"/></ModelData>"}}),
         DocumentOpen_BadObjectData},
        {"no id", package(L"noid.fmx", {{L"Data/model.xml", head + "<Element kind=\"Level\"/></ModelData>"}}),
         DocumentOpen_BadObjectData},
        {"two elements with one id",
         package(L"twice.fmx", {{L"Data/model.xml", head + "<Element kind=\"Level\" id=\"3\"/>"
                                                           "<Element kind=\"Level\" id=\"3\"/></ModelData>"}}),
         DocumentOpen_BadObjectData},
        {"an entry leaving the package",
         package(L"escape.fmx", {{L"Data/model.xml", model}, {L"../escaped.txt", "x"}}), DocumentOpen_FileDamaged},
        {"an absolute entry", package(L"absolute.fmx", {{L"Data/model.xml", model}, {L"/tmp/abs.txt", "x"}}),
         DocumentOpen_FileDamaged},
    };
    for (const Case& c : cases) {
        DocumentOpenError error;
        EXPECT_EQ(Open(c.path, &error), nullptr) << c.name;
        EXPECT_EQ(error.errorCode, c.code) << c.name;
    }
    // Each document is unpacked into its own folder under temp/documents, so "../escaped.txt"
    // would have landed here, one level up.
    EXPECT_FALSE(FileInfo(Path(L"temp/documents/escaped.txt")).Exists());
    EXPECT_TRUE(Manager()->GetAllDocuments().empty());
    // Nothing of the failed opens stays in the temporary folder.
    EXPECT_TRUE(FileUtility::GetFilesRecursively(Path(L"temp/documents")).empty());

    // After all those failures a sound file still opens, and its content is unchanged.
    IDocument* pDocument = Open(Path(L"good.fmx"));
    ASSERT_NE(pDocument, nullptr);
    EXPECT_EQ(pDocument->GetModelDataXml(), model);
    DocumentOpenError error;
    // The path is spelled differently but leads to the same file. Paths are compared in resolved
    // form, so this is refused instead of opening a second document on one file.
    EXPECT_EQ(Open(Path(L"./work/../good.fmx"), &error), nullptr);
    EXPECT_EQ(error.errorCode, DocumentOpen_AlreadyOpen);
    EXPECT_TRUE(Manager()->IsDocumentOpened(Path(L"work/../good.fmx")));
    EXPECT_FALSE(Manager()->IsDocumentOpened(Path(L"good2.fmx")));
}

TEST_F(StoreTest, TheValidatorIsAskedAboutTheFolderOfTheModelData) {
    // Looks at the disk while it is being asked, because what matters is what lies in the folder
    // at that moment.
    struct Recorder : IDocumentOpenValidator {
        bool Validate(const std::wstring& folder) override { return Validate(folder, DocumentLoadOptions()); }
        bool Validate(const std::wstring& folder, const DocumentLoadOptions&) override {
            m_folder = folder;
            m_sawModel = FileInfo(FilePath::Combine(folder, L"model.xml")).IsFile();
            // Data and Config are sibling folders in the unpacked package, so a validator can
            // reach the settings from the folder it is given.
            m_sawConfig = FileInfo(FilePath::Combine(folder, L"../Config/DocSettings.xml")).IsFile();
            return m_accept;
        }
        const std::wstring& GetErrorMessage() const override { return m_message; }
        const std::wstring& GetFileVersion() const override { return m_message; }
        bool m_accept = false;
        bool m_sawModel = false;
        bool m_sawConfig = false;
        std::wstring m_folder;
        std::wstring m_message = L"不行";
    };
    fixtures::WriteSampleFamily(Path(L"v.fmx"), fixtures::DocSettings("3"));
    Recorder validator;
    DocumentOpenError error;
    EXPECT_EQ(Manager()->OpenDocument(Path(L"v.fmx"), DocumentLoadOptions(), error, &validator), nullptr);
    // A refusal by the validator leaves the code at 0 and fills in just the message. Callers must
    // go by the null document, not by the code.
    EXPECT_EQ(error.errorCode, 0);
    EXPECT_EQ(error.message, L"不行");
    EXPECT_TRUE(validator.m_sawModel);
    EXPECT_TRUE(validator.m_sawConfig);
    EXPECT_TRUE(StringUtil::EndsWith(validator.m_folder, L"/Data"));
    validator.m_accept = true;
    IDocument* pDocument = Manager()->OpenDocument(Path(L"v.fmx"), DocumentLoadOptions(), error, &validator);
    ASSERT_NE(pDocument, nullptr);
    EXPECT_EQ(DocumentPathUtils::GetCustomDataFilePath(pDocument, L"Config", L"DocSettings.xml"),
              FilePath::Combine(DocumentPathUtils::GetFamilyDirectoryPath(pDocument), L"Config/DocSettings.xml"));
    EXPECT_TRUE(FileInfo(DocumentPathUtils::GetCustomDataFilePath(pDocument, L"Config", L"DocSettings.xml")).IsFile());
    // Closing removes the working folder; opening again works.
    const std::wstring folder = DocumentPathUtils::GetFamilyDirectoryPath(pDocument);
    // The path was copied before the close because the document is gone afterwards.
    Manager()->CloseDocument(pDocument);
    EXPECT_FALSE(FileInfo(folder).Exists());
    EXPECT_NE(Manager()->OpenDocument(Path(L"v.fmx"), DocumentLoadOptions(), error, &validator), nullptr);
}

TEST_F(StoreTest, AnAbnormalExitIsNoticedAndTheRecoveryCopyRestored) {
    const std::wstring path = Path(L"crash.fmx");
    const fixtures::SampleFamily sample = fixtures::CreateSampleFamily(L"x");
    const ElementId level = sample.level;
    ASSERT_TRUE(fixtures::SaveFamily(sample.pDocument, path));
    Manager()->CloseDocument(sample.pDocument);
    // A normal close leaves no sign of an abnormal exit.
    EXPECT_FALSE(FileRestoreUtils::ExitedAbnormally(path));

    IDocument* pDocument = Open(path);
    ASSERT_NE(pDocument, nullptr);
    EXPECT_FALSE(FileRestoreUtils::ExitedAbnormally(path)) << "it is open, not left behind";
    {
        // The new name is committed but never saved to the family file, so the recovery copy is
        // the one place that has it.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"rename");
        pDocument->GetElement(level)->SetName(L"改过");
        op->Commit();
    }
    ASSERT_TRUE(pDocument->WriteRecoveryCopy());
    Testing::SimulateAbnormalExit();
    EXPECT_TRUE(FileRestoreUtils::ExitedAbnormally(path));
    // The same file is recognised under another spelling of its path.
    EXPECT_TRUE(FileRestoreUtils::ExitedAbnormally(Path(L"./crash.fmx")));

    struct Case {
        bool restore;
        const wchar_t* name;
    };
    // Restoring keeps the copy until the document closes; declining drops it.
    for (const Case& c : {Case{true, L"改过"}, Case{true, L"改过"}, Case{false, L"参照标高"}, Case{true, L"参照标高"}}) {
        // Traced through: the first two opens restore and show the new name, since restoring keeps
        // the copy through another abnormal exit. The third declines, shows the saved name and
        // drops the copy. The fourth asks to restore but finds none, so it shows the saved name
        // too.
        pDocument = Open(path, nullptr, DocumentLoadOptions(c.restore));
        ASSERT_NE(pDocument, nullptr);
        EXPECT_EQ(pDocument->GetElement(level)->GetName(), c.name);
        // A restored document counts as modified because its content is not in the family file
        // yet.
        EXPECT_EQ(pDocument->IsModified(), c.name == std::wstring(L"改过"));
        Testing::SimulateAbnormalExit();
    }
    pDocument = Open(path);
    Manager()->CloseDocument(pDocument);
    EXPECT_FALSE(FileRestoreUtils::ExitedAbnormally(path)) << "a normal close forgets it";

    // Copies (templates, temporary copies) are not watched.
    pDocument = Open(path, nullptr, DocumentLoadOptions(false, true));
    // The second option opened the file as a copy, so the same kind of exit leaves no sign this
    // time.
    Testing::SimulateAbnormalExit();
    EXPECT_FALSE(FileRestoreUtils::ExitedAbnormally(path));
}

TEST_F(StoreTest, ReadOnlyOpens) {
    const std::wstring path = Path(L"ro.fmx");
    fixtures::WriteSampleFamily(path);

    // Another program holds the file.
    const int fd = ::open(StringUtil::ToString(path).c_str(), O_RDONLY);
    // Such a lock belongs to the open file and not to the process, so this descriptor blocks the
    // document's own open just as another program would. The non-blocking flag makes a conflict
    // fail at once instead of waiting.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    DocumentOpenError error;
    IDocument* pDocument = Open(path, &error);
    ASSERT_NE(pDocument, nullptr);
    // The document opens and the code is set all the same: here it tells why the document is
    // read-only, not that opening failed.
    EXPECT_EQ(error.errorCode, DocumentOpen_OccupiedReadOnly);
    EXPECT_TRUE(pDocument->IsOpenedWhileOccupied());
    EXPECT_FALSE(pDocument->IsOpenedWithoutWritePermission());
    bool written = false;
    DocumentSaveResult result;
    EXPECT_FALSE(pDocument->Save(written, result));
    EXPECT_EQ(result.errorCode, DocumentSave_ReadOnly);
    EXPECT_TRUE(fixtures::SaveFamily(pDocument, Path(L"copy.fmx"))) << "saving elsewhere is allowed";
    Manager()->CloseDocument(pDocument);
    // A family inside a project container holds no lock of its own.
    DocumentLoadOptions noLock;
    // The descriptor above still holds its lock. Opening without one does not run into it, hence
    // the code 0.
    noLock.SetLockFile(false);
    pDocument = Open(path, &error, noLock);
    EXPECT_EQ(error.errorCode, 0);
    Manager()->CloseDocument(pDocument);
    ::close(fd);

    // Our own open holds the file against other programs.
    pDocument = Open(path, &error);
    // A second descriptor stands in for the other program; its attempt must fail while the
    // document is open.
    const int probe = ::open(StringUtil::ToString(path).c_str(), O_RDONLY);
    EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0);
    ::close(probe);
    Manager()->CloseDocument(pDocument);

    ::chmod(StringUtil::ToString(path).c_str(), 0444);
    pDocument = Open(path, &error);
    ASSERT_NE(pDocument, nullptr);
    // Missing write permission has a code of its own and is stricter than an occupied file: no
    // transaction can be created, no element added, and saving under another path is refused too.
    EXPECT_EQ(error.errorCode, DocumentOpen_NoWritePermissionReadOnly);
    EXPECT_TRUE(pDocument->IsOpenedWithoutWritePermission());
    EXPECT_FALSE(IUserTransaction::Create(pDocument, L"change"));
    EXPECT_EQ(Add<Level_Deprecated>(pDocument, L"L"), nullptr);
    EXPECT_FALSE(pDocument->SaveAs(Path(L"other.fmx"), written, result));
    EXPECT_EQ(result.errorCode, DocumentSave_ReadOnly);
    ::chmod(StringUtil::ToString(path).c_str(), 0644);
}

TEST_F(StoreTest, ClosingADocumentClosesItsUiDocuments) {
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"doc");
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    IUiDocument* pUiDocument = pManager->CreateUiDocument(f.pDocument);
    IUiView* pView = pManager->OpenUiView(pUiDocument->GetId(), f.plan, L"tag", 0);
    ASSERT_NE(pView, nullptr);
    // A newly opened view becomes the current one.
    EXPECT_EQ(pManager->GetCurrentUiView(), pView);
    EXPECT_EQ(pView->GetDefaultCommandId(), L"zmModifyCmd");
    EXPECT_EQ(pView->GetTag(), L"tag");
    EXPECT_EQ(pManager->OpenUiView(pUiDocument->GetId(), f.level, L"", 0), nullptr) << "a level is no model view";
    // Closing the document destroys its UI documents and views as well. The pointers from above
    // are dead, so the checks ask the manager.
    Manager()->CloseDocument(f.pDocument);
    EXPECT_TRUE(pManager->GetAllUiDocuments().empty());
    EXPECT_EQ(pManager->GetCurrentUiView(), nullptr);

    // And the other way round: the document closes with its last UI document.
    fixtures::SampleFamily g = fixtures::CreateSampleFamily(L"doc");
    IUiDocument* pFirst = pManager->CreateUiDocument(g.pDocument);
    IUiDocument* pSecond = pManager->CreateUiDocument(g.pDocument);
    pManager->CloseUiDocument(pFirst);
    // Two UI documents share one document. Closing the first leaves it open for the second.
    EXPECT_EQ(Manager()->GetDocumentCount(), 1);
    pManager->CloseUiDocument(pSecond);
    EXPECT_EQ(Manager()->GetDocumentCount(), 0);
}

// Closing moves the working folder out of the way and removes it behind the close; what a run
// that died left of either kind goes at the next open, and nothing else does.
TEST_F(StoreTest, FoldersOfADeadRunGoAtTheNextOpen) {
    const std::wstring path = Path(L"family.fmx");
    const fixtures::SampleFamily sample = fixtures::CreateSampleFamily(L"x");
    ASSERT_TRUE(fixtures::SaveFamily(sample.pDocument, path));
    Manager()->CloseDocument(sample.pDocument);
    // A child that exits at once and has been waited for supplies a process id that no longer
    // belongs to a running process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Leaves without running exit handlers or the rest of the tests in the child.
    if (child == 0) ::_exit(0);
    int status = 0;
    // Until it is waited for, an ended child still occupies its process id and could pass for
    // alive.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::wstring dead = std::to_wstring(child);
    const std::wstring alive = std::to_wstring(::getpid());
    struct Case {
        std::wstring name;
        bool removed;
    };
    // A folder goes when its name is exactly one of the two known words, the id of a dead process
    // and a number. A live process, another word or an extra suffix keeps it.
    const Case cases[] = {
        {L"doc-" + dead + L"-1", true},
        {L"gone-" + dead + L"-3", true},
        {L"gone-" + alive + L"-900", false},
        {L"kept-" + dead + L"-1", false},
        {L"gone-" + dead + L"-3-x", false},
    };
    const std::wstring documents = FilePath::Combine(FileSystem::GetTempDirPath(), L"documents");
    for (const Case& c : cases) {
        const std::wstring data = FilePath::Combine(documents, c.name + L"/Data");
        // Each folder gets a file in a subfolder, so removing it means emptying it first.
        ASSERT_TRUE(FileUtility::CreateDirectories(data) && FileUtility::WriteNewFile(data + L"/model.xml", "x"))
            << StringUtil::ToString(c.name);
    }
    // This open sweeps away what the dead process left.
    IDocument* pDocument = Open(path);
    ASSERT_NE(pDocument, nullptr);
    for (const Case& c : cases)
        EXPECT_EQ(FileInfo(FilePath::Combine(documents, c.name)).Exists(), !c.removed) << StringUtil::ToString(c.name);
    const std::wstring folder = DocumentPathUtils::GetFamilyDirectoryPath(pDocument);
    Manager()->CloseDocument(pDocument);
    // The folder's path is free as soon as the close returns, because the folder has been renamed;
    // the renamed one may take longer to disappear.
    EXPECT_FALSE(FileInfo(folder).Exists()) << "gone at once";
    // After this call no removal may be pending, so what is found below was really left over.
    Manager()->CloseAll();
    std::vector<std::wstring> left;
    // Looks for renamed folders of this process. The planted one numbered 900 is left out, as
    // nothing was meant to remove it.
    for (const std::wstring& f : FileUtility::GetFilesRecursively(documents))
        if (StringUtil::StartsWith(f, L"gone-" + alive + L"-") && !StringUtil::StartsWith(f, L"gone-" + alive + L"-900/"))
            left.push_back(f);
    EXPECT_TRUE(left.empty()) << "removed once every document is closed: " << left.size() << " files left";
}
