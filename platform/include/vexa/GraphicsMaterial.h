// Graphics materials: the material a category is drawn with, bound to a material instance, and
// the elements standing for material instances; their manager; line types and hatch patterns.
#pragma once

#include <string>
#include <vector>

#include "vexa/Category.h"
#include "vexa/Curve3d.h"
#include "vexa/Element.h"
#include "vexa/GraphicsStyle.h"

namespace vexa {

/*! A graphics material. With a valid target category it is that category's material and may be
    bound to a material instance: another graphics material, without target category, that stands
    for an instance of the host's material library and carries its name and data. */
class IGraphicsMaterial : public ElementOf<IGraphicsMaterial> {
public:
    static constexpr const wchar_t* KindName = L"GraphicsMaterial";
    IGraphicsMaterial() : ElementOf(BuiltInCategoryUniIdentities::BICU_GRAPHICS_STYLE) {}

    // Every graphics material of the document, by id.
    static std::vector<IGraphicsMaterial*> GetAllGraphicsMaterials(const IDocument* pDocument);

    const UniIdentity& GetTargetCategoryUid() const { return m_targetCategory; }
    bool SetTargetCategoryUid(const UniIdentity& category);

    // A category material: bound to an instance that is in the document. An instance: always.
    bool IsBoundWithMaterialInstance() const;
    // False for an instance, for an id that stands for no instance, or a refused change.
    bool BindMaterialInstance(const ElementId& instanceId);
    // False when nothing was bound or the change is refused.
    bool UnbindMaterialInstance();
    ElementId GetMaterialInstanceId() const { return m_instanceId; }
    // A copy of the instance's data; empty when no instance is bound or it is gone.
    OwnerPtr<IGraphicsMaterialData> GetGraphicsMaterialDataFromMaterialInstance() const;
    // The instance's name; false when none is bound.
    bool GetMaterialInstanceName(std::wstring& name) const;

    // An instance's own data.
    const IGraphicsMaterialData& GetOwnData() const { return m_data; }
    bool SetOwnData(const IGraphicsMaterialData& data);

    std::vector<ElementId> GetReferencedIds() const override;
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    // The instance this stands for or is bound to; null when none.
    const IGraphicsMaterial* GetInstance() const;

    UniIdentity m_targetCategory;
    ElementId m_instanceId;
    IGraphicsMaterialData m_data;
};

/*! The graphics materials of a document's categories (IDocument::GetGraphicsMaterialManager). */
class IGraphicsMaterialManager {
public:
    explicit IGraphicsMaterialManager(const IDocument* pDocument) : m_pDocument(pDocument) {}

    // The category's graphics material; invalid when it has none.
    ElementId GetGraphicsMaterialIdByCategory(const UniIdentity& category) const;
    // The category materials bound to the same instance as this one, itself included; empty
    // when it is bound to none.
    std::vector<ElementId> GetGraphicsMaterialIdsOfSameMaterialInstance(const IGraphicsMaterial* pMaterial) const;

private:
    const IDocument* m_pDocument;
};

/*! The data of a line type: a name, a description and a dash pattern. */
class ILineTypeData {
public:
    ILineTypeData() = default;
    // Dash lengths as IHatchPattern's: positive draws, negative leaves a gap, zero is a dot;
    // empty is a solid line.
    ILineTypeData(const std::wstring& name, const std::wstring& description, std::vector<double> pattern)
        : m_name(name), m_description(description), m_pattern(std::move(pattern)) {}

    const std::wstring& GetName() const { return m_name; }
    void SetName(const std::wstring& name) { m_name = name; }
    const std::wstring& GetDescription() const { return m_description; }
    void SetDescription(const std::wstring& description) { m_description = description; }
    const std::vector<double>& GetPattern() const { return m_pattern; }
    OwnerPtr<ILineTypeData> Clone() const { return OwnerPtr<ILineTypeData>(new ILineTypeData(*this)); }

    /*! Lays the pattern along the curve from its start, repeated to its end: each drawn dash adds
        its two end points to dashPoints (cut at the end of the curve), each dot its point to
        dotPoints. A solid line gives its two ends. The pattern is stretched by the scale; a scale
        that is not positive means 1. False for a curve other than a line or a pattern that does
        not advance. */
    bool DiscretizeCurve(const ICurve3d* pCurve, double scale, std::vector<Vector3d>& dashPoints,
                         std::vector<Vector3d>& dotPoints) const;

    bool operator==(const ILineTypeData& other) const {
        return m_name == other.m_name && m_description == other.m_description && m_pattern == other.m_pattern;
    }

private:
    std::wstring m_name;
    std::wstring m_description;
    std::vector<double> m_pattern;
};

class ILineTypeNew : public ElementOf<ILineTypeNew> {
public:
    static constexpr const wchar_t* KindName = L"LineType";
    ILineTypeNew() : ElementOf(BuiltInCategoryUniIdentities::BICU_GRAPHICS_STYLE) {}

    // By id.
    static std::vector<ILineTypeNew*> GetAllLineTypes(const IDocument* pDocument);
    // Null when the document has no line type of that data name.
    static ILineTypeNew* GetLineTypeByName(const IDocument* pDocument, const std::wstring& name);
    /*! The line types every new family starts with ("实线", "虚线", "点划线"), those the document
        lacks by name added in the open transaction; false when the document refuses one. */
    static bool AddDefaultLineTypes(IDocument* pDocument);

    const ILineTypeData* GetLineTypeData() const { return &m_data; }
    bool SetLineTypeData(const ILineTypeData& data);
    // Takes the data over; false for none, or when the document refuses the change.
    bool SetLineTypeData(OwnerPtr<ILineTypeData> opData);

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    ILineTypeData m_data;
};

}  // namespace vexa
