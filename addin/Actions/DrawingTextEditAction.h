// The rich-text tool: edits one annotation rich text in place (edit mode), or places new texts by
// a click or a dragged box and edits each in place (create mode).
#pragma once

#include <memory>
#include <string>

#include "RichText/RichTextEditWidget.h"
#include "ryx/ValueInput.h"
#include "vexa/ActionBase.h"
#include "vexa/Canvas.h"
#include "vexa/Document.h"
#include "vexa/Ui.h"

namespace tfam {

class IAnnotationRichText;

class DrawingTextEditAction : public vexa::ActionBase, public ryx::INotificationCenterEventHandler {
public:
    // Edit mode with a text, create mode without one; the initial content is the text's content.
    DrawingTextEditAction(IAnnotationRichText* pText, const std::wstring& initialContent);
    ~DrawingTextEditAction() override;

    void InitAction(vexa::IUiView* pView) override;
    void ActionCancelled() override;
    bool OnLButtonDown(vexa::IUiView* pView, const vexa::Vector3d& point) override;
    bool OnLButtonUp(vexa::IUiView* pView, const vexa::Vector3d& point) override;
    bool OnMovePoint(vexa::IUiView* pView, const vexa::Vector3d& point) override;

    // A key the host got while the tool runs: neither its hot key nor the tool's own handling.
    bool onEvent(ryx::NotificationCenterEventArgs* pArgs) override;

    void OnTextEditFinish(const std::wstring& content);
    // Re-places the open editor over its text (camera change, drag).
    void OnEditorEventHandler();

    // Testing.
    RichTextEditWidget* GetEditor() const { return m_opDrawingTextEditor.get(); }
    IAnnotationRichText* GetText() const { return m_pText; }
    const vexa::ElementId& GetTemplateTextId() const { return m_templateTextId; }
    const vexa::ElementId& GetRectangleId() const { return m_rectangleSelectID; }
    bool HasTransaction() const { return static_cast<bool>(m_opTransaction); }

    /*! The text's insertion point for its box's top-left corner, by its positioning types. */
    static vexa::Vector3d AdjustPositionByCaxaEditor(const IAnnotationRichText* pText, const vexa::Vector3d& corner,
                                                     double scale);
    /*! The top-left corner of the box a drag from press to release spans, along the view's right
        and up directions. */
    static vexa::Vector3d DragAnchor(const vexa::Vector3d& press, const vexa::Vector3d& release,
                                     const vexa::Vector3d& right, const vexa::Vector3d& up, double& width,
                                     double& height);

    class TextEditorHandler : public RichTextEditorHandler {
    public:
        explicit TextEditorHandler(DrawingTextEditAction* pAction) : m_pAction(pAction) {}
        void OnTextEditFinish(const std::wstring& content) override;
        void OnTextEditCancel(int code) override;

    private:
        DrawingTextEditAction* m_pAction;
    };

    class TextEditorEventHandler : public vexa::IUiViewMouseEventHandler, public vexa::ICameraChangedEventHandler {
    public:
        explicit TextEditorEventHandler(DrawingTextEditAction* pAction) : m_pAction(pAction) {}
        void On(vexa::IUiViewMouseEventArgs* pArgs) override;
        void On(vexa::ICameraChangedEventArgs* pArgs) override;

    private:
        DrawingTextEditAction* m_pAction;
        bool m_pressed = false;
    };

private:
    friend class TextEditorEventHandler;
    void CreateTextEditor(vexa::IUiView* pView, IAnnotationRichText* pText, bool subtractMargins);
    void AddEventHandler();
    void DeleteEventHandler();
    void UpdateSelection(vexa::IDocument* pDocument, IAnnotationRichText* pText);
    void DrawSelectRectangle(vexa::IUiView* pView, const vexa::Vector3d& point);
    vexa::OwnerPtr<vexa::IGraphicsElementShape> CreateSelectRectangleGrep(vexa::IUiView* pView,
                                                                          const vexa::Vector3d& point);
    void ClearRectangle();
    IAnnotationRichText* CreateAnnotationText(vexa::IDocument* pDocument, const vexa::ElementId& modelViewId,
                                              const vexa::ElementId& ownerId, const vexa::Vector3d& anchor,
                                              double width, double height, const std::wstring& content, bool click);
    void SwitchCanvasFlag(bool on);
    vexa::IDocument* ActionDocument() const;

    std::unique_ptr<RichTextEditWidget> m_opDrawingTextEditor;
    vexa::OwnerPtr<TextEditorEventHandler> m_opEventHandler;
    IAnnotationRichText* m_pText;
    std::wstring m_initialContent;
    vexa::ElementId m_templateTextId;
    vexa::OwnerPtr<vexa::IUserTransaction> m_opTransaction;
    bool m_editMode;
    int m_mouseState = 0;
    vexa::Vector3d m_textPosition;
    vexa::ElementId m_rectangleSelectID;
    int m_savedCursor = 0;
    vexa::IUiView* m_pCurrentView = nullptr;
};

}  // namespace tfam
