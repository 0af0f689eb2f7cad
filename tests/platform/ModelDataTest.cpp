// The model data's text: every element kind reads back as it was written, doubles are written in
// the shortest text that reads back exactly, and files of the earlier writer (17 digits for every
// double) open with the values they hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <set>

#include "common/EveryKindFamily.h"
#include "common/HostFolderTest.h"
#include "vexa/DocumentManager.h"
#include "vexa/FileSystem.h"
#include "vexa/Testing.h"
#include "vexa/Zip.h"

using namespace vexa;

namespace {

// The helpers reach a package from both sides: Open goes through the document manager, ModelEntry
// reads the raw XML out of the zip, and Package builds a zip by hand, so that a test can feed the
// reader text of its own choosing.
class ModelDataTest : public fixtures::HostFolderTest {
protected:
    // Gives null when the file is refused. The code is copied in either case, so a test can check
    // both the refusal and its reason.
    static IDocument* Open(const std::wstring& path, int* pCode = nullptr) {
        DocumentOpenError error;
        IDocument* pDocument = IDocumentManager::Get()->OpenDocument(path, DocumentLoadOptions(), error, nullptr);
        if (pCode) *pCode = error.errorCode;
        return pDocument;
    }
    static std::string ModelEntry(const std::wstring& package) {
        std::string bytes;
        // An EXPECT, because a fatal gtest assertion needs a function that returns void. After a
        // failed read the test goes on with whatever the string holds.
        EXPECT_TRUE(ZipUtils::ReadEntry(package, L"Data/model.xml", bytes)) << StringUtil::ToString(package);
        return bytes;
    }
    // A package whose model data holds `elements` after the family settings.
    std::wstring Package(const std::wstring& name, const std::string& elements) const {
        // The settings take id 1, so `elements` must use other ids; the cases below use 3. The
        // text is joined without escaping and has to be valid XML already.
        const std::string model =
            "<ModelData format=\"1\" family=\"true\"><Element kind=\"FamilySettings\" id=\"1\" name=\"\" "
            "category=\"{71887d1a-c1e2-57fe-aa94-a45598593afc}\" familyCategory=\"\" />" +
            elements + "</ModelData>";
        EXPECT_TRUE(ZipUtils::PackEntries({{L"Data/model.xml", model}}, Path(name)));
        return Path(name);
    }
};

std::set<std::wstring> KindsOf(const IDocument* pDocument) {
    std::set<std::wstring> kinds;
    // A set drops order and repeats, so the tests compare which kinds occur and not how many
    // elements there are of each.
    for (const IElement* p : pDocument->GetAllElements()) kinds.insert(p->GetKindName());
    return kinds;
}

// With == the values 0.0 and -0.0 would be equal, and a lost sign of zero would go unseen.
// Comparing the bytes tells them apart.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The numbers of a text as the C library reads them, or none when a part is not a number.
std::vector<double> Numbers(const char* text) {
    // "1 2.5" gives {1, 2.5}. "1x" reads 1, then finds no number at x and gives an empty list,
    // dropping the 1. An empty text gives an empty list too, since the loop does not run.
    std::vector<double> numbers;
    for (const char* p = text; *p;) {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        // strtod leaves end at p when it can read nothing. Without this return, p would not move
        // on and the loop would not end.
        if (end == p) return {};
        numbers.push_back(v);
        p = end;
        while (*p == ' ') ++p;
    }
    return numbers;
}

// Two element trees hold the same values: the same nodes and attributes, each attribute with the
// same text or with numbers of the same bits.
void ExpectSameValues(const pugi::xml_node& written, const pugi::xml_node& read, const std::string& where) {
    // A fatal check returns from this call only. The caller goes on with the next sibling, so one
    // run can report several differences.
    ASSERT_STREQ(written.name(), read.name()) << where;
    // Builds a path for the messages, such as /ModelData[]/Element[3]. A node without an id shows
    // empty brackets, because pugixml gives an empty text for a missing attribute.
    const std::string here = where + "/" + written.name() + "[" + written.attribute("id").value() + "]";
    std::vector<std::string> writtenNames;
    std::vector<std::string> readNames;
    for (pugi::xml_attribute a : written.attributes()) writtenNames.push_back(a.name());
    for (pugi::xml_attribute a : read.attributes()) readNames.push_back(a.name());
    // The lists are compared in document order, so an attribute that is lost, added or moved is
    // reported here, before the values are compared.
    EXPECT_EQ(writtenNames, readNames) << here;
    for (pugi::xml_attribute a : written.attributes()) {
        const char* before = a.value();
        const char* after = read.attribute(a.name()).value();
        // Equal text needs no parsing, which lets names and GUIDs pass. Only differing text has to
        // prove itself as numbers: "0.10000000000000001" and "0.1" differ as text but read as the
        // same double.
        if (std::strcmp(before, after) == 0) continue;
        const std::vector<double> x = Numbers(before);
        const std::vector<double> y = Numbers(after);
        // An empty list means that the written text is no plain row of numbers, so a difference in
        // it is a changed value and not another spelling.
        ASSERT_FALSE(x.empty()) << here << " " << a.name() << ": " << before << " became " << after;
        ASSERT_EQ(x.size(), y.size()) << here << " " << a.name() << ": " << before << " became " << after;
        for (size_t i = 0; i < x.size(); ++i)
            EXPECT_TRUE(SameBits(x[i], y[i])) << here << " " << a.name() << ": " << before << " became " << after;
    }
    // Both child lists are walked in step, so children are matched by position and their order
    // counts. When the written ones run out, r must be null too, or the other tree has a node too
    // many.
    pugi::xml_node r = read.first_child();
    for (pugi::xml_node w = written.first_child(); w; w = w.next_sibling(), r = r.next_sibling()) {
        ASSERT_TRUE(r) << here << ": " << w.name() << " is missing";
        ExpectSameValues(w, r, here);
    }
    EXPECT_FALSE(r) << here << ": " << r.name() << " was not written";
}

}  // namespace

TEST_F(ModelDataTest, EveryKindReadsBackAsItWasWritten) {
    IDocument* pDocument = fixtures::CreateEveryKindFamily(L"every");
    const std::vector<std::wstring> registered = ElementKindRegistry::GetKinds();
    // A newly registered kind fails here until CreateEveryKindFamily makes an element of it, which
    // keeps the round trip below complete.
    EXPECT_EQ(KindsOf(pDocument), std::set<std::wstring>(registered.begin(), registered.end()));
    // The text, the ids and the referring lists are copied out before CloseDocument, since the
    // document pointer must not be used after it.
    const std::string xml = pDocument->GetModelDataXml();
    std::vector<std::vector<ElementId>> referring;
    const std::vector<ElementId> ids = pDocument->GetElementIds();
    for (const ElementId& id : ids) referring.push_back(pDocument->GetReferringIds(id));
    ASSERT_TRUE(fixtures::SaveFamily(pDocument, Path(L"every.fmx")));
    EXPECT_EQ(ModelEntry(Path(L"every.fmx")), xml);
    IDocumentManager::Get()->CloseDocument(pDocument);

    pDocument = Open(Path(L"every.fmx"));
    ASSERT_NE(pDocument, nullptr);
    EXPECT_EQ(pDocument->GetModelDataXml(), xml);
    // Fatal, because the loop below pairs the two documents by index and needs the same ids in the
    // same order.
    ASSERT_EQ(pDocument->GetElementIds(), ids);
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(pDocument->GetReferringIds(ids[i]), referring[i]) << "element " << ids[i].AsInt64();
    // Saving the opened document must give the same text again, so that repeated saves do not
    // drift.
    ASSERT_TRUE(fixtures::SaveFamily(pDocument, Path(L"again.fmx")));
    EXPECT_EQ(ModelEntry(Path(L"again.fmx")), xml);
}

TEST_F(ModelDataTest, DoublesAreWrittenShortestAndReadBackExactly) {
    struct Case {
        double value;
        const char* text;
    };
    // The texts show the range of the format: 0.1 + 0.2 needs 17 digits, a third only 16, and the
    // smallest subnormal a single one. Zero keeps its sign, and 123456789012345680 is written out
    // in full while 1e21 takes an exponent.
    const Case cases[] = {
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3, "0.3333333333333333"},
        {123456789.12345679, "123456789.12345679"},
        {2.0943951023931957, "2.0943951023931957"},
        {1e300, "1e+300"},
        {1e-17, "1e-17"},
        {4.9406564584124654e-324, "5e-324"},
        {2.2250738585072014e-308, "2.2250738585072014e-308"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {-0.0, "-0"},
        {0, "0"},
        {-1250.5, "-1250.5"},
        {123456789012345680.0, "123456789012345680"},
        {1e21, "1e+21"},
    };
    IDocument* pDocument = IDocumentManager::Get()->CreateFamilyDocument(L"doubles", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY);
    std::vector<ElementId> ids;
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"levels");
        for (const Case& c : cases) {
            // The expected text is also the level's name, so the element can be found by it in the
            // XML. Two cases must therefore not share a text.
            auto* pLevel = fixtures::Add<Level_Deprecated>(pDocument, StringUtil::ToWString(c.text));
            pLevel->SetLevelHeight(c.value);
            ids.push_back(pLevel->GetElementId());
        }
        op->Commit();
    }
    const std::string xml = pDocument->GetModelDataXml();
    pugi::xml_document parsed;
    ASSERT_TRUE(parsed.load_string(xml.c_str()));
    for (const Case& c : cases) {
        // If no element has the name, pugixml gives a null node whose attribute reads as an empty
        // text, so the check fails without a crash.
        const pugi::xml_node node = parsed.child("ModelData").find_child_by_attribute("Element", "name", c.text);
        EXPECT_STREQ(node.attribute("elevation").value(), c.text) << c.text;
    }
    ASSERT_TRUE(fixtures::SaveFamily(pDocument, Path(L"doubles.fmx")));
    IDocumentManager::Get()->CloseDocument(pDocument);

    int code = -1;
    pDocument = Open(Path(L"doubles.fmx"), &code);
    ASSERT_NE(pDocument, nullptr);
    EXPECT_EQ(code, DocumentOpen_NoError);
    for (size_t i = 0; i < ids.size(); ++i) {
        auto* pLevel = dynamic_cast<Level_Deprecated*>(pDocument->GetElement(ids[i]));
        ASSERT_NE(pLevel, nullptr) << cases[i].text;
        // The comparison is by bits, so the -0.0 case would fail if the level came back as plain
        // 0.
        EXPECT_TRUE(SameBits(pLevel->GetLevelHeight(), cases[i].value)) << cases[i].text;
    }
}

TEST_F(ModelDataTest, FieldTextsOpenAsTheEarlierReaderTookThem) {
    struct Case {
        const char* name;
        std::string element;
        // The level's elevation when the file opens; NaN for a file refused as bad object data.
        double elevation;
    };
    // Puts the attribute text in as it stands, so a case can give a malformed id or elevation. The
    // category has a default, since only a few cases vary it.
    auto level = [](const std::string& attributes, const char* category = "{32d53338-4f1a-5cc4-81b8-bc44a3e4f619}") {
        return "<Element kind=\"Level\" name=\"l\" category=\"" + std::string(category) + "\" " + attributes + " />";
    };
    // NaN can mark a refusal because no case expects it as an elevation. It has to be tested with
    // isnan, as NaN is not equal even to itself.
    const double refused = std::nan("");
    std::string unknown;
    // The thirty attributes go between id and elevation in the case that uses them, so the reader
    // has to get past them to find the elevation.
    for (int i = 0; i < 30; ++i) unknown += " extra" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    // 9007199254740993 is 2^53 + 1, which lies halfway between two doubles and rounds to the even
    // one, 9007199254740992. At the small end 4.9406564584124654e-324 is still a double and opens,
    // while 1e-400 would round to zero and is refused, as 1e999 is for being too large.
    const Case cases[] = {
        {"17 digits", level("id=\"3\" elevation=\"0.10000000000000001\""), 0.1},
        {"17 digits with an exponent", level("id=\"3\" elevation=\"1.0000000000000001e-17\""), 1e-17},
        {"a third", level("id=\"3\" elevation=\"0.33333333333333331\""), 1.0 / 3},
        {"the smallest subnormal", level("id=\"3\" elevation=\"4.9406564584124654e-324\""), 4.9406564584124654e-324},
        {"the largest double", level("id=\"3\" elevation=\"1.7976931348623157e+308\""), 1.7976931348623157e308},
        {"negative zero", level("id=\"3\" elevation=\"-0\""), -0.0},
        {"negative zero with a point", level("id=\"3\" elevation=\"-0.0\""), -0.0},
        {"a plain decimal", level("id=\"3\" elevation=\"-12.375\""), -12.375},
        {"a tenth", level("id=\"3\" elevation=\"0.1\""), 0.1},
        {"fifteen digits", level("id=\"3\" elevation=\"99999999999999.9\""), 99999999999999.9},
        {"sixteen digits", level("id=\"3\" elevation=\"0.1234567890123456\""), 0.1234567890123456},
        {"one past the exact integers", level("id=\"3\" elevation=\"9007199254740993\""), 9007199254740992.0},
        {"twenty-one places", level("id=\"3\" elevation=\"0.000000000000000000001\""), 1e-21},
        {"twenty-three places", level("id=\"3\" elevation=\"0.00000000000000000000123\""), 1.23e-21},
        {"a decimal and an exponent", level("id=\"3\" elevation=\"5.5e-3\""), 5.5e-3},
        {"white space before", level("id=\"3\" elevation=\" 12\""), 12},
        {"spaces after", level("id=\"3\" elevation=\"12  \""), 12},
        {"a plus sign", level("id=\"3\" elevation=\"+5\""), 5},
        {"an id in spaces and with a sign", level("id=\" +3 \" elevation=\"1\""), 1},
        {"an upper-case category", level("id=\"3\" elevation=\"2\"", "{32D53338-4F1A-5CC4-81B8-BC44A3E4F619}"), 2},
        {"a category without braces", level("id=\"3\" elevation=\"2\"", "32d53338-4f1a-5cc4-81b8-bc44a3e4f619"), 2},
        {"attributes in another order",
         "<Element elevation=\"7\" category=\"{32d53338-4f1a-5cc4-81b8-bc44a3e4f619}\" id=\"3\" name=\"l\" kind=\"Level\" />", 7},
        {"many attributes the kind does not know", level("id=\"3\"" + unknown + " elevation=\"8\""), 8},
        {"a word", level("id=\"3\" elevation=\"high\""), refused},
        {"two numbers", level("id=\"3\" elevation=\"1 2\""), refused},
        {"two points", level("id=\"3\" elevation=\"1.5.2\""), refused},
        {"a decimal and a word", level("id=\"3\" elevation=\"1.5x\""), refused},
        {"an empty number", level("id=\"3\" elevation=\"\""), refused},
        {"a number and a word", level("id=\"3\" elevation=\"1x\""), refused},
        {"too large", level("id=\"3\" elevation=\"1e999\""), refused},
        {"too small to be told from zero", level("id=\"3\" elevation=\"1e-400\""), refused},
        {"a fractional id", level("id=\"3.5\" elevation=\"1\""), refused},
        {"an id too large", level("id=\"99999999999999999999\" elevation=\"1\""), refused},
        {"a category that is no GUID", level("id=\"3\" elevation=\"1\"", "{32d53338}"), refused},
        {"a category with a bad digit", level("id=\"3\" elevation=\"1\"", "{32d53338-4f1a-5cc4-81b8-bc44a3e4f61g}"), refused},
        {"a sign alone", level("id=\"+\" elevation=\"1\""), refused},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives each case a file of its own: case1.fmx, case2.fmx and so on.
        const std::wstring path = Package(L"case" + std::to_wstring(++n) + L".fmx", c.element);
        int code = -1;
        IDocument* pDocument = Open(path, &code);
        // A refused file yields no document, so there is nothing to look into or to close, and the
        // loop goes on.
        if (std::isnan(c.elevation)) {
            EXPECT_EQ(pDocument, nullptr) << c.name;
            EXPECT_EQ(code, DocumentOpen_BadObjectData) << c.name;
            continue;
        }
        ASSERT_NE(pDocument, nullptr) << c.name << ": " << code;
        // The id is 3 in every case that opens, also where it is written as " +3 ".
        auto* pLevel = dynamic_cast<Level_Deprecated*>(pDocument->GetElement(ElementId(3)));
        ASSERT_NE(pLevel, nullptr) << c.name;
        EXPECT_TRUE(SameBits(pLevel->GetLevelHeight(), c.elevation)) << c.name << ": " << pLevel->GetLevelHeight();
        // The upper-case spelling and the one without braces must lead to the same category as the
        // usual one, and the name must be found from it.
        EXPECT_EQ(pLevel->GetCategoryUid(), BuiltInCategoryUniIdentities::BICU_ELEVATION) << c.name;
        EXPECT_EQ(pLevel->GetCategoryUid().GetName(), L"BICU_ELEVATION") << c.name;
        IDocumentManager::Get()->CloseDocument(pDocument);
    }
}

// The fixture was written by the writer before this one: every double in 17 digits.
TEST_F(ModelDataTest, AFamilyOfTheEarlierWriterOpensWithTheValuesItHolds) {
    const std::wstring fixture = StringUtil::ToWString(VEXA_SOURCE_DIR) + L"/tests/data/every-kind-17-digits.fmx";
    // The test later saves over this file, so it works on a copy and leaves the fixture in the
    // source tree as it is.
    ASSERT_TRUE(FileUtility::Copy(fixture, Path(L"earlier.fmx")));
    // Read before the save further down replaces the entry; it is the side that the comparison
    // takes as written.
    const std::string earlier = ModelEntry(Path(L"earlier.fmx"));
    int code = -1;
    IDocument* pDocument = Open(Path(L"earlier.fmx"), &code);
    ASSERT_NE(pDocument, nullptr);
    EXPECT_EQ(code, DocumentOpen_NoError);
    const std::vector<std::wstring> registered = ElementKindRegistry::GetKinds();
    // Starts from all registered kinds and takes the later ones out. A kind registered from now on
    // has to join the list below unless opening an old family adds it, as happens with
    // FamilyManager.
    std::set<std::wstring> known(registered.begin(), registered.end());
    // Kinds that came after the earlier writer.
    for (const wchar_t* kind : {L"FamConstraint", L"ModelLine", L"ReferenceLine", L"WorkPlane", L"FamSketchPlane",
                                L"FamSketch", L"Fam2DSketchLine", L"Fam2DSketchArc", L"InstanceType",
                                L"FamDistanceConstraint", L"FamMultiDistanceDimension", L"FamAngleConstraint",
                                L"FamRadiusConstraint", L"FamDiameterConstraint", L"GraphicsMaterial", L"LineType",
                                L"AnnotationRichText", L"FamExtrusion", L"FamBlend", L"FamRevolution",
                                L"FamCombinationForm", L"FamSweep", L"FamSweptLoft", L"FamPath3d", L"Fam3DSketchLine",
                                L"Fam3DSketchArc", L"Fam2DSketchEllipse", L"Fam2DSketchNurbs", L"Instance", L"ImportCAD",
                                L"SubCategory", L"FamDimensionDrawing", L"DrawingLine", L"FamDistanceRatioConstraint",
                                L"ElectricalConnector", L"CableTrayConnector", L"ConduitConnector",
                                L"VentilatingPipeConnector", L"WaterPipeConnector", L"PureGraphicsElement",
                                L"RichTextStyle"})
        known.erase(kind);
    EXPECT_EQ(KindsOf(pDocument), known);

    const std::string xml = pDocument->GetModelDataXml();
    // The text must differ, since the doubles are now written shorter. If it did not, the
    // comparison of values below would pass without testing anything.
    EXPECT_NE(xml, earlier);
    pugi::xml_document written;
    pugi::xml_document read;
    ASSERT_TRUE(written.load_string(earlier.c_str()));
    ASSERT_TRUE(read.load_string(xml.c_str()));
    // The earlier writer knew no family manager: reading adds it after every element it held.
    pugi::xml_node added = read.child("ModelData").last_child();
    // Checked before the removal, so that an element which was in the file cannot be taken out by
    // mistake and its loss hidden.
    ASSERT_STREQ(added.attribute("kind").value(), "FamilyManager");
    // ExpectSameValues matches children by position and reports any left over, so the added
    // element has to go first.
    read.child("ModelData").remove_child(added);
    ExpectSameValues(written.child("ModelData"), read.child("ModelData"), "");

    // Saved again, it opens to the same text.
    ASSERT_TRUE(fixtures::SaveFamily(pDocument, Path(L"earlier.fmx")));
    IDocumentManager::Get()->CloseDocument(pDocument);
    pDocument = Open(Path(L"earlier.fmx"));
    ASSERT_NE(pDocument, nullptr);
    EXPECT_EQ(pDocument->GetModelDataXml(), xml);
}

TEST_F(ModelDataTest, TheCommittedNamesAreKeptForTheTestsUntilTheDocumentCloses) {
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"doc");
    // Each name serves both as the transaction's name and as the level's new name, so each commit
    // holds a real change.
    for (const wchar_t* name : {L"a", L"b"}) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(f.pDocument, name);
        f.pDocument->GetElement(f.level)->SetName(name);
        op->Commit();
    }
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(f.pDocument, L"rolled back");
    f.pDocument->GetElement(f.level)->SetName(L"c");
    op->Rollback();
    // "create" comes from the making of the sample family. The rolled back transaction must not
    // appear.
    const std::vector<std::wstring> expected = {L"create", L"a", L"b"};
    EXPECT_EQ(f.pDocument->GetCommittedTransactionNames(), expected);
    EXPECT_EQ(Testing::GetCommittedTransactionNames(f.pDocument), expected);
    f.pDocument->Undo();
    // Undo takes back the change but not the record: the list tells what was committed and not
    // what still holds.
    EXPECT_EQ(f.pDocument->GetCommittedTransactionNames(), expected);

    // The address is copied before the close and afterwards only handed to the lookup; the test
    // itself does not read through it.
    const IDocument* pClosed = f.pDocument;
    IDocumentManager::Get()->CloseDocument(f.pDocument);
    EXPECT_TRUE(Testing::GetCommittedTransactionNames(pClosed).empty());
}
