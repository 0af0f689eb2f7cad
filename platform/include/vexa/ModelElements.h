// The core element kinds every family document has: model views, drawing layouts and their
// viewports, levels, reference planes, family types and parameters, loaded-family records and
// the family settings.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "vexa/Category.h"
#include "vexa/Element.h"
#include "vexa/VisibilityFilter.h"

namespace vexa {

// The kinds of model views; a drawing layout is a model view of kind 4.
enum ModelViewKind { ModelViewKind_3D = 0, ModelViewKind_Plan = 1, ModelViewKind_Elevation = 2,
                     ModelViewKind_Section = 3, ModelViewKind_DrawingLayout = 4 };

struct ModelViewCamera {
    bool perspective = false;
    Vector3d eyePoint;
    bool operator==(const ModelViewCamera& o) const { return perspective == o.perspective && eyePoint == o.eyePoint; }
};

class IModelView : public ElementOf<IModelView> {
public:
    static constexpr const wchar_t* KindName = L"ModelView";
    IModelView() : ElementOf(BuiltInCategoryUniIdentities::BICU_MODEL_VIEW) {}

    // The view-type key ("QDVI_3D", "QDVI_BaseLevel", "View3DViewType", ...).
    const std::wstring& GetViewType() const { return m_viewType; }
    void SetViewType(const std::wstring& type);
    int GetViewKind() const { return m_viewKind; }
    void SetViewKind(int kind);
    const Vector3d& GetOrigin() const { return m_origin; }
    void SetOrigin(const Vector3d& origin);
    const Vector3d& GetViewDirection() const { return m_viewDirection; }
    void SetViewDirection(const Vector3d& direction);
    const Vector3d& GetUpDirection() const { return m_upDirection; }
    void SetUpDirection(const Vector3d& direction);
    // View direction × up direction.
    Vector3d GetRightDirection() const { return m_viewDirection.Cross(m_upDirection); }
    const Box3d& GetViewBox() const { return m_viewBox; }
    void SetViewBox(const Box3d& box);
    bool IsViewBoxEnabled() const { return m_viewBoxEnabled; }
    void SetViewBoxEnabled(bool enabled);
    ElementId GetWorkLevelId() const { return m_workLevelId; }
    void SetWorkLevelId(const ElementId& id);
    const ModelViewCamera& GetCamera() const { return m_camera; }
    void SetCamera(const ModelViewCamera& camera);

    // The model views of a document, by id.
    static std::vector<IModelView*> GetAllModelViews(const IDocument* pDocument);

    // The view's display rules: filters of the document owned by this view. Adding takes the
    // rule; false for none, for a name the view has already, or when the view is in no document.
    bool AddElementVisibilityFilter(OwnerPtr<IElementVisibilityFilter> opFilter);
    IElementVisibilityFilter* GetElementVisibilityFilter(const std::wstring& name) const;
    std::vector<IElementVisibilityFilter*> GetElementVisibilityFilters() const;

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const pugi::xml_node& node) override;

private:
    std::wstring m_viewType;
    int m_viewKind = ModelViewKind_3D;
    Vector3d m_origin;
    Vector3d m_viewDirection{0, 0, -1};
    Vector3d m_upDirection{0, 1, 0};
    Box3d m_viewBox;
    bool m_viewBoxEnabled = false;
    ElementId m_workLevelId;
    ModelViewCamera m_camera;
};

class IDrawingViewport : public ElementOf<IDrawingViewport> {
public:
    static constexpr const wchar_t* KindName = L"DrawingViewport";
    IDrawingViewport() : ElementOf(BuiltInCategoryUniIdentities::BICU_DRAWING_VIEWPORT) {}

    ElementId GetModelViewId() const { return m_modelViewId; }
    void SetModelViewId(const ElementId& id);
    IElement* GetOwnerElement() { return this; }

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const pugi::xml_node& node) override;

private:
    ElementId m_modelViewId;
};

class IDrawingLayout : public ElementOf<IDrawingLayout> {
public:
    static constexpr const wchar_t* KindName = L"DrawingLayout";
    IDrawingLayout() : ElementOf(BuiltInCategoryUniIdentities::BICU_DRAWING_LAYOUT) {}

    std::vector<IDrawingViewport*> GetViewports() const;
    void AddViewport(const ElementId& viewportId);

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const pugi::xml_node& node) override;

private:
    std::vector<ElementId> m_viewportIds;
};

/*! A level: a named elevation. */
class Level_Deprecated : public ElementOf<Level_Deprecated> {
public:
    static constexpr const wchar_t* KindName = L"Level";
    Level_Deprecated() : ElementOf(BuiltInCategoryUniIdentities::BICU_ELEVATION) {}

    double GetLevelHeight() const { return m_elevation; }
    void SetLevelHeight(double elevation);
    double GetElevation() const { return m_elevation; }
    void SetElevation(double elevation) { SetLevelHeight(elevation); }

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const pugi::xml_node& node) override;

private:
    double m_elevation = 0;
};

/*! A reference plane: through an origin, with a normal and an in-plane direction. */
class IReferencePlane : public ElementOf<IReferencePlane> {
public:
    static constexpr const wchar_t* KindName = L"ReferencePlane";
    IReferencePlane() : ElementOf(BuiltInCategoryUniIdentities::BICU_REFERENCE_PLANE) {}

    const Vector3d& GetOrigin() const { return m_origin; }
    void SetOrigin(const Vector3d& origin);
    const Vector3d& GetNormal() const { return m_normal; }
    void SetNormal(const Vector3d& normal);
    const Vector3d& GetDirection() const { return m_direction; }
    void SetDirection(const Vector3d& direction);

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const pugi::xml_node& node) override;

private:
    Vector3d m_origin;
    Vector3d m_normal{0, 0, 1};
    Vector3d m_direction{1, 0, 0};
};

// Kinds of family parameters.
enum FamilyParameterKind { FamilyParameterKind_Text = 0, FamilyParameterKind_Length = 1, FamilyParameterKind_Angle = 2,
                           FamilyParameterKind_Number = 3, FamilyParameterKind_YesNo = 4 };

/*! A family parameter: name, kind and value as text. */
class FamilyParameterDefinition : public ElementOf<FamilyParameterDefinition> {
public:
    static constexpr const wchar_t* KindName = L"FamilyParameter";
    FamilyParameterDefinition() : ElementOf(BuiltInCategoryUniIdentities::BICU_FAMILY_PARAMETER) {}

    int GetParameterKind() const { return m_kind; }
    void SetParameterKind(int kind);
    const std::wstring& GetValueText() const { return m_value; }
    void SetValueText(const std::wstring& value);

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const pugi::xml_node& node) override;

private:
    int m_kind = 0;
    std::wstring m_value;
};

/*! A family type: a name and a value text per parameter name. */
class FamilyType : public ElementOf<FamilyType> {
public:
    static constexpr const wchar_t* KindName = L"FamilyType";
    FamilyType() : ElementOf(BuiltInCategoryUniIdentities::BICU_FAMILY_TYPE) {}

    const std::map<std::wstring, std::wstring>& GetParameterValues() const { return m_values; }
    // The value of a parameter, empty when the type has none.
    std::wstring GetFamilyParameter(const std::wstring& name) const;
    void SetFamilyParameter(const std::wstring& name, const std::wstring& value);
    void RemoveFamilyParameter(const std::wstring& name);

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const pugi::xml_node& node) override;

private:
    std::map<std::wstring, std::wstring> m_values;
};

/*! The record of a family loaded into a document: its name and the file it came from. */
class FamilyConfigElement : public ElementOf<FamilyConfigElement> {
public:
    static constexpr const wchar_t* KindName = L"FamilyConfig";
    FamilyConfigElement() : ElementOf(BuiltInCategoryUniIdentities::BICU_FAMILY_CONFIG) {}

    static FamilyConfigElement* GetFamilyConfigElementByNameDeprecated(const IDocument* pDocument,
                                                                        const std::wstring& name);
    // The file of the family; empty when it has none.
    std::wstring GetFamilyFilePath(const IDocument* pDocument) const;
    void SetFamilyFilePath(const std::wstring& path);

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const pugi::xml_node& node) override;

private:
    std::wstring m_filePath;
};

/*! Settings of a family document; each family document has exactly one. */
class FamilyDocumentSettings : public ElementOf<FamilyDocumentSettings> {
public:
    static constexpr const wchar_t* KindName = L"FamilySettings";
    FamilyDocumentSettings() : ElementOf(BuiltInCategoryUniIdentities::BICU_FAMILY_SETTINGS) {}

    const UniIdentity& GetFamilyCategory() const { return m_familyCategory; }
    void SetFamilyCategory(const UniIdentity& category);

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const pugi::xml_node& node) override;

private:
    UniIdentity m_familyCategory;
};

}  // namespace vexa
