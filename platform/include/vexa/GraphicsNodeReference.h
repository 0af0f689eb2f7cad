// A reference to an element or to a piece of its graphics, as a pick hands it back.
#pragma once

#include <memory>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Geometry.h"

namespace vexa {

// What a reference points at: the whole element, or one face, body edge, point or loose curve of
// its graphics.
enum GraphicsNodeReferenceType : int { GNRT_Element = 0, GNRT_Face = 1, GNRT_Edge = 2, GNRT_Point = 3, GNRT_Curve = 4 };

// Indices from the element's shape down to the referenced piece; empty for the whole element.
using GraphicsNodePath = std::vector<int>;

class IGraphicsNode;
class IGraphicsElementShape;

class IGraphicsNodeReference : public IObject {
public:
    // An empty reference, not valid until set.
    static OwnerPtr<IGraphicsNodeReference> Create();
    static OwnerPtr<IGraphicsNodeReference> Create(const ElementId& elementId, const GraphicsNodePath& nodePath = {},
                                                   int referenceType = GNRT_Element);

    // The reference to the node at path in an element's graphics: a face, a body edge, a curve, or
    // else the element; null when the shape belongs to no element or the path leads nowhere.
    static OwnerPtr<IGraphicsNodeReference> CreateInShape(const IGraphicsElementShape& shape,
                                                          const GraphicsNodePath& path);
    // The reference to an element's whole graphics.
    static OwnerPtr<IGraphicsNodeReference> CreateGraphicsElementShapeReference(const ElementId& elementId);

    IGraphicsNodeReference() = default;
    IGraphicsNodeReference(const ElementId& elementId, const GraphicsNodePath& nodePath, int referenceType);

    // A valid element id, and a node path unless the whole element is meant.
    bool IsValid() const;
    const ElementId& GetElementId() const { return m_elementId; }
    const GraphicsNodePath& GetGraphicsNodePath() const { return m_nodePath; }
    int GetReferenceType() const { return m_referenceType; }

    bool HasPickedPoint() const { return m_hasPickedPoint; }
    const Vector3d& GetPickedPoint() const { return m_pickedPoint; }
    void SetPickedPoint(const Vector3d& point);

    // The piece of graphics the reference hits, in the element's own coordinates; null when the
    // reference was made from an id alone.
    const IGraphicsNode* GetUntransformedIntersectGraphicsNode() const { return m_pNode.get(); }
    void SetIntersectGraphicsNode(OwnerPtr<IGraphicsNode> opNode);

    OwnerPtr<IGraphicsNodeReference> Clone() const;
    // Copies the other reference into this one.
    void Set(const IGraphicsNodeReference& other);
    bool operator==(const IGraphicsNodeReference& other) const;

private:
    ElementId m_elementId;
    GraphicsNodePath m_nodePath;
    int m_referenceType = GNRT_Element;
    bool m_hasPickedPoint = false;
    Vector3d m_pickedPoint;
    // Shared by copies: nobody changes a node once a reference holds it.
    std::shared_ptr<const IGraphicsNode> m_pNode;
};

}  // namespace vexa
