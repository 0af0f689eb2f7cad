// The model-line commands replayed from a journal: the preview under the cursor, the lines and
// constraints "print elements" shows, the free arc that fixes no arc, one undo per curve.
#include <sstream>

#include "NewFamilyFixture.h"
#include "common/PlayJournal.h"

using namespace vexa;

namespace {

class ModelLineJournalTest : public NewFamilyTest {
protected:
    void SetUp() override {
        NewFamilyTest::SetUp();
        ASSERT_TRUE(NewFamilyFrom(TemplatePath(L"门")));
    }
    // The lines of the output about model lines and constraints, and the previews.
    static std::string Drawn(const std::string& out) {
        std::istringstream lines(out);
        std::string kept;
        for (std::string line; std::getline(lines, line);)
            if (line.find("ModelLine") != std::string::npos || line.find("FamConstraint") != std::string::npos ||
                line.rfind("preview:", 0) == 0 || line.rfind("arc ", 0) == 0 || line.rfind("line ", 0) == 0 ||
                line.rfind("circle ", 0) == 0 || line.rfind("warning", 0) == 0)
                kept += line + "\n";
        return kept;
    }
};

}  // namespace

TEST_F(ModelLineJournalTest, AReplayDrawsSnapsAndUndoesCurveByCurve) {
    const fixtures::Replay replay = fixtures::PlayJournal(
        L"command zmCreatePlanViewCmd\n"
        L"pick 2\n"
        L"command famDrawStraightModelLineCmd\n"
        L"point -449 700 0\n"
        L"move 0 700 0\n"
        L"print preview\n"
        L"point 449 700 0\n"
        L"key Escape\n"
        L"key Escape\n"
        L"command famDrawCircleModelLineCmd\n"
        L"point 1500 1500 0\n"
        L"move 1800 1900 0\n"
        L"print preview\n"
        L"point 1800 1900 0\n"
        L"key Escape\n"
        // Opposite its start: no arc, nothing made.
        L"command famDrawArcByByCenterEndPtModelLineWithoutReferenceCmd\n"
        L"point 3000 3000 0\n"
        L"point 3400 3000 0\n"
        L"point 2600 3000 0\n"
        L"key Escape\n"
        L"expect-warning 圆弧的三点无法确定圆弧\n"
        L"print elements\n"
        L"command zmUndoCmd\n"
        L"print elements\n",
        L".");
    EXPECT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_EQ(Drawn(replay.out),
              "line (-450, 700, 0) (0, 700, 0)\n"
              "circle centre (1500, 1500, 0) radius 500\n"
              // On the plan (63), tied to 左 (50) and 右 (51).
              "element 64 ModelLine \"\": line (-450, 700, 0) (450, 700, 0) on 63\n"
              "element 65 FamConstraint \"\": type 20 64/1:1 50\n"
              "element 66 FamConstraint \"\": type 20 64/1:2 51\n"
              "element 67 ModelLine \"\": circle centre (1500, 1500, 0) radius 500 on 63\n"
              "element 64 ModelLine \"\": line (-450, 700, 0) (450, 700, 0) on 63\n"
              "element 65 FamConstraint \"\": type 20 64/1:1 50\n"
              "element 66 FamConstraint \"\": type 20 64/1:2 51\n");
}
