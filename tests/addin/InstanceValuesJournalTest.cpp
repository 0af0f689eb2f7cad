// A nested instance whose instance length is bound to the host's, as a user reaches it: the host
// family opened with the open command, its type switched by the host's type editing, and undone.
#include <gtest/gtest.h>

#include "OpenFamilyFixture.h"
#include "common/InstanceValuesFamily.h"
#include "common/PlayJournal.h"

using namespace vexa;

namespace {

class InstanceValuesJournalTest : public OpenFamilyTest {};

}  // namespace

TEST_F(InstanceValuesJournalTest, TheHostsTypeSwitchRedrawsOnlyTheBoundInstance) {
    ASSERT_TRUE(fixtures::SaveHeightBoxFamily(Path(L"box.fmx")));
    fixtures::SampleFamily host = fixtures::CreateSampleFamily(L"host");
    fixtures::HeightBoxInstances made;
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(host.pDocument, L"place");
    ASSERT_TRUE(fixtures::AddHeightBoxInstances(host.pDocument, Path(L"box.fmx"), made));
    ASSERT_TRUE(fixtures::BindToHostHeight(host.pDocument, made, 0));
    ASSERT_TRUE(op->Commit());
    ASSERT_TRUE(fixtures::SaveFamily(host.pDocument, Path(L"host.fmx")));
    IDocumentManager::Get()->CloseDocument(host.pDocument);

    const fixtures::Replay replay = fixtures::PlayJournal(
        L"command zmCarvelOpenProject FilePath=host.fmx\nprint instances\nfamily-type 高\nprint instances\n"
        L"command zmUndoCmd\nprint instances\n",
        Path(L""));
    ASSERT_EQ(replay.failedLine, 0) << replay.error << "\n" << replay.out;
    // The boxes each print gives the two instances, in order.
    std::vector<std::string> boxes[2];
    for (size_t i = 0; i < 2; ++i) {
        const std::string key = "instance " + std::to_string(made.instances[i].AsInt64()) + " ";
        for (size_t at = replay.out.find(key); at != std::string::npos; at = replay.out.find(key, at + 1)) {
            const std::string line = replay.out.substr(at, replay.out.find('\n', at) - at);
            boxes[i].push_back(line.substr(line.find(" box ")));
        }
        ASSERT_EQ(boxes[i].size(), 3u) << replay.out;
    }
    EXPECT_NE(boxes[0][0].find(", 250"), std::string::npos) << boxes[0][0];
    EXPECT_NE(boxes[0][1].find(", 650"), std::string::npos) << boxes[0][1];
    EXPECT_EQ(boxes[0][2], boxes[0][0]) << "undone";
    for (const std::string& box : boxes[1]) EXPECT_NE(box.find(", 300"), std::string::npos) << "the unbound one: " << box;
}
