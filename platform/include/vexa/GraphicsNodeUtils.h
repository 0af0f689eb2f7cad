// Graphics nodes as tools copy them for previews: resolving a node by its id path, turning an
// element's shape into a node group, and clearing the styles and materials copies carry.
#pragma once

#include "vexa/GraphicsNodes.h"
#include "vexa/Matrix4d.h"

namespace vexa {

class IDocument;
class IModelView;

/*! A cylinder of the geometry library: its axis is the Z axis of its coordinate system. */
class ICylinder {
public:
    ICylinder(const Coordinate3d& coordinate, double radius) : m_coordinate(coordinate), m_radius(radius) {}
    const Coordinate3d& GetCoordinate() const { return m_coordinate; }
    double GetRadius() const { return m_radius; }

private:
    Coordinate3d m_coordinate;
    double m_radius;
};

class GraphicsNodeInternalUtils {
public:
    /*! The cylinder a cylindrical face lies on (the axis through its base, X towards the start of
        its sweep); null for no face or a face on another surface. */
    static OwnerPtr<ICylinder> GetGmICylinderFromGface(const IGraphicsBRepFace* pFace);
};


class GraphicsNodeUtils {
public:
    /*! The node the ids name in the shape, with the transform from the shape's coordinates to the
        world (the identity: shapes are drawn in the world); null when an id is not found. */
    static const IGraphicsNode* GetGraphicsNodeAndTransform(const IDocument* pDocument, const IGraphicsElementShape* pShape,
                                                            const GraphicsNodeIdPath& path, Matrix4d* pTransform = nullptr);
    // Every node below the group loses the style it carries; false for no group.
    static bool CleanGraphicsNodeStyleAndMaterial(const IDocument* pDocument, IGraphicsNode* pGroup);
    /*! The box of the node and everything below it (an element's shape: the box of its graphics);
        curved pieces are measured at points along them. Empty for no node or nothing to measure. */
    static Box3d GetBox(const IGraphicsNode* pNode);
};

class GRepUtils {
public:
    // A node group holding the shape's children (ids and styles kept); null for no shape.
    static OwnerPtr<IGraphicsNodeGroup> TransferGRepToGGroup(OwnerPtr<IGraphicsElementShape> opShape);
    // A copy of the shape; null for no shape.
    static OwnerPtr<IGraphicsElementShape> CopyGRep(const IGraphicsElementShape* pShape);
};

/*! Clears styles and materials of a node tree for a view: clean type 2 clears every node's own. */
class GStyleAndMaterialCleanerVisitor {
public:
    GStyleAndMaterialCleanerVisitor(const IDocument* pDocument, const IModelView* pModelView, int cleanType)
        : m_pDocument(pDocument), m_pModelView(pModelView), m_cleanType(cleanType) {}
    // The number of nodes it cleared.
    int Traverse(IGraphicsNode* pNode);

private:
    const IDocument* m_pDocument;
    const IModelView* m_pModelView;
    int m_cleanType;
};

}  // namespace vexa
