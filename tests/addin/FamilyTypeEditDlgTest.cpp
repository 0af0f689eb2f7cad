// The family-type dialog offscreen: its form, the cells of each kind of parameter, links and
// their candidates.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "FamilyTypeEditFixture.h"
#include "WidgetFit.h"
#include "ui/FamilyTypeEditDlg.h"
#include "ui/ui_FamilyTypeEditDlg.h"
#include "vexa/TableItemDelegate.h"

using namespace vexa;

namespace {

// Two overloads under one name, so that Qt texts and wide strings can be compared with each other
// and printed as UTF-8 when a check fails.
std::string S(const QString& text) { return text.toStdString(); }
std::string S(const std::wstring& text) { return StringUtil::ToString(text); }

// The flags of an item nobody has changed, taken from Qt itself instead of being listed here. The
// tests use them as the mark of a cell that the dialog left fully editable.
const Qt::ItemFlags kDefault = QTableWidgetItem().flags();
const Qt::ItemFlags kNone = Qt::NoItemFlags;

// Puts the rectangle into one text, as in "20,10,141,31" for x, y, width and height, so that a
// failed comparison shows all four numbers together.
std::string RectText(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + "," + std::to_string(r.width()) + "," + std::to_string(r.height());
}

}  // namespace

// Adds access to the dialog's table to the family fixture. The tests build the dialog directly and
// drive its widgets themselves, with no command or action around it, so a test that writes has to
// open its own transaction.
class FamilyTypeEditDlgTest : public FamilyTypeEditTest {
protected:
    QTableWidget* Table(const FamilyTypeEditDlg& dialog) const { return dialog.GetForm()->tableWidget; }
    QString Text(const FamilyTypeEditDlg& dialog, int row, int column) const {
        QTableWidgetItem* p = Table(dialog)->item(row, column);
        // The marker keeps a cell without an item apart from one whose text is empty, and spares
        // the tests a null pointer.
        return p ? p->text() : QStringLiteral("<none>");
    }
    Qt::ItemFlags Flags(const FamilyTypeEditDlg& dialog, int row, int column) const {
        QTableWidgetItem* p = Table(dialog)->item(row, column);
        // A missing item gives a bit that no Qt item flag uses, so it cannot equal any of the
        // expected sets, not even kNone.
        return p ? p->flags() : Qt::ItemFlags(0x1000);
    }
    // Chooses an entry of a link cell as its drop-down writes it.
    static void ChooseLink(FamilyTypeEditDlg& dialog, int row, const QString& name) {
        QTableWidgetItem* p = dialog.GetForm()->tableWidget->item(row, 3);
        // The drop-down stores a position besides the text, so the name is looked up in the cell's
        // own list: 深度 in the list of 长度 has index 2, after the empty entry and 宽度. A name not
        // offered ends the helper before it writes anything.
        const int index = p->data(TableItemDelegate::kListRole).toStringList().indexOf(name);
        ASSERT_GE(index, 0) << S(name);
        // The index is set before the text, so whatever reacts to the change of text finds the new
        // index in place.
        p->setData(TableItemDelegate::kIndexRole, index);
        p->setText(name);
    }
};

TEST_F(FamilyTypeEditDlgTest, TheFormHasItsWidgetsWhereTheyBelongAndAllFits) {
    FamilyTypeEditDlg dialog;
    const Ui::FamilyTypeEditDlg& ui = *dialog.GetForm();
    EXPECT_EQ(S(dialog.objectName()), "FamilyTypeEditDlg");
    EXPECT_EQ(S(dialog.windowTitle()), "族类型和参数");
    EXPECT_EQ(dialog.size(), QSize(500, 318));
    struct Case {
        QWidget* pWidget;
        const char* name;
        const char* geometry;
    };
    const Case cases[] = {{ui.label, "label", "20,10,141,31"},
                          {ui.typecomboBox, "typecomboBox", "20,40,451,22"},
                          {ui.tableWidget, "tableWidget", "20,80,451,192"},
                          {ui.buttonBox, "buttonBox", "290,280,166,23"}};
    for (const Case& c : cases) {
        EXPECT_EQ(S(c.pWidget->objectName()), c.name);
        EXPECT_EQ(RectText(c.pWidget->geometry()), c.geometry) << c.name;
    }
    EXPECT_EQ(S(ui.label->text()), "请选择族类型:");
    EXPECT_EQ(ui.buttonBox->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    QTableWidget* pTable = ui.tableWidget;
    const char* const headers[] = {"名称", "值", "表达式", "关联主体族参数"};
    // The four widths add up to 440 and the table is 451 wide, so the last column has room to
    // grow. Its width is therefore checked as a minimum and the others exactly.
    const int widths[] = {140, 80, 80, 140};
    ASSERT_EQ(pTable->columnCount(), 4);
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(S(pTable->horizontalHeaderItem(column)->text()), headers[column]);
        EXPECT_EQ(S(pTable->horizontalHeaderItem(column)->data(12).toString()), headers[column]);
        // The last section stretches over the rest.
        if (column < 3) {
            EXPECT_EQ(pTable->columnWidth(column), widths[column]) << column;
        } else {
            EXPECT_GE(pTable->columnWidth(column), widths[column]);
        }
    }
    EXPECT_TRUE(pTable->horizontalHeader()->stretchLastSection());
    EXPECT_EQ(pTable->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(pTable->selectionMode(), QAbstractItemView::SingleSelection);
    // The delegate belongs to the link column, where it provides the drop-down; the value column
    // has none set and is edited in the table's usual way.
    EXPECT_TRUE(qobject_cast<TableItemDelegate*>(pTable->itemDelegateForColumn(3)));
    EXPECT_FALSE(pTable->itemDelegateForColumn(1));
    // Empty until it is given a family and a type.
    EXPECT_EQ(ui.typecomboBox->count(), 0);
    EXPECT_EQ(pTable->rowCount(), 0);

    // The fit is measured with the rows filled in and the dialog shown, because headers, rows and
    // texts take their real sizes only then.
    dialog.InitData(m_pFamily, Type(L"B"));
    dialog.show();
    EXPECT_EQ(fixtures::WidgetsThatDoNotFit(dialog), std::vector<std::string>());
}

TEST_F(FamilyTypeEditDlgTest, RowsShowTheVisibleParametersOfTheChosenType) {
    FamilyTypeEditDlg dialog;
    dialog.InitData(m_pFamily, Type(L"B"));
    QComboBox* pBox = dialog.GetForm()->typecomboBox;
    ASSERT_EQ(pBox->count(), 2);
    EXPECT_EQ(S(pBox->itemText(0)) + "|" + S(pBox->itemText(1)), "A|B");
    // The type handed to InitData is the one selected, even though it is not the first entry of
    // the box.
    EXPECT_EQ(S(pBox->currentText()), "B");
    struct Case {
        const wchar_t* name;
        const char* value;
    };
    // The hidden parameter has no row, and the row numbers run without a gap.
    const Case cases[] = {{L"长度", "20.000000"}, {L"角度", "45.000000"}, {L"数量", "4"},
                          {L"材质", "铁"},        {L"实例宽", "7.000000"}, {L"半长", "10.000000"}};
    QTableWidget* pTable = Table(dialog);
    // Six rows for the visible parameters, so the row index can serve as the index into the table
    // above. Lengths and angles are shown with six decimals, the count as a plain integer, and 半长
    // as half of B's 20.
    ASSERT_EQ(pTable->rowCount(), 6);
    for (int row = 0; row < 6; ++row) {
        const Case& c = cases[row];
        EXPECT_EQ(S(Text(dialog, row, 0)), S(c.name));
        EXPECT_EQ(S(Text(dialog, row, 1)), c.value) << S(c.name);
        EXPECT_EQ(S(Text(dialog, row, 2)), "") << S(c.name);
        EXPECT_EQ(S(Text(dialog, row, 3)), "") << S(c.name);
        EXPECT_EQ(S(pTable->verticalHeaderItem(row)->text()), std::to_string(row + 1));
        EXPECT_EQ(S(pTable->verticalHeaderItem(row)->data(12).toString()), S(c.name));
        EXPECT_EQ(pTable->item(row, 3)->textAlignment(), int(Qt::AlignVCenter)) << S(c.name);
        EXPECT_EQ(pTable->item(row, 3)->data(TableItemDelegate::kKindRole).toInt(), 5) << S(c.name);
    }
}

TEST_F(FamilyTypeEditDlgTest, CellsAreEditableByTheRulesOfTheirParameter) {
    // 长度 of A is driven on its instance type: it shows the bound value, not the type's.
    {
        // Prepares two states that the plain fixture does not have: a link on A's instance type,
        // and an instance type for B that names no family type. Both must be committed before the
        // dialogs are built, since these read the document in InitData.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pHost, L"bind");
        InstanceType* pInstance = InstanceTypeOf(L"A");
        const FamilyParameterDefinition* pLength = nullptr;
        for (const FamilyParameterDefinition* d : m_pFamily->GetParameterDefinitions())
            if (d->GetName() == L"长度") pLength = d;
        // Binds 长度 on the instance type to the main family's 深度, which is 400. The family type
        // keeps its own 12, as the assertion below the block confirms, so the two sources can be
        // told apart in the cell.
        ASSERT_TRUE(pInstance->AddBinding(pLength->GetParameterDefinitionId(),
                                          tfam::FamFamilyManager::GetFamilyManagerFW(m_pHost)->GetParameterDefinition(L"深度")->GetParameterDefinitionId(),
                                          tfam::FamFamilyManager::GetFamilyManagerFW(m_pHost)->GetElementId(), true));
        // B's instance type no longer stands for a type.
        InstanceTypeOf(L"B")->SetFamilyTypeId(ElementId());
        op->Commit();
    }
    ASSERT_EQ(TypeValue(L"A", L"长度"), L"12");
    const Qt::ItemFlags kSelectable = Qt::ItemIsSelectable;
    struct Case {
        const char* name;
        const wchar_t* type;
        const wchar_t* parameter;
        const char* value;
        Qt::ItemFlags valueFlags;
        Qt::ItemFlags expressionFlags;
        Qt::ItemFlags linkFlags;
    };
    // A linked value cannot be typed over, but its link cell stays open so that the link can be
    // changed or cleared. 半长 still shows 6, half of the type's own 12 and not of the bound 400.
    // For B the values are locked because its instance type stands for no type, while its links
    // remain available.
    const Case cases[] = {
        {"a plain type parameter", L"A", L"数量", "3", kDefault, kSelectable, kDefault},
        {"a string", L"A", L"材质", "木", kDefault, kSelectable, kDefault},
        {"linked: driven on the instance type", L"A", L"长度", "400.000000", kNone, kNone, kDefault},
        {"an instance parameter", L"A", L"实例宽", "7.000000", kNone, kNone, kNone},
        {"set by a formula", L"A", L"半长", "6.000000", kNone, kSelectable, kNone},
        {"an instance type of no type", L"B", L"数量", "4", kNone, kSelectable, kDefault},
        {"an instance type of no type, an angle", L"B", L"角度", "45.000000", kNone, kSelectable, kDefault},
    };
    for (const Case& c : cases) {
        // A new dialog for each row, so that nothing carries over from the type shown before.
        FamilyTypeEditDlg dialog;
        dialog.InitData(m_pFamily, Type(c.type));
        const int row = RowOf(c.parameter);
        EXPECT_EQ(Flags(dialog, row, 0), kNone) << c.name;
        EXPECT_EQ(S(Text(dialog, row, 1)), c.value) << c.name;
        EXPECT_EQ(Flags(dialog, row, 1), c.valueFlags) << c.name;
        EXPECT_EQ(Flags(dialog, row, 2), c.expressionFlags) << c.name;
        EXPECT_EQ(Flags(dialog, row, 3), c.linkFlags) << c.name;
    }
    FamilyTypeEditDlg dialog;
    dialog.InitData(m_pFamily, Type(L"A"));
    EXPECT_EQ(S(Text(dialog, RowOf(L"长度"), 3)), "深度");
    // The index agrees with the text: 深度 is the third entry of the list, after the empty one and
    // 宽度.
    EXPECT_EQ(Table(dialog)->item(RowOf(L"长度"), 3)->data(TableItemDelegate::kIndexRole).toInt(), 2);
}

TEST_F(FamilyTypeEditDlgTest, ALinkIsBoundAtOnceAndClearedAgain) {
    // The dialog writes to the document while it is open. With no action around it, the test holds
    // the transaction itself, and the rollback at the end stands for a cancelled dialog.
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pHost, L"the action's");
    FamilyTypeEditDlg dialog;
    dialog.InitData(m_pFamily, Type(L"A"));
    const int row = RowOf(L"长度");
    // An edit in the same row waits for the next save; the link change is one.
    Table(dialog)->item(RowOf(L"数量"), 1)->setText(QStringLiteral("6"));
    ChooseLink(dialog, row, QStringLiteral("宽度"));
    EXPECT_EQ(Links(L"A"), L"长度<-宽度");
    // The value of 宽度 is copied into the family type at the moment the link is chosen, and the
    // cell is refreshed and locked with it.
    EXPECT_EQ(TypeValue(L"A", L"长度"), L"600");
    EXPECT_EQ(TypeValue(L"A", L"数量"), L"6");
    EXPECT_EQ(S(Text(dialog, row, 1)), "600.000000");
    EXPECT_EQ(Flags(dialog, row, 1), kNone);

    ChooseLink(dialog, row, QStringLiteral("深度"));
    // Choosing another entry replaces the link; the former one to 宽度 is gone without having been
    // cleared first.
    EXPECT_EQ(Links(L"A"), L"长度<-深度");
    EXPECT_EQ(TypeValue(L"A", L"长度"), L"400");

    ChooseLink(dialog, row, QString());
    EXPECT_EQ(Links(L"A"), L"");
    // The type keeps the value the link gave it, now its own to edit.
    EXPECT_EQ(TypeValue(L"A", L"长度"), L"400");
    EXPECT_EQ(S(Text(dialog, row, 1)), "400.000000");
    // After the link is cleared the cell can be edited again, but with just these two flags and
    // not the full default set of an untouched cell.
    EXPECT_EQ(Flags(dialog, row, 1), Qt::ItemIsEditable | Qt::ItemIsEnabled);
    EXPECT_FALSE(InstanceTypeOf(L"A")->GetParameterById(InstanceTypeOf(L"A")->GetAllParameters()[0]->GetParameterDefinitionId())->IsBoundParameter());
    // The rollback takes back every step of the test, the saved 6 included, so the type is at 12
    // again and has no link.
    op->Rollback();
    EXPECT_EQ(TypeValue(L"A", L"长度"), L"12");
    EXPECT_EQ(Links(L"A"), L"");
}

TEST_F(FamilyTypeEditDlgTest, LinksOfferTheMainFamilysParametersOfTheSameUnitType) {
    FamilyTypeEditDlg dialog;
    dialog.InitData(m_pFamily, Type(L"A"));
    struct Case {
        const wchar_t* parameter;
        QStringList choices;
    };
    // A list starts with the empty entry, which means no link and is the one selected at first, so
    // the parameters offered count from index 1.
    const Case cases[] = {
        {L"长度", {QString(), QStringLiteral("宽度"), QStringLiteral("深度")}},
        {L"角度", {QString(), QStringLiteral("开启角")}},
        {L"材质", {QString(), QStringLiteral("说明")}},
        // Integers and texts have no unit: the same unit type.
        {L"数量", {QString(), QStringLiteral("说明")}},
    };
    for (const Case& c : cases) {
        QTableWidgetItem* p = Table(dialog)->item(RowOf(c.parameter), 3);
        EXPECT_EQ(p->data(TableItemDelegate::kListRole).toStringList(), c.choices) << S(c.parameter);
        EXPECT_EQ(p->data(TableItemDelegate::kIndexRole).toInt(), 0) << S(c.parameter);
        EXPECT_TRUE(p->flags() & Qt::ItemIsEnabled) << S(c.parameter);
    }
}

TEST_F(FamilyTypeEditDlgTest, OutsideAFamilyDocumentNothingCanBeLinked) {
    // The fixture's family lives in a family document, so this test builds a small family by hand
    // in a project document.
    IDocument* pProject = IDocumentManager::Get()->CreateDocument(L"项目");
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pProject, L"prepare");
    Family* pFamily = fixtures::Add<Family>(pProject, L"桌子");
    FamilyParameterDefinition* pLength = fixtures::Add<FamilyParameterDefinition>(pProject, L"长度");
    pLength->SetParameterKind(FamilyParameterKind_Length);
    // Ties the definition to the family. The next one is left without a family and so belongs to
    // the document itself, which is why the table is expected to have a single row.
    pLength->SetFamilyId(pFamily->GetElementId());
    // A parameter of the document's own, which a project does not offer as a link.
    fixtures::Add<FamilyParameterDefinition>(pProject, L"宽度")->SetParameterKind(FamilyParameterKind_Length);
    pFamily->AddFamilyType(L"A", {{L"长度", L"12"}});
    ASSERT_TRUE(op->Commit());

    FamilyTypeEditDlg dialog;
    dialog.InitData(pFamily, pFamily->GetFamilyTypeByName(L"A"));
    ASSERT_EQ(Table(dialog)->rowCount(), 1);
    QTableWidgetItem* p = Table(dialog)->item(0, 3);
    // The empty entry is all that remains, and the cell is disabled, whereas in a family document
    // 长度 is offered 宽度 and 深度.
    EXPECT_EQ(p->data(TableItemDelegate::kListRole).toStringList(), QStringList({QString()}));
    EXPECT_FALSE(p->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(S(Text(dialog, 0, 1)), "12.000000");
    IDocumentManager::Get()->CloseDocument(pProject);
}

TEST_F(FamilyTypeEditDlgTest, SwitchingTypesWritesTheShownOneFirstAndSwitchingBackShowsIt) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pHost, L"the action's");
    FamilyTypeEditDlg dialog;
    dialog.InitData(m_pFamily, Type(L"A"));
    // Sets the text of the cell alone. Nothing is saved yet; the switch of types below is what
    // writes it.
    Table(dialog)->item(RowOf(L"角度"), 1)->setText(QStringLiteral("60"));
    QComboBox* pBox = dialog.GetForm()->typecomboBox;
    // Qt sends the signal for the changed index during this call, so the save of A and the refill
    // of the table are over when it returns. The index is searched by name, so the test does not
    // depend on the order of the entries.
    pBox->setCurrentIndex(pBox->findText(QStringLiteral("B")));
    EXPECT_EQ(dialog.GetCurrentFamilyType(), Type(L"B"));
    EXPECT_EQ(TypeValue(L"A", L"角度"), L"60");
    EXPECT_EQ(InstanceValue(L"A", L"角度"), L"60");
    EXPECT_EQ(S(Text(dialog, RowOf(L"角度"), 1)), "45.000000");
    pBox->setCurrentIndex(pBox->findText(QStringLiteral("A")));
    // The table was refilled with B's 45 in between, so this 60 has been read back from the type
    // and is not a leftover of the typed text, which had no decimals.
    EXPECT_EQ(S(Text(dialog, RowOf(L"角度"), 1)), "60.000000");
    // Switching back saves the shown type too. B must keep its 45, which proves that A's 60 was
    // not written to the wrong type.
    EXPECT_EQ(TypeValue(L"B", L"角度"), L"45");
    op->Rollback();
}
