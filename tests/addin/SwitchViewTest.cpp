/*
 * Checks how the application goes to another model view: the request that carries an element id,
 * and the dialog in which the view is picked from a list. The request tests build a document with
 * one view shown, switch parts of the host off, execute the request, then compare the warnings and
 * the view that is current afterwards. The dialog tests fill the list with model views, work
 * widgets found by object name, and read the result code and GetSelectedViewId. The host state is
 * global, so the request loops call Testing::ResetHostState before they build a new document.
 */
#include <QCoreApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "Actions/SwitchViewActionRequest.h"
#include "ShellFixture.h"
#include "ryx/Ryx.h"
#include "ui/SwitchViewDlg.h"
#include "vexa/Document.h"
#include "vexa/TitleBar.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

// A family-like document with a plan view shown and current, and a second view to switch to.
struct SwitchFixture {
    Testing::ViewFixture shown;
    // Gets a model view but no UI view in the fixture, so the first switch to it has to open one.
    IModelView* pTarget = nullptr;
};

// The plan is activated last, after the target was added, so that a request which does nothing
// leaves the plan current and the table can tell that from a switch.
SwitchFixture MakeSwitchFixture() {
    SwitchFixture f;
    f.shown = Testing::CreateDocumentWithView(L"doc", L"QDVI_BaseLevel", 0, L"标高 1");
    f.pTarget = Testing::AddModelView(f.shown.pDocument, L"QDVI_3D", 0, L"三维");
    IUiDocumentViewManager::Get()->ActivateUiView(f.shown.pUiView);
    return f;
}

// Null when no UI view is current, which lets a row expect "nothing is open" as well as a certain
// view. It goes through the view manager, so the manager must be available when this is called.
IModelView* CurrentModelView() {
    IUiView* pView = IUiDocumentViewManager::Get()->GetCurrentUiView();
    return pView ? pView->GetModelView() : nullptr;
}

}  // namespace

class SwitchViewRequestTest : public HostTest {};

// Runs one request per row against a host with some parts taken away. The two rows with id -1
// expect silence; the first of them does so with manager, main window and current view all
// missing, which shows that the id is tested before any of these is looked up. Id 0 gets no such
// exemption: it is looked up, finds no view and warns.
TEST_F(SwitchViewRequestTest, RequestTable) {
    enum class Id { Target, MinusOne, Zero, NoView };
    struct Case {
        const char* name;
        bool newUi;
        Id id;
        bool viewManager;
        bool mainWindow;
        bool currentView;
        const wchar_t* warning;  // the one warning expected, or null for none
        bool switches;
    };
    const Case cases[] = {
        {"classic switch", false, Id::Target, true, true, true, nullptr, true},
        {"new-UI switch", true, Id::Target, true, true, true, nullptr, true},
        {"id -1 is ignored", true, Id::MinusOne, false, false, false, nullptr, false},
        {"id -1 is ignored, classic", false, Id::MinusOne, true, true, true, nullptr, false},
        {"id 0 is carried out", true, Id::Zero, true, true, true, L"pView为空？", false},
        {"no view manager", true, Id::Target, false, true, true, L"pUiDocmentViewManager为空？", false},
        {"no view manager, classic", false, Id::Target, false, true, true, L"pUiDocmentViewManager为空？", false},
        {"new UI, no current UI document", true, Id::Target, true, true, false, L"pUiDoc为空，无法切换视图。", false},
        {"new UI, id names no model view", true, Id::NoView, true, true, true, L"pView为空？", false},
        {"classic, no main window", false, Id::Target, true, false, true, L"pUIMainWnd为空，无法切换视图。", false},
        {"classic, no current UI document", false, Id::Target, true, true, false, L"pUIMainWnd为空，无法切换视图。",
         false},
        // The main window is no concern of the new UI.
        {"new UI without main window", true, Id::Target, true, false, true, nullptr, true},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        SwitchFixture f = MakeSwitchFixture();
        // Has to come before the manager is made unavailable below, because closing the views
        // needs the manager itself.
        if (!c.currentView) IUiDocumentViewManager::Get()->CloseAll();
        Testing::SetNewUiEnabled(c.newUi);
        Testing::SetUiDocumentViewManagerAvailable(c.viewManager);
        Testing::SetMainWindowAvailable(c.mainWindow);
        // The target's id is the default; the three special ids replace it. For example, NoView
        // asks for 999, an id that the small fixture gives to no model view, and so ends in the
        // same warning as id 0.
        int64_t id = f.pTarget->GetElementId().AsInt64();
        if (c.id == Id::MinusOne) id = -1;
        if (c.id == Id::Zero) id = 0;
        if (c.id == Id::NoView) id = 999;

        SwitchViewActionRequest(ElementId(id)).Execute();

        // The whole list is compared, so a second warning fails a row just as a missing one does.
        const std::vector<std::wstring> expected =
            c.warning ? std::vector<std::wstring>{c.warning} : std::vector<std::wstring>{};
        EXPECT_EQ(Warnings(), expected) << c.name;
        // The checks below ask the manager for the current view, so it is put back first, also for
        // the rows that ran the request without it.
        Testing::SetUiDocumentViewManagerAvailable(true);
        if (c.switches) {
            EXPECT_EQ(CurrentModelView(), f.pTarget) << c.name;
            // The target must open inside the UI document that was there before; a switch that
            // made a second UI document for the same document would pass the line above and fail
            // here.
            EXPECT_EQ(IUiDocumentViewManager::Get()->GetCurrentUiView()->GetUiDocument(), f.shown.pUiDocument) << c.name;
        } else if (c.currentView) {
            // A request that was refused must leave the plan current, not merely avoid the target.
            EXPECT_EQ(CurrentModelView(), f.shown.pModelView) << c.name;
        } else {
            EXPECT_EQ(CurrentModelView(), nullptr) << c.name;
        }
    }
}

// Goes target, plan, target. The first request has to open a UI view, the other two find one
// already there, so the count ends at 2; a request that opened a view each time would end at 4.
TEST_F(SwitchViewRequestTest, AnOpenViewIsReusedAndANewOneOpenedOnce) {
    for (bool newUi : {false, true}) {
        Testing::ResetHostState();
        Testing::SetNewUiEnabled(newUi);
        SwitchFixture f = MakeSwitchFixture();
        SwitchViewActionRequest(f.pTarget->GetElementId()).Execute();
        SwitchViewActionRequest(f.shown.pModelView->GetElementId()).Execute();
        SwitchViewActionRequest(f.pTarget->GetElementId()).Execute();
        EXPECT_EQ(CurrentModelView(), f.pTarget) << newUi;
        // The shown view kept its UI view; the target got exactly one, with an empty tag.
        ASSERT_EQ(f.shown.pUiDocument->GetAllUiViews().size(), 2u) << newUi;
        // The UI views come in the order they were created: the fixture's at index 0, the one
        // opened by the first request at index 1. Comparing the pointer shows that the plan's UI
        // view was reused and not closed and reopened.
        EXPECT_EQ(f.shown.pUiDocument->GetAllUiViews()[0], f.shown.pUiView) << newUi;
        EXPECT_EQ(f.shown.pUiDocument->GetAllUiViews()[1]->GetTag(), L"") << newUi;
        EXPECT_TRUE(Warnings().empty()) << newUi;
    }
}

// Supplies a document to create model views in, and finds the dialog's widgets by object name.
// Renaming a widget in the form therefore makes List or Button return null here.
class SwitchViewDlgTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        m_pDoc = IDocumentManager::Get()->CreateDocument(L"doc");
    }
    IModelView* View(const wchar_t* type, const wchar_t* name) { return Testing::AddModelView(m_pDoc, type, 0, name); }
    static QListWidget* List(SwitchViewDlg& dlg) { return dlg.findChild<QListWidget*>(QStringLiteral("m_viewList")); }
    static QPushButton* Button(SwitchViewDlg& dlg, const char* name) {
        return dlg.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static QStringList Rows(SwitchViewDlg& dlg) {
        QStringList rows;
        for (int i = 0; i < List(dlg)->count(); ++i) rows << List(dlg)->item(i)->text();
        return rows;
    }

    IDocument* m_pDoc = nullptr;
};

// Pins the layout item by item, on a dialog with no views. The counts are asserted before the
// items are read, because itemAt gives null beyond the end and the next call would go through it.
TEST_F(SwitchViewDlgTest, TheForm) {
    SwitchViewDlg dlg({});
    EXPECT_EQ(dlg.objectName(), "SwitchViewDlg");
    EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dlg.size(), QSize(310, 300));
    EXPECT_EQ(dlg.windowTitle(), QString::fromWCharArray(L"转到视图"));
    EXPECT_TRUE(dlg.property("use_trax_title").toBool());
    EXPECT_EQ(dlg.styleSheet(), ZmStyleSheetHelper::Instance()->GetCurrentStyleData());

    auto* pLayout = qobject_cast<QVBoxLayout*>(dlg.layout());
    ASSERT_NE(pLayout, nullptr);
    EXPECT_EQ(pLayout->objectName(), "verticalLayout");
    EXPECT_EQ(pLayout->contentsMargins(), QMargins(0, 0, 0, 10));
    ASSERT_EQ(pLayout->count(), 3);
    auto* pTitle = qobject_cast<ZmTitleBar*>(pLayout->itemAt(0)->widget());
    ASSERT_NE(pTitle, nullptr);
    EXPECT_EQ(pTitle->objectName(), "trax_title");
    EXPECT_EQ(pTitle->text(), QString::fromWCharArray(L"转到视图"));
    EXPECT_EQ(pTitle->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(pTitle->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    // isHidden tells whether a widget was hidden explicitly. isVisible would not do: the dialog is
    // not shown here, so it would be false for the close button too.
    for (const char* hidden : {"trax_title_icon", "trax_title_min", "trax_title_max"})
        EXPECT_TRUE(pTitle->findChild<QWidget*>(QString::fromLatin1(hidden))->isHidden()) << hidden;
    EXPECT_FALSE(pTitle->findChild<QWidget*>(QStringLiteral("trax_title_close"))->isHidden());

    EXPECT_EQ(pLayout->itemAt(1)->layout()->objectName(), "horizontalLayout_2");
    EXPECT_EQ(pLayout->itemAt(1)->layout()->contentsMargins().left(), 10);
    EXPECT_EQ(pLayout->itemAt(1)->layout()->contentsMargins().right(), 10);
    EXPECT_EQ(pLayout->itemAt(1)->layout()->itemAt(0)->widget(), List(dlg));
    QLayout* pButtons = pLayout->itemAt(2)->layout();
    EXPECT_EQ(pButtons->objectName(), "horizontalLayout");
    EXPECT_EQ(pButtons->contentsMargins().right(), 10);
    ASSERT_EQ(pButtons->count(), 3);
    // The spacer comes first and takes up the free width, which pushes the two buttons to the
    // right edge.
    ASSERT_NE(pButtons->itemAt(0)->spacerItem(), nullptr);
    EXPECT_EQ(pButtons->itemAt(0)->spacerItem()->sizeHint(), QSize(40, 20));
    EXPECT_EQ(pButtons->itemAt(1)->widget(), Button(dlg, "m_bnOpenView"));
    EXPECT_EQ(pButtons->itemAt(2)->widget(), Button(dlg, "m_bnCancel"));
    EXPECT_EQ(Button(dlg, "m_bnOpenView")->text(), QString::fromWCharArray(L"打开视图"));
    EXPECT_EQ(Button(dlg, "m_bnCancel")->text(), QString::fromWCharArray(L"取消"));
}

// Three entries give two rows and one warning. From the null on, row and input index differ: the
// 3D view is entry 2 but row 1. That is why the row carries the element id under Qt::UserRole and
// the choice is read from there.
TEST_F(SwitchViewDlgTest, RowsSkipANullEntryAndOpenTheCurrentOne) {
    IModelView* pPlan = View(L"QDVI_BaseLevel", L"标高 1");
    IModelView* p3D = View(L"QDVI_3D", L"三维");
    SwitchViewDlg dlg({pPlan, nullptr, p3D});
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"pView指针怎么会是null？"}));
    EXPECT_EQ(Rows(dlg), QStringList({QString::fromWCharArray(L"楼层平面 - 标高 1"),
                                      QString::fromWCharArray(L"三维视图 - 三维")}));
    EXPECT_EQ(List(dlg)->item(1)->data(Qt::UserRole).toLongLong(), p3D->GetElementId().AsInt64());
    EXPECT_EQ(List(dlg)->currentRow(), 0);

    List(dlg)->setCurrentRow(1);
    Button(dlg, "m_bnOpenView")->click();
    // No exec is needed: click runs the handler at once, and the result code can be read straight
    // afterwards.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetSelectedViewId(), p3D->GetElementId());
}

TEST_F(SwitchViewDlgTest, ExecAnswersAcceptedOnOpenAndRejectedOnCancelOrClose) {
    IModelView* pPlan = View(L"QDVI_BaseLevel", L"标高 1");
    struct Case {
        const char* name;
        bool empty;
        const char* button;  // in the dialog, or in its title bar
        int result;
    };
    const Case cases[] = {{"open", false, "m_bnOpenView", QDialog::Accepted},
                          {"cancel", false, "m_bnCancel", QDialog::Rejected},
                          {"title-bar close", false, "trax_title_close", QDialog::Rejected},
                          {"cancel on an empty list", true, "m_bnCancel", QDialog::Rejected}};
    for (const Case& c : cases) {
        SwitchViewDlg dlg(c.empty ? std::vector<IModelView*>{} : std::vector<IModelView*>{pPlan});
        auto* pButton = dlg.findChild<QPushButton*>(QString::fromLatin1(c.button));
        ASSERT_NE(pButton, nullptr) << c.name;
        // Queued, so that the click is delivered once exec has started its event loop. A direct
        // click would come before exec, which resets the result code and would then wait for input
        // without end.
        QMetaObject::invokeMethod(pButton, "click", Qt::QueuedConnection);
        EXPECT_EQ(dlg.exec(), c.result) << c.name;
        // The plan's row is current from the start, yet after a rejection the answer must be the
        // default ElementId, so the id is taken over when the view is opened and not when a row
        // becomes current.
        EXPECT_EQ(dlg.GetSelectedViewId(), c.result == QDialog::Accepted ? pPlan->GetElementId() : ElementId())
            << c.name;
    }
}

TEST_F(SwitchViewDlgTest, OpenDoesNothingOnAnEmptyListOrANegativeId) {
    SwitchViewDlg empty({});
    EXPECT_EQ(List(empty)->currentRow(), -1);
    Button(empty, "m_bnOpenView")->click();
    EXPECT_NE(empty.result(), QDialog::Accepted);
    EXPECT_TRUE(Warnings().empty());

    // Declared before the dialog that is given its address, so it is destroyed after it.
    IModelView detached;  // in no document: its id is -1
    detached.SetName(L"游离");
    SwitchViewDlg dlg({&detached});
    // Shown first, so that isVisible below can prove that the refused click left the dialog open.
    dlg.show();
    Button(dlg, "m_bnOpenView")->click();
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"视图Id非法"}));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetSelectedViewId().AsInt64(), -1);
}

// Row 0 is current when the signal for row 1 arrives. With a real mouse the first click would
// already have moved the current row; sending the bare signal shows that the dialog goes by the
// item it is handed.
TEST_F(SwitchViewDlgTest, DoubleClickOpensTheRowClicked) {
    IModelView* pPlan = View(L"QDVI_BaseLevel", L"标高 1");
    IModelView* pElevation = View(L"ElevationViewType", L"北");
    SwitchViewDlg dlg({pPlan, pElevation});
    QListWidget* pList = List(dlg);
    ASSERT_EQ(pList->currentRow(), 0);
    // The list's own signal, for a row that is not the current one.
    emit pList->itemDoubleClicked(pList->item(1));
    EXPECT_EQ(pList->currentRow(), 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetSelectedViewId(), pElevation->GetElementId());
}

// Offsets count from the previous mouse position, not from the press: 500,500 to 530,490 gives
// 30,-10, and on to 535,495 gives 5,5. The dialog starts at 200,150 and so ends at 200+30+5 = 235
// and 150-10+5 = 145.
TEST_F(SwitchViewDlgTest, DraggingTheTitleBarMovesByTheReportedOffset) {
    SwitchViewDlg dlg({});
    dlg.move(200, 150);
    auto* pTitle = dlg.findChild<ZmTitleBar*>(QStringLiteral("trax_title"));
    std::vector<QPoint> offsets;
    QObject::connect(pTitle, &ZmTitleBar::moveRequested, [&](QPoint, QPoint offset) { offsets.push_back(offset); });
    // The local position stays the same in all events, so the offsets can come from the global
    // position alone.
    const QPoint local(20, 10);
    // A move names no button of its own and reports the held one in buttons; a release names the
    // button but no longer lists it as held. sendEvent delivers at once, so the event may live on
    // the stack.
    auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(pTitle, &event);
    };
    send(QEvent::MouseButtonPress, {500, 500}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {530, 490}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, {535, 495}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {535, 495}, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseMove, {600, 600}, Qt::NoButton, Qt::NoButton);  // not dragging: no move
    EXPECT_EQ(offsets, std::vector<QPoint>({QPoint(30, -10), QPoint(5, 5)}));
    EXPECT_EQ(dlg.pos(), QPoint(235, 145));
}
