/*
 * Converts colours, style data, override flags, material data and fill patterns to and from XML,
 * and compares the style, override and material records by value. Each Write has a Read that uses
 * the same names, so the two must change together. Transparency lies between 0 and 1: the setters
 * clamp to that range, while reading rejects a value outside it. The Read methods that fill an
 * existing object stop at the first bad value and may leave the fields before it changed. Fill
 * patterns are instead built fresh, and a bad one gives null.
 */
#include "vexa/GraphicsStyle.h"

#include <algorithm>
#include <cwctype>

#include <pugixml.hpp>

#include "vexa/Element.h"

namespace vexa {

using namespace ElementXml;

const Color Color::Black{0, 0, 0, 255};
const Color Color::White{255, 255, 255, 255};
const Color Color::Silver{192, 192, 192, 255};

namespace {

// Gives 0 to 15, or -1 for a character that is no hex digit. Both cases are accepted: L'B' is
// lowered to L'b' and gives 1 + 10 = 11.
int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    c = static_cast<wchar_t>(std::towlower(c));
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    return -1;
}

void WriteColor(pugi::xml_node& node, const char* name, const Color& color) { WriteText(node, name, color.ToText()); }

bool ReadColor(const Reader& node, const char* name, Color& color) {
    std::wstring text;
    // An absent colour is no error and keeps the value the object already has; only a colour that
    // is present but malformed fails.
    if (!node.Find(name)) return true;
    return ReadText(node, name, text) && color.FromText(text);
}

// Limits to the range 0 to 1: 1.5 becomes 1 and -0.2 becomes 0.
double Clamp01(double value) { return value < 0 ? 0 : (value > 1 ? 1 : value); }

void WriteVector2d(pugi::xml_node& node, const char* name, const Vector2d& value) {
    // Stored as a 3D vector with Z = 0, so 2D values share the format and the code of WriteVector.
    WriteVector(node, name, Vector3d(value.X(), value.Y(), 0));
}

bool ReadVector2d(const Reader& node, const char* name, Vector2d& value) {
    // Starts from the current value, so a vector that ReadVector leaves untouched comes out
    // unchanged. Z is dropped afterwards.
    Vector3d v(value.X(), value.Y(), 0);
    if (!ReadVector(node, name, v)) return false;
    value.Set(v.X(), v.Y());
    return true;
}

}  // namespace

std::wstring Color::ToText() const {
    // Room for '#', eight hex digits and the terminator. Silver, for example, becomes #C0C0C0FF.
    wchar_t text[10];
    swprintf(text, 10, L"#%02X%02X%02X%02X", R, G, B, A);
    return text;
}

bool Color::FromText(const std::wstring& text) {
    // Seven characters are #RRGGBB and nine are #RRGGBBAA. This check also keeps the loop in
    // bounds: after '#' the digits always come in full pairs, so text[i + 1] exists.
    if ((text.size() != 7 && text.size() != 9) || text[0] != L'#') return false;
    // Alpha is preset to 255, so the short form gives an opaque colour.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 1; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        // Leaving before *this is assigned keeps the old colour when the text is bad.
        if (high < 0 || low < 0) return false;
        // i takes the values 1, 3, 5 and 7, so i / 2 gives bytes 0 to 3. For "#C0..." the first
        // pass stores 12 * 16 + 0 = 192 as red.
        bytes[i / 2] = static_cast<uint8_t>(high * 16 + low);
    }
    *this = Color(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

void IGraphicsStyleData::SetTransparency(double transparency) { m_transparency = Clamp01(transparency); }

// IGraphicsStyle uses this to skip unchanged data and to leave default data out of the file. A new
// field must be added here too, or a style that differs only in that field would be neither stored
// nor written. Doubles are compared exactly.
bool IGraphicsStyleData::operator==(const IGraphicsStyleData& o) const {
    return m_color == o.m_color && m_colorAutomatic == o.m_colorAutomatic && m_transparency == o.m_transparency &&
           m_projectionLineColor == o.m_projectionLineColor && m_projectionLineWidth == o.m_projectionLineWidth &&
           m_projectionLineTypeName == o.m_projectionLineTypeName && m_sectionLineColor == o.m_sectionLineColor &&
           m_sectionLineWidth == o.m_sectionLineWidth && m_sectionLineTypeName == o.m_sectionLineTypeName &&
           m_projectionFaceHatchColor == o.m_projectionFaceHatchColor &&
           m_projectionFaceHatchPattern == o.m_projectionFaceHatchPattern &&
           m_sectionFaceHatchColor == o.m_sectionFaceHatchColor &&
           m_sectionFaceHatchPattern == o.m_sectionFaceHatchPattern;
}

void IGraphicsStyleData::Write(pugi::xml_node& node) const {
    WriteColor(node, "color", m_color);
    // Written only when on, so a style without the flag has no such entry in its text.
    if (m_colorAutomatic) WriteBool(node, "colorAutomatic", true);
    WriteDouble(node, "transparency", m_transparency);
    WriteColor(node, "projectionLineColor", m_projectionLineColor);
    WriteDouble(node, "projectionLineWidth", m_projectionLineWidth);
    WriteText(node, "projectionLineType", m_projectionLineTypeName);
    WriteColor(node, "sectionLineColor", m_sectionLineColor);
    WriteDouble(node, "sectionLineWidth", m_sectionLineWidth);
    WriteText(node, "sectionLineType", m_sectionLineTypeName);
    WriteColor(node, "projectionHatchColor", m_projectionFaceHatchColor);
    WriteText(node, "projectionHatch", m_projectionFaceHatchPattern);
    WriteColor(node, "sectionHatchColor", m_sectionFaceHatchColor);
    WriteText(node, "sectionHatch", m_sectionFaceHatchPattern);
}

bool IGraphicsStyleData::Read(const Reader& node) {
    // Read into a local, so an out-of-range transparency does not reach the member.
    double transparency = m_transparency;
    // The chain stops at the first failure; fields read before it already hold the new values.
    const bool ok = ReadColor(node, "color", m_color) && ReadBool(node, "colorAutomatic", m_colorAutomatic) &&
                    ReadDouble(node, "transparency", transparency) &&
                    ReadColor(node, "projectionLineColor", m_projectionLineColor) &&
                    ReadDouble(node, "projectionLineWidth", m_projectionLineWidth) &&
                    ReadText(node, "projectionLineType", m_projectionLineTypeName) &&
                    ReadColor(node, "sectionLineColor", m_sectionLineColor) &&
                    ReadDouble(node, "sectionLineWidth", m_sectionLineWidth) &&
                    ReadText(node, "sectionLineType", m_sectionLineTypeName) &&
                    ReadColor(node, "projectionHatchColor", m_projectionFaceHatchColor) &&
                    ReadText(node, "projectionHatch", m_projectionFaceHatchPattern) &&
                    ReadColor(node, "sectionHatchColor", m_sectionFaceHatchColor) &&
                    ReadText(node, "sectionHatch", m_sectionFaceHatchPattern);
    // A file value is refused, not clamped: 1.5 fails here, while SetTransparency(1.5) stores 1.
    if (!ok || transparency < 0 || transparency > 1) return false;
    m_transparency = transparency;
    return true;
}

// Empty means equal to a default-constructed set of flags.
bool IGraphicsStyleOverrideItems::IsEmpty() const { return *this == IGraphicsStyleOverrideItems(); }

bool IGraphicsStyleOverrideItems::operator==(const IGraphicsStyleOverrideItems& o) const {
    return m_color == o.m_color && m_transparency == o.m_transparency &&
           m_projectionLineColor == o.m_projectionLineColor && m_projectionLineWidth == o.m_projectionLineWidth &&
           m_projectionLineTypeName == o.m_projectionLineTypeName && m_sectionLineColor == o.m_sectionLineColor &&
           m_sectionLineWidth == o.m_sectionLineWidth && m_sectionLineTypeName == o.m_sectionLineTypeName &&
           m_projectionFaceHatchPattern == o.m_projectionFaceHatchPattern &&
           m_sectionFaceHatchPattern == o.m_sectionFaceHatchPattern && m_asAWhole == o.m_asAWhole;
}

// Ties an XML name to a flag by member pointer, so Write and Read can run over one table and
// cannot drift apart.
struct IGraphicsStyleOverrideItems::Flag {
    const char* attribute;
    bool IGraphicsStyleOverrideItems::*member;
};

const std::vector<IGraphicsStyleOverrideItems::Flag>& IGraphicsStyleOverrideItems::Flags() {
    using O = IGraphicsStyleOverrideItems;
    // A new flag needs a line here to be saved and loaded, and a term in operator== so that
    // IsEmpty and comparisons see it.
    static const std::vector<Flag> s_flags = {
        {"overColor", &O::m_color},
        {"overTransparency", &O::m_transparency},
        {"overProjectionLineColor", &O::m_projectionLineColor},
        {"overProjectionLineWidth", &O::m_projectionLineWidth},
        {"overProjectionLineType", &O::m_projectionLineTypeName},
        {"overSectionLineColor", &O::m_sectionLineColor},
        {"overSectionLineWidth", &O::m_sectionLineWidth},
        {"overSectionLineType", &O::m_sectionLineTypeName},
        {"overProjectionHatch", &O::m_projectionFaceHatchPattern},
        {"overSectionHatch", &O::m_sectionFaceHatchPattern},
        {"overAsAWhole", &O::m_asAWhole},
    };
    return s_flags;
}

void IGraphicsStyleOverrideItems::Write(pugi::xml_node& node) const {
    // Only the set ones: most records override a few attributes.
    for (const Flag& flag : Flags())
        if (this->*flag.member) WriteBool(node, flag.attribute, true);
}

bool IGraphicsStyleOverrideItems::Read(const Reader& node) {
    for (const Flag& flag : Flags())
        if (!ReadBool(node, flag.attribute, this->*flag.member)) return false;
    return true;
}

void IGraphicsMaterialData::SetTransparency(double transparency) { m_transparency = Clamp01(transparency); }

// Offset and scale are compared by component and, like the other numbers, exactly and without a
// tolerance.
bool IGraphicsMaterialData::operator==(const IGraphicsMaterialData& o) const {
    return m_ambient == o.m_ambient && m_diffuse == o.m_diffuse && m_specular == o.m_specular &&
           m_transparency == o.m_transparency && m_shininess == o.m_shininess &&
           m_textureEnabled == o.m_textureEnabled && m_textureFile == o.m_textureFile &&
           m_textureOffset.X() == o.m_textureOffset.X() && m_textureOffset.Y() == o.m_textureOffset.Y() &&
           m_textureScale.X() == o.m_textureScale.X() && m_textureScale.Y() == o.m_textureScale.Y() &&
           m_textureRotation == o.m_textureRotation;
}

void IGraphicsMaterialData::Write(pugi::xml_node& node) const {
    WriteColor(node, "ambient", m_ambient);
    WriteColor(node, "diffuse", m_diffuse);
    WriteColor(node, "specular", m_specular);
    WriteDouble(node, "transparency", m_transparency);
    WriteDouble(node, "shininess", m_shininess);
    // The texture part is dropped only when the texture is off and names no file. One that is off
    // but has a file is still written, so its file and placement survive a save.
    if (!m_textureEnabled && m_textureFile.empty()) return;
    WriteBool(node, "textureEnabled", m_textureEnabled);
    WriteText(node, "texture", m_textureFile);
    WriteVector2d(node, "textureOffset", m_textureOffset);
    WriteVector2d(node, "textureScale", m_textureScale);
    WriteDouble(node, "textureRotation", m_textureRotation);
}

bool IGraphicsMaterialData::Read(const Reader& node) {
    // Held apart from the member until the range check below has passed, as in
    // IGraphicsStyleData::Read.
    double transparency = m_transparency;
    const bool ok = ReadColor(node, "ambient", m_ambient) && ReadColor(node, "diffuse", m_diffuse) &&
                    ReadColor(node, "specular", m_specular) && ReadDouble(node, "transparency", transparency) &&
                    ReadDouble(node, "shininess", m_shininess) && ReadBool(node, "textureEnabled", m_textureEnabled) &&
                    ReadText(node, "texture", m_textureFile) && ReadVector2d(node, "textureOffset", m_textureOffset) &&
                    ReadVector2d(node, "textureScale", m_textureScale) &&
                    ReadDouble(node, "textureRotation", m_textureRotation);
    if (!ok || transparency < 0 || transparency > 1) return false;
    m_transparency = transparency;
    return true;
}

void IFillPattern::Write(pugi::xml_node& node) const {
    // A pattern has any number of families, each with any number of dashes, so they are nested as
    // child nodes: FillPattern, then Family, then Dash.
    pugi::xml_node pattern = node.append_child("FillPattern");
    WriteText(pattern, "name", m_pattern.GetName());
    for (const IHatchPattern::LineFamily& family : m_pattern.GetLineFamilies()) {
        pugi::xml_node child = pattern.append_child("Family");
        WriteDouble(child, "angle", family.angle);
        WriteDouble(child, "spacing", family.spacing);
        // A family without dashes gets no Dash nodes and reads back with none.
        for (double dash : family.dashes) {
            pugi::xml_node dashNode = child.append_child("Dash");
            WriteDouble(dashNode, "length", dash);
        }
    }
}

std::shared_ptr<IFillPattern> IFillPattern::Read(const pugi::xml_node& node) {
    pugi::xml_node pattern = node.child("FillPattern");
    // Null stands both for a node without a pattern and for a malformed one; the result alone does
    // not tell them apart.
    if (!pattern) return nullptr;
    std::wstring name;
    if (!ReadText(pattern, "name", name)) return nullptr;
    std::vector<IHatchPattern::LineFamily> families;
    for (pugi::xml_node child : pattern.children("Family")) {
        IHatchPattern::LineFamily family;
        // The spacing must be positive. Written as !(x > 0), the test also refuses NaN.
        if (!ReadDouble(child, "angle", family.angle) || !ReadDouble(child, "spacing", family.spacing) ||
            !(family.spacing > 0))
            return nullptr;
        for (pugi::xml_node dash : child.children("Dash")) {
            double length = 0;
            if (!ReadDouble(dash, "length", length)) return nullptr;
            // The dashes keep the order of their nodes, the same order Write gave them.
            family.dashes.push_back(length);
        }
        families.push_back(std::move(family));
    }
    return std::make_shared<IFillPattern>(IHatchPattern(name, std::move(families)));
}

}  // namespace vexa
