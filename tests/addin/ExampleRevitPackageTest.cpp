// The sample packages of examples/ are written by this generator. Run it with VEXA_WRITE_EXAMPLES=1
// to write examples/shelf.2fmx and examples/window.2fmx again; otherwise it checks that the
// committed files are its output, and imports them: every kind of form, the connectors and the
// nested instances come of them, and every count line of the log converted all it counted.
#include <cstdlib>

#include "ImportRevitFixture.h"
#include "common/RevitExamples.h"
#include "tfam/Form.h"
#include "tfam/MEPConnector.h"
#include "vexa/Instance.h"

using namespace vexa;

TEST_F(ImportRevitTest, ExampleRevitPackagesAreWhatTheGeneratorWrites) {
    struct Case {
        const wchar_t* file;
        fixtures::RevitPackage (*build)();
        std::vector<std::wstring> families;
        std::wstring summary;
        // Kind and volume of each form, in id order.
        std::vector<std::pair<std::wstring, double>> forms;
        std::vector<std::wstring> connectors;  // their kinds, in id order
        std::vector<std::wstring> instances;   // their families, in id order
        bool wholeCounts;  // every count line converted all it counted
    } cases[] = {
        {L"shelf.2fmx", fixtures::ShelfPackage, {L"Bracket", L"Edge"},
         importText::Summary(L"Shelf", L"\n共2个嵌套族，成功转换了2个"),
         // Solved at "1200 x 300", the type the import makes current.
         {{L"FamExtrusion", 1200.0 * 300 * 25},                                       // the board
          {L"FamExtrusion", 20.0 * 300 * 400},                                        // the sides
          {L"FamExtrusion", 20.0 * 300 * 400},
          {L"FamExtrusion", 40.0 * 100 * 50},                                         // the slot
          {L"FamSweep", 15.0 * 40 * 900},                                             // the front edge
          {L"FamSweep", 10.0 * 10 * 1200},                                            // the profile family along the back edge
          {L"FamRevolution", 3.14159265358979 * 20 * 20 * 30},                        // the knob
          {L"FamBlend", 100.0 / 3 * (1600 + 6400 + 3200)},                            // the tapered foot
          {L"FamSweptLoft", 300.0 / 3 * (800 + 200 + 400)},                           // the post
          {L"FamCombinationForm", 20.0 * 300 * 400 - 20.0 * 100 * 50}},               // the slotted side
         {L"cable-tray", L"electrical", L"pipe"},
         {L"Edge", L"Bracket", L"Bracket", L"Bracket", L"Bracket"},
         true},
        {L"window.2fmx", fixtures::WindowPackage, {}, importText::Summary(L"Window"),
         {{L"FamExtrusion", (900.0 * 1500 - 800.0 * 1400) * 240}, {L"FamExtrusion", 800.0 * 1400 * 1000}},
         {},
         {},
         false},  // the template's width dimension stands for the package's, which is passed over
    };
    for (const Case& c : cases) {
        const std::string name = StringUtil::ToString(c.file);
        ResetWithFamily();
        const std::wstring generated = Path(c.file);
        ASSERT_TRUE(c.build().Write(generated)) << name;
        const std::wstring committed = StringUtil::ToWString(VEXA_SOURCE_DIR) + L"/examples/" + c.file;
        const char* write = std::getenv("VEXA_WRITE_EXAMPLES");
        if (write && std::string(write) == "1") {
            ASSERT_TRUE(FileUtility::Copy(generated, committed)) << name;
        }
        std::string generatedBytes;
        std::string committedBytes;
        ASSERT_TRUE(FileUtility::ReadFile(generated, generatedBytes)) << name;
        ASSERT_TRUE(FileUtility::ReadFile(committed, committedBytes)) << name << ": write it with VEXA_WRITE_EXAMPLES=1";
        EXPECT_TRUE(generatedBytes == committedBytes) << name << ": the package differs, regenerate with VEXA_WRITE_EXAMPLES=1";

        ASSERT_TRUE(ImportPath(committed)) << name;
        EXPECT_EQ(Families(), c.families) << name;
        EXPECT_EQ(Boxes().back(), c.summary) << name;
        EXPECT_TRUE(Leftovers().empty()) << name;
        const std::vector<tfam::FamForm*> forms = tfam::FamFormUtility::GetForms(CurrentDocument());
        ASSERT_EQ(forms.size(), c.forms.size()) << name;
        for (size_t i = 0; i < forms.size(); ++i) {
            EXPECT_EQ(forms[i]->GetKindName(), c.forms[i].first) << name << ", form " << i;
            const std::shared_ptr<const tfam::FormBody> pBody = forms[i]->GetFormBody();
            ASSERT_TRUE(pBody) << name << ", form " << i;
            EXPECT_NEAR(pBody->GetVolume(), c.forms[i].second, 1e-3 * c.forms[i].second) << name << ", form " << i;
        }
        std::vector<std::wstring> connectors;
        for (IElement* p : CurrentDocument()->GetAllElements())
            if (const auto* pConnector = p->QueryObject<tfam::MEPConnector>()) connectors.push_back(pConnector->GetConnectorKind());
        EXPECT_EQ(connectors, c.connectors) << name;
        std::vector<std::wstring> instances;
        for (const IInstance* p : CurrentDocument()->GetElementsOf<IInstance>())
            instances.push_back(p->GetFamily() ? p->GetFamily()->GetName() : L"?");
        EXPECT_EQ(instances, c.instances) << name;
        for (const std::wstring& line : c.wholeCounts ? Log() : std::vector<std::wstring>()) {
            const size_t total = line.find(L"共"), done = line.find(L"成功转换了");
            if (total != 0 || done == std::wstring::npos) continue;
            EXPECT_EQ(std::stoi(line.substr(1)), std::stoi(line.substr(done + 5))) << name << ": " << StringUtil::ToString(line);
        }
        EXPECT_EQ(Warnings(), std::vector<std::wstring>{}) << name;
    }
}
