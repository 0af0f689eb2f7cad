// What the first reading of the "Dimensions" section keeps of each dimension.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Geometry.h"

// From "dimShape"; 3 and 4 are never produced.
enum DimensionShape : int32_t {
    DimensionShape_Linear = 0,
    DimensionShape_Angular = 1,
    DimensionShape_Radial = 2,
    DimensionShape_Diameter = 5,
    DimensionShape_Unknown = 6,
};

// From "category".
enum DimensionCategoryKind : int32_t {
    DimensionCategoryKind_Dimension = 0,
    DimensionCategoryKind_Constraint = 1,
    DimensionCategoryKind_WeakDimension = 2,
    DimensionCategoryKind_Other = 3,
};

// From the "type" of a reference.
enum ReferenceKind : int32_t {
    ReferenceKind_ModelLine = 0,
    ReferenceKind_ModelArc = 1,
    ReferenceKind_ReferencePlane = 2,
    ReferenceKind_Extrusion = 3,
    ReferenceKind_GeomCombination = 4,
    ReferenceKind_Level = 5,
    ReferenceKind_SymbolicCurve = 6,
    ReferenceKind_Wall = 7,
    ReferenceKind_Unknown = 8,
};

struct DimensionReference {
    int64_t id = -1;
    int64_t assistId = -1;
    ReferenceKind kind = ReferenceKind_Unknown;
    vexa::Vector3d refPoint;
};

struct DimensionRecord {
    int64_t id = -1;
    DimensionShape shape = DimensionShape_Unknown;
    DimensionCategoryKind category = DimensionCategoryKind_Other;
    double value = -1.0;
    std::wstring label;
    vexa::Vector3d position;
    int64_t sketchPlaneId = -1;
    std::vector<DimensionReference> references;
};

// By dimension id, ascending; the first record of an id stays.
using DimensionRecordMap = std::map<int64_t, DimensionRecord>;
// Forms a dimension ties to a reference plane: the form's element id to its Revit id.
using PlaneDimensionedFormMap = std::map<vexa::ElementId, int64_t>;
