/*
 * Exercises owning and weak pointers, view events, number and UTF-8 conversion, clamping and the
 * journal player, with no document and no fixture. Two small helpers make lifetimes and calls
 * visible: one counts destructions through a pointer to an integer of the test, the other appends
 * its tag to a log. The conversion tests run tables of input and expected outcome. The journal
 * tests feed in text and check the words, typed values, output, error text and line number that
 * come back.
 */
#include <gtest/gtest.h>

#include "vexa/Core.h"
#include "vexa/Geometry.h"
#include "vexa/Journal.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

// The counter belongs to the test and must outlive the object, since the destructor writes through
// the pointer.
struct Counted : public WeakReferenceable {
    explicit Counted(int* pDeaths) : m_pDeaths(pDeaths) {}
    ~Counted() override { ++*m_pDeaths; }
    int* m_pDeaths;
};

struct CountingHandler : public IUiViewEventHandler {
    explicit CountingHandler(std::vector<int>* pLog, int tag) : m_pLog(pLog), m_tag(tag) {}
    void On(IUiViewEventArgs*) override { m_pLog->push_back(m_tag); }
    std::vector<int>* m_pLog;
    int m_tag;
};

}  // namespace

TEST(OwnerPtr, OwnsMovesAndConvertsToBase) {
    int deaths = 0;
    {
        OwnerPtr<Counted> op = NewOwnerPtr<Counted>(&deaths);
        // The move empties the source without destroying the object. The later delete goes through
        // the base type, so a count of 1 also shows that the derived destructor ran.
        OwnerPtr<WeakReferenceable> opBase(std::move(op));
        EXPECT_FALSE(op);
        EXPECT_TRUE(opBase);
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(WeakPtr, ReadsNullOnceTheObjectIsGone) {
    int deaths = 0;
    auto* p = new Counted(&deaths);
    WeakPtr<Counted> weak(p);
    EXPECT_EQ(weak.Get(), p);
    delete p;
    EXPECT_EQ(weak.Get(), nullptr);
    // The address stays readable after the object's death, but serves for comparison and must not
    // be dereferenced.
    EXPECT_EQ(weak.Address(), p);
}

TEST(UiViewEvent, SkipsAndDropsDestroyedHandlers) {
    IUiViewEvent event;
    std::vector<int> log;
    auto first = std::make_unique<CountingHandler>(&log, 1);
    auto second = std::make_unique<CountingHandler>(&log, 2);
    event.Add(first.get());
    event.Add(second.get());
    // The handler dies without being removed from the event. Emitting must skip it, which leaves
    // just tag 2 in the log, and shrink the list from two entries to one.
    first.reset();
    IUiViewEventArgs args(UiViewEvent_Activated, nullptr);
    event.Emit(&args);
    EXPECT_EQ(log, std::vector<int>({2}));
    EXPECT_EQ(event.GetHandlers().size(), 1u);
}

TEST(StringUtil, WholeTextNumbers) {
    struct Case {
        const wchar_t* text;
        bool ok;
        int64_t value;
    };
    // Blanks around a number are accepted, other leftovers such as the "a" of "12a" are not. The
    // twenty-digit number exceeds the 64-bit range and fails instead of being cut to the largest
    // value.
    const Case cases[] = {{L"42", true, 42},   {L"  -7 ", true, -7}, {L"12a", false, 0},
                          {L"", false, 0},     {L"   ", false, 0},   {L"3.5", false, 0},
                          {L"99999999999999999999", false, 0}};
    for (const Case& c : cases) {
        int64_t v = 0;
        EXPECT_EQ(StringUtil::TryParseInt64(c.text, v), c.ok) << StringUtil::ToString(c.text);
        if (c.ok) { EXPECT_EQ(v, c.value) << StringUtil::ToString(c.text); }
    }
    double d = 0;
    EXPECT_TRUE(StringUtil::TryParseDouble(L" 2.5 ", d));
    EXPECT_DOUBLE_EQ(d, 2.5);
    EXPECT_FALSE(StringUtil::TryParseDouble(L"2.5mm", d));
}

TEST(StringUtil, FixedDecimals) {
    struct Case {
        double value;
        int decimals;
        const wchar_t* text;
    };
    // Exact ties go to the even digit: 2.5 gives 2, 3.5 gives 4 and -1.25 gives -1.2. A negative
    // count of decimals acts as 0, and one above 20 as 20.
    const Case cases[] = {{2.5, 2, L"2.50"},   {2.5, 0, L"2"},     {3.5, 0, L"4"},  {-1.25, 1, L"-1.2"},
                          {13, -3, L"13"},     {0.1, 3, L"0.100"}, {1e20, 0, L"100000000000000000000"},
                          {2.5, 20, L"2.50000000000000000000"},    {2.5, 40, L"2.50000000000000000000"}};
    for (const Case& c : cases)
        EXPECT_EQ(StringUtil::ToWString(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

TEST(MathUtils, ClampAndIsEqual) {
    EXPECT_EQ(MathUtils::Clamp(1.5, 0.0, 1.0), 1.0);
    EXPECT_EQ(MathUtils::Clamp(-0.5, 0.0, 1.0), 0.0);
    EXPECT_EQ(MathUtils::Clamp(0.25, 0.0, 1.0), 0.25);
    // With reversed bounds the lower bound wins: 5 between 9 and 2 gives 9.
    EXPECT_EQ(MathUtils::Clamp(5, 9, 2), 9);
    EXPECT_TRUE(MathUtils::IsEqual(128 / 255.0, 128.0 / 255, Constants::DOUBLE_EPS));
    // 128/255 is about 0.50196, so the two differ by about 0.002, far more than the tolerance.
    EXPECT_FALSE(MathUtils::IsEqual(0.5, 128 / 255.0, Constants::DOUBLE_EPS));
}

TEST(StringUtil, Utf8RoundTrip) {
    const std::wstring text = L"更新图纸中的视口尺寸 abc \U0001F600";
    EXPECT_EQ(StringUtil::ToWString(StringUtil::ToString(text)), text);
    // A three-byte character cut after two bytes becomes a single replacement mark.
    EXPECT_EQ(StringUtil::ToWString("\xE6\x9B"), L"\xFFFD");

    // Ill-formed input never decodes to a character it does not spell.
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring lenient;  // ToWString
        size_t badOffset;      // where the strict form stops; npos: it decodes
    };
    const size_t ok = std::string::npos;
    // C0 can start no character, so it and the AF after it yield a mark each, while E0 80 AF has
    // the full length of a three-byte form and yields one. The offset counts bytes to the start of
    // the bad sequence: 3 for the E9 after "caf".
    const Case cases[] = {
        {"overlong slash", "a\xC0\xAF", L"a\xFFFD\xFFFD", 1},
        {"overlong three bytes", "\xE0\x80\xAF", L"\xFFFD", 0},
        {"surrogate", "x\xED\xA0\x80", L"x\xFFFD", 1},
        {"above U+10FFFF", "\xF4\x90\x80\x80", L"\xFFFD", 0},
        {"Latin-1", "caf\xE9", L"caf\xFFFD", 3},
        {"stray continuation", "\x80", L"\xFFFD", 0},
        {"largest code point", "\xF4\x8F\xBF\xBF", L"\U0010FFFF", ok},
        {"Chinese", "中文", L"中文", ok},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtil::ToWString(c.bytes), c.lenient) << c.name;
        std::wstring strict;
        size_t bad = ok;
        EXPECT_EQ(StringUtil::TryDecodeUtf8(c.bytes, strict, &bad), c.badOffset == ok) << c.name;
        EXPECT_EQ(bad, c.badOffset) << c.name;
        if (c.badOffset == ok) { EXPECT_EQ(strict, c.lenient) << c.name; }
    }
}

TEST(Journal, SplitsWordsAndParsesTypedParameters) {
    // Quotes hold a blank inside a word and are themselves dropped.
    EXPECT_EQ(JournalPlayer::SplitWords(L"command zmX FilePath=\"a b.fmx\" k:bool=true"),
              std::vector<std::wstring>({L"command", L"zmX", L"FilePath=a b.fmx", L"k:bool=true"}));
    JournalRecord record;
    record.args = {L"zmX", L"FilePath=a b", L"n:int=3", L"flag:bool=true", L"x:double=1.5"};
    CommandParameters parameters;
    std::wstring error;
    // Parsing starts at index 1 to pass over the command id. A name without a type gives text.
    ASSERT_TRUE(record.ParseParameters(1, parameters, error)) << StringUtil::ToString(error);
    EXPECT_EQ(parameters[L"FilePath"].AsWString(), L"a b");
    EXPECT_EQ(parameters[L"n"].AsInt(), 3);
    EXPECT_TRUE(parameters[L"flag"].AsBool());
    EXPECT_DOUBLE_EQ(parameters[L"x"].AsDouble(), 1.5);

    // In turn: no equals sign, a value that is no integer, a word that is no boolean, and an
    // unknown type.
    const std::vector<std::wstring> bad[] = {{L"novalue"}, {L"n:int=x"}, {L"b:bool=yes"}, {L"z:weird=1"}};
    for (const auto& args : bad) {
        JournalRecord r;
        r.args = args;
        CommandParameters p;
        EXPECT_FALSE(r.ParseParameters(0, p, error)) << StringUtil::ToString(args[0]);
    }
}

TEST(Journal, StopsAtTheFirstFailingRecordAndNamesItsLine) {
    std::ostringstream out;
    std::wstring error;
    const int line = JournalPlayer::PlayText(L"# comment\necho hello\n\nnosuchrecord x\necho never\n", L".", out, &error);
    EXPECT_EQ(line, 4);
    EXPECT_EQ(out.str(), "hello\n");
    EXPECT_NE(error.find(L"nosuchrecord"), std::wstring::npos);
    EXPECT_EQ(JournalPlayer::PlayText(L"command zmNoSuchCommand\n", L".", out, &error), 1);
}
