// The classic radial array as the user reaches it: the selection's copies turned about the picked
// centre, one undo step, and what it refuses.
#include <gtest/gtest.h>

#include "OpenFamilyFixture.h"
#include "common/PlayJournal.h"
#include "vexa/Testing.h"

using namespace vexa;

namespace {

// Adds nothing to its base: the journal below opens its own project and does all the work, and the
// test only reads the printed text.
class ClassicRadialArrayTest : public OpenFamilyTest {};

TEST_F(ClassicRadialArrayTest, AWallIsCopiedAQuarterTurnApartByTheCountInItsBarAndRefusalsChangeNothing) {
    const fixtures::Replay replay = fixtures::PlayJournal(
        L"ui classic\n"
        L"new-project p\n"
        L"wall 1000 0 3000 0 200 3000\n"
        L"select 46\n"
        L"command zmCreateRadialArrayCmd\n"
        L"print actions\n"
        L"print input-dialog\n"
        L"input zmEditArrayCount 3\n"
        L"point 0 0 0\n"
        L"point 1000 0 0\n"
        L"point 0 1000 0\n"
        L"print instances\n"
        L"print undo\n"
        L"command zmCreateRadialArrayCmd\n"
        L"input zmEditArrayCount 1\n"
        L"point 0 0 0\npoint 1000 0 0\npoint 0 1000 0\n"
        L"print messageboxes\n"
        L"select none\n"
        L"select 1\n"
        L"command zmCreateRadialArrayCmd\n"
        L"print notifications\n"
        L"print undo\n",
        L"");
    // Checked first, because the text searched below is complete only if no journal line failed.
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_NE(replay.out.find("action 2: 径向阵列 - 请输入旋转中心\n"), std::string::npos) << replay.out;
    EXPECT_NE(replay.out.find("input dialog: 径向阵列\n  edit zmEditArrayCount \"阵列个数:\" = 4\n"), std::string::npos)
        << replay.out;
    // The points (1000, 0, 0) and (0, 1000, 0) about the origin give a step of 90 degrees. The
    // count of 3 includes the original, so the walls stand at 0, 90 and 180 degrees, the start
    // (1000, 0, 0) going to (0, 1000, 0) and (-1000, 0, 0).
    const char* walls[] = {"location (1000, 0, 0) x (1, 0, 0)", "location (0, 1000, 0) x (0, 1, 0)",
                           "location (-1000, 0, 0) x (-1, 0, 0)"};
    EXPECT_NE(replay.out.find("3 instances\n"), std::string::npos) << replay.out;
    for (const char* wall : walls) EXPECT_NE(replay.out.find(wall), std::string::npos) << wall << "\n" << replay.out;
    // One search over neighbouring outputs: the count of 1 brings the message, the unsuitable
    // selection the notification, and the history reads the same after both.
    EXPECT_NE(replay.out.find("undo: 创建墙, 径向阵列\nredo: none\nmessagebox: 径向阵列 | 阵列个数不能小于2 | 1 -> 1\n"
                              "notification 1: 请先选中对象，再进行阵列操作。\nundo: 创建墙, 径向阵列\n"),
              std::string::npos)
        << replay.out;
}

}  // namespace
