// The interactive paste: the clipboard's content pasted where it was copied, then moved to a point.
#pragma once

#include <string>
#include <vector>

#include "vexa/ActionBase.h"

namespace vexa {

class IDocument;
class IUserTransaction;
class FamilyConfigElement;

/*! The family-load callback of the pastes: loads the file with the options that ask the user
    about a family loaded already; null when nothing was loaded. */
FamilyConfigElement* LoadFamilyForPaste(IDocument* pDoc, const std::wstring& path);

/*! Pastes in one transaction "粘贴" kept open while the user picks the point; a click moves the
    pasted elements in the clipboard's local plane and commits, Enter commits them in place, a
    cancelled pick rolls the paste back. */
class ActionPaste : public ActionBase {
public:
    /*! One outline of the copied extent, 5 pixels outside it, drawn as temporary graphics. */
    class HelperRect {
    public:
        explicit HelperRect(IUiView* pView);
        ~HelperRect();
        // Draws the outline with the extent's first corner at the anchor.
        void Update(const Vector3d& anchor);
        const std::vector<Vector3d>& GetCorners() const { return m_corners; }
        const ElementId& GetTempElementId() const { return m_tempElementId; }
        // Removes what it drew; the corners stay.
        void Hide();

    private:
        IUiView* m_pView = nullptr;
        std::vector<Vector3d> m_corners;
        double m_margin = 0;
        ElementId m_tempElementId;
    };

    ActionPaste();
    ~ActionPaste() override;

    void InitAction(IUiView* pView) override;
    bool OnKeyDown(IUiView* pView, int key) override;
    using ActionBase::OnChildActionFinished;
    void OnChildActionFinished(IUiView* pView, const ActionOutput& output) override;
    bool PreviewKeyEvent() const { return true; }

    const ElementId& GetAuxiliaryPointId() const { return m_auxiliaryPointId; }
    const std::vector<ElementId>& GetPastedElementIds() const { return m_pastedElementIds; }

private:
    void InitInsertPt(IUiView* pView);
    void StartPickPastePointAction(IUiView* pView);
    void MouseMoveUpdate(IUiView* pView, const Vector3d& pickPosition, const Vector3d& cursorPosition);
    void PastePointUpdate(IUiView* pView, const Vector3d& position);
    void PickPastePointActionFinished(IUiView* pView, int status);

    Vector3d m_pickedPoint;
    bool m_isPickCancelled = false;
    OwnerPtr<IUserTransaction> m_opTransaction;
    std::vector<ElementId> m_pastedElementIds;
    OwnerPtr<HelperRect> m_opSourceRect;
    OwnerPtr<HelperRect> m_opCursorRect;
    ElementId m_auxiliaryPointId;
    // The document the paste and the auxiliary point were made in.
    IDocument* m_pDoc = nullptr;
    std::vector<Vector3d> m_pickedPoints;
    std::vector<std::wstring> m_allowedCommands;
};

}  // namespace vexa
