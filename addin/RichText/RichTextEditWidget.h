// The boundary between an in-place rich-text editor and whoever starts it: the editor as its
// owner sees it, and the result sink the owner gives it. Both are exported with their virtual
// tables, so other add-ins derive from them; their slot order binds those add-ins.
#pragma once

#include <memory>
#include <string>

namespace vexa {
class IUiView;
class Vector3d;
}  // namespace vexa

namespace tfam {

class IAnnotationRichText;

/*! The result sink: the editor owns it from SetEditorHandler on. */
class __attribute__((visibility("default"))) RichTextEditorHandler {
public:
    RichTextEditorHandler();
    RichTextEditorHandler(const RichTextEditorHandler&);
    RichTextEditorHandler& operator=(const RichTextEditorHandler&);
    virtual ~RichTextEditorHandler();

    // The final content string, or the empty string when the text holds no character.
    virtual void OnTextEditFinish(const std::wstring& content) = 0;
    // The code given to Close, unchanged.
    virtual void OnTextEditCancel(int code) = 0;
};

/*! The editor widget; every implementation is also a QWidget, reached by a cross-cast. */
class __attribute__((visibility("default"))) RichTextEditWidget {
public:
    RichTextEditWidget();
    RichTextEditWidget(const RichTextEditWidget&);
    RichTextEditWidget& operator=(const RichTextEditWidget&);
    virtual ~RichTextEditWidget();

    /*! A new editor over the view, on the text's box: its top-left corner at the model point, its
        width and height along the view's right and up directions in model units. Empty for a null
        text, a negative width or height, a view without window, model view or drawing device. */
    static std::unique_ptr<RichTextEditWidget> Create(vexa::IUiView* pView, IAnnotationRichText* pText,
                                                      const vexa::Vector3d& position, double width, double height,
                                                      bool flag);

    // Places the widget at (x, y) of its parent, w + 1 by h + 1, and resizes the drawing surface.
    virtual bool SetGeometry(int x, int y, int width, int height) = 0;
    // The same placement; the text is rescaled when the editor next lays itself out.
    virtual bool UpdateGeometry(int x, int y, int width, int height) = 0;
    virtual void Render() = 0;
    // The text box's width and height in the units given to Create.
    virtual bool GetOffset(double& dx, double& dy) = 0;
    virtual bool Move(int x, int y) = 0;
    virtual void SetFocus() = 0;
    virtual bool SetEditorHandler(std::unique_ptr<RichTextEditorHandler> opHandler) = 0;
    // Ends the edit and hands the content string to the handler.
    virtual void FinishEdit() = 0;
    // Cancels the edit: the handler's OnTextEditCancel gets the code.
    virtual void Close(int code) = 0;
    virtual void SetParentMouseTracking(bool on) = 0;
};

}  // namespace tfam
