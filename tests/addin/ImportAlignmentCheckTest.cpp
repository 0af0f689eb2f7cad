// The model-line alignment check: straight sketch lines lying in a mapped reference plane are
// aligned to it, unless a dimension or their own sketch plane says otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ImportFoundationFixture.h"
#include "import/foundation/AlignOnModelLineReferencePlaneChecker.h"
#include "import/helper/DimensionHelper.h"
#include "import/helper/FormHelper.h"
#include "tfam/Constraint.h"
#include "tfam/Sketch.h"
#include "tfam/Solver.h"

using namespace vexa;

// Runs the alignment checker on a family with one horizontal sketch and a few reference planes,
// then reads back the alignment constraints it created. A test first calls StartWithPlanes, then
// fills the plane, curve and dimension maps, which are keyed by Revit ids, then calls Check and
// looks at Alignments. The order matters because StartWithPlanes clears the dimension records and
// hands the addresses of the maps to the dimension helper, which is reached through a global
// accessor.
class ImportAlignmentCheckTest : public ImportFoundationTest {
protected:
    // A horizontal sketch at z = 0 and the vertical reference plane x = 100 (Revit id 10).
    void StartWithPlanes() {
        // Called again for each case in a loop, so the sketch and plane ids are taken anew on
        // every call.
        Start(L"常规构件", "");
        tfam::FamSketchPlane* pSketchPlane = tfam::FamSketchPlane::Create(m_pFamily, Coordinate3d());
        ASSERT_TRUE(pSketchPlane);
        tfam::FamSketch* pSketch = tfam::FamSketch::Create(m_pFamily, pSketchPlane->GetElementId());
        ASSERT_TRUE(pSketch);
        m_sketchPlane = pSketchPlane->GetElementId();
        m_sketch = pSketch->GetElementId();
        // The normal along x makes this the plane of the points with x = 100. A line in the sketch
        // lies in it when both ends have that x.
        m_planeMap[10] = AddPlane(L"X100", Vector3d(100, 0, 0), Vector3d::UnitX(), 0)->GetElementId();
        m_records.clear();
        m_forms.clear();
        // The helper receives addresses, and dimensions are added to m_records after this call.
        // The checker is therefore expected to see the records as they are when Check runs.
        helper::DimensionHelper::Get()->Init(m_pFamily, &m_forms, &m_records);
    }
    // A sketch line recorded under the Revit id.
    ElementId AddLine(int64_t revitId, const Vector3d& start, const Vector3d& end) {
        tfam::Fam2DSketchLine* p = tfam::Fam2DSketchLine::Create(m_pFamily, m_sketch, m_sketchPlane, start, end, 0);
        // An invalid id tells the caller that no line was made; nothing is mapped in that case.
        if (!p) return ElementId();
        m_curveMap.emplace(revitId, p->GetElementId());
        return p->GetElementId();
    }
    // Builds a new checker for every run from the family and the helpers. It returns nothing, so
    // results are read from the family afterwards.
    void Check() {
        foundation::AlignOnModelLineReferencePlaneChecker(m_pFamily, m_xml, Helper(), helper::FormHelper::Get(),
                                                          helper::DimensionHelper::Get())
            .Do();
    }
    // Keeps the order in which the family lists its constraints, which the full-scan test compares
    // too. Constraints of other types are left out.
    std::vector<const tfam::FamConstraint*> Alignments() const {
        std::vector<const tfam::FamConstraint*> found;
        for (const tfam::FamConstraint* p : m_pFamily->GetElementsOf<tfam::FamConstraint>())
            if (p->GetConstraintType() == tfam::ECT_Alignment) found.push_back(p);
        return found;
    }
    // Each pair is a Revit id and the kind of element it names. emplace keeps the first record, so
    // a second dimension needs an id of its own.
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

// Checks the constraint's content first and then its effect: after the plane moves, a solve has to
// bring the line along.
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
    // The plane comes first and the line second; the full-scan test reads its pairs in the same
    // order.
    EXPECT_EQ(references[0]->GetElementId(), m_planeMap.at(10));
    EXPECT_EQ(references[1]->GetElementId(), line);
    EXPECT_EQ(alignments[0]->GetSketchId(), m_sketch);
    EXPECT_EQ(alignments[0]->GetSketchPlaneId(), m_sketchPlane);

    IElement* pPlane = m_pFamily->GetElement(m_planeMap.at(10));
    ASSERT_TRUE(MoveUtils::MoveElement(pPlane, Vector3d(50, 0, 0), nullptr));
    // Holding the plane in place leaves the line as the part that moves. Without it the solver
    // could satisfy the alignment by moving the plane instead.
    const std::vector<tfam::SolverReference> held = {tfam::SolverReference(m_planeMap.at(10), 0)};
    ASSERT_EQ(tfam::SolverHelper::SolveSketchOrDocument(m_pFamily, nullptr, nullptr, &held), tfam::SolveResult_Success);
    const auto* pLine = dynamic_cast<const tfam::FamSketchCurve*>(m_pFamily->GetElement(line));
    // The plane went from x = 100 by 50 to 150, and both ends must be there, so the line stays
    // parallel to it.
    EXPECT_NEAR(pLine->GetStartPoint().X(), 150, 1e-6);
    EXPECT_NEAR(pLine->GetEndPoint().X(), 150, 1e-6);
}

// Each case changes one thing about a line that would otherwise be aligned, and the last block
// shows a dimension that changes nothing.
TEST_F(ImportAlignmentCheckTest, WhatGetsNoAlignment) {
    using Build = std::function<void()>;
    struct Case {
        const char* what;
        // Deferred as a function because the sketch and planes it uses are made anew by
        // StartWithPlanes just before it is called.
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
             // The line is 200 away from this plane, and the dimension doesn't mention the plane
             // at x = 100. The alignment to x = 100 is still left out, since a dimension to a
             // parallel plane already fixes the line in that direction.
             m_planeMap[20] = AddPlane(L"X300", Vector3d(300, 0, 0), Vector3d::UnitX(), 0)->GetElementId();
             AddLine(11, Vector3d(100, 0, 0), Vector3d(100, 60, 0));
             AddDimension(1, {{20, ReferenceKind_ReferencePlane}, {11, ReferenceKind_ModelLine}});
         }},
        {"an arc in the plane",
         [this]() {
             // Both ends, (100, 0) and (100, 60), lie in the plane but the curve between them
             // bulges out of it by its radius of 30, so testing the ends alone would not be
             // enough.
             tfam::Fam2DSketchArc* p = tfam::Fam2DSketchArc::Create(m_pFamily, m_sketch, m_sketchPlane,
                                                                    Vector3d(100, 30, 0), Vector3d(100, 0, 0),
                                                                    Vector3d(100, 60, 0), true, 0);
             // A failed assertion leaves this lambda and not the test, so the loop goes on with
             // Check.
             ASSERT_TRUE(p);
             m_curveMap.emplace(11, p->GetElementId());
         }},
        {"a plane that is the sketch's own",
         [this]() {
             // The line at z = 0 lies wholly in this plane, but so does the whole sketch. The
             // plane at x = 100 still exists in the family; it is taken out of the map so that it
             // can't be matched.
             m_planeMap.clear();
             m_planeMap[10] = AddPlane(L"Z0", Vector3d::Zero(), Vector3d::UnitZ(), 0)->GetElementId();
             AddLine(11, Vector3d(100, 0, 0), Vector3d(100, 60, 0));
         }},
        {"an end off the plane", [this]() { AddLine(11, Vector3d(100, 0, 0), Vector3d(100.001, 60, 0)); }},
        {"a reference line in the plane",
         [this]() {
             // It is mapped like a sketch line and has the same ends, so what sets it apart is its
             // element type.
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
    // The line runs along y, at right angles to this plane, so the dimension leaves its x free and
    // the plane at x = 100 is still aligned. The new plane gets no alignment itself, as the end at
    // y = 60 is off it.
    m_planeMap[30] = AddPlane(L"Y0", Vector3d::Zero(), Vector3d::UnitY(), 0)->GetElementId();
    AddLine(11, Vector3d(100, 0, 0), Vector3d(100, 60, 0));
    AddDimension(1, {{11, ReferenceKind_ModelLine}, {30, ReferenceKind_ReferencePlane}});
    Check();
    EXPECT_EQ(Alignments().size(), 1u);
}

// Planes in several directions, near each other, mapped twice, moved or deleted: each line gets
// the alignments a test of every line against every mapped plane gives, in the same order.
TEST_F(ImportAlignmentCheckTest, EachLineFindsThePlanesAFullScanFinds) {
    StartWithPlanes();
    m_planeMap.clear();
    // Makes (diagonal, diagonal, 0) a vector of length 1, as 0.5 + 0.5 = 1.
    const double diagonal = std::sqrt(0.5);
    struct PlaneRow {
        int64_t revitId;
        Vector3d origin;
        Vector3d normal;
    };
    // 10 and 11 are the same plane x = 50 with opposite normals and different origins. 12 is
    // 1.5e-9 beside them, just over the tolerance of 1e-9. 14 and 15 meet in the line x = 1e6 at z
    // = 0, far from the origin, where rounding is coarser. 17 is parallel to the sketch and must
    // be passed over.
    const PlaneRow planes[] = {
        {10, Vector3d(50, 0, 0), Vector3d::UnitX()},
        {11, Vector3d(50, 5, 0), Vector3d(-1, 0, 0)},
        {12, Vector3d(50 + 1.5e-9, 0, 0), Vector3d::UnitX()},
        {13, Vector3d::Zero(), Vector3d(diagonal, diagonal, 0)},
        {14, Vector3d(1e6, 0, 0), Vector3d(diagonal, 0, diagonal)},
        {15, Vector3d(1e6, 0, 0), Vector3d::UnitX()},
        {16, Vector3d(0, 30, 0), Vector3d::UnitY()},
        {17, Vector3d::Zero(), Vector3d::UnitZ()},
        {18, Vector3d::Zero(), Vector3d::UnitX()},
        {19, Vector3d(500, 0, 0), Vector3d::UnitX()},
    };
    for (const PlaneRow& row : planes)
        m_planeMap[row.revitId] = AddPlane(L"P" + std::to_wstring(row.revitId), row.origin, row.normal, 0)->GetElementId();
    // A second Revit id for the same element. A line in that plane is expected to get one
    // alignment for each of the two entries.
    m_planeMap[20] = m_planeMap.at(10);
    // The map keeps the id of the deleted plane, so looking it up gives no plane and the entry has
    // to be skipped.
    ASSERT_TRUE(m_pFamily->DeleteElement(m_planeMap.at(18)));
    // Moves x = 500 to x = 200. The line at 200 must match and the one at 500 must not, so
    // positions have to be read from the element as it is now.
    ASSERT_TRUE(MoveUtils::MoveElement(m_pFamily->GetElement(m_planeMap.at(19)), Vector3d(-300, 0, 0), nullptr));

    // The first line matches 10, 11 and 20. The second, at 0.75e-9 from both x = 50 and plane 12,
    // matches those and 12. The last starts in x = 50 but ends 3e-9 away, so it matches nothing.
    const std::pair<Vector3d, Vector3d> lines[] = {
        {Vector3d(50, 0, 0), Vector3d(50, 60, 0)},
        {Vector3d(50 + 0.75e-9, 0, 0), Vector3d(50 + 0.75e-9, 60, 0)},
        {Vector3d(10, -10, 0), Vector3d(-20, 20, 0)},
        {Vector3d(1e6, 0, 0), Vector3d(1e6, 60, 0)},
        {Vector3d(0, 30, 0), Vector3d(80, 30, 0)},
        {Vector3d(0, 0, 0), Vector3d(0, 60, 0)},
        {Vector3d(200, 0, 0), Vector3d(200, 60, 0)},
        {Vector3d(500, 0, 0), Vector3d(500, 60, 0)},
        {Vector3d(50, 0, 0), Vector3d(50 + 3e-9, 60, 0)},
    };
    std::vector<std::pair<ElementId, ElementId>> expected;
    int64_t revitId = 100;
    for (const auto& line : lines) {
        const ElementId lineId = AddLine(revitId++, line.first, line.second);
        ASSERT_TRUE(lineId.IsValid());
        // The ends are read back from the element, so the scan tests the stored coordinates and
        // not the ones passed in.
        const auto* pLine = dynamic_cast<const tfam::Fam2DSketchLine*>(m_pFamily->GetElement(lineId));
        for (const auto& entry : m_planeMap) {
            const auto* pPlane = dynamic_cast<const IReferencePlane*>(m_pFamily->GetElement(entry.second));
            // Drops entries without a plane and planes parallel to the sketch, which would
            // otherwise contain all the lines here.
            if (!pPlane || Vector3dUtils::IsParallel(pPlane->GetNormal(), Vector3d::UnitZ(), Constants::DOUBLE_EPS))
                continue;
            const Vector3d normal = pPlane->GetNormal().Normalized();
            // The distance from the plane, measured along its unit normal. The sign is dropped, so
            // opposite normals give the same answer.
            auto on = [&](const Vector3d& p) { return std::fabs((p - pPlane->GetOrigin()).Dot(normal)) <= 1e-9; };
            if (on(pLine->GetStartPoint()) && on(pLine->GetEndPoint())) expected.emplace_back(entry.second, lineId);
        }
    }
    // Guards against an empty comparison. By the table above 12 pairs are expected: 3, 4, 1, 2, 1
    // and 1 for the lines that match.
    ASSERT_GE(expected.size(), 9u);

    Check();
    std::vector<std::pair<ElementId, ElementId>> made;
    for (const tfam::FamConstraint* p : Alignments()) {
        const std::vector<const IGraphicsNodeReference*> references = p->GetReferenceObjects();
        ASSERT_EQ(references.size(), 2u);
        made.emplace_back(references[0]->GetElementId(), references[1]->GetElementId());
    }
    // Comparing the lists as they stand checks the order and the repeated pairs from the plane
    // mapped twice, not just which pairs exist.
    EXPECT_EQ(made, expected);
}
