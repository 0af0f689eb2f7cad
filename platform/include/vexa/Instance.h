// Instances of loaded families: their type, place, host and associated plane, the inputs and
// utilities that create them, and the graphics they draw from their family's model data.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "vexa/Element.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/Matrix4d.h"
#include "vexa/ModelElements.h"
#include "vexa/Parameters.h"
#include "vexa/Plane.h"

namespace vexa {

class IInstance;

/*! One plane for an instance to stand on at an offset along the plane's normal, with the
    parameters that show the plane and the offset; handed to the instance's plane association,
    which takes it over. */
class IPositionSingleAssociatedPlane {
public:
    /*! Null for an element that is no instance, a plane id that names no plane element of its
        document, or an offset that is no number. */
    static OwnerPtr<IPositionSingleAssociatedPlane> CreateSingleAssociatedPlane(
        const IElement* pElement, const ElementId& planeId, double offset, const UniIdentity& planeParameterUid,
        const UniIdentity& offsetParameterUid);

    const ElementId& GetElementId() const { return m_elementId; }
    const ElementId& GetAssociatedPlaneId() const { return m_planeId; }
    double GetOffset() const { return m_offset; }
    const UniIdentity& GetAssociatedPlaneParameterUid() const { return m_planeParameterUid; }
    const UniIdentity& GetOffsetParameterUid() const { return m_offsetParameterUid; }
    // With it on, the instance's values under the two parameters show the plane and the offset.
    bool IsParameterShown() const { return m_parameterShown; }
    void SetIsParameterShown(bool shown) { m_parameterShown = shown; }

private:
    ElementId m_elementId;
    ElementId m_planeId;
    double m_offset = 0;
    UniIdentity m_planeParameterUid;
    UniIdentity m_offsetParameterUid;
    bool m_parameterShown = false;
};

/*! The plane an instance keeps its distance from: the offset is fixed when the plane is taken, and
    the instance returns to it from its plane when the document regenerates. */
class IPlaneAssociation {
public:
    virtual ~IPlaneAssociation() = default;
    virtual ElementId GetAssociatedPlaneId() const = 0;
    // A plane element of the document (a reference plane, a level, a work plane); false otherwise.
    virtual bool SetAssociatedPlaneId(const ElementId& id) = 0;
    // The signed distance from the plane along its normal.
    virtual double GetOffset() const = 0;
    /*! Takes the plane and the offset: the instance moves along the plane's normal to stand at
        the offset and follows the plane from then on. False, changing nothing, for no position,
        one made for another element, or a refused change. */
    virtual bool SetPositionSingleAssociatedPlane(OwnerPtr<IPositionSingleAssociatedPlane> opPosition) = 0;
};

/*! The plane that orients an element standing on its associated plane: given one, the element
    takes the plane's directions as its X and Y axes where it stands. */
class IAssociatedPlaneComponent {
public:
    virtual ~IAssociatedPlaneComponent() = default;
    // False, changing nothing, for a refused change.
    virtual bool SetAssociatedPlane(const IPlane& plane) = 0;
};

/*! Where an instance stands: its associated plane and its transform from instance coordinates to
    the world. */
class IElementPosition {
public:
    virtual ~IElementPosition() = default;
    // Invalid for an element that is no instance or has no associated plane.
    static ElementId GetAssociatedPlaneId(const IElement* pElement);
    virtual ElementId GetAssociatedPlaneId() const = 0;
    virtual bool SetAssociatedPlaneId(const ElementId& id) = 0;
    virtual Matrix4d GetTransformMatrix() const = 0;
    // Null for a position that follows no plane.
    virtual IAssociatedPlaneComponent* GetAssociatedPlaneComponent() = 0;
};

/*! Applies an affine transform to an element: a mirror turns it into its mirror image. */
class IElementTransformation {
public:
    virtual ~IElementTransformation() = default;
    // False, changing nothing, for a singular transform or a refused change.
    virtual bool Transform(const Matrix4d& matrix) = 0;
};

/*! An instance of a type of a family loaded into the document: it stands at its coordinate system
    (origin the location, point 0), may have a host (a plane element, a wall), and draws its
    family's model data solved at its type's values. Its category is the family's. */
class IInstance : public ElementOf<IInstance>,
                  public IElementLocation,
                  public IPlaneAssociation,
                  public IElementPosition,
                  public IAssociatedPlaneComponent,
                  public IElementTransformation,
                  public IElementParameters,
                  public IParameterBindings {
public:
    static constexpr const wchar_t* KindName = L"Instance";
    IInstance();

    // From an input of IOnePointInstanceInput, in the open transaction; null for an unknown family,
    // type or host, or a refused change. The flags are kept for the callers.
    static IInstance* CreateByOnePoint(const class IOnePointInstanceInput* pInput, bool flag1, bool flag2);

    ElementId GetFamilyId() const { return m_familyId; }
    IFamily* GetFamily() const;
    ElementId GetInstanceTypeId() const { return m_typeId; }
    ElementId GetTypeId() const override { return m_typeId; }
    InstanceType* GetInstanceType() const;
    // The family type the instance type stands for; null once it is gone.
    FamilyType* GetFamilyType() const;
    std::wstring GetFamilyTypeName() const;
    // Changes the type to another of the same family.
    bool SetInstanceTypeId(const ElementId& id);

    const Coordinate3d& GetCoordinateSystem() const { return m_coordinate; }
    bool SetCoordinateSystem(const Coordinate3d& cs);
    Vector3d GetPosition() const { return m_coordinate.GetOrigin(); }
    bool SetPosition(const Vector3d& position);
    ElementId GetHostElementId() const { return m_hostId; }
    bool SetHostElementId(const ElementId& id);

    // Null for an instance without an associated plane (a hosted one).
    IPlaneAssociation* GetPlaneAssociation() { return m_hasPlane ? this : nullptr; }
    const IPlaneAssociation* GetPlaneAssociation() const { return m_hasPlane ? this : nullptr; }
    IElementPosition* GetElementPosition() { return this; }
    const IElementPosition* GetElementPosition() const { return this; }
    IElementPosition* GetPositionBehavior() { return this; }
    ElementId GetAssociatedPlaneId() const override { return m_hasPlane ? m_planeId : ElementId(); }
    bool SetAssociatedPlaneId(const ElementId& id) override;
    double GetOffset() const override { return m_offset; }
    bool SetPositionSingleAssociatedPlane(OwnerPtr<IPositionSingleAssociatedPlane> opPosition) override;
    // Instance coordinates to the world; a mirrored instance's Z runs against X x Y.
    Matrix4d GetTransformMatrix() const override;
    IAssociatedPlaneComponent* GetAssociatedPlaneComponent() override { return m_hasPlane ? this : nullptr; }
    // Keeps its place and takes the plane's directions as its X and Y axes.
    bool SetAssociatedPlane(const IPlane& plane) override;
    IElementTransformation* GetElementTransformation() { return this; }
    /*! Carries the instance's place and axes by the transform; one that turns space inside out
        (a mirror) toggles its mirrored state. On a plane it keeps its new distance from it. */
    bool Transform(const Matrix4d& matrix) override;
    bool IsMirrored() const { return m_mirrored; }

    /*! Its parameters: on a plane its "关联平面" and "底部偏移" (a bottom offset set moves it along
        the plane's normal); the coordinate systems its profile or curve is placed by within it
        (one default system until set) and its other instance values under their built-in
        definitions; then its family's instance parameters, at its own values or else its type's.
        Bound to the loading family's parameters they take their values whenever the instance
        regenerates. */
    IElementParameters* GetElementParameters() { return this; }
    std::vector<OwnerPtr<IParameter>> GetAllParameters() const override;
    OwnerPtr<IParameter> GetParameterByUid(const UniIdentity& uid) const override;
    OwnerPtr<IParameter> GetParameterById(int definitionId) const override;
    bool SetParameter(const IParameter* pParameter, bool force) override;
    bool IsParameterModifiable(int definitionId) const override;
    IParameterBindings* GetParameterBindings() override { return this; }
    std::vector<IParameterBinding> GetAllBindings() const override { return m_bindings.GetAll(); }
    const IParameterBinding* GetBinding(int targetDefinitionId) const override { return m_bindings.Find(targetDefinitionId); }
    // The target one of its parameters, the source a definition of the document's own family.
    bool AddBinding(int targetDefinitionId, int sourceDefinitionId, const ElementId& sourceElementId,
                    bool updateNow) override;
    bool ChangeBinding(int targetDefinitionId, int sourceDefinitionId, const ElementId& sourceElementId) override;
    bool DeleteBinding(int targetDefinitionId) override;
    bool UpdateBindings() override;
    // Its associated plane is a reference plane.
    bool HasRelatedPlane() const;
    /*! The instance keeps its place and is hosted by the document's lowest level (none without
        levels), no longer following the reference plane. False for one without a related plane. */
    bool RemoveRelatedPlane();

    // Instance values by definition uid, as texts (the sill height of a window).
    const std::map<UniIdentity, std::wstring>& GetInstanceValueTexts() const { return m_values; }
    std::wstring GetInstanceValueText(const UniIdentity& uid) const;
    bool SetInstanceValueText(const UniIdentity& uid, const std::wstring& text);

    // IElementLocation: point 0 is the position.
    int GetPointCount() const override { return 1; }
    Vector3d GetPoint(int index) const override;
    const IElementLocation* GetLocation() const override { return this; }

    /*! The graphics in the world: the type's model graphics carried by the coordinate system,
        solved at its own values of its family's instance parameters where they differ from the
        type's. */
    const IGraphicsElementShape* GetElementModelShape() const override;
    // The same graphics in instance coordinates; GetElementPosition's matrix takes them to the world.
    const IGraphicsElementShape* GetBaseGraphicsElementShape() const;
    /*! Gives a reference to a piece of this instance's graphics that piece in the instance's own
        coordinates with the instance's placement (a mirrored instance's flip stays with the
        piece); false, the reference unchanged, for another element's or a piece it does not draw. */
    bool PlaceReference(IGraphicsNodeReference& reference) const;

    // Family, type, host and plane; the instance goes with any of them.
    std::vector<ElementId> GetReferencedIds() const override;
    bool IsDeletedWithReferencedElement(const ElementId& id) const override;
    std::wstring DescribeMissingReference(const ElementId& id) const override;
    // Back to its offset from its associated plane.
    void Regenerate() override;

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    friend class CreateInstanceUtility;
    // Takes the plane element and the offset of the position from it.
    bool TakePlane(const ElementId& id);
    // The family's instance parameter of that id or uid; null for none.
    const FamilyParameterDefinition* FindInstanceDefinition(int id) const;
    const FamilyParameterDefinition* FindInstanceDefinition(const UniIdentity& uid) const;
    OwnerPtr<IParameter> MakeParameter(const ParameterDefinition& definition) const;
    // Moves it along its plane's normal to stand at the offset.
    bool SetBottomOffset(double offset);
    // Its values of its family's instance parameters that differ from its type's, by name.
    std::map<std::wstring, std::wstring> GetValuesReplacingType() const;

    ElementId m_familyId;
    ElementId m_typeId;
    ElementId m_hostId;
    Coordinate3d m_coordinate;
    bool m_hasPlane = false;
    ElementId m_planeId;
    double m_offset = 0;
    std::map<UniIdentity, std::wstring> m_values;
    bool m_mirrored = false;
    ParameterBindingList m_bindings;

    // Built on demand from the type's shape they were made from.
    mutable std::shared_ptr<const IGraphicsElementShape> m_pTypeShape;
    mutable std::shared_ptr<IGraphicsElementShape> m_pWorldShape;
    mutable std::shared_ptr<IGraphicsElementShape> m_pBaseShape;
    mutable Coordinate3d m_shapeCoordinate;
    mutable std::map<UniIdentity, std::wstring> m_shapeValues;
};

using Instance = IInstance;

/*! An imported CAD file placed in a project document: an instance of the family named after the
    file (with its extension, "A.cad"), whose drawing is split by layer, each layer a category below
    BICU_IMPORTED_CAD_OBJECT named file + ";" + layer ("A.cad;0") with a graphics style of its own.
    The element itself is named after the file without its extension ("A"), so that a command can
    find it by name (s_elementNameKey) apart from its family. */
class ImportCADElement : public ElementOf<ImportCADElement, IInstance> {
public:
    static constexpr const wchar_t* KindName = L"ImportCAD";
    // The command parameter that names the imported element.
    static constexpr const wchar_t* s_elementNameKey = L"ElementName";
    // The extension given to a file name without one.
    static constexpr const wchar_t* kDefaultExtension = L".dwg";

    /*! Imports the file with those layers into the project document, in the open transaction: the
        file's family (made on first import, with one type of the file's name), the layers'
        categories and styles (projection width 1, black, "实线", with the default line types the
        document lacks), then the element. Null, with the
        reason, for a family document, no layer, an empty or repeated layer name, or a refused change. */
    static ImportCADElement* Import(IDocument* pDocument, const std::wstring& fileName,
                                    const std::vector<std::wstring>& layerNames, std::wstring* pError = nullptr);
    // The identity of the layer's category: the same for the same file and layer in every document.
    static UniIdentity GetLayerCategoryUid(const std::wstring& familyName, const std::wstring& layerName);

    // In the order of the file.
    const std::vector<std::wstring>& GetLayerNames() const { return m_layerNames; }
    // False when the document refuses the change.
    bool SetLayerNames(const std::vector<std::wstring>& layerNames) { return SetField(m_layerNames, layerNames); }

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    std::vector<std::wstring> m_layerNames;
};

/*! What a one-point instance is made of: the family, the type, the host and the position. */
class IOnePointInstanceInput {
public:
    // Null for no document; the names are checked when the instance is made.
    static OwnerPtr<IOnePointInstanceInput> Create(IDocument* pDocument, const ElementId& hostId,
                                                   const ElementId& familyId, const std::wstring& typeName);

    IDocument* GetDocument() const { return m_pDocument; }
    const ElementId& GetFamilyId() const { return m_familyId; }
    const std::wstring& GetFamilyTypeName() const { return m_typeName; }
    const ElementId& GetHostElementId() const { return m_hostId; }
    void SetHostElementId(const ElementId& id) { m_hostId = id; }
    void SetHostId(const ElementId& id) { SetHostElementId(id); }
    bool HasPosition() const { return m_hasPosition; }
    const Vector3d& GetPosition() const { return m_position; }
    void SetPosition(const Vector3d& position) {
        m_position = position;
        m_hasPosition = true;
    }

private:
    IDocument* m_pDocument = nullptr;
    ElementId m_hostId;
    ElementId m_familyId;
    std::wstring m_typeName;
    Vector3d m_position;
    bool m_hasPosition = false;
};

/*! What the host throws at an importer for input it cannot place; the one exception the host's
    interface lets out, caught by the importer around the call. */
class ImportException : public std::runtime_error {
public:
    explicit ImportException(const std::wstring& message)
        : std::runtime_error(StringUtil::ToString(message)), m_message(message) {}
    const std::wstring& GetMessage() const { return m_message; }

private:
    std::wstring m_message;
};

class CreateInstanceUtility {
public:
    /*! Stands a profile family's instance at the origin with the X direction and the Y direction
        made perpendicular to it, in the open transaction; associated with the plane element and
        hosted by the host when their ids are valid. Throws ImportException for no instance, one of
        a family that is no profile family, directions that are zero, parallel or no numbers, or
        a host or plane the document lacks; false for a refused change. */
    static bool CreatePointBasedPositionHelper(IInstance* pInstance, const ElementId& hostId,
                                               const Vector3d& xDirection, const Vector3d& yDirection,
                                               const Vector3d& origin, const ElementId& planeId);
    /*! An instance at the point, oriented by the coordinate system turned about its Z by the angle,
        associated with the plane element (none for an invalid id); in the open transaction. Null
        for an unknown family or type, a plane id that names no plane element, or a refused change.
        The remaining arguments are kept for the callers. */
    static IInstance* CreateInstanceByOnePoint(IDocument* pDocument, const ElementId& planeId, const Coordinate3d& cs,
                                               const Vector3d& point, const ElementId& familyId,
                                               const std::wstring& typeName, const ElementId& hostId, double angle,
                                               bool flag1, int option, bool flag2, bool flag3);
    // An instance of the type at the world origin, without host or plane; null for no type.
    static IInstance* CreateFamilyInstance(IDocument* pDocument, InstanceType* pType, bool flag1, int option,
                                           bool flag2);
    static IInstance* CreateFamilyInstance(InstanceType* pType, bool flag1, int option, bool flag2);
    // The instance type of the family's type of that name, made when the family type has none.
    static InstanceType* CreateOrGetType(IDocument* pDocument, const ElementId& familyId, const std::wstring& typeName);

    /*! Where an instance hosted by the wall the reference picked goes: the picked point moved onto
        the wall's centre plane, at the view's work level in a plan. False, leaving both, when the
        reference is to no wall or has no picked point. */
    static bool GetPositionAndWallId(const IModelView* pModelView, const IGraphicsNodeReference& reference,
                                     const ElementId& familyId, const std::wstring& typeName, Vector3d& position,
                                     ElementId& wallId);
    /*! The sill of a window in a wall: in a plan its type's "默认窗台高度" (the instance rises to it
        above the wall's level), else the height of the position above the wall's level. False for
        no instance or view. */
    static bool SetWindowSillHeightParameter(const IModelView* pModelView, const Vector3d& position, IInstance* pInstance);
};

/*! Project documents and their walls. */
class ProjectUtils {
public:
    static constexpr const wchar_t* kLevelName = L"标高 1";
    static constexpr const wchar_t* kWallFamilyName = L"基本墙";
    static constexpr const wchar_t* kWallTypeName = L"常规 - 200mm";
    /*! A new project document (no file): the level "标高 1" at 0, its plan (first, its work level
        set) and the 3D view "三维". Null when the document refuses the content. */
    static IDocument* CreateProjectDocument(const std::wstring& name);
    /*! A level of that name at the height in a project's open transaction, with its plan of the same
        name (the level its work level); null with the reason for a family document, an empty name,
        a height that is no number or a refused change. Names may repeat. */
    static Level_Deprecated* CreateLevel(IDocument* pDocument, const std::wstring& name, double height,
                                         std::wstring* pError);
    // The host wall family of the document, made in the open transaction on first use.
    static IFamily* GetOrCreateWallFamily(IDocument* pDocument);
    /*! A wall on the level from start to end (their heights are the level's), in the open
        transaction: an instance of the wall family along the line, its box drawn from its length,
        thickness and height. Null, with the reason, for a zero length, thickness or height, no level
        or a refused change. */
    static IInstance* CreateWall(IDocument* pDocument, const ElementId& levelId, const Vector2d& start,
                                 const Vector2d& end, double thickness, double height, std::wstring* pError = nullptr);
    static bool IsWall(const IElement* pElement);
    // The level of a wall; invalid for another element.
    static ElementId GetWallLevelId(const IInstance* pWall);
    // The line a wall stands on: from its start along its X by its length; false for no wall.
    static bool GetWallLocationLine(const IInstance* pWall, Vector3d& start, Vector3d& end);
    /*! Puts the wall on the line (its start, its X along the line, its length the line's; heights
        stay), in the open transaction. False for no wall, a line shorter than LENGTH_EPS or across
        the level, or a refused change. */
    static bool SetWallLocationLine(IInstance* pWall, const Vector3d& start, const Vector3d& end);

    // Node ids of a wall's faces: below, on top, at its start, at its end, on its -Y and +Y sides.
    static constexpr GraphicsNodeId WallBottomFaceId{1};
    static constexpr GraphicsNodeId WallTopFaceId{2};
    static constexpr GraphicsNodeId WallStartFaceId{3};
    static constexpr GraphicsNodeId WallEndFaceId{4};
    static constexpr GraphicsNodeId WallInnerFaceId{5};
    static constexpr GraphicsNodeId WallOuterFaceId{6};
    // The box in the wall's own coordinates: X along it from its start, Y across it, Z up.
    static OwnerPtr<IGraphicsElementShape> MakeWallBox(double length, double thickness, double height);
    // The box of a wall from its own length, thickness and height.
    static OwnerPtr<IGraphicsElementShape> MakeWallShape(const IInstance& wall);
};

/*! The model graphics of a loaded family's type, in family coordinates: built from the family's
    model data by the function the modelling library registers at load (it solves a private copy at
    the values given, by parameter name). Cached per type until the type, its family or its
    definitions change. */
class FamilyTypeGraphics {
public:
    using Builder = OwnerPtr<IGraphicsElementShape> (*)(const IFamily& family, const FamilyType& type,
                                                        const std::map<std::wstring, std::wstring>& values);
    static void SetBuilder(Builder builder);
    // Null when the family has no model data or nothing to draw.
    static std::shared_ptr<const IGraphicsElementShape> Get(const IFamily* pFamily, const FamilyType* pType);
    /*! The same at the type's values with some replaced (an instance's own values, by parameter
        name): the type's own graphics when none differs, else cached per type and values. */
    static std::shared_ptr<const IGraphicsElementShape> Get(const IFamily* pFamily, const FamilyType* pType,
                                                            const std::map<std::wstring, std::wstring>& replaced);
    // The number of builds done, for tests of the cache.
    static int GetBuildCount();
    /*! Whether an element of a profile family's document draws its profile, beside its model
        lines; the sketch area tells. */
    using ProfileRule = bool (*)(IDocument& document, const IElement& element);
    static void SetProfileRule(ProfileRule rule);
    static bool IsProfileGeometry(IDocument& document, const IElement& element);
};

}  // namespace vexa
