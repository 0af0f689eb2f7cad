// Family formulas: the evaluator's language, the refusals of a definition's formula, which
// leave values and formulas as they were, and the parsed formulas and type results kept between
// runs, which follow every change of a formula, a value, the current type and undo.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "common/HostFolderTest.h"
#include "common/SolverFixture.h"
#include "tfam/Formula.h"
#include "vexa/DocumentManager.h"

using namespace vexa;
using tfam::FormulaEvaluator;
using tfam::FormulaValue;

namespace {

// The list deliberately mixes awkward names: 宽度 is a prefix of 宽度2, and Door Height holds a space.
// The parser has to match names against this list, since splitting at spaces or digits would break
// both.
const std::vector<std::wstring> kNames = {L"宽度", L"宽度2", L"Door Height", L"有门", L"材质"};

// Supplies the values at evaluation, separately from the names given to Parse. It has a value for
// every entry of kNames and returns false, with value untouched, for other names.
bool Lookup(const std::wstring& name, FormulaValue& value) {
    if (name == L"宽度") value = FormulaValue::OfNumber(1200);
    else if (name == L"宽度2") value = FormulaValue::OfNumber(7);
    else if (name == L"Door Height") value = FormulaValue::OfNumber(2100);
    else if (name == L"有门") value = FormulaValue::OfBool(true);
    else if (name == L"材质") value = FormulaValue::OfText(L"木");
    else return false;
    return true;
}

TEST(FormulaEvaluatorTest, NumbersUnitsNamesAndFunctions) {
    struct Case {
        const wchar_t* formula;
        double number;
    };
    // Lengths come out in millimetres, so 1' 6" is 304.8 + 152.4 = 457.2. Powers group from the
    // right (2 ^ 9 = 512) and bind tighter than a leading minus, giving -4. Trigonometric
    // functions take and return degrees with or without the ° sign, and log is base 10, so
    // log(100) + ln(exp(2)) is 2 + 2. In the last if, not(有门) and 宽度 <> 1200 are both false, so
    // the third argument, 20, is taken.
    const Case cases[] = {
        {L"宽度 / 2", 600},
        {L"宽度 + 10 mm", 1210},
        {L"5 cm + 1 m", 1050},
        {L"1' 6\"", 457.2},
        {L"2\"", 50.8},
        {L"Door Height / 2", 1050},
        {L"宽度2 + 宽度", 1207},
        {L"2 ^ 3 ^ 2", 512},
        {L"-2 ^ 2", -4},
        {L"(1 + 2) * -3", -9},
        {L"sin(30°)", 0.5},
        {L"COS(60)", 0.5},
        {L"atan(1)", 45},
        {L"asin(0.5)", 30},
        {L"round(2.5)", 3},
        {L"roundup(2.1)", 3},
        {L"rounddown(2.7)", 2},
        {L"max(1, 5, 3)", 5},
        {L"min(4, -1)", -1},
        {L"abs(-3) + sqrt(16)", 7},
        {L"log(100) + ln(exp(2))", 4},
        {L"pi()", Constants::MATH_PI},
        {L"if(宽度 > 1000, 1, 2)", 1},
        {L"if(and(有门, 宽度 <= 1200), 10, 20)", 10},
        {L"if(or(not(有门), 宽度 <> 1200), 10, 20)", 20},
        {L"1.5e3", 1500},
    };
    for (const Case& c : cases) {
        const std::string name = StringUtil::ToString(c.formula);
        // A fresh evaluator per row keeps one formula's parse from helping or spoiling the next.
        FormulaEvaluator e;
        std::wstring error;
        ASSERT_TRUE(e.Parse(c.formula, kNames, &error)) << name << ": " << StringUtil::ToString(error);
        FormulaValue v;
        ASSERT_TRUE(e.Evaluate(Lookup, v, &error)) << name << ": " << StringUtil::ToString(error);
        // The kind is settled before the number is read, because number means nothing for a
        // condition or a text.
        ASSERT_EQ(v.kind, FormulaValue::Kind::Number) << name;
        EXPECT_NEAR(v.number, c.number, 1e-9) << name;
    }
}

TEST(FormulaEvaluatorTest, ConditionsTextsAndTheNamesUsed) {
    // One evaluator takes three formulas in turn, so each Parse must fully replace the one before
    // it.
    FormulaEvaluator e;
    ASSERT_TRUE(e.Parse(L"宽度 > 600", kNames));
    FormulaValue v;
    ASSERT_TRUE(e.Evaluate(Lookup, v));
    EXPECT_EQ(v.kind, FormulaValue::Kind::Bool);
    EXPECT_TRUE(v.condition);
    // 有门 is true, so the quoted text is the result and the value of 材质, 木, must not appear.
    ASSERT_TRUE(e.Parse(L"if(有门, \"双开\", 材质)", kNames));
    ASSERT_TRUE(e.Evaluate(Lookup, v));
    EXPECT_EQ(v.kind, FormulaValue::Kind::Text);
    EXPECT_EQ(v.text, L"双开");
    ASSERT_TRUE(e.Parse(L"宽度2 + 宽度 * 宽度2 + Door Height", kNames));
    // Names come in order of first use and without repeats: 宽度2 occurs twice in the formula but is
    // listed once, ahead of 宽度.
    EXPECT_EQ(e.GetUsedNames(), (std::vector<std::wstring>{L"宽度2", L"宽度", L"Door Height"}));
}

TEST(FormulaEvaluatorTest, RefusalsNameWhatIsWrong) {
    // A row fails at one of two stages: parses is false for errors found in the text itself, and
    // true for errors that appear once values are known.
    struct Case {
        const wchar_t* formula;
        bool parses;
        const wchar_t* error;  // a part of the error
        int position;          // the character of a syntax error, from 1
    };
    // Positions count characters from 1 and may lie one past the end: "宽度 +" has four characters
    // and its missing operand is reported at 5, "(1 + 2" has six and its missing bracket at 7. An
    // unknown name or a wrong argument count points at the start of the name, here 1. The rows
    // that parse carry 0, which is not compared.
    const Case cases[] = {
        {L"宽度 +", false, L"第5个字符", 5},
        {L"(1 + 2", false, L"缺少“)”", 7},
        {L"宽度 ** 2", false, L"第5个字符", 5},
        {L"", false, L"第1个字符", 1},
        {L"高度 + 1", false, L"参数名未知：高度", 1},
        {L"max()", false, L"参数个数不正确", 1},
        {L"宽度 / 0", true, L"不是有限数", 0},
        {L"sqrt(-1)", true, L"不是有限数", 0},
        {L"if(1, 2, 3)", true, L"需要条件", 0},
        {L"材质 + 1", true, L"需要数值", 0},
        {L"有门 = 1", true, L"类型不同", 0},
    };
    for (const Case& c : cases) {
        const std::string name = StringUtil::ToString(c.formula);
        FormulaEvaluator e;
        std::wstring error;
        EXPECT_EQ(e.Parse(c.formula, kNames, &error), c.parses) << name;
        if (!c.parses) {
            EXPECT_NE(error.find(c.error), std::wstring::npos) << name << ": " << StringUtil::ToString(error);
            EXPECT_EQ(e.GetErrorPosition(), c.position) << name;
            // A formula that did not parse must not go on to Evaluate, and its row expects nothing
            // further.
            continue;
        }
        FormulaValue v;
        // Lookup knows all the names used here, so the failure comes from the operation itself,
        // such as 1200 / 0 or adding 1 to the text 木.
        EXPECT_FALSE(e.Evaluate(Lookup, v, &error)) << name;
        EXPECT_NE(error.find(c.error), std::wstring::npos) << name << ": " << StringUtil::ToString(error);
    }
}

// Adds nothing to its base; it gives the definition tests a suite name of their own.
class DefinitionFormulaTest : public fixtures::HostFolderTest {};

TEST_F(DefinitionFormulaTest, ARefusedFormulaChangesNothing) {
    IDocument* pDocument = IDocumentManager::Get()->CreateFamilyDocument(L"f", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY);
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"create");
    fixtures::AddParametricFixture(pDocument);
    tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(pDocument);
    // A second type makes the later loop over all types meaningful, as a formula must act beyond
    // the current type.
    pManager->AddNewType(L"宽");
    ParameterStorageType storage;
    // These three are filled in by the next call from the parameter type and then passed on to
    // create the definition.
    UniIdentity unit, type;
    tfam::FamFamilyManager::GetFamilyParameterDefinition(tfam::FamilyParameterType::Text, storage, unit, type);
    pManager->AddFamilyParameterDefinition(L"说明", tfam::FamilyParameterType::Text, storage, unit, type, false);
    ASSERT_TRUE(op->Commit());
    tfam::FamParameterDefinition* pWidth = pManager->GetParameterDefinition(L"宽度");
    tfam::FamParameterDefinition* pDepth = pManager->GetParameterDefinition(L"深度");

    struct Case {
        tfam::FamParameterDefinition* pDefinition;
        const wchar_t* formula;
        const wchar_t* error;
    };
    // The fixture already has 深度 = 宽度 / 2, so any formula for 宽度 that reads 深度 closes a loop, and
    // the message spells the path out back to its start. "1200 / (1 - 1)" parses but has no finite
    // value. The last two rows give a condition to a length and a number to a text.
    const Case cases[] = {
        {pWidth, L"深度 *", L"第5个字符"},
        {pWidth, L"高度 * 2", L"参数名未知：高度"},
        {pWidth, L"深度 * 2", L"公式循环引用：宽度 → 深度 → 宽度"},
        {pWidth, L"宽度 + 1", L"公式循环引用：宽度 → 宽度"},
        {pWidth, L"1200 / (1 - 1)", L"不是有限数"},
        {pWidth, L"1200 > 1", L"类型不符"},
        {pManager->GetParameterDefinition(L"说明"), L"宽度", L"类型不符"},
    };
    for (const Case& c : cases) {
        const std::string name = StringUtil::ToString(c.formula);
        // The whole model is captured as text, so a change to any stored value or formula shows
        // up, not just one to the definition being edited.
        const std::string before = pDocument->GetModelDataXml();
        OwnerPtr<IUserTransaction> opTry = IUserTransaction::Create(pDocument, L"formula");
        std::wstring error;
        EXPECT_FALSE(c.pDefinition->SetFormula(c.formula, &error)) << name;
        EXPECT_NE(error.find(c.error), std::wstring::npos) << name << ": " << StringUtil::ToString(error);
        // Compared while the transaction is still open: the refusal itself must leave the model
        // alone, without help from a rollback.
        EXPECT_EQ(pDocument->GetModelDataXml(), before) << name << ": nothing changed";
        // Committing instead of cancelling means that anything a refusal had altered would stay
        // and disturb the rows after it.
        ASSERT_TRUE(opTry->Commit()) << name;
    }
    EXPECT_EQ(pDepth->GetFormula(), L"宽度 / 2");
    EXPECT_FALSE(pWidth->IsDeterminedByFormula());

    // A formula taken follows in every type; an empty one frees the value.
    op = IUserTransaction::Create(pDocument, L"formula");
    // 宽度 is 1200 in both types, so the result is 1200 / 3 + 10 = 410 for each.
    ASSERT_TRUE(pDepth->SetFormula(L"宽度 / 3 + 10 mm"));
    for (const FamilyType* pType : pManager->GetFamilyTypes())
        EXPECT_EQ(pType->GetFamilyParameter(L"深度"), L"410") << StringUtil::ToString(pType->GetName());
    ASSERT_TRUE(pDepth->SetFormula(L""));
    EXPECT_TRUE(pManager->SetParameterValueAsDouble(pDepth, 5));
    ASSERT_TRUE(op->Commit());
}

/*! A family of types "默认" and "宽" with 宽度, 深度 = 宽度 / 2, 高度 and 长度, every step a
    transaction of its own, as the dialogs and the family-type record run them. */
class KeptFormulaTest : public fixtures::HostFolderTest {
protected:
    // The base has to be set up first. The type "宽" is added last, when all four definitions
    // exist, and the whole preparation is a single transaction.
    void SetUp() override {
        fixtures::HostFolderTest::SetUp();
        m_pDocument = IDocumentManager::Get()->CreateFamilyDocument(L"f", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY);
        m_pManager = tfam::FamFamilyManager::GetFamilyManagerFW(m_pDocument);
        Step([&] {
            fixtures::AddParametricFixture(m_pDocument);
            ParameterStorageType storage;
            UniIdentity unit, type;
            tfam::FamFamilyManager::GetFamilyParameterDefinition(tfam::FamilyParameterType::Length, storage, unit, type);
            for (const wchar_t* name : {L"高度", L"长度"})
                m_pManager->AddFamilyParameterDefinition(name, tfam::FamilyParameterType::Length, storage, unit, type, false);
            m_pManager->AddNewType(L"宽");
        });
    }
    // Since one call makes one transaction, one Undo takes back exactly one step. A failed ASSERT
    // in here or inside the change leaves only that function, and the test itself carries on.
    void Step(const std::function<void()>& change) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"step");
        change();
        ASSERT_TRUE(op->Commit());
    }
    // Looks the definition up again on each use, so the tests hold no pointer across an undo or
    // redo. The result is null for an unknown name.
    tfam::FamParameterDefinition* Definition(const wchar_t* name) const { return m_pManager->GetParameterDefinition(name); }
    // The outcome of the set is not examined, which lets the row whose chain divides by zero go
    // through the same helper.
    void SetLength(const wchar_t* name, double value) {
        Step([&] { m_pManager->SetParameterValueAsDouble(Definition(name), value); });
    }
    // Reads the text stored in the type, which is kept apart from the value held by the
    // definition. The named type must exist.
    std::wstring TypeValue(const wchar_t* type, const wchar_t* name) const {
        return m_pManager->GetTypeByName(type)->GetFamilyParameter(name);
    }

    IDocument* m_pDocument = nullptr;
    tfam::FamFamilyManager* m_pManager = nullptr;
};

// The rows form one history: each starts from the state the previous one left, so they cannot be
// reordered or removed singly.
TEST_F(KeptFormulaTest, ValuesFollowFormulaEditsUndoRedoAndTypeSwitches) {
    struct Case {
        const char* name;
        std::function<void()> change;
        const wchar_t* formula;  // 深度's formula afterwards
        const wchar_t* depth;    // 深度 in "默认", the current type
        const wchar_t* height;   // 高度 there
        const wchar_t* otherDepth;  // 深度 in "宽"
        bool synced = true;         // the definitions hold the current type's values
    };
    IDocument* pDocument = m_pDocument;
    // 宽度 in "宽" stays 1200, so 深度 there is 600, or 300 while the formula is 宽度 / 4. In "默认",
    // undoing the set of 2400 returns to 2000 / 4 = 500, and undoing the edit to 2000 / 2 = 1000.
    // With 宽度 1000 the last chain gives 500 * 3 / (1000 - 3000) = -0.75; at 3000 the divisor is
    // zero and the old results stay; at 3500 it gives 1750 * 3 / 500 = 10.5.
    const Case cases[] = {
        {"a value set", [&] { SetLength(L"宽度", 2000); }, L"宽度 / 2", L"1000", L"0", L"600"},
        {"a formula edit", [&] { Step([&] { ASSERT_TRUE(Definition(L"深度")->SetFormula(L"宽度 / 4")); }); },
         L"宽度 / 4", L"500", L"0", L"300"},
        {"a value set after the edit", [&] { SetLength(L"宽度", 2400); }, L"宽度 / 4", L"600", L"0", L"300"},
        {"undo of the value set", [&] { ASSERT_TRUE(pDocument->Undo()); }, L"宽度 / 4", L"500", L"0", L"300"},
        {"undo of the edit", [&] { ASSERT_TRUE(pDocument->Undo()); }, L"宽度 / 2", L"1000", L"0", L"600"},
        {"a value set after the undo reads the formula restored", [&] { SetLength(L"宽度", 1600); }, L"宽度 / 2",
         L"800", L"0", L"600"},
        {"undo of that set", [&] { ASSERT_TRUE(pDocument->Undo()); }, L"宽度 / 2", L"1000", L"0", L"600"},
        {"redo of it", [&] { ASSERT_TRUE(pDocument->Redo()); }, L"宽度 / 2", L"800", L"0", L"600"},
        {"a chain: 高度 reads 深度", [&] { Step([&] { ASSERT_TRUE(Definition(L"高度")->SetFormula(L"深度 * 3")); }); },
         L"宽度 / 2", L"800", L"2400", L"600"},
        {"a value set runs the chain", [&] { SetLength(L"宽度", 1000); }, L"宽度 / 2", L"500", L"1500", L"600"},
        {"a value the chain cannot take leaves the type's results",
         [&] { Step([&] { ASSERT_TRUE(Definition(L"高度")->SetFormula(L"深度 * 3 / (宽度 - 3000)")); }); }, L"宽度 / 2",
         L"500", L"-0.75", L"600"},
        {"宽度 3000 divides by zero", [&] { SetLength(L"宽度", 3000); }, L"宽度 / 2", L"500", L"-0.75", L"600", false},
        {"宽度 3500 runs again", [&] { SetLength(L"宽度", 3500); }, L"宽度 / 2", L"1750", L"10.5", L"600"},
        {"a type changed behind the manager is run whole",
         [&] {
             Step([&] {
                 // This writes to the type directly, so the manager is not told that 宽度 changed.
                 m_pManager->GetTypeByName(L"默认")->SetFamilyParameter(L"宽度", L"5000");
                 // No formula reads 长度, so running just its dependents would leave 深度 stale. A
                 // whole run gives 5000 / 2 = 2500 and 2500 * 3 / 2000 = 3.75.
                 m_pManager->SetParameterValueAsDouble(Definition(L"长度"), 10);
             });
         },
         L"宽度 / 2", L"2500", L"3.75", L"600"},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(Definition(L"深度")->GetFormula(), c.formula) << c.name;
        EXPECT_EQ(TypeValue(L"默认", L"深度"), c.depth) << c.name;
        EXPECT_EQ(TypeValue(L"默认", L"高度"), c.height) << c.name;
        EXPECT_EQ(TypeValue(L"宽", L"深度"), c.otherDepth) << c.name;
        // After the division by zero the type keeps its earlier results, so the definitions are
        // not expected to agree with it.
        if (!c.synced) continue;
        for (const wchar_t* name : {L"宽度", L"深度", L"高度", L"长度"})
            EXPECT_EQ(Definition(name)->GetValueText(), TypeValue(L"默认", name)) << c.name << ": " << StringUtil::ToString(name);
    }

    // A switch after a formula edit brings the other type's results under the new formula.
    Step([&] { ASSERT_TRUE(Definition(L"深度")->SetFormula(L"宽度 - 100")); });
    // The formula was edited while "默认" was current; "宽" must still come up with 1200 - 100 =
    // 1100.
    Step([&] { ASSERT_TRUE(m_pManager->SetCurrentType(L"宽")); });
    EXPECT_EQ(TypeValue(L"宽", L"深度"), L"1100");
    for (const wchar_t* name : {L"宽度", L"深度", L"高度", L"长度"})
        EXPECT_EQ(Definition(name)->GetValueText(), TypeValue(L"宽", name)) << StringUtil::ToString(name);
    SetLength(L"宽度", 900);
    EXPECT_EQ(TypeValue(L"宽", L"深度"), L"800");
    EXPECT_EQ(Definition(L"深度")->GetValueText(), L"800");
    // The set of 900 went to the current type alone. "默认" keeps its 宽度 of 5000 and shows 4900
    // under the new formula.
    EXPECT_EQ(TypeValue(L"默认", L"深度"), L"4900");
}

TEST_F(KeptFormulaTest, LookupsByNameFollowAddsRenamesAndUndo) {
    ParameterStorageType storage;
    UniIdentity unit, type;
    tfam::FamFamilyManager::GetFamilyParameterDefinition(tfam::FamilyParameterType::Length, storage, unit, type);
    struct Case {
        const char* name;
        std::function<void()> change;
        const wchar_t* found;
        const wchar_t* missing;
    };
    // Rows build on one another. 厚 is a prefix of 厚度, so a lookup by partial name would be caught.
    // After the add is undone, 宽度 stands in as a name that must still be found, and the redo
    // brings back 厚度, since the rename was undone before it.
    const Case cases[] = {
        {"an added definition",
         [&] { Step([&] { m_pManager->AddFamilyParameterDefinition(L"厚度", tfam::FamilyParameterType::Length, storage, unit, type, false); }); },
         L"厚度", L"厚"},
        {"a renamed definition", [&] { Step([&] { Definition(L"厚度")->SetName(L"厚"); }); }, L"厚", L"厚度"},
        {"undo of the rename", [&] { ASSERT_TRUE(m_pDocument->Undo()); }, L"厚度", L"厚"},
        {"undo of the add", [&] { ASSERT_TRUE(m_pDocument->Undo()); }, L"宽度", L"厚度"},
        {"redo of the add", [&] { ASSERT_TRUE(m_pDocument->Redo()); }, L"厚度", L"厚"},
    };
    for (const Case& c : cases) {
        c.change();
        // Enough lookups between changes that the index is made.
        for (int i = 0; i < 8; ++i) {
            const tfam::FamParameterDefinition* pFound = Definition(c.found);
            ASSERT_NE(pFound, nullptr) << c.name;
            EXPECT_EQ(pFound->GetName(), c.found) << c.name;
            // Asked in every round, so a name left behind in the index after a rename or undo is
            // noticed too.
            EXPECT_EQ(Definition(c.missing), nullptr) << c.name;
        }
    }
}

}  // namespace
