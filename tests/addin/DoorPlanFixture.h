// A new door family shown in the plan of its level, with three free model lines and the readers the
// tests of its editing and annotation tools share.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NewFamilyFixture.h"
#include "common/PlayJournal.h"
#include "tfam/Dimension.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/ActionManager.h"
#include "vexa/Dimension.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/ModelElements.h"
#include "vexa/ReferenceElements.h"
#include "vexa/ViewInput.h"
#include "vexa/ZmModelViewUtil.h"

/*! A new door family in the plan of its level, with three free model lines: A from (0,0) to
    (1000,0), B parallel to it at y = 500, C across them along Y. */
class DoorPlanTest : public NewFamilyTest {
protected:
    void SetUp() override {
        NewFamilyTest::SetUp();
        m_pView = NewDoorFamilyInLevelPlan();
        ASSERT_NE(m_pView, nullptr);
        m_pDoc = CurrentDocument();
        for (const tfam::FamMultiDistanceDimension* p : m_pDoc->GetElementsOf<tfam::FamMultiDistanceDimension>())
            m_templateDimensions.push_back(p->GetElementId());
        m_a = DrawLine({0, 0, 0}, {1000, 0, 0});
        m_b = DrawLine({0, 500, 0}, {1000, 500, 0});
        m_c = DrawLine({1500, -200, 0}, {1500, 800, 0});
        ASSERT_TRUE(m_a.IsValid() && m_b.IsValid() && m_c.IsValid());
        vexa::DebugMessageMgr::GetDebugMessageMgr()->Clear();
    }

    vexa::ElementId DrawLine(const vexa::Vector3d& start, const vexa::Vector3d& end) {
        const size_t before = m_pDoc->GetElementsOf<vexa::IModelLine>().size();
        if (!Run(L"famDrawStraightModelLineCmd")) return vexa::ElementId();
        vexa::ViewInput::Click(m_pView, start);
        vexa::ViewInput::Click(m_pView, end);
        vexa::IActionManager::Get()->PopAllActions();
        const std::vector<vexa::IModelLine*> lines = m_pDoc->GetElementsOf<vexa::IModelLine>();
        return lines.size() == before + 1 ? lines.back()->GetElementId() : vexa::ElementId();
    }
    vexa::OwnerPtr<vexa::IGraphicsNodeReference> CurveOf(const vexa::ElementId& id, int type = vexa::GNRT_Node) const {
        const vexa::IGraphicsElementShape* pShape = m_pDoc->GetElement(id)->GetElementModelShape();
        vexa::OwnerPtr<vexa::IGraphicsNodeReference> op = vexa::IGraphicsNodeReference::CreateInShape(*pShape, {0});
        if (op) op->SetGraphicsNodeReferenceType(type);
        return op;
    }
    vexa::ElementId PlaneNamed(const std::wstring& name) const {
        for (vexa::IReferencePlane* pPlane : m_pDoc->GetElementsOf<vexa::IReferencePlane>())
            if (pPlane->GetBasicInformation()->GetName() == name) return pPlane->GetElementId();
        return vexa::ElementId();
    }
    vexa::OwnerPtr<vexa::IGraphicsNodeReference> TraceOf(const vexa::ElementId& planeId) const {
        return vexa::IGraphicsNodeReference::Create(planeId, {vexa::IReferencePlane::TraceNodeId});
    }
    // The dimensions the test made, without the template's height dimension.
    std::vector<tfam::FamMultiDistanceDimension*> Dimensions() const { return DimensionsOf(m_pDoc); }
    std::vector<tfam::FamMultiDistanceDimension*> DimensionsOf(vexa::IDocument* pDoc) const {
        std::vector<tfam::FamMultiDistanceDimension*> own;
        for (tfam::FamMultiDistanceDimension* p : pDoc->GetElementsOf<tfam::FamMultiDistanceDimension>())
            if (std::find(m_templateDimensions.begin(), m_templateDimensions.end(), p->GetElementId()) ==
                m_templateDimensions.end())
                own.push_back(p);
        return own;
    }
    double LineY(const vexa::ElementId& id) const {
        const auto* pLine = dynamic_cast<const vexa::ICurveElement*>(m_pDoc->GetElement(id));
        return pLine->GetCurve().GetCurve3d(m_pDoc)->GetStartPoint().Y();
    }
    fixtures::Replay Play(const std::wstring& text) const { return fixtures::PlayJournal(text, *m_folders / L""); }
    vexa::Coordinate3d WorkPlane() const { return vexa::ZmModelViewUtil::GetWorkPlaneCoordinate(m_pView->GetModelView()); }
    // Creates in a transaction, kept only when something was made.
    tfam::FamMultiDistanceDimension* Create(const vexa::IGraphicsNodeReference* pFirst, const vexa::IGraphicsNodeReference* pSecond) {
        vexa::OwnerPtr<vexa::IUserTransaction> op = vexa::IUserTransaction::Create(m_pDoc, L"dimension");
        tfam::FamMultiDistanceDimension* p = vexa::IDimension::CreateDimension(
            m_pDoc, m_pView->GetModelViewId(), WorkPlane(), pFirst, pSecond, vexa::Vector3d(500, 250, 0), 0);
        if (p) op->Commit();
        else op->Rollback();
        return p;
    }

    /*! A box on the level, 600 wide (x 2000 to 2600), 400 deep (y 1000 to 1400), from 0 to 300
        high; its left and right side faces. */
    tfam::FamExtrusion* Box(vexa::GraphicsNodeIdPath& left, vexa::GraphicsNodeIdPath& right) {
        vexa::OwnerPtr<vexa::IUserTransaction> op = vexa::IUserTransaction::Create(m_pDoc, L"box");
        const vexa::ElementId plane = tfam::FamSketchPlane::Create(m_pDoc, vexa::Coordinate3d())->GetElementId();
        const vexa::ElementId sketch = tfam::FamSketch::Create(m_pDoc, plane)->GetElementId();
        const vexa::Vector3d c[] = {{2000, 1000, 0}, {2600, 1000, 0}, {2600, 1400, 0}, {2000, 1400, 0}};
        std::vector<vexa::ElementId> sides;
        for (int i = 0; i < 4; ++i)
            sides.push_back(tfam::Fam2DSketchLine::Create(m_pDoc, sketch, plane, c[i], c[(i + 1) % 4], 0)->GetElementId());
        tfam::FamExtrusion* pBox = tfam::FamExtrusion::Create(m_pDoc, sketch, 0, 300);
        if (!pBox || !op->Commit()) return nullptr;
        auto face = [&](const vexa::ElementId& side) {
            return vexa::GraphicsNodeIdPath{tfam::TopologyNames::BodyNodeId,
                                      pBox->GetTopologyNames().Find(L"side:" + std::to_wstring(side.AsInt64()))};
        };
        right = face(sides[1]);
        left = face(sides[3]);
        return pBox;
    }
    // A face of a form, as a pick hands it over: with the face it hit.
    vexa::OwnerPtr<vexa::IGraphicsNodeReference> FaceOf(const vexa::ElementId& formId,
                                                         const vexa::GraphicsNodeIdPath& path) const {
        vexa::OwnerPtr<vexa::IGraphicsNodeReference> op = vexa::IGraphicsNodeReference::Create(formId, path);
        if (const vexa::IGraphicsNode* pNode = op ? vexa::GNodeReferenceUtil::GetModelGNode(m_pDoc, *op) : nullptr)
            op->SetIntersectGraphicsNode(pNode->Clone());
        return op;
    }

    vexa::IDocument* m_pDoc = nullptr;
    vexa::IUiView* m_pView = nullptr;
    // The template's own dimensions (its height), left out of Dimensions().
    std::vector<vexa::ElementId> m_templateDimensions;
    vexa::ElementId m_a, m_b, m_c;
};
