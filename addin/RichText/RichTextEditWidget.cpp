#include "RichText/RichTextEditWidget.h"

namespace tfam {

// Pure interfaces: a copy copies nothing.
RichTextEditorHandler::RichTextEditorHandler() = default;
RichTextEditorHandler::RichTextEditorHandler(const RichTextEditorHandler&) {}
RichTextEditorHandler& RichTextEditorHandler::operator=(const RichTextEditorHandler&) { return *this; }
RichTextEditorHandler::~RichTextEditorHandler() = default;

RichTextEditWidget::RichTextEditWidget() = default;
RichTextEditWidget::RichTextEditWidget(const RichTextEditWidget&) {}
RichTextEditWidget& RichTextEditWidget::operator=(const RichTextEditWidget&) { return *this; }
RichTextEditWidget::~RichTextEditWidget() = default;

}  // namespace tfam
