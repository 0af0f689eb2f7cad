/*
 * Builds the graphics of temporary linear and rotation dimensions and records each one it
 * completes. GenerateTemporaryDimension draws linear contexts itself and passes rotation contexts
 * on to GenerateRotationDimension, which also takes its input directly. Both project their points
 * onto the XY plane of the given coordinates before measuring, so height above that plane does not
 * count, yet the record keeps the points as they were passed in. Degenerate input returns null and
 * records nothing.
 */
#include "vexa/TemporaryDimension.h"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace vexa {

OwnerPtr<ITemporaryDimensionContext> ITemporaryDimensionContext::CreateLinearContext(const Vector3d& start,
                                                                                     const Vector3d& end,
                                                                                     bool showValue,
                                                                                     bool showWitnessLines,
                                                                                     const Coordinate3d& coordinates) {
    return NewOwnerPtr<ITemporaryDimensionContext>(start, end, showValue, showWitnessLines, coordinates);
}

OwnerPtr<ITemporaryDimensionContext> ITemporaryDimensionContext::CreateRotationContext(const Vector3d& centre,
                                                                                       const Vector3d& firstArmPoint,
                                                                                       const Vector3d& secondArmPoint,
                                                                                       const Coordinate3d& coordinates) {
    // The arm points travel in the start and end slots of the context. Kind and centre must be set
    // afterwards, since the generator chooses its branch by kind.
    OwnerPtr<ITemporaryDimensionContext> opContext =
        NewOwnerPtr<ITemporaryDimensionContext>(firstArmPoint, secondArmPoint, true, false, coordinates);
    opContext->m_kind = Kind::Rotation;
    opContext->m_center = centre;
    return opContext;
}

ITemporaryDimensionManager* ITemporaryDimensionManager::Get() {
    static ITemporaryDimensionManager* s_manager = new ITemporaryDimensionManager();
    return s_manager;
}

OwnerPtr<IGraphicsNodeGroup> ITemporaryDimensionManager::GenerateTemporaryDimension(
    const ITemporaryDimensionContext* pContext) {
    if (!pContext) return nullptr;
    const Coordinate3d& coordinates = pContext->GetCoordinate();
    if (pContext->GetKind() == ITemporaryDimensionContext::Kind::Rotation) {
        // Only receives the output that the call requires; the record made there keeps the value
        // and text.
        TemporaryDimensionData data;
        return TemporaryDimensionCommonsUtils::GenerateRotationDimension(
            pContext->GetCenter(), pContext->GetStartPoint(), pContext->GetEndPoint(), coordinates, InputState_None,
            TemporaryDimensionStyle(), pContext->GetWorldWidthOfOnePixel(), data);
    }
    const Vector3d start = coordinates.ProjectOntoXYPlane(pContext->GetStartPoint());
    const Vector3d end = coordinates.ProjectOntoXYPlane(pContext->GetEndPoint());
    const Vector3d direction = (end - start).Normalized();
    // Catches points that coincide once projected, such as two that differ only in height above
    // the plane.
    if (direction.IsZero()) return nullptr;
    // Shifts the line sideways within the plane. With Z (0, 0, 1), direction (1, 0, 0) and offset
    // 5 the shift is (0, 5, 0); a negative offset puts the line on the other side.
    const Vector3d offset = coordinates.GetZ().Cross(direction) * pContext->GetOffset();

    OwnerPtr<IGraphicsNodeGroup> opLines = IGraphicsNodeGroup::Create();
    opLines->AddChild(IGraphicsLine::Create(start + offset, end + offset));
    if (pContext->GetShowWitnessLines()) {
        opLines->AddChild(IGraphicsLine::Create(start, start + offset));
        opLines->AddChild(IGraphicsLine::Create(end, end + offset));
    }
    TemporaryDimensionRecord record;
    record.kind = TemporaryDimensionRecord::Kind::Linear;
    record.points = {pContext->GetStartPoint(), pContext->GetEndPoint()};
    record.coordinates = coordinates;
    record.data.m_value = (end - start).Length();
    // Two decimals with trailing zeros removed: 2.5 reads "2.5" and 3 reads "3".
    record.data.m_text = TemporaryDimensionCommonsUtils::FormatValue(record.data.m_value, 2, true);

    // Added even when it stays empty, so the lines are always added first and the text group
    // second.
    OwnerPtr<IGraphicsNodeGroup> opText = IGraphicsNodeGroup::Create();
    if (pContext->GetShowValue())
        opText->AddChild(IGraphicsText::Create((start + end) * 0.5 + offset, record.data.m_text, pContext->GetTextHeight()));

    OwnerPtr<IGraphicsNodeGroup> opGroup = IGraphicsNodeGroup::Create();
    opGroup->AddChild(std::move(opLines));
    opGroup->AddChild(std::move(opText));
    Record(record);
    return opGroup;
}

OwnerPtr<IGraphicsNodeGroup> TemporaryDimensionCommonsUtils::GenerateRotationDimension(
    const Vector3d& centre, const Vector3d& firstArmPoint, const Vector3d& secondArmPoint,
    const Coordinate3d& coordinates, InputState inputState, const TemporaryDimensionStyle& style,
    double worldWidthOfOnePixel, TemporaryDimensionData& data) {
    // Rejects zero, negative and NaN widths; the sizes below are all multiplied by this value.
    if (!(worldWidthOfOnePixel > 0)) return nullptr;
    const Vector3d c = coordinates.ProjectOntoXYPlane(centre);
    // Only the directions of the arms matter, not their lengths. An arm point that projects onto
    // the centre gives a zero vector and ends the call below.
    const Vector3d a = (coordinates.ProjectOntoXYPlane(firstArmPoint) - c).Normalized();
    const Vector3d b = (coordinates.ProjectOntoXYPlane(secondArmPoint) - c).Normalized();
    if (a.IsZero() || b.IsZero()) return nullptr;

    // The cross product's length is the sine and the dot product the cosine, so the angle lies
    // between 0 and pi. Arms (1, 0, 0) and (0, 1, 0) give atan2(1, 0), a quarter turn.
    const double angle = std::atan2(a.Cross(b).Length(), a.Dot(b));
    // The arc turns from the first arm to the second the short way round.
    const Vector3d normal = a.Cross(b).Dot(coordinates.GetZ()) < 0 ? -coordinates.GetZ() : coordinates.GetZ();
    // Style sizes are in pixels, so the dimension looks equally large at any zoom: a radius of 50
    // at 0.1 world units per pixel becomes 5.
    const double radius = style.m_radius * worldWidthOfOnePixel;
    Vector3d bisector = (a + b).Normalized();
    // Opposite arms cancel out and leave no bisector, so the text goes at right angles to the
    // first arm instead.
    if (bisector.IsZero()) bisector = normal.Cross(a);

    // The value stays in radians; only the text is converted to degrees.
    data.m_value = angle;
    data.m_text = FormatValue(angle * 180.0 / Constants::MATH_PI, style.m_precision, false) +
                  (style.m_showUnit ? L"°" : L"");

    OwnerPtr<IGraphicsNodeGroup> opGroup = IGraphicsNodeGroup::Create();
    opGroup->AddChild(IGraphicsLine::Create(c, c + a * radius));
    opGroup->AddChild(IGraphicsLine::Create(c, c + b * radius));
    // When the arms coincide there is no arc, but the arm lines and the text are still made.
    if (angle > Constants::DOUBLE_EPS) opGroup->AddChild(NewOwnerPtr<IGraphicsArc>(c, normal, c + a * radius, angle));
    const Vector3d textPosition = c + bisector * (radius + style.m_textMargin * worldWidthOfOnePixel);
    opGroup->AddChild(IGraphicsText::Create(textPosition, data.m_text, style.m_fontSize * worldWidthOfOnePixel));

    TemporaryDimensionRecord record;
    record.kind = TemporaryDimensionRecord::Kind::Rotation;
    record.points = {centre, firstArmPoint, secondArmPoint};
    record.coordinates = coordinates;
    record.data = data;
    record.style = style;
    // The input state is only recorded; nothing drawn here depends on it.
    record.inputState = inputState;
    record.worldWidthOfOnePixel = worldWidthOfOnePixel;
    ITemporaryDimensionManager::Get()->Record(record);
    return opGroup;
}

std::wstring TemporaryDimensionCommonsUtils::FormatValue(double value, int precision, bool trimmed) {
    std::wostringstream out;
    // A negative precision counts as 0 decimals.
    out << std::fixed << std::setprecision(precision < 0 ? 0 : precision) << value;
    std::wstring text = out.str();
    // Without the test for a decimal point, trimming would turn "100" into "1". With one present,
    // the loop stops at the point at the latest.
    if (trimmed && text.find(L'.') != std::wstring::npos) {
        while (text.back() == L'0') text.pop_back();
        if (text.back() == L'.') text.pop_back();
    }
    // Drops the sign of a value that rounds to zero: -0.001 at two decimals is "-0.00", trimmed to
    // "-0", and ends up as "0".
    if (text[0] == L'-' && text.find_first_not_of(L"-0.") == std::wstring::npos) text.erase(0, 1);
    return text;
}

}  // namespace vexa
