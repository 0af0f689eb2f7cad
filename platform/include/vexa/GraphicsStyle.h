// What a category is drawn with: colours, graphics style data, a view's override flags, material
// data and fill patterns. Values only; the elements that keep them are GraphicsSettingsElement's
// styles, the model views and the graphics materials.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Geometry.h"

namespace pugi {
class xml_node;
}

namespace vexa {

namespace ElementXml {
class Reader;
}

/*! Four bytes red, green, blue and alpha, compared byte-wise. */
struct Color {
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
    uint8_t A = 255;

    Color() = default;
    Color(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : R(r), G(g), B(b), A(a) {}

    bool operator==(const Color& other) const { return R == other.R && G == other.G && B == other.B && A == other.A; }
    bool operator!=(const Color& other) const { return !(*this == other); }

    // "#RRGGBBAA".
    std::wstring ToText() const;
    // Reads "#RRGGBB" (opaque) or "#RRGGBBAA", case-insensitive; false, leaving the colour, else.
    bool FromText(const std::wstring& text);

    static const Color Black;
    static const Color White;
    static const Color Silver;
};

/*! The twelve attributes a category is drawn with. */
class IGraphicsStyleData {
public:
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    // Text drawn with this style takes no fixed colour of its own.
    bool IsColorAutomatic() const { return m_colorAutomatic; }
    void SetColorAutomatic(bool automatic) { m_colorAutomatic = automatic; }
    // 0 opaque to 1 invisible; set values are clamped to that range.
    double GetTransparency() const { return m_transparency; }
    void SetTransparency(double transparency);
    const Color& GetProjectionLineColor() const { return m_projectionLineColor; }
    void SetProjectionLineColor(const Color& color) { m_projectionLineColor = color; }
    double GetProjectionLineWidth() const { return m_projectionLineWidth; }
    void SetProjectionLineWidth(double width) { m_projectionLineWidth = width; }
    const std::wstring& GetProjectionLineTypeName() const { return m_projectionLineTypeName; }
    void SetProjectionLineTypeName(const std::wstring& name) { m_projectionLineTypeName = name; }
    const Color& GetSectionLineColor() const { return m_sectionLineColor; }
    void SetSectionLineColor(const Color& color) { m_sectionLineColor = color; }
    double GetSectionLineWidth() const { return m_sectionLineWidth; }
    void SetSectionLineWidth(double width) { m_sectionLineWidth = width; }
    const std::wstring& GetSectionLineTypeName() const { return m_sectionLineTypeName; }
    void SetSectionLineTypeName(const std::wstring& name) { m_sectionLineTypeName = name; }
    const Color& GetProjectionFaceHatchColor() const { return m_projectionFaceHatchColor; }
    void SetProjectionFaceHatchColor(const Color& color) { m_projectionFaceHatchColor = color; }
    const std::wstring& GetProjectionFaceHatchPattern() const { return m_projectionFaceHatchPattern; }
    void SetProjectionFaceHatchPattern(const std::wstring& name) { m_projectionFaceHatchPattern = name; }
    const Color& GetSectionFaceHatchColor() const { return m_sectionFaceHatchColor; }
    void SetSectionFaceHatchColor(const Color& color) { m_sectionFaceHatchColor = color; }
    const std::wstring& GetSectionFaceHatchPattern() const { return m_sectionFaceHatchPattern; }
    void SetSectionFaceHatchPattern(const std::wstring& name) { m_sectionFaceHatchPattern = name; }

    OwnerPtr<IGraphicsStyleData> Clone() const { return NewOwnerPtr<IGraphicsStyleData>(*this); }
    bool operator==(const IGraphicsStyleData& other) const;
    bool operator!=(const IGraphicsStyleData& other) const { return !(*this == other); }

    // As attributes of the node; a missing one keeps its default, a malformed one answers false.
    void Write(pugi::xml_node& node) const;
    bool Read(const ElementXml::Reader& node);

private:
    Color m_color{128, 128, 128};
    bool m_colorAutomatic = false;
    double m_transparency = 0;
    Color m_projectionLineColor;
    double m_projectionLineWidth = 1;
    std::wstring m_projectionLineTypeName;
    Color m_sectionLineColor;
    double m_sectionLineWidth = 1;
    std::wstring m_sectionLineTypeName;
    Color m_projectionFaceHatchColor;
    std::wstring m_projectionFaceHatchPattern;
    Color m_sectionFaceHatchColor;
    std::wstring m_sectionFaceHatchPattern;
};

/*! Which attributes of IGraphicsStyleData a view overrides; the fill colours have no flag. */
class IGraphicsStyleOverrideItems {
public:
    bool IsColorOverridden() const { return m_color; }
    void SetColorOverridden(bool on) { m_color = on; }
    bool IsTransparencyOverridden() const { return m_transparency; }
    void SetTransparencyOverridden(bool on) { m_transparency = on; }
    bool IsProjectionLineColorOverridden() const { return m_projectionLineColor; }
    void SetProjectionLineColorOverridden(bool on) { m_projectionLineColor = on; }
    bool IsProjectionLineWidthOverridden() const { return m_projectionLineWidth; }
    void SetProjectionLineWidthOverridden(bool on) { m_projectionLineWidth = on; }
    bool IsProjectionLineTypeNameOverridden() const { return m_projectionLineTypeName; }
    void SetProjectionLineTypeNameOverridden(bool on) { m_projectionLineTypeName = on; }
    bool IsSectionLineColorOverridden() const { return m_sectionLineColor; }
    void SetSectionLineColorOverridden(bool on) { m_sectionLineColor = on; }
    bool IsSectionLineWidthOverridden() const { return m_sectionLineWidth; }
    void SetSectionLineWidthOverridden(bool on) { m_sectionLineWidth = on; }
    bool IsSectionLineTypeNameOverridden() const { return m_sectionLineTypeName; }
    void SetSectionLineTypeNameOverridden(bool on) { m_sectionLineTypeName = on; }
    bool IsProjectionFaceHatchPatternOverridden() const { return m_projectionFaceHatchPattern; }
    void SetProjectionFaceHatchPatternOverridden(bool on) { m_projectionFaceHatchPattern = on; }
    bool IsSectionFaceHatchPatternOverridden() const { return m_sectionFaceHatchPattern; }
    void SetSectionFaceHatchPatternOverridden(bool on) { m_sectionFaceHatchPattern = on; }
    // The view follows another record as a whole and takes no values of the document's style.
    bool IsOverriddenAsAWhole() const { return m_asAWhole; }
    void SetOverriddenAsAWhole(bool on) { m_asAWhole = on; }

    // No flag set.
    bool IsEmpty() const;
    bool operator==(const IGraphicsStyleOverrideItems& other) const;
    bool operator!=(const IGraphicsStyleOverrideItems& other) const { return !(*this == other); }

    void Write(pugi::xml_node& node) const;
    bool Read(const ElementXml::Reader& node);

private:
    struct Flag;
    // Each flag with the attribute that saves it.
    static const std::vector<Flag>& Flags();

    bool m_color = false;
    bool m_transparency = false;
    bool m_projectionLineColor = false;
    bool m_projectionLineWidth = false;
    bool m_projectionLineTypeName = false;
    bool m_sectionLineColor = false;
    bool m_sectionLineWidth = false;
    bool m_sectionLineTypeName = false;
    bool m_projectionFaceHatchPattern = false;
    bool m_sectionFaceHatchPattern = false;
    bool m_asAWhole = false;
};

/*! How a material looks: colours, transparency, shininess and an optional diffuse texture. */
class IGraphicsMaterialData {
public:
    const Color& GetAmbient() const { return m_ambient; }
    void SetAmbient(const Color& color) { m_ambient = color; }
    const Color& GetDiffuse() const { return m_diffuse; }
    void SetDiffuse(const Color& color) { m_diffuse = color; }
    const Color& GetSpecular() const { return m_specular; }
    void SetSpecular(const Color& color) { m_specular = color; }
    // 0 to 1; set values are clamped.
    double GetTransparency() const { return m_transparency; }
    void SetTransparency(double transparency);
    double GetShininess() const { return m_shininess; }
    void SetShininess(double shininess) { m_shininess = shininess; }
    bool IsDiffuseTextureEnabled() const { return m_textureEnabled; }
    void SetDiffuseTextureEnabled(bool enabled) { m_textureEnabled = enabled; }
    // A full path.
    const std::wstring& GetDiffuseTextureFile() const { return m_textureFile; }
    void SetDiffuseTextureFile(const std::wstring& path) { m_textureFile = path; }
    const Vector2d& GetDiffuseTextureOffset() const { return m_textureOffset; }
    void SetDiffuseTextureOffset(const Vector2d& offset) { m_textureOffset = offset; }
    const Vector2d& GetDiffuseTextureScale() const { return m_textureScale; }
    void SetDiffuseTextureScale(const Vector2d& scale) { m_textureScale = scale; }
    double GetDiffuseTextureRotation() const { return m_textureRotation; }
    void SetDiffuseTextureRotation(double radians) { m_textureRotation = radians; }

    OwnerPtr<IGraphicsMaterialData> Clone() const { return NewOwnerPtr<IGraphicsMaterialData>(*this); }
    bool operator==(const IGraphicsMaterialData& other) const;
    bool operator!=(const IGraphicsMaterialData& other) const { return !(*this == other); }

    void Write(pugi::xml_node& node) const;
    bool Read(const ElementXml::Reader& node);

private:
    Color m_ambient{51, 51, 51};
    Color m_diffuse{204, 204, 204};
    Color m_specular{255, 255, 255};
    double m_transparency = 0;
    double m_shininess = 0.3;
    bool m_textureEnabled = false;
    std::wstring m_textureFile;
    Vector2d m_textureOffset{0, 0};
    Vector2d m_textureScale{1, 1};
    double m_textureRotation = 0;
};

/*! A named hatch: parallel line families, each an angle, a spacing and a dash pattern. */
class IHatchPattern {
public:
    struct LineFamily {
        double angle = 0;  // radians
        double spacing = 1;
        // Dash lengths: positive draws, negative leaves a gap, zero is a dot; empty is solid.
        std::vector<double> dashes;
        bool operator==(const LineFamily& other) const {
            return angle == other.angle && spacing == other.spacing && dashes == other.dashes;
        }
    };

    IHatchPattern() = default;
    IHatchPattern(const std::wstring& name, std::vector<LineFamily> families)
        : m_name(name), m_families(std::move(families)) {}

    const std::wstring& GetName() const { return m_name; }
    const std::vector<LineFamily>& GetLineFamilies() const { return m_families; }
    bool operator==(const IHatchPattern& other) const { return m_name == other.m_name && m_families == other.m_families; }

private:
    std::wstring m_name;
    std::vector<LineFamily> m_families;
};

/*! What a hatch-pattern element carries as its external object. */
class IFillPattern : public IObject {
public:
    explicit IFillPattern(const IHatchPattern& pattern) : m_pattern(pattern) {}
    const IHatchPattern* GetHatchPattern() const { return &m_pattern; }

    void Write(pugi::xml_node& node) const;
    // Null for a malformed node.
    static std::shared_ptr<IFillPattern> Read(const pugi::xml_node& node);

private:
    IHatchPattern m_pattern;
};

}  // namespace vexa
