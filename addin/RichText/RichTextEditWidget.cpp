/*
 * Builds the in-place editor for a text element and holds the out-of-line members of the two
 * exported interfaces. Create first rejects unusable input and finds the window that shows the
 * view, looking through a viewport to its layout if there is one. It then makes the editor,
 * converts the model-space box to pixels and hands the editor its scale and background before the
 * text itself. Each failed check returns an empty pointer, and an editor already made is destroyed
 * with its unique_ptr.
 */
#include "RichText/RichTextEditWidget.h"

#include <QWidget>

#include "ryx/Ryx.h"
#include "tfam/AnnotationTextInteraction.h"
#include "ui/FamilyCaxaTextEditor.h"
#include "vexa/Document.h"
#include "vexa/Geometry.h"
#include "vexa/ModelElements.h"
#include "vexa/Services.h"
#include "vexa/Ui.h"

namespace tfam {

// Pure interfaces: a copy copies nothing.
RichTextEditorHandler::RichTextEditorHandler() = default;
RichTextEditorHandler::RichTextEditorHandler(const RichTextEditorHandler&) {}
RichTextEditorHandler& RichTextEditorHandler::operator=(const RichTextEditorHandler&) { return *this; }
// As the first virtual function that is neither pure nor inline, the destructor ties the exported
// virtual table to this translation unit, so it has to stay out of the header. The same holds for
// RichTextEditWidget below.
RichTextEditorHandler::~RichTextEditorHandler() = default;

RichTextEditWidget::RichTextEditWidget() = default;
RichTextEditWidget::RichTextEditWidget(const RichTextEditWidget&) {}
RichTextEditWidget& RichTextEditWidget::operator=(const RichTextEditWidget&) { return *this; }
RichTextEditWidget::~RichTextEditWidget() = default;

std::unique_ptr<RichTextEditWidget> RichTextEditWidget::Create(vexa::IUiView* pView, IAnnotationRichText* pText,
                                                               const vexa::Vector3d& position, double width,
                                                               double height, bool) {
    if (!pText || vexa::MathUtils::IsLessThan(pText->GetHeight(), 0, vexa::Constants::DOUBLE_EPS) ||
        vexa::MathUtils::IsLessThan(pText->GetWidth(), 0, vexa::Constants::DOUBLE_EPS))
        return nullptr;
    vexa::IDrawingViewport* pViewport = AnnotationTextInterationUtil::GetViewPortByUiView(pView);
    vexa::IUiView* pWindowView = pView;
    vexa::IUiView* pParentView = nullptr;
    if (pViewport) {
        vexa::IModelView* pOwnModelView = pView ? pView->GetModelView() : nullptr;
        vexa::IDocument* pDocument = pOwnModelView ? pOwnModelView->GetDocument() : nullptr;
        // A viewport's view is not used for its own window: the layout view holding the viewport
        // supplies it. When no layout is found the pointer stays null, and the widget check below
        // ends the creation.
        pWindowView = nullptr;
        if (AnnotationTextInterationUtil::GetDrawingLayoutByViewPort(pDocument, pViewport)) {
            pParentView = AnnotationTextInterationUtil::GetDrawingLayoutUiViewByViewPort(pView->GetUiDocument(), pViewport);
            DBG_WARN_AND_RETURN_UNLESS(pParentView, nullptr, L"pParentView不能为空！", L"carvel", L"2026-12-27");
            pWindowView = pParentView;
        }
    }
    // QWidget::find gives null for a window id that belongs to no Qt widget of this process, so
    // the check below covers that case as well as a missing view.
    QWidget* pWidget = pWindowView ? QWidget::find(static_cast<WId>(pWindowView->GetWindowId())) : nullptr;
    DBG_WARN_AND_RETURN_UNLESS(pWidget, nullptr, L"pWidget不能为空！", L"carvel", L"2026-12-27");
    auto opEditor = std::make_unique<FamilyCaxaTextEditor>(pWidget, true);
    // Without a drawing device the editor could neither draw, place its caret nor lay itself out.
    DBG_WARN_AND_RETURN_UNLESS(opEditor->HasDevice(), nullptr, L"pDevice为空", L"carvel", L"2026-12-27");
    vexa::IModelView* pModelView = pView ? pView->GetModelView() : nullptr;
    DBG_WARN_AND_RETURN_UNLESS(pModelView, nullptr, L"pModelView为空", L"carvel", L"2026-12-27");
    // The directions are normalized so that width and height keep their lengths. With position
    // (10, 20, 0), right (1, 0, 0), up (0, 1, 0), width 30 and height 5 the corner is (40, 25, 0).
    const vexa::Vector3d corner = position + pModelView->GetRightDirection().Normalized() * width +
                                  pModelView->GetUpDirection().Normalized() * height;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float depth = 0;
    vexa::UiViewUtility::WorldPositionToScreenPosition(pView, pParentView, pViewport, position, x0, y0, depth);
    vexa::UiViewUtility::WorldPositionToScreenPosition(pView, pParentView, pViewport, corner, x1, y1, depth);
    const QPoint topLeft = pWidget->mapToParent(QPoint(x0, y0));
    opEditor->move(topLeft);
    const int background = ryx::BaseUtil::currentTheme() == 1 ? 0 : 0xFFFFFF;
    opEditor->SetScale(pModelView->GetViewScale());
    opEditor->SetBackgroundColor(background);
    opEditor->GenNewDraft();
    // Screen y grows downwards, hence y0 - y1 for the pixel height: with y0 = 300 and y1 = 250 it
    // is 50.
    opEditor->NewDbText(pText, position.X(), position.Y(), width, height, topLeft.x(), topLeft.y(), x1 - x0, y0 - y1);
    opEditor->InitTextStyle(true);
    opEditor->CreateFormatBar(pWidget);
    opEditor->SelectAllAndRender();
    return opEditor;
}

}  // namespace tfam
