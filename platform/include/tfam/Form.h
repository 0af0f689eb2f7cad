// Solid forms of a family: extrusions, blends, revolutions, sweeps, swept blends and their
// combinations, with real bodies whose faces and edges keep their node ids while the topology stays.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tfam/Sketch.h"
#include "vexa/Element.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/GraphicsNodes.h"

namespace vexa {
class IDocument;
}

namespace tfam {

/*! The node ids of a form's faces and edges, by the names of what made them ("start", "end",
    "side:12", "12/side:7" …). A new name takes the next free id; a name that vanishes keeps its id,
    which is never given again, so a reference to a lost face fails instead of naming another. */
class TopologyNames {
public:
    // The body's own node.
    static constexpr vexa::GraphicsNodeId BodyNodeId{1};

    // Invalid for an unknown name.
    vexa::GraphicsNodeId Find(const std::wstring& name) const;
    // The name's id, a new one for a new name.
    vexa::GraphicsNodeId Add(const std::wstring& name);
    // Empty for an id no name holds.
    std::wstring NameOf(const vexa::GraphicsNodeId& id) const;
    size_t GetCount() const { return m_ids.size(); }

    // "name=id;…" with the next free id first; false for a malformed text.
    std::wstring ToText() const;
    bool FromText(const std::wstring& text);
    bool operator==(const TopologyNames& o) const { return m_next == o.m_next && m_ids == o.m_ids; }
    bool operator!=(const TopologyNames& o) const { return !(*this == o); }

private:
    std::map<std::wstring, int64_t> m_ids;
    int64_t m_next = 2;
};

/*! A form's body, made once from its inputs and shared by every copy of the element: the solid,
    its volume, and one record per face and edge. Meshes are made when first asked for. */
class FormBody {
public:
    struct Face {
        vexa::GraphicsNodeId id;
        std::wstring name;
        int surfaceType = vexa::ST_Other;
        bool IsPlanar() const { return surfaceType == vexa::ST_Plane; }
        // The area centroid and the outward normal there (at the surface's (0, 0) for a curved face).
        vexa::Vector3d centroid;
        vexa::Vector3d normal;
        vexa::Box3d box;
        double area = 0;
        std::vector<vexa::GraphicsNodeId> edgeIds;
    };
    struct Edge {
        vexa::GraphicsNodeId id;
        std::wstring name;
        std::shared_ptr<const vexa::ICurve3d> pCurve;
    };
    struct Mesh {
        std::vector<vexa::Vector3d> points;
        std::vector<int> triangles;  // three point indices each
    };
    struct Data;

    explicit FormBody(std::shared_ptr<const Data> pData) : m_pData(std::move(pData)) {}

    double GetVolume() const;
    const vexa::Box3d& GetBox() const;
    // In node-id order.
    const std::vector<Face>& GetFaces() const;
    const std::vector<Edge>& GetEdges() const;
    // Null for none.
    const Face* FindFace(const vexa::GraphicsNodeId& id) const;
    const Face* FindFaceByName(const std::wstring& name) const;
    const Edge* FindEdge(const vexa::GraphicsNodeId& id) const;
    // The body node: faces, then edges, each carrying its id and the owner element.
    const vexa::IGraphicsBRepBody* GetGraphicsBRepBody() const;
    // A face's triangles, made on the first call for the whole body; null for an unknown id.
    const Mesh* GetFaceMesh(const vexa::GraphicsNodeId& id) const;
    bool IsMeshed() const;

    const Data& GetData() const { return *m_pData; }

private:
    std::shared_ptr<const Data> m_pData;
};

/*! A solid or void form. Its inputs and its TopologyNames are saved; its body is rebuilt from the
    inputs whenever they differ from those it was made of (after an open, an undo, a change of a
    sketch, curve, path, offset or member), and regeneration records the names a new body brings. */
class FamForm : public vexa::IElement {
public:
    // Null, with the reason in GetErrorText, when the inputs make no valid solid.
    const vexa::IGraphicsBRepBody* GetGraphicsBRepBody() const;
    std::shared_ptr<const FormBody> GetFormBody() const;
    std::wstring GetErrorText() const;

    // A void cuts the solid it is combined with.
    bool IsSubstraction() const { return m_isSubstraction; }
    bool SetIsSubstraction(bool isVoid);
    const TopologyNames& GetTopologyNames() const { return m_names; }
    // What the body is made of, names included: equal keys give equal bodies.
    std::wstring GetBodyKey() const;

    const vexa::IGraphicsElementShape* GetElementModelShape() const override;
    void Regenerate() override;
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

    /*! What a build gives: the body or an error, and the names the body used. */
    struct Built {
        std::shared_ptr<const FormBody> pBody;
        std::wstring error;
        TopologyNames names;
    };

protected:
    explicit FamForm(const vexa::UniIdentity& category) : IElement(category) {}
    // A text that changes whenever the geometry the body is made of changes.
    virtual std::wstring GetInputKey() const = 0;
    // Builds the body from the inputs as they stand, naming faces through the names.
    virtual Built BuildBody(TopologyNames names) const = 0;
    // The shared check of the creators: the first body must be valid.
    static bool RefuseUnbuilt(vexa::IDocument* pDocument, FamForm* pForm);

private:
    struct Cache {
        std::wstring key;
        Built built;
        std::shared_ptr<const vexa::IGraphicsElementShape> pShape;
    };
    const Cache& GetCache() const;

    bool m_isSubstraction = false;
    TopologyNames m_names;
    mutable std::shared_ptr<const Cache> m_pCache;
};

/*! A form made from sketches: its associated plane and the ids of the sketch curves it is made of.
    A related plane, once set, carries the form: its first sketch plane stays on it. */
class FamGeneralForm : public FamForm {
public:
    // The related plane while it has one, else the plane of its first sketch.
    vexa::ElementId GetAssociatedPlaneId() const;
    /*! Makes the plane element its related plane: the form moves along the plane's normal until
        its first sketch plane's origin lies on it, and follows it from then on. False for an id
        that names no plane element of the document or a refused change. */
    bool SetAssociatedPlaneId(const vexa::ElementId& planeId);
    // The form keeps its place and no longer follows a plane; false for one without a related plane.
    bool RemoveRelatedPlane();
    // The profile curves, by id (axes left out).
    std::vector<vexa::ElementId> GetSketchCurveIds() const;
    // The sketches the form is made of.
    virtual std::vector<vexa::ElementId> GetSketchIds() const = 0;

    // Back onto its related plane, then as every form.
    void Regenerate() override;
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

    // 1 while it has a related plane, else 0; read by callers, changed only by SetAssociatedPlaneId and RemoveRelatedPlane.
    unsigned char m_hasRelatedPlane = 0;

protected:
    using FamForm::FamForm;
    // The ids with the related plane added.
    std::vector<vexa::ElementId> WithRelatedPlane(std::vector<vexa::ElementId> ids) const;

private:
    vexa::ElementId m_relatedPlaneId;
};

/*! The closed loops of a sketch (an inner loop a hole) moved along the sketch plane's normal from
    the start offset to the end offset. Faces: "start", "end", "side:<curve id>". */
class FamExtrusion : public vexa::ElementOf<FamExtrusion, FamGeneralForm> {
public:
    static constexpr const wchar_t* KindName = L"FamExtrusion";
    FamExtrusion() : ElementOf(vexa::BuiltInCategoryUniIdentities::BICU_GENERIC_MODEL) {}

    /*! In the open transaction; null (a developer warning says why) for an id that is no sketch of
        the document, a sketch without closed loops, offsets that are no numbers or lie beyond
        MAX_MODEL_SIZE, a zero thickness, or a first body that is no valid solid. */
    static FamExtrusion* Create(vexa::IDocument* pDocument, const vexa::ElementId& sketchId, double startOffset,
                                double endOffset);

    vexa::ElementId GetSketchId() const { return m_sketchId; }
    std::vector<vexa::ElementId> GetSketchIds() const override { return {m_sketchId}; }
    double GetStartOffset() const { return m_start; }
    double GetEndOffset() const { return m_end; }
    bool SetStartOffset(double offset);
    bool SetEndOffset(double offset);
    // The sketch a face was made from: the sketch for a side face, invalid for a cap or an unknown id.
    vexa::ElementId GetSketchIdOfFace(const vexa::GraphicsNodeId& faceId) const;

    std::vector<vexa::ElementId> GetReferencedIds() const override;
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

protected:
    std::wstring GetInputKey() const override;
    Built BuildBody(TopologyNames names) const override;

private:
    vexa::ElementId m_sketchId;
    double m_start = 0;
    double m_end = 0;
};

/*! The loop of the bottom sketch at the start offset joined by ruled faces to the loop of the top
    sketch at the end offset, each along its own plane's normal. Faces: "bottom", "top",
    "side:<bottom curve id>". The vertex pairs the exporter gives are kept with the form. */
class FamBlend : public vexa::ElementOf<FamBlend, FamGeneralForm> {
public:
    static constexpr const wchar_t* KindName = L"FamBlend";
    FamBlend() : ElementOf(vexa::BuiltInCategoryUniIdentities::BICU_GENERIC_MODEL) {}

    // Refuses as FamExtrusion::Create does, for either sketch.
    static FamBlend* Create(vexa::IDocument* pDocument, const vexa::ElementId& topSketchId,
                            const vexa::ElementId& bottomSketchId, double startOffset, double endOffset);

    vexa::ElementId GetTopSketchId() const { return m_topSketchId; }
    vexa::ElementId GetBottomSketchId() const { return m_bottomSketchId; }
    std::vector<vexa::ElementId> GetSketchIds() const override { return {m_bottomSketchId, m_topSketchId}; }
    double GetStartOffset() const { return m_start; }
    double GetEndOffset() const { return m_end; }
    bool SetStartOffset(double offset);
    bool SetEndOffset(double offset);
    const std::vector<int>& GetBottomVertexIndexPairArrayFromRevit() const { return m_bottomPairs; }
    const std::vector<int>& GetTopVertexIndexPairArrayFromRevit() const { return m_topPairs; }
    bool SetBottomVertexIndexPairArrayFromRevit(const std::vector<int>& pairs);
    bool SetTopVertexIndexPairArrayFromRevit(const std::vector<int>& pairs);
    bool IsUseVertexConnectionMapFromRevit() const { return m_useMap; }
    bool SetUseVertexConnectionMapFromRevit(bool use);

    std::vector<vexa::ElementId> GetReferencedIds() const override;
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

protected:
    std::wstring GetInputKey() const override;
    Built BuildBody(TopologyNames names) const override;

private:
    vexa::ElementId m_topSketchId;
    vexa::ElementId m_bottomSketchId;
    double m_start = 0;
    double m_end = 0;
    std::vector<int> m_bottomPairs;
    std::vector<int> m_topPairs;
    bool m_useMap = false;
};

/*! The closed loops of a sketch turned about the sketch's axis line from the start angle to the
    end angle (radians, counter-clockwise about the axis from its start to its end). Faces:
    "start", "end" (none for a full turn), "turn:<curve id>". */
class FamRevolution : public vexa::ElementOf<FamRevolution, FamGeneralForm> {
public:
    static constexpr const wchar_t* KindName = L"FamRevolution";
    FamRevolution() : ElementOf(vexa::BuiltInCategoryUniIdentities::BICU_GENERIC_MODEL) {}

    // Refuses as FamExtrusion::Create does, and a sketch without an axis line or a zero turn.
    static FamRevolution* Create(vexa::IDocument* pDocument, const vexa::ElementId& sketchId, double startAngle,
                                 double endAngle);

    vexa::ElementId GetSketchId() const { return m_sketchId; }
    std::vector<vexa::ElementId> GetSketchIds() const override { return {m_sketchId}; }
    // The sketch's axis line; invalid when it has none.
    vexa::ElementId GetAxisCurveId() const;
    double GetStartAngle() const { return m_start; }
    double GetEndAngle() const { return m_end; }
    bool SetStartAngle(double angle);
    bool SetEndAngle(double angle);
    // Takes up the sketch's axis as it stands now and asks for the body to be rebuilt.
    bool RegenerateCenterSketch(vexa::IDocument* pDocument);

    std::vector<vexa::ElementId> GetReferencedIds() const override;
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

protected:
    std::wstring GetInputKey() const override;
    Built BuildBody(TopologyNames names) const override;

private:
    vexa::ElementId m_sketchId;
    double m_start = 0;
    double m_end = 0;
};

// What a member does to the combination so far.
enum class BooleanOperationTypes : int { Join = 1, Cut = 2 };

/*! Two forms fused (join) or the second cut out of the first. Faces keep "<member id>/<name>" of the
    member face they come from ("…:k" for the pieces of a split one). A failed operation leaves the
    combination without a body; a void member cuts only the solid it is combined with. */
class FamCombinationForm : public vexa::ElementOf<FamCombinationForm, FamForm> {
public:
    static constexpr const wchar_t* KindName = L"FamCombinationForm";
    FamCombinationForm() : ElementOf(vexa::BuiltInCategoryUniIdentities::BICU_GENERIC_MODEL) {}

    /*! In the open transaction; null (a developer warning says why) for ids that are no forms of
        the document, the same form twice or an operation that is neither 1 nor 2. A failed
        operation still makes the combination, without a body. */
    static FamCombinationForm* Create(vexa::IDocument* pDocument, const vexa::ElementId& firstId,
                                      const vexa::ElementId& secondId, int operation);

    vexa::ElementId GetFirstFormId() const { return m_first; }
    vexa::ElementId GetSecondFormId() const { return m_second; }
    int GetBooleanOperation() const { return m_operation; }

    std::vector<vexa::ElementId> GetReferencedIds() const override;
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

protected:
    std::wstring GetInputKey() const override;
    Built BuildBody(TopologyNames names) const override;

private:
    vexa::ElementId m_first;
    vexa::ElementId m_second;
    int m_operation = 1;
};

// Where a sweep's profile stands on its path.
enum class SweepProfilePlaneLocationTypes : int { AtCurveMiddle = 0 };

/*! A profile loop moved along a path: a path sketch (its curves one chain in its plane) or a 3D
    path. Faces: "start", "end", "side:<path curve id>:<profile curve id>". Made without a profile
    it has no body until one is set. */
class FamSweep : public vexa::ElementOf<FamSweep, FamGeneralForm> {
public:
    static constexpr const wchar_t* KindName = L"FamSweep";
    FamSweep() : ElementOf(vexa::BuiltInCategoryUniIdentities::BICU_GENERIC_MODEL) {}

    // What the checks answer.
    enum EnSweepPathProfileErrorType : int {
        ESPPE_PathValid = 1,
        ESPPE_PathNoSketchPlane = 2,
        ESPPE_PathNotOneChain = 3,
        ESPPE_PathNoPipe = 4,
        ESPPE_ProfileValid = 5,
        ESPPE_ProfileOpen = 8,
        ESPPE_ProfileSeveralLoops = 9,
        ESPPE_ProfileSelfCrossing = 10
    };

    /*! In the open transaction; null (a developer warning says why) for a path that is neither a
        sketch nor a 3D path of the document or has no curve, a location index outside its curves,
        a profile id that is given but no sketch, or, with a profile, a first body that is no valid
        solid. */
    static FamSweep* Create(vexa::IDocument* pDocument, const vexa::ElementId& pathId,
                            const vexa::ElementId& profileSketchId, int locationIndex,
                            SweepProfilePlaneLocationTypes locationType);

    vexa::ElementId GetPathId() const { return m_pathId; }
    vexa::ElementId GetProfileSketchId() const { return m_profileSketchId; }
    bool SetProfileSketchId(const vexa::ElementId& id);
    int GetProfileLocationIndex() const { return m_locationIndex; }
    vexa::ElementId GetInstanceIdOfProfileFamily() const { return m_profileInstanceId; }
    bool SetInstanceIdOfProfileFamily(const vexa::ElementId& id);
    bool IsEditingSweep() const { return m_editing; }
    bool SetIsEditingSweep(bool editing);
    std::vector<vexa::ElementId> GetSketchIds() const override;
    // The path's curves in chain order.
    std::vector<vexa::ElementId> GetPathCurveIds() const;

    /*! The plane normal to the path at the middle of its curve of the location index (the order of
        the path's curves by id): origin there, Z along the path, Y the path sketch's normal. False
        when the path or the curve is missing. */
    bool ComputeProfilePlane(vexa::Coordinate3d& plane) const;
    // ESPPE_ProfileValid for one closed loop; the curves at fault are listed.
    int CheckProfileIsValid(std::vector<vexa::ElementId>& faultyCurveIds) const;
    // ESPPE_PathValid for a path sketch on a plane whose curves are one chain a pipe follows.
    int CheckSweepPath2d() const;
    int CheckSweepPath() const { return CheckSweepPath2d(); }

    std::vector<vexa::ElementId> GetReferencedIds() const override;
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

protected:
    std::wstring GetInputKey() const override;
    Built BuildBody(TopologyNames names) const override;

private:
    vexa::ElementId m_pathId;
    vexa::ElementId m_profileSketchId;
    int m_locationIndex = 0;
    int m_locationType = 0;
    vexa::ElementId m_profileInstanceId;
    bool m_editing = false;
};

/*! A swept blend: along a path from profile 1 at its start to profile 2 at its end, each a loop of
    its own sketch. Faces: "start", "end" and the sides, named after profile 1's curves
    ("side:<curve id>"). */
class FamSweptLoft : public vexa::ElementOf<FamSweptLoft, FamGeneralForm> {
public:
    static constexpr const wchar_t* KindName = L"FamSweptLoft";
    FamSweptLoft() : ElementOf(vexa::BuiltInCategoryUniIdentities::BICU_GENERIC_MODEL) {}

    /*! In the open transaction; null (a developer warning says why) for a path that is no sketch or
        3D path with curves, or a profile id that is given but no sketch; with both profiles, also
        for a first body that is no valid solid. */
    static FamSweptLoft* Create(vexa::IDocument* pDocument, const vexa::ElementId& profileSketch1Id,
                                const vexa::ElementId& profileSketch2Id, const vexa::ElementId& pathId);

    vexa::ElementId GetPathId() const { return m_pathId; }
    vexa::ElementId GetProfileSketch1Id() const { return m_profile1; }
    vexa::ElementId GetProfileSketch2Id() const { return m_profile2; }
    bool SetProfileSketch1Id(const vexa::ElementId& id);
    bool SetProfileSketch2Id(const vexa::ElementId& id);
    bool SetProfileSketch(const vexa::ElementId& id, bool first) { return first ? SetProfileSketch1Id(id) : SetProfileSketch2Id(id); }
    vexa::ElementId GetInstanceIdOfProfileFamily1() const { return m_instance1; }
    vexa::ElementId GetInstanceIdOfProfileFamily2() const { return m_instance2; }
    bool SetInstanceIdOfProfileFamily1(const vexa::ElementId& id);
    bool SetInstanceIdOfProfileFamily2(const vexa::ElementId& id);
    bool IsEditingSweptLoft() const { return m_editing; }
    bool SetIsEditingSweptLoft(bool editing);
    std::vector<vexa::ElementId> GetSketchIds() const override;
    // The path's curves in chain order.
    std::vector<vexa::ElementId> GetPathCurveIds() const;
    // The plane normal to the path at its start (first) or end: origin there, Z along the path.
    bool ComputeProfilePlane(vexa::Coordinate3d& plane, bool first) const;

    std::vector<vexa::ElementId> GetReferencedIds() const override;
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

protected:
    std::wstring GetInputKey() const override;
    Built BuildBody(TopologyNames names) const override;

private:
    vexa::ElementId m_pathId;
    vexa::ElementId m_profile1;
    vexa::ElementId m_profile2;
    vexa::ElementId m_instance1;
    vexa::ElementId m_instance2;
    bool m_editing = false;
};

class FamFormUtility {
public:
    /*! What a face of a form stands for: a side face its profile curve (the curve's node), a cap or
        any other face the face itself. Null for an id that is no face of the form's body. */
    static vexa::OwnerPtr<vexa::IGraphicsNodeReference> GetOriginNodeReference(const FamForm* pForm,
                                                                               const vexa::GraphicsNodeId& faceId);
    // The forms of the document, in id order.
    static std::vector<FamForm*> GetForms(const vexa::IDocument* pDocument);
};

}  // namespace tfam
