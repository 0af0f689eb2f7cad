// The steps of the editing services that the transform, mirror, alignment and array services
// share: moving or transforming one element as MoveUtils and RotateUtils do, without the solve.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Matrix4d.h"

namespace tfam {
class FamForm;
}

namespace vexa {

class ICurveElement;
class IDocument;
class IElement;

namespace editing {

// One element moved as MoveUtils::MoveElements moves it; constraints and dimensions stay.
bool MoveElement(IDocument* pDocument, IElement* pElement, const Vector3d& vector, std::wstring* pErrorText);
// One element under a rigid transform, as RotateUtils::RotateElements turns it.
bool TransformElement(IDocument* pDocument, IElement* pElement, const Matrix4d& matrix, std::wstring* pErrorText);
// A curve element's curve under the transform, kept on its plane.
bool TransformCurveElement(ICurveElement* pCurveElement, const IDocument* pDocument, const Matrix4d& matrix,
                           std::wstring* pErrorText);
// The sketch planes and 3D path curves a form is made of, its members' too.
void FormParts(const IDocument* pDocument, const tfam::FamForm* pForm, std::set<ElementId>& planes,
               std::set<ElementId>& curves);
// The ids each there and editable by the verb, without repeats, a wall's hosted instances added.
bool CheckEditIds(IDocument* pDocument, const std::vector<ElementId>& ids, const std::wstring& verb,
                  std::vector<ElementId>& edited, std::wstring* pErrorText);

}  // namespace editing
}  // namespace vexa
