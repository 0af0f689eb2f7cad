// What the tests of the open command share: host folders, a saved sample family, and readers
// of what the host shows.
#pragma once

#include "vexa/ActionModify.h"
#include <memory>

#include "ShellFixture.h"
#include "common/FamilyFixtures.h"
#include "vexa/Command.h"
#include "vexa/DocumentManager.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"

// Each test gets its own HostFolders object and a clock pinned to 5 March 2021, 9:07:03, so a
// formatted time can be compared literally. A test usually goes from SaveSample, which leaves a
// family on disk with no document open, through Open or OpenPath to the static readers. These ask
// the host's managers afresh on each call and keep no state of their own.
class OpenFamilyTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        m_folders.reset(new fixtures::HostFolders());
        vexa::Testing::SetFixedDateTime(vexa::DateTime(2021, 3, 5, 9, 7, 3));
    }
    void TearDown() override {
        // The host is torn down while the folders object still exists, the reverse of the order in
        // SetUp.
        HostTest::TearDown();
        m_folders.reset();
    }

    std::wstring Path(const std::wstring& name) const { return *m_folders / name; }

    static bool Open(const vexa::CommandParameters& parameters = {}) {
        return vexa::ICommandManager::Get()->ExecuteCommand(L"zmCarvelOpenProject", parameters);
    }
    static bool OpenPath(const std::wstring& path) { return Open({{L"FilePath", path}}); }

    static vexa::IDocument* CurrentDocument() {
        vexa::IUiDocument* pUiDocument = vexa::IUiDocumentViewManager::Get()->GetCurrentUiDocument();
        return pUiDocument ? pUiDocument->GetDbDocument() : nullptr;
    }
    static vexa::ElementId CurrentViewId() {
        vexa::IUiView* pView = vexa::IUiDocumentViewManager::Get()->GetCurrentUiView();
        return pView ? pView->GetModelViewId() : vexa::ElementId();
    }
    static int OpenDocumentCount() { return vexa::IDocumentManager::Get()->GetDocumentCount(); }
    static std::wstring LastMessage() {
        // Joins title, text and button value of the newest box, as in "title | text | 1"; empty
        // means that no box has been shown. Earlier boxes are not seen here, so a test that must
        // rule them out also compares the number of boxes.
        const auto& boxes = vexa::Testing::GetMessageBoxes();
        return boxes.empty() ? L"" : boxes.back().title + L" | " + boxes.back().text + L" | " +
                                         std::to_wstring(boxes.back().buttons);
    }
    static bool InModifyTool() {
        vexa::IAction* pAction = vexa::IActionManager::CurrentAction();
        return pAction && pAction->QueryObject<vexa::ActionModify>();
    }

    // The sample family saved at a path; its views and their ids.
    fixtures::SampleFamily SaveSample(const std::wstring& path, const std::string& docSettings = std::string(),
                                      const char* settingsPlace = "Config/DocSettings.xml") {
        fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"sample");
        if (!docSettings.empty()) fixtures::PutCustomFile(f.pDocument, vexa::StringUtil::ToWString(settingsPlace), docSettings);
        fixtures::SaveFamily(f.pDocument, path);
        vexa::IDocumentManager::Get()->CloseDocument(f.pDocument);
        // The document is gone after CloseDocument, so its pointer is cleared. The element ids in
        // the struct stay useful: tests compare them with those of the reopened file.
        f.pDocument = nullptr;
        return f;
    }

    // The sample family saved under that name and opened: the current document, null when it did not open.
    vexa::IDocument* OpenSavedSample(const std::wstring& name) {
        SaveSample(Path(name));
        return OpenPath(Path(name)) ? CurrentDocument() : nullptr;
    }

    std::unique_ptr<fixtures::HostFolders> m_folders;
};
