// The shelf sample end to end, the way a user works it: a replayed journal imports it into a new
// generic family, undoes and redoes the import, saves, closes and reopens the family, switches it
// to its other type, edits the nested bracket's type in the family-type dialog, and undoes both
// edits. Each step is checked on what it moves: the plane "Right", the bracket standing on it, the
// cable tray connector on the board's end, and "Tray width", which its formula sets.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "ImportRevitFixture.h"
#include "common/PlayJournal.h"
#include "tfam/FamilyManager.h"
#include "tfam/MEPConnector.h"
#include "vexa/Document.h"
#include "vexa/GraphicsNodeUtils.h"
#include "vexa/Instance.h"
#include "vexa/ModelElements.h"

using namespace vexa;

namespace {

// What the steps move; `present` false once the import is undone.
struct Shelf {
    bool present = false;
    std::wstring type;
    double trayWidth = 0;  // "Tray width" = Width / 6
    double right = 0;      // X of the plane "Right"
    Vector3d tray;         // the cable tray connector's origin
    double trayShown = 0;  // the connector's width, bound to "Tray width"
    Vector3d bracketMin, bracketMax;  // the box of the bracket on "Right"
};

std::string Text(const Vector3d& v) {
    std::ostringstream s;
    s << "(" << v.X() << ", " << v.Y() << ", " << v.Z() << ")";
    return s.str();
}

std::string Text(const Shelf& s) {
    if (!s.present) return "no shelf";
    std::ostringstream out;
    out << StringUtil::ToString(s.type) << ", Tray width " << s.trayWidth << ", Right at " << s.right << ", tray at "
        << Text(s.tray) << " width " << s.trayShown << ", bracket " << Text(s.bracketMin) << " " << Text(s.bracketMax);
    return out.str();
}

bool Near(const Vector3d& a, const Vector3d& b) { return (a - b).Length() < 1e-4; }

bool Same(const Shelf& a, const Shelf& b) {
    if (a.present != b.present) return false;
    if (!a.present) return true;
    return a.type == b.type && std::fabs(a.trayWidth - b.trayWidth) < 1e-6 && std::fabs(a.right - b.right) < 1e-6 &&
           Near(a.tray, b.tray) && std::fabs(a.trayShown - b.trayShown) < 1e-6 && Near(a.bracketMin, b.bracketMin) &&
           Near(a.bracketMax, b.bracketMax);
}

Shelf Look(IDocument* pDocument) {
    Shelf shelf;
    if (!pDocument) return shelf;
    const IReferencePlane* pRight = nullptr;
    for (const IReferencePlane* p : pDocument->GetElementsOf<IReferencePlane>())
        if (p->GetName() == L"Right") pRight = p;
    tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(pDocument);
    const tfam::FamParameterDefinition* pTrayWidth = pManager ? pManager->GetParameterDefinition(L"Tray width") : nullptr;
    if (!pRight || !pTrayWidth) return shelf;
    shelf.present = true;
    shelf.type = pManager->GetCurrentTypeName();
    shelf.trayWidth = pManager->GetParameterValue(pTrayWidth)->GetValueAsDouble();
    shelf.right = pRight->GetOrigin().X();
    for (IElement* p : pDocument->GetAllElements()) {
        const auto* pConnector = p->QueryObject<tfam::MEPConnector>();
        if (!pConnector || std::wstring(pConnector->GetConnectorKind()) != L"cable-tray") continue;
        shelf.tray = pConnector->GetOrigin();
        shelf.trayShown = pConnector->GetWidth();
    }
    for (const IInstance* p : pDocument->GetElementsOf<IInstance>()) {
        if (p->GetHostElementId() != pRight->GetElementId()) continue;
        const Box3d box = GraphicsNodeUtils::GetBox(p->GetElementModelShape());
        shelf.bracketMin = box.GetMinPoint();
        shelf.bracketMax = box.GetMaxPoint();
    }
    return shelf;
}

Shelf At(const wchar_t* type, double width, double bracketThickness) {
    Shelf shelf;
    shelf.present = true;
    shelf.type = type;
    shelf.trayWidth = width / 6;
    shelf.right = width / 2;
    shelf.tray = Vector3d(width / 2, 150, 12.5);
    shelf.trayShown = width / 6;
    // The bracket stands on "Right" with its X along Y: 200 deep inwards, 250 high from 200 up.
    shelf.bracketMin = Vector3d(width / 2 - 200, -10, 200);
    shelf.bracketMax = Vector3d(width / 2, bracketThickness - 10, 450);
    return shelf;
}

}  // namespace

class ImportShelfEndToEndTest : public ImportRevitTest {};

TEST_F(ImportShelfEndToEndTest, EachStepMovesTheShelfAndUndoTakesItBack) {
    const std::string sample = std::string(VEXA_SOURCE_DIR) + "/examples/shelf.2fmx";
    const std::string saved = StringUtil::ToString(Path(L"shelf.fmx"));
    const Shelf wide = At(L"1200 x 300", 1200, 20);
    const Shelf narrow = At(L"900 x 300", 900, 20);
    const Shelf thick = At(L"900 x 300", 900, 40);
    struct Step {
        const char* what;
        std::string journal;
        Shelf expected;
    };
    const Step steps[] = {
        {"the import, solved at the type it makes current",
         "answer messagebox ok\ncommand zmImportRevit \"FilePath=" + sample + "\"\n", wide},
        {"the import undone", "command zmUndoCmd\n", Shelf()},
        {"the import redone", "command zmRedoCmd\n", wide},
        {"saved, closed and reopened",
         "answer savefile \"" + saved + "\"\ncommand zmCarvelSaveFile\ncommand zmCloseFile\n"
         "command zmCarvelOpenProject \"FilePath=" + saved + "\"\n",
         wide},
        {"the other type", "family-type \"900 x 300\"\n", narrow},
        {"the nested bracket's thickness in the family-type dialog",
         "answer dialog FamilyTypeEditDlg tableWidget[0,1]=30 accept\n"
         "command fam.edit.familytype FamilyName=Bracket FamilyType=Standard\n",
         thick},
        {"the thickness undone", "command zmUndoCmd\n", narrow},
        {"the type undone", "command zmUndoCmd\n", wide},
    };
    for (const Step& step : steps) {
        const fixtures::Replay replay = fixtures::PlayJournal(StringUtil::ToWString(step.journal), Path(L""));
        ASSERT_EQ(replay.failedLine, 0) << step.what << ": " << replay.error;
        const Shelf shelf = Look(CurrentDocument());
        EXPECT_TRUE(Same(shelf, step.expected)) << step.what << ":\n  got      " << Text(shelf) << "\n  expected "
                                                << Text(step.expected);
    }
    EXPECT_EQ(Warnings(), std::vector<std::wstring>{});
}
