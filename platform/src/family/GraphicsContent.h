// The graphics content a new family or project document starts with.
#pragma once

namespace vexa {
class IDocument;
}  // namespace vexa

namespace tfam {

/*! Line types (solid, dashed, dash-dot), hatch patterns, material instances (one textured), a
    style and a material per category; in the open transaction. */
void AddGraphicsContent(vexa::IDocument* pDocument);

}  // namespace tfam
