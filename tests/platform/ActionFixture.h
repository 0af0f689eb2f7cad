// A clean host with one active view, and a small two-pick tool of the kind the view tools are.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "vexa/ActionBase.h"
#include "vexa/ActionManager.h"
#include "vexa/GCurveCreator.h"
#include "vexa/PickPointAction.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"
#include "vexa/ViewInput.h"

namespace actiontest {

inline std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& p : parts) text += (text.empty() ? "" : ", ") + p;
    return text;
}

// Casts each coordinate to a whole number, which drops the fraction towards zero: (10, 0.5, -2)
// gives "(10 0 -2)". Points that differ only by fractions therefore look equal in a log.
inline std::string Fmt(const vexa::Vector3d& p) {
    auto n = [](double v) { return std::to_string(static_cast<long long>(v)); };
    return "(" + n(p.X()) + " " + n(p.Y()) + " " + n(p.Z()) + ")";
}

/*! Picks a position, then a direction point with a rubber line from the position; cancelling the
    first pick ends it (finished), cancelling the second goes back to the first. */
class TwoPointTool : public vexa::ActionBase {
public:
    // The log must outlive the tool, since the destructor still writes to it.
    explicit TwoPointTool(std::vector<std::string>* pLog) : m_pLog(pLog) {}
    ~TwoPointTool() override { m_pLog->push_back("destroyed"); }

    void InitAction(vexa::IUiView*) override { StartFirst(); }

    // Both picks report here, and m_step tells which one has ended. The pick has by then written
    // its point or set m_cancelled through the pointers it was given, so the members are read and
    // not passed in.
    void OnChildActionFinished(vexa::IUiView*) override {
        if (m_step == 1) {
            if (m_cancelled) {
                m_pLog->push_back("first cancelled");
                // This only marks the tool; the host removes it after the handler has returned, so
                // members may still be used until then.
                MarkFinishStatus(vexa::AFS_Finished);
                return;
            }
            m_pLog->push_back("first " + Fmt(m_first));
            StartSecond();
            return;
        }
        if (m_cancelled) {
            m_pLog->push_back("second cancelled");
            StartFirst();
            return;
        }
        m_pLog->push_back("second " + Fmt(m_second));
        // Step 3 has no child pick. The tool stays on the stack until something ends it, and an
        // Escape now reaches the tool itself, which logs "cancel asked".
        m_step = 3;
        SetPromptMessage(L"done");
        if (onBothPoints) onBothPoints(*this);
    }

    // Enter is logged and taken; other keys, Escape among them, keep the base behaviour that
    // cancels the tool.
    bool OnKeyDown(vexa::IUiView* pView, int key) override {
        if (key != vexa::KeyCode::Enter) return ActionBase::OnKeyDown(pView, key);
        m_pLog->push_back("enter");
        return true;
    }

    void ActionCancelled() override {
        m_pLog->push_back("cancel asked");
        ActionBase::ActionCancelled();
    }

    int Step() const { return m_step; }
    std::function<void(TwoPointTool&)> onBothPoints;

private:
    void StartFirst() {
        m_step = 1;
        SetPromptMessage(L"first point");
        // The pick keeps pointers to these members, so the tool has to stay alive as long as its
        // child does.
        StartChildAction(vexa::IPickPointAction::Create({&m_first, &m_cancelled, &m_points}));
    }

    void StartSecond() {
        m_step = 2;
        SetPromptMessage(L"second point");
        // Runs while the cursor moves in the second pick and draws a line from m_first to the
        // cursor point q. It captures the tool, so it relies on the same lifetime as the pointers
        // do.
        auto rubberLine = [this](vexa::IUiView*, const vexa::Vector3d& q, const vexa::Vector3d&) {
            vexa::OwnerPtr<vexa::IGraphicsLine> opLine = vexa::GCurveCreator::CreateGLine(m_first, q);
            if (!opLine) return;  // onto the first point: the last line stays
            auto opShape = vexa::IGraphicsElementShape::Create(vexa::GraphicsRenderLayer::TransientObject);
            opShape->AddChild(std::move(opLine));
            DrawTempGraphicsElementShape(std::move(opShape));
        };
        vexa::OwnerPtr<vexa::IPickPointAction> opPick =
            vexa::IPickPointAction::Create({&m_second, &m_cancelled, &m_points}, rubberLine);
        // Set before the pick is moved into StartChildAction, after which opPick no longer owns
        // anything.
        opPick->SetBasePoint(m_first);
        StartChildAction(std::move(opPick));
    }

    std::vector<std::string>* m_pLog;
    int m_step = 0;
    vexa::Vector3d m_first;
    vexa::Vector3d m_second;
    bool m_cancelled = false;
    std::vector<vexa::Vector3d> m_points;
};

/*! Runs a function once, when the host executes it. */
class FunctionRequest : public vexa::IActionRequest {
public:
    // The function runs later than the code that posts it, so whatever it captures by reference
    // must still exist when the host executes the request.
    explicit FunctionRequest(std::function<void()> run) : m_run(std::move(run)) {}
    void Execute() override { m_run(); }

private:
    std::function<void()> m_run;
};

// Holds a fresh host with one active plan view and the log that the tools write to. Some tests
// call SetUp again in a loop to start each case from a new view, so it must stay callable more
// than once.
class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        vexa::Testing::ResetHostState();
        m_view = vexa::Testing::CreateDocumentWithView(L"doc", L"PlanViewType", 0, L"plan");
        vexa::IUiDocumentViewManager::Get()->ActivateUiView(m_view.pUiView);
    }
    // Runs before the members are destroyed, so a tool that the reset destroys can still write to
    // m_log.
    void TearDown() override { vexa::Testing::ResetHostState(); }

    static vexa::IActionManager* Actions() { return vexa::IActionManager::Get(); }
    // Returns a plain pointer to a tool that the action manager owns. It dangles once the tool has
    // ended, so tests use it only while the tool is on the stack.
    TwoPointTool* StartTwoPointTool() {
        auto op = vexa::NewOwnerPtr<TwoPointTool>(&m_log);
        TwoPointTool* p = op.get();
        Actions()->StartAction(std::move(op));
        return p;
    }
    void Click(double x, double y, double z) { vexa::ViewInput::Click(m_view.pUiView, {x, y, z}); }
    void Move(double x, double y, double z) { vexa::ViewInput::MovePoint(m_view.pUiView, {x, y, z}); }
    void Key(int key) { vexa::ViewInput::Key(m_view.pUiView, key); }
    std::string Log() const { return Join(m_log); }

    vexa::Testing::ViewFixture m_view;
    std::vector<std::string> m_log;
};

}  // namespace actiontest
