// The reference-plane pass: each plane of the package becomes a template plane it matches or a new
// one, typed as the package asks; for windows and doors the wall planes move onto the wall faces.
#pragma once

#include <pugixml.hpp>

#include <string>

#include "import/foundation/referencePlane/IMatchedReferencePlaneFinder.h"
#include "vexa/Guid.h"

namespace helper {
class FoundationHelper;
}

namespace foundation {
namespace referencePlane {

class ReferencePlaneConverter {
public:
    // A new finder of the category's rules (the point family's for a category without its own).
    static vexa::OwnerPtr<IMatchedReferencePlaneFinder> CreateFinder(const vexa::UniIdentity& category);
    // The host reference type of a package "isRef" code.
    static int ConvertReferenceType(int isRef);

    // Reads the wall faces of windows and doors, then hands the finder its context.
    ReferencePlaneConverter(const vexa::UniIdentity& category, vexa::IDocument* pDocument, pugi::xml_node xml,
                            helper::FoundationHelper* pFoundationHelper, IMatchedReferencePlaneFinder* pFinder);

    // The pass over the section at the path; false when it ended early.
    bool Do(const std::wstring& sectionPath);

    void ReadWallPlanarFaces();
    // Maps each wall face (by assistId) to the plane moved onto it; faces with no plane stay unmapped.
    void AddWallPlanarFacePlanes();
    vexa::ElementId AdjustRefPlane2WallPlanarFace(const WallPlanarFace& face);
    const WallPlanarFaceMap& GetWallPlanarFaces() const { return m_wallPlanarFaces; }

private:
    const vexa::UniIdentity& m_category;
    vexa::IDocument* m_pDocument;
    pugi::xml_node m_xml;
    IMatchedReferencePlaneFinder* m_pFinder;
    helper::FoundationHelper* m_pFoundationHelper;
    WallPlanarFaceMap m_wallPlanarFaces;
};

}  // namespace referencePlane
}  // namespace foundation
