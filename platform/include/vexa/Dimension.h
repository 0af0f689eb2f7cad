// The host's dimension services: making a linear dimension between two picked references, and
// the graphics of such a dimension for previews and for its drawing.
#pragma once

#include <string>

#include "vexa/Category.h"
#include "vexa/Core.h"
#include "vexa/Element.h"
#include "vexa/Geometry.h"
#include "vexa/GraphicsElements.h"

namespace tfam {
class FamMultiDistanceDimension;
}

namespace vexa {

class IDocument;
class IModelView;
class IGraphicsNodeReference;
class IGraphicsElementShape;

class IDimension {
public:
    /*! A linear dimension between the two references (planes, lines, points on them) across the
        first one's direction in the work plane, its line through the position, in the open
        transaction; null with nothing made when a reference does not resolve, the directions
        are not parallel or both name the same thing. */
    static tfam::FamMultiDistanceDimension* CreateDimension(IDocument* pDocument, const ElementId& modelViewId,
                                                            const Coordinate3d& coordinate,
                                                            const IGraphicsNodeReference* pFirst,
                                                            const IGraphicsNodeReference* pSecond,
                                                            const Vector3d& position, int creationOption);
};

/*! The drawing of a linear dimension (witness lines, dimension line, value text), an element of
    its own owned by the dimension: made, saved, undone and deleted with it, redrawn when what it
    measures moves. */
class FamDimensionDrawing : public ElementOf<FamDimensionDrawing> {
public:
    static constexpr const wchar_t* KindName = L"FamDimensionDrawing";
    FamDimensionDrawing() : ElementOf(BuiltInCategoryUniIdentities::BICU_DIMENSION_TEXT) {}
    // The drawing of the dimension, drawn now; null when the document refuses.
    static FamDimensionDrawing* Create(IDocument* pDocument, const ElementId& dimensionId);

    const ElementId& GetDimensionId() const { return m_dimensionId; }
    bool SetDimensionId(const ElementId& id) { return SetField(m_dimensionId, id); }
    const IGraphicsElementShape* GetElementModelShape() const override { return m_graphics.Get(GetElementId()); }
    std::vector<ElementId> GetReferencedIds() const override;
    bool IsDeletedWithReferencedElement(const ElementId& id) const override { return id == m_dimensionId; }
    void Regenerate() override;

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    ElementId m_dimensionId;
    ElementGraphics m_graphics;
};

class DimensionUtils {
public:
    /*! Witness lines, dimension line and value text of the dimension the references would make,
        its line through the point; null where CreateDimension would refuse. The flags, extent,
        text and scale are accepted as callers pass them. */
    static OwnerPtr<IGraphicsElementShape> CreateGrep(const IDocument* pDocument, const IModelView* pModelView,
                                                      const Coordinate3d& coordinate,
                                                      const IGraphicsNodeReference* pFirst,
                                                      const IGraphicsNodeReference* pSecond, const Vector3d& point,
                                                      bool flag1, bool flag2, double extent, const std::wstring& text,
                                                      double scale);
};

}  // namespace vexa
