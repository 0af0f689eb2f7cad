// A plane following a face of a form, as a user reaches it: the family opened with the open
// command, its type switched by the host's type editing, and undone.
#include <gtest/gtest.h>

#include "OpenFamilyFixture.h"
#include "common/FacePlaneFamily.h"
#include "common/PlayJournal.h"

using namespace vexa;

namespace {

class FacePlaneJournalTest : public OpenFamilyTest {};

// The line "print elements" gives the element of that id, from the text's position on.
std::string ElementLine(const std::string& out, const ElementId& id, size_t& from) {
    const size_t at = out.find("element " + std::to_string(id.AsInt64()) + " ", from);
    if (at == std::string::npos) return std::string();
    from = at + 1;
    return out.substr(at, out.find('\n', at) - at);
}

}  // namespace

TEST_F(FacePlaneJournalTest, ATypeSwitchCarriesThePlaneAlongAndUndoBringsItBack) {
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"faces");
    fixtures::FacePlaneBox box;
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(f.pDocument, L"box");
    ASSERT_TRUE(fixtures::AddFacePlaneBox(f.pDocument, box));
    ASSERT_TRUE(op->Commit());
    ASSERT_TRUE(fixtures::SaveFamily(f.pDocument, Path(L"faces.fmx")));
    IDocumentManager::Get()->CloseDocument(f.pDocument);

    const fixtures::Replay replay = fixtures::PlayJournal(
        L"command zmCarvelOpenProject FilePath=faces.fmx\nfamily-type 厚\nprint elements\ncommand zmUndoCmd\n"
        L"print elements\n",
        Path(L""));
    ASSERT_EQ(replay.failedLine, 0) << replay.error << "\n" << replay.out;
    size_t from = 0;
    const std::string switched = ElementLine(replay.out, box.top, from);
    const std::string undone = ElementLine(replay.out, box.top, from);
    EXPECT_NE(switched.find("origin (0, 0, 500) normal (0, 0, 1)"), std::string::npos) << switched;
    EXPECT_NE(switched.find(" follows " + std::to_string(box.form.AsInt64()) + "/1/"), std::string::npos) << switched;
    EXPECT_EQ(switched.find(" lost"), std::string::npos) << switched;
    EXPECT_NE(undone.find("origin (0, 0, 300)"), std::string::npos) << undone;
}
