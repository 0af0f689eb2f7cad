// Lines for angle measuring, taken from picked references (family library).
#pragma once

#include "vexa/Geometry.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/GraphicsNodes.h"

class AngleUtility {
public:
    /*! The straight line a picked reference stands for, on the XY plane of coordinates (world
        points): a straight curve or edge projected onto the plane, or a planar face's trace on the
        plane across the face. The line's origin is where the reference was picked, moved onto the
        line, or else the middle of the segment; it runs to the segment's end farther from there.
        Answers false, leaving line empty, for a reference without graphics, a curve that is not
        straight, a cylinder, a face parallel to the plane or a line standing upright on it. */
    static bool GetGraphicsLineFromNodeReference(vexa::OwnerPtr<vexa::IGraphicsLine>& line,
                                                 const vexa::IGraphicsNodeReference* pReference,
                                                 const vexa::Coordinate3d& coordinates);

    /*! Where the two unbounded lines through the segments meet; false for parallel or skew lines
        and for a missing or zero-length line. */
    static bool CalIntersectPoint(const vexa::IGraphicsLine* pLine1, const vexa::IGraphicsLine* pLine2,
                                  vexa::Vector3d& point);
};
