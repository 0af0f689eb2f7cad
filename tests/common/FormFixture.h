// A sample family to build forms in: element lookup by kind, work in one committed step, and
// rectangles drawn into new sketches.
#pragma once

#include <functional>
#include <vector>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "tfam/Constraint.h"
#include "tfam/Sketch.h"

namespace fixtures {

class FormFamilyTest : public HostFolderTest {
public:
    void SetUp() override {
        HostFolderTest::SetUp();
        f = CreateSampleFamily(L"forms");
    }
    vexa::IDocument* Doc() const { return f.pDocument; }
    template <class T>
    T* Get(const vexa::ElementId& id) const {
        vexa::IElement* p = Doc()->GetElement(id);
        return p ? p->QueryObject<T>() : nullptr;
    }
    // The work in one step, committed when it answers true.
    bool InTransaction(const std::function<bool()>& work) {
        vexa::OwnerPtr<vexa::IUserTransaction> op = vexa::IUserTransaction::Create(Doc(), L"form");
        if (!op || !work()) return false;
        return op->Commit();
    }
    /*! The rectangle [x0, x1] × [y0, y1] of a new sketch on z = 0, in the order bottom, right, top,
        left; with its corners held together by coincidences when asked. */
    std::vector<vexa::ElementId> Rectangle(vexa::ElementId& sketch, double x0, double y0, double x1, double y1,
                                           bool heldCorners = false) {
        using namespace vexa;
        const ElementId plane = tfam::FamSketchPlane::Create(Doc(), Coordinate3d())->GetElementId();
        sketch = tfam::FamSketch::Create(Doc(), plane)->GetElementId();
        const Vector3d corners[] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
        std::vector<ElementId> sides;
        for (int i = 0; i < 4; ++i)
            sides.push_back(
                tfam::Fam2DSketchLine::Create(Doc(), sketch, plane, corners[i], corners[(i + 1) % 4], 0)->GetElementId());
        for (int i = 0; i < 4 && heldCorners; ++i)
            tfam::ConstraintUtility::AddCoincidentConstraintOutOfSketch(
                Doc(), Coordinate3d(), sides[i], tfam::EDRT_EndPoint, tfam::FamSketchCurve::GetGraphicsNodeId(),
                sides[(i + 1) % 4], tfam::EDRT_StartPoint, tfam::FamSketchCurve::GetGraphicsNodeId());
        return sides;
    }

    SampleFamily f;
};

}  // namespace fixtures
