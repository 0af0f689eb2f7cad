// A small family to load and place: one 100 x 50 x 20 box from the origin and the instance
// length parameter "长", saved to a file; on request the instance integer "数" and text "名" too.
#pragma once

#include <string>
#include <vector>

#include "common/FamilyFixtures.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/DocumentManager.h"

namespace fixtures {

// The family made from the sample family of that name, with more types when asked; false when the save fails.
inline bool SaveBoxFamily(const std::wstring& name, const std::wstring& path,
                          const std::vector<std::wstring>& moreTypes = {}, bool integerAndText = false) {
    using namespace vexa;
    SampleFamily f = CreateSampleFamily(name);
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(f.pDocument, L"box");
        FamilyParameterDefinition* pLength = Add<FamilyParameterDefinition>(f.pDocument, L"长");
        pLength->SetParameterKind(FamilyParameterKind_Length);
        pLength->SetValueText(L"100");
        pLength->SetIsInstance(true);
        if (integerAndText) {
            FamilyParameterDefinition* pCount = Add<FamilyParameterDefinition>(f.pDocument, L"数");
            pCount->SetParameterKind(FamilyParameterKind_Integer);
            pCount->SetValueText(L"1");
            pCount->SetIsInstance(true);
            Add<FamilyParameterDefinition>(f.pDocument, L"名")->SetIsInstance(true);
        }
        for (const std::wstring& type : moreTypes) Add<FamilyType>(f.pDocument, type)->SetFamilyParameter(L"宽度", L"600");
        const ElementId plane = tfam::FamSketchPlane::Create(f.pDocument, Coordinate3d())->GetElementId();
        const ElementId sketch = tfam::FamSketch::Create(f.pDocument, plane)->GetElementId();
        const Vector3d c[] = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}};
        for (int i = 0; i < 4; ++i) tfam::Fam2DSketchLine::Create(f.pDocument, sketch, plane, c[i], c[(i + 1) % 4], 0);
        tfam::FamExtrusion::Create(f.pDocument, sketch, 0, 20);
        op->Commit();
    }
    const bool saved = SaveFamily(f.pDocument, path);
    IDocumentManager::Get()->CloseDocument(f.pDocument);
    return saved;
}

}  // namespace fixtures
