// Temporary dimensions: measured values shown beside what a tool draws, never stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Geometry.h"
#include "vexa/GraphicsNodes.h"

namespace vexa {

// How a shown dimension takes input: none, typed into, or fixed (a result on show only).
enum InputState : int { InputState_None = 0, InputState_Input = 1, InputState_Fixed = 2 };

/*! Look of a temporary dimension; lengths in pixels unless said otherwise. */
struct TemporaryDimensionStyle {
    double m_lineWidth = 1.0;
    float m_fontSize = 12.0f;  // text height
    double m_arrowSize = 3.0;
    int32_t m_precision = 0;  // decimals of the value
    int32_t m_arrowType = 0;
    int32_t m_textAlignment = 0;
    int32_t m_backgroundAlpha = 0;
    int32_t m_textMargin = 10;  // from the arc to the text
    double m_textBoxHeight = 12.0;
    double m_textBoxWidth = 40.0;
    double m_radius = 100.0;  // of the arc of an angle
    bool m_showUnit = true;   // the degree sign after an angle
};

/*! What a generated dimension showed. */
struct TemporaryDimensionData {
    double m_value = 0;  // length in model units, angle in radians
    std::wstring m_text;
};

/*! A dimension to be generated, on the XY plane of coordinates: a linear one from start to end,
    or a rotation one, the angle about the centre from the arm through start to the arm through end. */
class ITemporaryDimensionContext {
public:
    enum class Kind { Linear, Rotation };

    static OwnerPtr<ITemporaryDimensionContext> CreateLinearContext(const Vector3d& start, const Vector3d& end,
                                                                    bool showValue, bool showWitnessLines,
                                                                    const Coordinate3d& coordinates);
    static OwnerPtr<ITemporaryDimensionContext> CreateRotationContext(const Vector3d& centre,
                                                                      const Vector3d& firstArmPoint,
                                                                      const Vector3d& secondArmPoint,
                                                                      const Coordinate3d& coordinates);
    ITemporaryDimensionContext(const Vector3d& start, const Vector3d& end, bool showValue, bool showWitnessLines,
                               const Coordinate3d& coordinates)
        : m_start(start), m_end(end), m_showValue(showValue), m_showWitnessLines(showWitnessLines),
          m_coordinates(coordinates) {}

    Kind GetKind() const { return m_kind; }
    const Vector3d& GetStartPoint() const { return m_start; }
    const Vector3d& GetEndPoint() const { return m_end; }
    // The rotation's centre; the start point for a linear dimension.
    const Vector3d& GetCenter() const { return m_kind == Kind::Rotation ? m_center : m_start; }
    bool GetShowValue() const { return m_showValue; }
    bool GetShowWitnessLines() const { return m_showWitnessLines; }
    const Coordinate3d& GetCoordinate() const { return m_coordinates; }
    // Distance of the dimension line from the measured points, and the text height (model units).
    double GetOffset() const { return m_offset; }
    void SetOffset(double offset) { m_offset = offset; }
    double GetTextHeight() const { return m_textHeight; }
    void SetTextHeight(double height) { m_textHeight = height; }
    // A rotation's arc and text are sized in pixels; this many model units make one.
    double GetWorldWidthOfOnePixel() const { return m_worldWidthOfOnePixel; }
    void SetWorldWidthOfOnePixel(double width) { m_worldWidthOfOnePixel = width; }

private:
    Kind m_kind = Kind::Linear;
    Vector3d m_center;
    Vector3d m_start;
    Vector3d m_end;
    bool m_showValue;
    bool m_showWitnessLines;
    Coordinate3d m_coordinates;
    double m_offset = 300.0;
    double m_textHeight = 150.0;
    double m_worldWidthOfOnePixel = 1.0;
};

/*! One generated dimension, as the host recorded it. */
struct TemporaryDimensionRecord {
    enum class Kind { Linear, Rotation };
    Kind kind = Kind::Linear;
    std::vector<Vector3d> points;  // linear: start, end; rotation: centre, first arm, second arm
    Coordinate3d coordinates;
    TemporaryDimensionData data;
    TemporaryDimensionStyle style;  // rotation only
    int inputState = InputState_None;
    double worldWidthOfOnePixel = 0;
};

/*! Turns dimension contexts into graphics and records every dimension it makes. */
class ITemporaryDimensionManager {
public:
    static ITemporaryDimensionManager* Get();

    /*! A linear context: a group holding two sub-groups, the lines (dimension line, with the
        witness lines when asked) and the value text (when asked), offset to the left of start to
        end on the plane; null for a null context or points that coincide on the plane. A rotation
        context: TemporaryDimensionCommonsUtils::GenerateRotationDimension in the default style. */
    OwnerPtr<IGraphicsNodeGroup> GenerateTemporaryDimension(const ITemporaryDimensionContext* pContext);

    void Record(const TemporaryDimensionRecord& record) { m_records.push_back(record); }
    const std::vector<TemporaryDimensionRecord>& GetRecords() const { return m_records; }
    void ClearRecords() { m_records.clear(); }

private:
    std::vector<TemporaryDimensionRecord> m_records;
};

class TemporaryDimensionCommonsUtils {
public:
    /*! The angle between the arms from centre to the two points, on the XY plane of coordinates:
        a group of the two arm lines, the arc between them (the style's radius) and the value text
        in degrees beyond the arc's middle. Fills data and records the dimension; null when an arm
        has no length on the plane or the pixel width is not positive. */
    static OwnerPtr<IGraphicsNodeGroup> GenerateRotationDimension(const Vector3d& centre, const Vector3d& firstArmPoint,
                                                                  const Vector3d& secondArmPoint,
                                                                  const Coordinate3d& coordinates, InputState inputState,
                                                                  const TemporaryDimensionStyle& style,
                                                                  double worldWidthOfOnePixel,
                                                                  TemporaryDimensionData& data);

    // The value with the given decimals; trimmed drops trailing zeros and a bare point.
    static std::wstring FormatValue(double value, int precision, bool trimmed);
};

}  // namespace vexa
