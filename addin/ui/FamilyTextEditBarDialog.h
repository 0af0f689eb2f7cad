// The format bar over the in-place rich-text editor: fonts, height, bold, italic, underline,
// colour, horizontal alignment and row spacing, applied through the editor.
#pragma once

#include <QEvent>
#include <QPoint>
#include <QWidget>
#include <string>
#include <vector>

#include "vexa/Any.h"
#include "vexa/Event.h"

// Forward declarations suffice for the pointers below; a source file that calls into these widgets
// must include their Qt headers itself.
class QAbstractButton;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

namespace tfam {

class FamilyCaxaTextEditor;
// Declared ahead of its definition because the event alias below names it as a template argument.
class FamilyTextEditBarDialog;

/*! The refresh the bar posts to the editor while it is dragged. */
class FamilyTextEditUpdateEvent : public QEvent {
public:
    // Lies in the range Qt leaves to applications (QEvent::User, 1000, up to MaxUser, 65535), so
    // it cannot be mistaken for a built-in event. A receiver compares type() with it before
    // casting.
    static constexpr int kType = 1255;
    FamilyTextEditUpdateEvent() : QEvent(static_cast<QEvent::Type>(kType)) {}
};

// Carries one input as a control id, a kind and a value. GetControlId and GetInputId return the
// same string, so code holding the interface and code holding this class see one id.
class FamilyTextEditBarInputEventArgs : public vexa::IActionInputEventArgs {
public:
    FamilyTextEditBarInputEventArgs(int inputKind, const std::wstring& controlId, const vexa::Any& value)
        : m_inputKind(inputKind), m_controlId(controlId), m_value(value) {}
    virtual vexa::IEvent* GetEvent() const { return m_pEvent; }
    virtual int GetInputKind() const { return m_inputKind; }
    virtual std::wstring GetControlId() const { return m_controlId; }
    std::wstring GetInputId() const override { return m_controlId; }
    vexa::Any GetInputValue() const override { return m_value; }
    void SetEvent(vexa::IEvent* pEvent) { m_pEvent = pEvent; }

private:
    // Not owned, and null until SetEvent is called, so a reader of GetEvent has to allow for null.
    vexa::IEvent* m_pEvent = nullptr;
    int m_inputKind;
    std::wstring m_controlId;

public:
    // The value, read directly: a QString.
    vexa::Any m_value;
};

// Adds nothing to vexa::IEvent; it gives the bar's event an interface type of its own for the
// template below.
class IFamilyTextEditBarInputEvent : public vexa::IEvent {};

using FamilyTextEditBarInputEvent = vexa::Event<FamilyTextEditBarDialog, IFamilyTextEditBarInputEvent,
                                                vexa::IActionInputEventHandler, FamilyTextEditBarInputEventArgs>;

// QWidget has to stay first in the base list, because Qt's moc expects the QObject side there; the
// handler interface adds On().
class FamilyTextEditBarDialog : public QWidget, public vexa::IActionInputEventHandler {
    Q_OBJECT
public:
    explicit FamilyTextEditBarDialog(QWidget* pParent);
    ~FamilyTextEditBarDialog() override;

    // Keeps a plain pointer that does not follow the editor's lifetime, so replace it or set it to
    // null before the editor is destroyed.
    void SetTextEditor(FamilyCaxaTextEditor* pEditor) { m_pTextEditor = pEditor; }
    void InitTextEditBarDialog();
    // A combo box or the real spin box by the type asked for; null when one of that name exists.
    template <class T>
    T* AddControl(const std::wstring& name, const std::wstring& tooltip);
    QLabel* AddLabel(const std::wstring& name, const std::wstring& text, const std::wstring& tooltip);

    void UpdateFontComboBoxes(const std::wstring& chineseName, const std::wstring& westernName, bool chineseKnown,
                              bool westernKnown);
    void UpdateTextHeight(double height, bool known);
    void UpdateRowSpace(double value);
    void SetTextColor(const unsigned char color[4], bool smartColor);
    void SetFontStyle(bool bold, bool boldEnabled, bool italic, bool italicEnabled, bool underline);
    void SetTextAlign(int code);
    void InitComAttButtionStatus();
    void InitColorButtionStatus();
    void InitAlignButtonStatus();

    void On(vexa::IActionInputEventArgs* pArgs) override;
    // The event still belongs to the bar through m_opInputEvent; callers must not delete it.
    FamilyTextEditBarInputEvent* GetInputEvent() { return m_opInputEvent.get(); }

    // The height a typed text reads as: millimetres with one decimal, and its written form.
    static double ReadHeightText(const QString& text, QString& written);

protected:
    // Qt calls this before a watched object gets its event; returning true stops the event there.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;

private slots:
    void OnButtonClicked();
    void OnComboBoxChanged(int idx);
    void SpinBoxValueChanged(double value);
    void OnComboBoxTextChanged(QString text);
    double DrawingTextHeightToRealHeight(double dTextHeight);
    double DrawingTextRealHeightToHeight(double dRealHeight);

private:
    // Like AddControl, a template without a body here, so a caller needs the definition in view or
    // an explicit instantiation.
    template <class T>
    T* FindControl(const QString& name) const;
    void FillFontComboBox(QComboBox* pBox, const std::wstring& current, const std::vector<std::wstring>& names,
                          bool known);
    void ApplyHeight(double height, const QString& written, bool activate);
    void AfterChange(bool activate);

    FamilyCaxaTextEditor* m_pTextEditor = nullptr;
    bool m_bBold = false;
    bool m_bBoldEnabled = false;
    bool m_bItalic = false;
    bool m_bItalicEnabled = false;
    bool m_bUnderline = false;
    unsigned char m_textColor[4] = {0, 0, 0, 255};
    bool m_bSmartColor = false;
    int m_nVerticalAlign = 0;
    int m_nHorizontalAlign = 0;
    bool m_bDragging = false;
    QPoint m_dragOffset;
    // Both lists hold plain pointers and delete nothing themselves; an entry dangles once its
    // object is destroyed.
    std::vector<QObject*> m_controls;
    std::vector<QAbstractButton*> m_buttons;
    vexa::OwnerPtr<FamilyTextEditBarInputEvent> m_opInputEvent;
};

}  // namespace tfam
