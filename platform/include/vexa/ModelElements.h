// The core element kinds every family document has: model views, drawing layouts and their
// viewports, levels, reference planes, family types and parameters, loaded-family records and
// the family settings.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "vexa/Category.h"
#include "vexa/Element.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/GraphicsStyle.h"
#include "vexa/Parameters.h"
#include "vexa/VisibilityFilter.h"

namespace vexa {

class IGraphicsNodeReference;
class IGraphicsPlane;
class IInstance;
class IPlane;

/*! An element that is a plane other elements lie on: curves keep their points in its
    coordinates (X and Y in the plane, Z its normal). */
class IPlanarElement {
public:
    virtual ~IPlanarElement() = default;
    virtual Coordinate3d GetPlaneCoordinate3d() const = 0;
};

// The kinds of model views; a drawing layout is a model view of kind 4.
enum ModelViewKind { ModelViewKind_3D = 0, ModelViewKind_Plan = 1, ModelViewKind_Elevation = 2,
                     ModelViewKind_Section = 3, ModelViewKind_DrawingLayout = 4 };

struct ModelViewCamera {
    bool perspective = false;
    Vector3d eyePoint;
    // A perspective camera's clip distances and its frustum's half extents at the far distance.
    double nearDistance = 0;
    double farDistance = 0;
    double leftExtent = 0, rightExtent = 0, bottomExtent = 0, topExtent = 0;
    bool operator==(const ModelViewCamera& o) const {
        return perspective == o.perspective && eyePoint == o.eyePoint && nearDistance == o.nearDistance &&
               farDistance == o.farDistance && leftExtent == o.leftExtent && rightExtent == o.rightExtent &&
               bottomExtent == o.bottomExtent && topExtent == o.topExtent;
    }
};

// What a plan view shows, as offsets from its level's height (negative below it).
struct PlanViewRange {
    double top = 0, cutPlane = 0, bottom = 0, viewDepth = 0;
    bool operator==(const PlanViewRange& o) const {
        return top == o.top && cutPlane == o.cutPlane && bottom == o.bottom && viewDepth == o.viewDepth;
    }
};

class IModelView : public ElementOf<IModelView>, public IPlanarElement {
public:
    static constexpr const wchar_t* KindName = L"ModelView";
    IModelView() : ElementOf(BuiltInCategoryUniIdentities::BICU_MODEL_VIEW) {}

    // The view-type key ("QDVI_3D", "QDVI_BaseLevel", "View3DViewType", ...).
    const std::wstring& GetViewType() const { return *m_pViewType; }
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
    // The level a plan view shows, and its range about that level.
    ElementId GetLevelId() const { return m_levelId; }
    void SetLevelId(const ElementId& id);
    const PlanViewRange& GetViewRange() const { return m_viewRange; }
    void SetViewRange(const PlanViewRange& range);
    // Paper length per model length: 0.01 at 1 : 100. Values not above zero are refused.
    double GetViewScale() const { return m_viewScale; }
    bool SetViewScale(double scale);

    /*! The view's work-plane element: the WorkPlane made for it once its work plane was set, else
        the view itself, whose plane is its default work plane; invalid for a view in no document. */
    ElementId GetWorkPlaneId() const;
    void SetWorkPlaneId(const ElementId& id);
    // Its default work plane (ZmModelViewUtil::GetDefaultWorkPlaneCoordinate), whatever plane it
    // was given since: curves drawn on the view itself stay where they were drawn.
    Coordinate3d GetPlaneCoordinate3d() const override;
    // The plane the view's tools draw on, unbounded (see ZmModelViewUtil::GetWorkPlaneCoordinate);
    // null for a view in no document.
    OwnerPtr<IPlane> GetWorkPlane() const;
    /*! Takes the plane as the view's work plane, in its work-plane element (made in the open
        transaction when the view has none); the work plane then follows no reference plane.
        False for no plane or a refused change. */
    bool SetWorkPlane(OwnerPtr<IPlane> opPlane);
    std::wstring GetWorkPlaneName() const;
    bool SetWorkPlaneName(const std::wstring& name);

    // An element the host keeps shown in this view; invalid when there is none.
    ElementId GetReservedElementId() const { return m_reservedElementId; }
    void SetReservedElementId(const ElementId& id);
    // Per-element visibility in this view only; false for an invalid id or a refused change.
    bool SetElementVisibleByElementId(const ElementId& id, bool visible);
    bool IsElementVisibleByElementId(const ElementId& id) const { return m_invisibleElementIds.count(id) == 0; }
    const std::set<ElementId>& GetInvisibleElementsSetByElementId() const { return m_invisibleElementIds; }
    // The graphics of an element of the view's document; null when it draws none.
    const IGraphicsElementShape* GetGraphicsElementShape(const ElementId& id) const;
    /*! Whether the view shows the element: it draws graphics, the view does not hide it by
        element, and neither the document's filters nor the view's active rule hide it. */
    bool IsElementShown(const IElement* pElement) const;
    bool SetElementVisible(const ElementId& id, bool visible) { return SetElementVisibleByElementId(id, visible); }
    bool IsElementVisible(const ElementId& id) const { return IsElementVisibleByElementId(id); }

    // Categories this view hides: their elements are not shown in it.
    bool IsCategoryVisible(const UniIdentity& category) const { return m_categoryGraphics.hidden.count(category) == 0; }
    bool SetCategoryVisible(const UniIdentity& category, bool visible);
    /*! The view's override record of a category, a copy: the flags and the data. Without a
        record no flag is set and the data are the category's style data in the document (the
        defaults when it has no style). */
    std::pair<OwnerPtr<IGraphicsStyleOverrideItems>, OwnerPtr<IGraphicsStyleData>>
    GetCategoryGraphicsStyleOverride(const UniIdentity& category) const;
    bool SetCategoryGraphicsStyleOverride(const UniIdentity& category, const IGraphicsStyleOverrideItems& flags,
                                          const IGraphicsStyleData& data);
    // A copy of the view's material of a category; empty when the view does not override it.
    OwnerPtr<IGraphicsMaterialData> GetCategoryGraphicsMaterialOverride(const UniIdentity& category) const;
    // Null removes the override.
    bool SetCategoryGraphicsMaterialOverride(const UniIdentity& category, const IGraphicsMaterialData* pData);
    // The categories the view has an override record or a material override for, in order.
    std::vector<UniIdentity> GetCategoriesWithGraphicsOverride() const;

    // The model views of a document, by id.
    static std::vector<IModelView*> GetAllModelViews(const IDocument* pDocument);

    // Its work level and, for a plan, its level. Hidden elements and the reserved element are
    // display state: they may name elements deleted since.
    std::vector<ElementId> GetReferencedIds() const override;
    std::wstring DescribeMissingReference(const ElementId& id) const override;
    // A document keeps its last view and the views its drawing layouts show.
    bool CanBeDeleted(std::wstring& reason) const override;

    // The view's display rules: filters of the document owned by this view. Adding takes the
    // rule; false for none, for a name the view has already, or when the view is in no document.
    bool AddElementVisibilityFilter(OwnerPtr<IElementVisibilityFilter> opFilter);
    IElementVisibilityFilter* GetElementVisibilityFilter(const std::wstring& name) const;
    std::vector<IElementVisibilityFilter*> GetElementVisibilityFilters() const;

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    struct CategoryStyleOverride {
        IGraphicsStyleOverrideItems flags;
        IGraphicsStyleData data;
    };
    struct CategoryGraphics {
        std::set<UniIdentity> hidden;
        std::map<UniIdentity, CategoryStyleOverride> styles;
        std::map<UniIdentity, IGraphicsMaterialData> materials;
    };
    void WriteCategoryGraphics(pugi::xml_node& node) const;
    bool ReadCategoryGraphics(const pugi::xml_node& node);

    static const std::wstring* SharedViewType(const std::wstring& type);
    // View types are a few keys shared by many views: each is kept once (see SharedViewType).
    const std::wstring* m_pViewType = SharedViewType(std::wstring());
    int m_viewKind = ModelViewKind_3D;
    Vector3d m_origin;
    Vector3d m_viewDirection{0, 0, -1};
    Vector3d m_upDirection{0, 1, 0};
    Box3d m_viewBox;
    bool m_viewBoxEnabled = false;
    ElementId m_workLevelId;
    ModelViewCamera m_camera;
    ElementId m_levelId;
    PlanViewRange m_viewRange;
    double m_viewScale = 0.01;
    // Read by WorkPlane::Get, which GetWorkPlaneId itself asks.
    friend class WorkPlane;
    ElementId m_workPlaneId;
    ElementId m_reservedElementId;
    std::set<ElementId> m_invisibleElementIds;
    CategoryGraphics m_categoryGraphics;
};

// The concrete model view is the same class.
using ModelView = IModelView;

class IDrawingViewport : public ElementOf<IDrawingViewport> {
public:
    static constexpr const wchar_t* KindName = L"DrawingViewport";
    IDrawingViewport() : ElementOf(BuiltInCategoryUniIdentities::BICU_DRAWING_VIEWPORT) {}

    ElementId GetModelViewId() const { return m_modelViewId; }
    void SetModelViewId(const ElementId& id);
    IElement* GetOwnerElement() { return this; }
    std::vector<ElementId> GetReferencedIds() const override;
    std::wstring DescribeMissingReference(const ElementId& id) const override;

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    ElementId m_modelViewId;
};

class IDrawingLayout : public ElementOf<IDrawingLayout> {
public:
    static constexpr const wchar_t* KindName = L"DrawingLayout";
    IDrawingLayout() : ElementOf(BuiltInCategoryUniIdentities::BICU_DRAWING_LAYOUT) {}

    std::vector<IDrawingViewport*> GetViewports() const;
    void AddViewport(const ElementId& viewportId);
    // The viewport activated for editing inside the sheet; null while the sheet itself is edited.
    IDrawingViewport* GetActivatedViewport() const;
    // Activates one of its own viewports (false, nothing changed, for another element); an
    // invalid id goes back to editing the sheet itself.
    bool ActivateViewport(const ElementId& viewportId);
    std::vector<ElementId> GetReferencedIds() const override;

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    std::vector<ElementId> m_viewportIds;
};

/*! A level: a named elevation. */
class Level_Deprecated : public ElementOf<Level_Deprecated>, public IPlanarElement {
public:
    static constexpr const wchar_t* KindName = L"Level";
    Level_Deprecated() : ElementOf(BuiltInCategoryUniIdentities::BICU_ELEVATION) {}

    double GetLevelHeight() const { return m_elevation; }
    void SetLevelHeight(double elevation);
    double GetElevation() const { return m_elevation; }
    void SetElevation(double elevation) { SetLevelHeight(elevation); }
    // The horizontal plane at its elevation.
    Coordinate3d GetPlaneCoordinate3d() const override;
    OwnerPtr<IGraphicsPlane> GetGraphicsPlane() const;

    // Its trace, a line along X at its elevation, 2000 long, under this id.
    static constexpr GraphicsNodeId TraceNodeId{1};
    const IGraphicsElementShape* GetElementModelShape() const override;

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    double m_elevation = 0;
    mutable std::shared_ptr<const IGraphicsElementShape> m_pShape;
};

// What a reference plane is for: drawn by the user (0), made by a tool from a picked face (1), and
// the two kinds the host makes (2 listed with the user's planes, 3 not).
enum ReferencePlaneType : int { RPT_Normal = 0, RPT_FromPickedFace = 1, RPT_Named = 2, RPT_Internal = 3 };

/*! A reference plane: through an origin, with a normal and an in-plane direction. */
class IReferencePlane : public ElementOf<IReferencePlane>, public IPlanarElement {
public:
    static constexpr const wchar_t* KindName = L"ReferencePlane";
    IReferencePlane() : ElementOf(BuiltInCategoryUniIdentities::BICU_REFERENCE_PLANE) {}

    const Vector3d& GetOrigin() const { return m_origin; }
    void SetOrigin(const Vector3d& origin);
    const Vector3d& GetNormal() const { return m_normal; }
    void SetNormal(const Vector3d& normal);
    const Vector3d& GetDirection() const { return m_direction; }
    void SetDirection(const Vector3d& direction);
    // A ReferencePlaneType; files written before the type was kept read 0. False for a value
    // outside 0 to 3 or a refused change.
    int GetReferencePlaneType() const { return m_referencePlaneType; }
    bool SetReferencePlaneType(int type);
    /*! The reference type the family's own rules read (which side, centre or edge the plane
        stands for): 0 for none, else a code of the family library. False for a negative code. */
    int GetReferenceType() const { return m_referenceType; }
    bool SetReferenceType(int type);
    // A plane left out when planes are matched against the family's template; false unless set.
    bool IsExcluded() const { return m_isExcluded; }
    void SetIsExcluded(bool excluded);
    // What the plane is for: 0 a plain plane, 2 a plane marking a height.
    int GetPlaneProperty() const { return m_planeProperty; }
    bool SetPlaneProperty(int property);
    /*! Its extent in its own coordinates (GetPlaneCoordinate3d): a rectangle from the first to
        the second corner; (-1000, -1000) to (1000, 1000) until set. False for an empty one. */
    const Vector2d& GetExtentMin() const { return m_extentMin; }
    const Vector2d& GetExtentMax() const { return m_extentMax; }
    bool SetExtents(const Vector2d& min, const Vector2d& max);
    // The unbounded plane: U the direction, V the normal × the direction.
    OwnerPtr<IPlane> GetPlane() const;

    /*! A plane of the surface's origin, U as its direction and U x V as its normal, as far as its
        ranges reach (its default extent where a range is open), in the open transaction. Null for
        no document or a refused change. The option is kept for the callers; 0 is the only one. */
    static IReferencePlane* Create(IDocument* pDocument, const IPlane& plane, int option);
    /*! A plane of that type made in the open transaction from a picked reference: from a level the
        horizontal plane at its height, from a planar face the face's plane; null for anything else
        or a refused change. The option is kept for the callers; 0 is the only one. */
    static IReferencePlane* CreateByGraphicsNodeReference(IDocument* pDocument, const IGraphicsNodeReference& reference,
                                                          int type, int option);
    // The same of type 0; a face of an instance gives its plane in the world.
    static IReferencePlane* CreateByGraphicsNodeReference(IDocument* pDocument, const IGraphicsNodeReference& reference,
                                                          int option) {
        return CreateByGraphicsNodeReference(pDocument, reference, RPT_Normal, option);
    }
    // The reference it was made from; null for a plane drawn otherwise.
    OwnerPtr<IGraphicsNodeReference> GetSourceReference() const;
    Coordinate3d GetPlaneCoordinate3d() const override;

    // Its trace, a line along the direction through the origin, 2000 long, and the trace's two end
    // points, under these ids whatever the plane's place.
    static constexpr GraphicsNodeId TraceNodeId{1};
    static constexpr GraphicsNodeId TraceStartNodeId{2};
    static constexpr GraphicsNodeId TraceEndNodeId{3};
    const IGraphicsElementShape* GetElementModelShape() const override;

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    Vector3d m_origin;
    Vector3d m_normal{0, 0, 1};
    Vector3d m_direction{1, 0, 0};
    int m_referencePlaneType = RPT_Normal;
    int m_referenceType = 0;
    bool m_isExcluded = false;
    int m_planeProperty = 0;
    Vector2d m_extentMin{-1000, -1000};
    Vector2d m_extentMax{1000, 1000};
    ElementId m_sourceElementId;
    GraphicsNodeIdPath m_sourceNodeIds;
    // Built on demand; copies share it, a changed plane builds its own.
    mutable std::shared_ptr<const IGraphicsElementShape> m_pShape;
};

using ReferencePlane = IReferencePlane;

// Kinds of family parameters.
enum FamilyParameterKind { FamilyParameterKind_Text = 0, FamilyParameterKind_Length = 1, FamilyParameterKind_Angle = 2,
                           FamilyParameterKind_Number = 3, FamilyParameterKind_YesNo = 4, FamilyParameterKind_Integer = 5 };

/*! A family parameter definition: name, kind (which gives its storage and unit types), the value
    of the family's current type as text, and how the value is set (directly, by a formula). A
    definition of a family loaded into the document names that family; the document's own name
    none. Files written before uids were kept read with a uid that follows from the name. */
class FamilyParameterDefinition : public ElementOf<FamilyParameterDefinition> {
public:
    static constexpr const wchar_t* KindName = L"FamilyParameter";
    FamilyParameterDefinition() : ElementOf(BuiltInCategoryUniIdentities::BICU_FAMILY_PARAMETER) {}

    int GetParameterKind() const { return m_kind; }
    void SetParameterKind(int kind);
    // The current type's value, as a family type's text holds it (see IParameter::GetValueText).
    const std::wstring& GetValueText() const { return m_value; }
    void SetValueText(const std::wstring& value);

    UniIdentity GetParameterUid() const;
    void SetParameterUid(const UniIdentity& uid);
    int GetParameterDefinitionId() const { return static_cast<int>(GetElementId().AsInt64()); }
    ParameterStorageType GetStorageType() const;
    UniIdentity GetUnitTypeId() const;
    ParameterDefinition GetParameterDefinition() const;
    // The kind for a storage and unit type; -1 when none fits.
    static int KindOf(ParameterStorageType storage, const UniIdentity& unit, bool isYesNo);
    // A parameter of this definition holding the text.
    OwnerPtr<IParameter> MakeParameter(const std::wstring& valueText) const;

    bool IsInstance() const { return m_instance; }
    void SetIsInstance(bool instance);
    bool IsUserVisible() const { return m_visible; }
    void SetIsUserVisible(bool visible);
    int GetParameterProcessType() const { return m_processType; }
    void SetParameterProcessType(int type);
    // The loaded family the definition belongs to; invalid for the document's own.
    ElementId GetFamilyId() const { return m_familyId; }
    void SetFamilyId(const ElementId& id);

    /*! Formulas (the family library's evaluator reads them). A formula is taken only when it reads,
        names only parameters of its family, makes no cycle and gives a finite value of the
        parameter's type in every type; else false with the error in pError, nothing changed.
        Taking one makes the value follow it in every type; an empty formula frees the value. */
    const std::wstring& GetFormula() const { return m_formula; }
    bool SetFormula(const std::wstring& formula, std::wstring* pError = nullptr);
    bool IsDeterminedByFormula() const { return m_byFormula && !m_formula.empty(); }
    // A definition marked so takes its next formula's value; unmarking frees the value.
    bool GetIsDeterminedByFormulaFlag() const { return m_byFormula; }
    void SetIsDeterminedByFormula(bool byFormula);
    // The formula as stored, without any check (the family library's evaluator checks it first).
    void StoreFormula(const std::wstring& formula);

    std::vector<ElementId> GetReferencedIds() const override;
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

    /*! Serials over every document's definitions, for what formulas keep between runs. The formula
        serial moves when a definition is added, removed, restored or read, or its name, kind,
        family or formula changes; the value serial moves with those and with every value text. */
    static uint64_t GetFormulaSerial();
    static uint64_t GetValueSerial();
    // The document's note that a definition came, went or was restored.
    static void NoteFormulaChange();

private:
    // Moves both serials when a definition takes another's fields (an undo restoring it).
    struct AssignmentMark {
        AssignmentMark() = default;
        AssignmentMark(const AssignmentMark&) = default;
        AssignmentMark& operator=(const AssignmentMark&);
    };

    AssignmentMark m_assignmentMark;
    int m_kind = 0;
    std::wstring m_value;
    UniIdentity m_uid;
    bool m_instance = false;
    bool m_visible = true;
    int m_processType = 0;
    ElementId m_familyId;
    std::wstring m_formula;
    bool m_byFormula = false;
};

/*! A family type: a name and a value text per parameter name. A type of the document's own
    family names no family; a type of a family loaded into the document names that family. */
class FamilyType : public ElementOf<FamilyType> {
public:
    static constexpr const wchar_t* KindName = L"FamilyType";
    FamilyType() : ElementOf(BuiltInCategoryUniIdentities::BICU_FAMILY_TYPE) {}

    const std::map<std::wstring, std::wstring>& GetParameterValues() const { return m_values; }
    // The value of a parameter, empty when the type has none.
    std::wstring GetFamilyParameter(const std::wstring& name) const;
    void SetFamilyParameter(const std::wstring& name, const std::wstring& value);
    void RemoveFamilyParameter(const std::wstring& name);
    void SetParameterValues(const std::map<std::wstring, std::wstring>& values);
    /*! The type's parameters: one per definition of its family (the document's own for the
        document's types), by definition id, holding the type's value (the definition's when the
        type has none). A parameter a formula sets is not modifiable. */
    std::vector<OwnerPtr<IParameter>> GetFamilyParametersDeprecated() const;
    std::vector<OwnerPtr<IParameter>> GetFamilyParameters() const { return GetFamilyParametersDeprecated(); }
    // Null when the family has no definition of that id.
    OwnerPtr<IParameter> GetFamilyParameterById(int definitionId) const;
    // Writes the parameter's value under its definition's name; false for an unknown definition.
    bool SetFamilyParameter(IDocument* pDocument, const IParameter* pParameter);
    // The definitions of the type's family, by id.
    std::vector<FamilyParameterDefinition*> GetParameterDefinitions() const;
    // The loaded family the type belongs to; invalid for the document's own types.
    ElementId GetFamilyId() const { return m_familyId; }
    void SetFamilyId(const ElementId& id);
    std::vector<ElementId> GetReferencedIds() const override;
    // The instances of its instance type, by id.
    std::vector<IInstance*> GetInstances() const;

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

    /*! Moves with every change of its values or family; copies and restored states keep theirs,
        so two equal revisions mean equal values. */
    uint64_t GetValuesRevision() const { return m_revision; }

private:
    void Revise();

    std::map<std::wstring, std::wstring> m_values;
    ElementId m_familyId;
    uint64_t m_revision = 0;
};

/*! A family loaded into a document, with its types: the FamilyType elements that name it. */
class IFamily : public IElement {
public:
    // The loaded families, by id.
    static std::vector<IFamily*> GetAllFamilies(const IDocument* pDocument);
    static IFamily* GetFamilyByName(const IDocument* pDocument, const std::wstring& name);

    // The types, by id: the first is the one loaded first.
    std::vector<FamilyType*> GetInstanceTypes() const;
    std::vector<FamilyType*> GetFamilyTypes() const { return GetInstanceTypes(); }
    FamilyType* GetFamilyTypeByName(const std::wstring& name) const;
    // The instance type of that name; null when there is none.
    InstanceType* GetInstanceTypeByName(const std::wstring& name) const;
    // The instance type of the family type of that name, also after the type was renamed.
    InstanceType* FindInstanceTypeByName(const std::wstring& name) const;
    std::vector<InstanceType*> GetInstanceTypeElements() const;
    // The family's parameter definitions, by id.
    std::vector<FamilyParameterDefinition*> GetParameterDefinitions() const;
    // A new type of this family, with its instance type; null when the document refuses the change.
    FamilyType* AddFamilyType(const std::wstring& name, const std::map<std::wstring, std::wstring>& values);
    /*! Deletes the type of that name, with its instance type. A family keeps at least one type, so
        its last one is not deleted (a developer warning says so); false when nothing was deleted. */
    bool DeleteFamilyType(const std::wstring& name);

protected:
    explicit IFamily(const UniIdentity& category) : IElement(category) {}
};

/*! The record of a family loaded into a document: its name and the file it came from. It is the
    loaded family itself (IFamily, also called Family). */
class FamilyConfigElement : public ElementOf<FamilyConfigElement, IFamily> {
public:
    static constexpr const wchar_t* KindName = L"FamilyConfig";
    FamilyConfigElement() : ElementOf(BuiltInCategoryUniIdentities::BICU_FAMILY_CONFIG) {}
    // The kind a loaded family is of, to tell one from other elements (IElement::GetKindName).
    static const wchar_t* ClassType() { return KindName; }

    static FamilyConfigElement* GetFamilyConfigElementByNameDeprecated(const IDocument* pDocument,
                                                                        const std::wstring& name);
    // The file of the family; empty when it has none.
    std::wstring GetFamilyFilePath(const IDocument* pDocument) const;
    void SetFamilyFilePath(const std::wstring& path);
    /*! The family file's model data (its model XML) as it was loaded; a reload replaces it. Empty
        for a family loaded before it was kept. */
    const std::string& GetModelData() const { return *m_pModelData; }
    std::shared_ptr<const std::string> GetSharedModelData() const { return m_pModelData; }
    bool SetModelData(const std::string& xml);

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    std::wstring m_filePath;
    // Shared by the copies transactions keep: only a load replaces it.
    std::shared_ptr<const std::string> m_pModelData = std::make_shared<const std::string>();
};

using Family = FamilyConfigElement;

/*! Settings of a family document; each family document has exactly one. */
class FamilyDocumentSettings : public ElementOf<FamilyDocumentSettings> {
public:
    static constexpr const wchar_t* KindName = L"FamilySettings";
    FamilyDocumentSettings() : ElementOf(BuiltInCategoryUniIdentities::BICU_FAMILY_SETTINGS) {}

    const UniIdentity& GetFamilyCategory() const { return m_familyCategory; }
    void SetFamilyCategory(const UniIdentity& category);

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    UniIdentity m_familyCategory;
};

}  // namespace vexa
