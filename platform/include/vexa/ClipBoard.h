// The host clipboard: copies of elements kept apart from their document, pasted into any document.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vexa/Element.h"
#include "vexa/Geometry.h"

namespace tfam {
class FamSketch;
}

namespace vexa {

class IDocument;
class IFamily;
class IGraphicsElementShape;
class IUiView;
using Family = class FamilyConfigElement;

/*! The host's clipboard. Copy keeps copies of the elements (and of what they need: an instance's
    family); Paste makes them in the target document's open transaction. */
class IClipBoard {
public:
    // The host's one clipboard, a ClipBoard_Deprecated.
    static IClipBoard* Get();
    virtual ~IClipBoard() = default;

    /*! Keeps copies of the copyable elements among the ids (model elements: no views, levels,
        types or families), replacing the content. False, keeping the old content, with the reason
        in GetLastError when none is copyable. */
    virtual bool Copy(IDocument* pDocument, const ElementId& modelViewId, const std::vector<ElementId>& ids) = 0;
    /*! Makes the content in the document's open transaction, moved by point - GetMinPt, once per
        target level (shifted by its height above the source level; an invalid id: not shifted).
        False with the reason in GetLastError, leaving the pasted ids, for no transaction, no
        content, an empty target list, a family the document lacks and the load callback does not
        give, or sketch curves with no sketch being edited; the caller rolls back. */
    virtual bool Paste(IDocument* pDocument, const ElementId& modelViewId, const Vector3d& point,
                       std::vector<ElementId>& pastedIds) = 0;
    virtual bool HasContent() const = 0;
    virtual const std::wstring& GetLastError() const = 0;
};

/*! Loads a family file into the document inside its open transaction; null when nothing came. */
using LoadFamilyCallBack = std::function<Family*(IDocument* pDocument, const std::wstring& path)>;

class ClipBoard_Deprecated : public IClipBoard {
public:
    ClipBoard_Deprecated();
    ~ClipBoard_Deprecated() override;

    bool Copy(IDocument* pDocument, const ElementId& modelViewId, const std::vector<ElementId>& ids) override;
    bool Paste(IDocument* pDocument, const ElementId& modelViewId, const Vector3d& point,
               std::vector<ElementId>& pastedIds) override;
    bool HasContent() const override;
    const std::wstring& GetLastError() const override { return m_lastError; }
    // Forgets the content and everything set on the clipboard.
    void Clear();

    // The document the content came from; null once it is closed.
    IDocument* GetFromDocument() const;
    // The work level of the view the content was copied in; invalid when it had none.
    const ElementId& GetFromLevelId() const { return m_fromLevelId; }
    // The ids the content was copied from, in the copy's order.
    const std::vector<ElementId>& GetCopiedIds() const { return m_copiedIds; }
    // The frame of the copied extent: its X and Y span the plane it was copied in.
    const Coordinate3d& GetLocalCoordinate() const { return m_localCoordinate; }
    // The extent's corners in the local frame: bottom-left, top-left, bottom-right, top-right.
    const std::vector<Vector3d>& GetLocalCorners() const { return m_localCorners; }
    // The world point of the extent's lowest local corner, where a paste at it lands the content.
    const Vector3d& GetMinPt() const { return m_minPoint; }
    // The world position of the first (bottom-left) corner.
    const Vector3d& GetBasePt() const { return m_basePoint; }
    // The point the paste's cursor holds; the base point after a copy.
    const Vector3d& GetInsertPt() const { return m_insertPoint; }
    void SetInsertPt(const Vector3d& point) { m_insertPoint = point; }

    const ElementId& GetModelViewId() const { return m_modelViewId; }
    void SetModelViewId(const ElementId& id) { m_modelViewId = id; }
    void SetLoadFamilyCallBack(LoadFamilyCallBack callBack) { m_loadFamily = std::move(callBack); }
    bool HasLoadFamilyCallBack() const { return static_cast<bool>(m_loadFamily); }
    const std::vector<ElementId>& GetTargetLevelIds() const { return m_targetLevelIds; }
    void SetTargetLevelIds(const std::vector<ElementId>& ids) { m_targetLevelIds = ids; }

    struct Content;

private:
    // Copies of the ids in a holding document, with the files of their instances' families.
    std::unique_ptr<Content> HoldCopies(IDocument* pDocument, const std::vector<ElementId>& ids);
    // Hands each family the content needs and the document lacks to the load callback.
    bool LoadMissingFamilies(IDocument* pDocument);
    // One set of copies in the document on the level, moved by the offset; sketch curves go into the sketch.
    bool PlaceCopies(IDocument* pDocument, const ElementId& levelId, const Vector3d& offset, tfam::FamSketch* pSketch,
                     std::vector<ElementId>& pastedIds);

    std::wstring m_lastError;
    std::unique_ptr<Content> m_opContent;
    IDocument* m_pFromDocument = nullptr;
    int64_t m_fromRuntimeId = -1;
    ElementId m_fromLevelId;
    double m_fromLevelHeight = 0;
    std::vector<ElementId> m_copiedIds;
    Coordinate3d m_localCoordinate;
    std::vector<Vector3d> m_localCorners;
    Vector3d m_minPoint;
    Vector3d m_basePoint;
    Vector3d m_insertPoint;
    ElementId m_modelViewId;
    LoadFamilyCallBack m_loadFamily;
    std::vector<ElementId> m_targetLevelIds;
};

/*! The mark of the clipboard's insert point while a paste waits for its point. It lives only in
    the paste's transaction (deleted before the commit, gone with a rollback), so it is never
    saved and its kind is not registered for reading. */
class AuxiliaryPointOnClipBoard : public ElementOf<AuxiliaryPointOnClipBoard> {
public:
    static constexpr const wchar_t* KindName = L"AuxiliaryPointOnClipBoard";
    AuxiliaryPointOnClipBoard();
    // In the document's open transaction; null without one.
    static AuxiliaryPointOnClipBoard* Create(IDocument* pDocument, const Vector3d& position);

    const Vector3d& GetPosition() const { return m_position; }
    bool SetPosition(const Vector3d& position);
    const IGraphicsElementShape* GetElementModelShape() const override;

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    Vector3d m_position;
    mutable std::shared_ptr<const IGraphicsElementShape> m_pShape;
};

/*! Run by the pastes on what they pasted, once per successful paste. */
class IDoExtraThingAfterPaste {
public:
    virtual ~IDoExtraThingAfterPaste() = default;
    virtual void Execute(IDocument* pDocument, const std::vector<ElementId>& pastedIds) = 0;
};

/*! Temporary graphics of a view, apart from any tool's: a tool requests an element id and draws
    shapes under it until it cleans it up. */
class UIRenderUtils {
public:
    // A new temporary element id, from 0 up in an id space of its own.
    static ElementId RequestTempElement(IUiView* pView);
    // Replaces the graphics under the id (also after a cleanup); false for no view or an id never requested.
    static bool DrawTempGrep(IUiView* pView, const ElementId& tempId, OwnerPtr<IGraphicsElementShape> opShape);
    static void CleanupTempGRep(IUiView* pView, const ElementId& tempId);
    // Every temporary shape drawn, in the order the ids were requested.
    static std::vector<const IGraphicsElementShape*> GetAllTempGreps();
    // Every view's, as a host reset does.
    static void CleanupAllTempGReps();
};

}  // namespace vexa
