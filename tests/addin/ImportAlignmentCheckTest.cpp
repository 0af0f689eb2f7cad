// The model-line alignment check: straight sketch lines lying in a mapped reference plane are
// aligned to it, unless a dimension or their own sketch plane says otherwise.
#include <gtest/gtest.h>

#include <functional>

#include "ImportFoundationFixture.h"
#include "import/foundation/AlignOnModelLineReferencePlaneChecker.h"
#include "import/helper/DimensionHelper.h"
#include "import/helper/FormHelper.h"
#include "tfam/Constraint.h"
#include "tfam/Sketch.h"
#include "tfam/Solver.h"

using namespace vexa;

class ImportAlignmentCheckTest : public ImportFoundationTest {
protected:
    // A horizontal sketch at z = 0 and the vertical reference plane x = 100 (Revit id 10).
    void StartWithPlanes() {
        Start(L"常规构件", "");
        tfam::FamSketchPlane* pSketchPlane = tfam::FamSketchPlane::Create(m_pFamily, Coordinate3d());
        ASSERT_TRUE(pSketchPlane);
        tfam::FamSketch* pSketch = tfam::FamSketch::Create(m_pFamily, pSketchPlane->GetElementId());
        ASSERT_TRUE(pSketch);
        m_sketchPlane = pSketchPlane->GetElementId();
        m_sketch = pSketch->GetElementId();
        m_planeMap[10] = AddPlane(L"X100", Vector3d(100, 0, 0), Vector3d::UnitX(), 0)->GetElementId();
        m_records.clear();
        m_forms.clear();
        helper::DimensionHelper::Get()->Init(m_pFamily, &m_forms, &m_records);
    }
    // A sketch line recorded under the Revit id.
    ElementId AddLine(int64_t revitId, const Vector3d& start, const Vector3d& end) {
        tfam::Fam2DSketchLine* p = tfam::Fam2DSketchLine::Create(m_pFamily, m_sketch, m_sketchPlane, start, end, 0);
        if (!p) return ElementId();
        m_curveMap.emplace(revitId, p->GetElementId());
        return p->GetElementId();
    }
    void Check() {
        foundation::AlignOnModelLineReferencePlaneChecker(m_pFamily, m_xml, Helper(), helper::FormHelper::Get(),
                                                          helper::DimensionHelper::Get())
            .Do();
    }
    std::vector<const tfam::FamConstraint*> Alignments() const {
        std::vector<const tfam::FamConstraint*> found;
        for (const tfam::FamConstraint* p : m_pFamily->GetElementsOf<tfam::FamConstraint>())
            if (p->GetConstraintType() == tfam::ECT_Alignment) found.push_back(p);
        return found;
    }
    void AddDimension(int64_t id, std::vector<std::pair<int64_t, ReferenceKind>> references) {
        DimensionRecord record;
        record.id = id;
        for (const auto& r : references) {
            DimensionReference reference;
            reference.id = r.first;
            reference.kind = r.second;
            record.references.push_back(reference);
        }
        m_records.emplace(id, record);
    }

    ElementId m_sketchPlane, m_sketch;
    DimensionRecordMap m_records;
    PlaneDimensionedFormMap m_forms;
};

TEST_F(ImportAlignmentCheckTest, ALineInAVerticalPlaneIsAlignedAndFollowsIt) {
    StartWithPlanes();
    const ElementId line = AddLine(11, Vector3d(100, 0, 0), Vector3d(100, 60, 0));
    // A line elsewhere and a line along the plane but off it get nothing.
    AddLine(12, Vector3d(0, 0, 0), Vector3d(0, 60, 0));
    Check();
    const std::vector<const tfam::FamConstraint*> alignments = Alignments();
    ASSERT_EQ(alignments.size(), 1u);
    const std::vector<const IGraphicsNodeReference*> references = alignments[0]->GetReferenceObjects();
    ASSERT_EQ(references.size(), 2u);
    EXPECT_EQ(references[0]->GetElementId(), m_planeMap.at(10));
    EXPECT_EQ(references[1]->GetElementId(), line);
    EXPECT_EQ(alignments[0]->GetSketchId(), m_sketch);
    EXPECT_EQ(alignments[0]->GetSketchPlaneId(), m_sketchPlane);

    IElement* pPlane = m_pFamily->GetElement(m_planeMap.at(10));
    ASSERT_TRUE(MoveUtils::MoveElement(pPlane, Vector3d(50, 0, 0), nullptr));
    const std::vector<tfam::SolverReference> held = {tfam::SolverReference(m_planeMap.at(10), 0)};
    ASSERT_EQ(tfam::SolverHelper::SolveSketchOrDocument(m_pFamily, nullptr, nullptr, &held), tfam::SolveResult_Success);
    const auto* pLine = dynamic_cast<const tfam::FamSketchCurve*>(m_pFamily->GetElement(line));
    EXPECT_NEAR(pLine->GetStartPoint().X(), 150, 1e-6);
    EXPECT_NEAR(pLine->GetEndPoint().X(), 150, 1e-6);
}

TEST_F(ImportAlignmentCheckTest, WhatGetsNoAlignment) {
    using Build = std::function<void()>;
    struct Case {
        const char* what;
        Build build;
    };
    const Case cases[] = {
        {"a line dimensioned to the plane",
         [this]() {
             AddLine(11, Vector3d(100, 0, 0), Vector3d(100, 60, 0));
             AddDimension(1, {{11, ReferenceKind_ModelLine}, {10, ReferenceKind_ReferencePlane}});
         }},
        {"a line dimensioned to another parallel plane, not even to this one",
         [this]() {
             m_planeMap[20] = AddPlane(L"X300", Vector3d(300, 0, 0), Vector3d::UnitX(), 0)->GetElementId();
             AddLine(11, Vector3d(100, 0, 0), Vector3d(100, 60, 0));
             AddDimension(1, {{20, ReferenceKind_ReferencePlane}, {11, ReferenceKind_ModelLine}});
         }},
        {"an arc in the plane",
         [this]() {
             tfam::Fam2DSketchArc* p = tfam::Fam2DSketchArc::Create(m_pFamily, m_sketch, m_sketchPlane,
                                                                    Vector3d(100, 30, 0), Vector3d(100, 0, 0),
                                                                    Vector3d(100, 60, 0), true, 0);
             ASSERT_TRUE(p);
             m_curveMap.emplace(11, p->GetElementId());
         }},
        {"a plane that is the sketch's own",
         [this]() {
             m_planeMap.clear();
             m_planeMap[10] = AddPlane(L"Z0", Vector3d::Zero(), Vector3d::UnitZ(), 0)->GetElementId();
             AddLine(11, Vector3d(100, 0, 0), Vector3d(100, 60, 0));
         }},
        {"an end off the plane", [this]() { AddLine(11, Vector3d(100, 0, 0), Vector3d(100.001, 60, 0)); }},
        {"a reference line in the plane",
         [this]() {
             ReferenceLine* p = ReferenceLine::CreateAsStraightLine(m_pFamily, m_planeMap.at(10), Vector3d(100, 0, 0),
                                                                    Vector3d(100, 60, 0), 0);
             ASSERT_TRUE(p);
             m_curveMap.emplace(11, p->GetElementId());
         }},
        {"empty maps", [this]() { m_planeMap.clear(); }},
    };
    for (const Case& c : cases) {
        StartWithPlanes();
        c.build();
        Check();
        EXPECT_TRUE(Alignments().empty()) << c.what;
    }
    // A dimension to a plane across the line does not stop the alignment.
    StartWithPlanes();
    m_planeMap[30] = AddPlane(L"Y0", Vector3d::Zero(), Vector3d::UnitY(), 0)->GetElementId();
    AddLine(11, Vector3d(100, 0, 0), Vector3d(100, 60, 0));
    AddDimension(1, {{11, ReferenceKind_ModelLine}, {30, ReferenceKind_ReferencePlane}});
    Check();
    EXPECT_EQ(Alignments().size(), 1u);
}
