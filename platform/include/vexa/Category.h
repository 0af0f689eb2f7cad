// The host's built-in categories.
#pragma once

#include <vector>

#include "vexa/Guid.h"

namespace vexa {

namespace BuiltInCategoryUniIdentities {
extern const UniIdentity BICU_MODEL_VIEW;
extern const UniIdentity BICU_DRAWING_LAYOUT;
extern const UniIdentity BICU_DRAWING_VIEWPORT;
extern const UniIdentity BICU_ELEVATION;  // levels
extern const UniIdentity BICU_REFERENCE_PLANE;
extern const UniIdentity BICU_REFERENCE_LINE;
extern const UniIdentity BICU_FAMILY_TYPE;
extern const UniIdentity BICU_FAMILY_PARAMETER;
extern const UniIdentity BICU_FAMILY_CONFIG;
extern const UniIdentity BICU_FAMILY_SETTINGS;
extern const UniIdentity BICU_FAMILY_MANAGER;
extern const UniIdentity BICU_MODEL_LINE;
extern const UniIdentity BICU_DRAWING_LINE;
extern const UniIdentity BICU_SKETCH_LINE;
extern const UniIdentity BICU_SKETCH_AXIS_LINE;
extern const UniIdentity BICU_SKETCH_LOCATION_LINE;
extern const UniIdentity BICU_PROFILE;
extern const UniIdentity BICU_FAM_CONSTRAINT;
extern const UniIdentity BICU_DIMENSION_TEXT;
extern const UniIdentity BICU_TEMP_STYLE;
extern const UniIdentity BICU_HATCH_PATTERN;
extern const UniIdentity BICU_VIEW_SYMBOL;
extern const UniIdentity BICU_LENGTH_MEASURE_TOOL;
extern const UniIdentity BICU_ANGLE_MEASURE_TOOL;
extern const UniIdentity BICU_IMPORTED_CAD_OBJECT;
extern const UniIdentity BICU_MEPCONNECTOR;
extern const UniIdentity BICU_POINT_FAMILY;
extern const UniIdentity BICU_LINE_FAMILY;
extern const UniIdentity BICU_AIR_PIPE_FITTINGS;
extern const UniIdentity BICU_WINDOW;
extern const UniIdentity BICU_DOOR;
extern const UniIdentity BICU_COLUMN;
extern const UniIdentity BICU_BEAM;
extern const UniIdentity BICU_WALL;
extern const UniIdentity BICU_FLOOR;
extern const UniIdentity BICU_ROOF;
extern const UniIdentity BICU_STAIR;
extern const UniIdentity BICU_RAILING;
extern const UniIdentity BICU_GENERIC_MODEL;
extern const UniIdentity BICU_LINK_DOCUMENT;
extern const UniIdentity BICU_GRAPHICS_STYLE;
extern const UniIdentity BICU_GRAPHICS_SETTINGS;
extern const UniIdentity BICU_VISIBILITY_FILTER;
extern const UniIdentity BICU_WORK_PLANE;
extern const UniIdentity BICU_SKETCH_PLANE;
extern const UniIdentity BICU_SKETCH;

// Every identity above, in this order.
const std::vector<UniIdentity>& GetAll();
// The built-in identity with this GUID, or InvalidUid.
UniIdentity FindByGuid(const Guid& guid);
}  // namespace BuiltInCategoryUniIdentities

}  // namespace vexa
