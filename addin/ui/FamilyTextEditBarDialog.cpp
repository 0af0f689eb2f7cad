/*
 * Builds the floating bar that shows and changes the text attributes of the in-place editor.
 * Controls are created by InitTextEditBarDialog and found again by object name, which is also how
 * the shared slots tell senders apart. Data runs two ways: the editor's state comes in through the
 * Update and Set methods, which disconnect a box's signal while filling it, and user changes go
 * out through the slots to m_pTextEditor, followed in most cases by a repaint. Typed heights take
 * a further route, from leaveEvent through the bar's own input event to On.
 */
#include "ui/FamilyTextEditBarDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "AddinCommon.h"
#include "Commands/OpenFileUtils.h"
#include "LoadTimeStatics.h"
#include "RichText/RichTextContentCodes.h"
#include "RichText/ShapeFontKeyword.h"
#include "ryx/RyxWidgets.h"
#include "tfam/AnnotationTextInteraction.h"
#include "ui/FamilyCaxaTextEditor.h"
#include "vexa/FileSystem.h"
#include "vexa/Services.h"
#include "vexa/Ui.h"

namespace tfam {
namespace {

const wchar_t* const kAuthor = L"carvel";
const wchar_t* const kDate = L"2026-12-27";
const QString kBoxStyle = QStringLiteral("border:1px solid #D9DDE4;}");

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }
QString Tr(const wchar_t* text) { return Q(CARVEL_TR(text)); }

// One decimal and the unit, so 2.5 gives "2.5 mm". The height list, its search and the rewritten
// edit text all use this form, and findText relies on them matching.
QString HeightText(double height) { return QString::number(height, 'f', 1) + QStringLiteral(" mm"); }

// The widget of the host's current view; null with the warning when there is none.
QWidget* CurrentViewWidget(const wchar_t* noView, const wchar_t* noWidget) {
    vexa::IUiDocumentViewManager* pManager = vexa::IUiDocumentViewManager::Get();
    // A missing manager is treated like a missing view, so one warning covers both.
    vexa::IUiView* pView = pManager ? pManager->GetCurrentUiView() : nullptr;
    DBG_WARN_AND_RETURN_UNLESS(pView, nullptr, noView, kAuthor, kDate);
    QWidget* pWidget = vexa::UiViewWidget(pView);
    DBG_WARN_AND_RETURN_UNLESS(pWidget, nullptr, noWidget, kAuthor, kDate);
    return pWidget;
}

// Sends a fresh copy, since the original is still being delivered to the bar. sendEvent returns
// only after delivery, so the copy can live on the stack.
void SendKey(QWidget* pTarget, const QKeyEvent* pEvent) {
    QKeyEvent copy(pEvent->type(), pEvent->key(), pEvent->modifiers(), pEvent->text());
    QCoreApplication::sendEvent(pTarget, &copy);
}

}  // namespace

// Sets up the window frame only. The controls come from InitTextEditBarDialog, which also reads
// starting values if the editor pointer is set by then.
FamilyTextEditBarDialog::FamilyTextEditBarDialog(QWidget* pParent)
    : QWidget(pParent, Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
    if (ryx::WorkBench* pWorkBench = ryx::WorkBench::get())
        if (ryx::StyleSheetComposer* pComposer = pWorkBench->styleSheetComposer()) setStyleSheet(pComposer->toString());
    setObjectName(QStringLiteral("TextEditBarDlg"));
    setFocusPolicy(Qt::ClickFocus);
    // The bar filters its own events, so eventFilter sees a key before keyPressEvent does.
    installEventFilter(this);
    m_opInputEvent = vexa::NewOwnerPtr<FamilyTextEditBarInputEvent>(L"TextEditBarInputEvent", this);
    // The bar is its own handler: what leaveEvent emits comes back in On.
    m_opInputEvent->AddHandler(this);
    // Equal minimum and maximum pin the size, which the fixed control positions depend on.
    setMinimumSize(420, 64);
    setMaximumSize(420, 64);
    resize(420, 64);
    setFont(QFont(QStringLiteral("微软雅黑")));
    auto* pContainer = new QWidget(this);
    pContainer->setObjectName(QStringLiteral("container"));
    // The id selector keeps the background and border on the container and off other widgets.
    pContainer->setStyleSheet(QStringLiteral("#container{ background-color:%1; border:1px solid %2; }")
                                  .arg(ryx::Color::fromCode(8, false).hex(true), ryx::Color::fromCode(13, false).hex(true)));
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setObjectName(QStringLiteral("layout"));
    pLayout->setMargin(0);
    pLayout->addWidget(pContainer);
    auto* pShadow = new QGraphicsDropShadowEffect(pContainer);
    pShadow->setBlurRadius(2);
    pShadow->setOffset(0, 0);
    pShadow->setColor(QColor(QStringLiteral("#5F5F5F")));
    pContainer->setGraphicsEffect(pShadow);
}

FamilyTextEditBarDialog::~FamilyTextEditBarDialog() = default;

// Object names act as keys, so a name already in m_controls gives a warning and null instead of a
// second control. The bar is the Qt parent and deletes the widget; m_controls only serves lookup.
template <class T>
T* FamilyTextEditBarDialog::AddControl(const std::wstring& name, const std::wstring& tooltip) {
    for (QObject* pControl : m_controls) {
        if (pControl && pControl->objectName() == Q(name)) {
            DBG_WARN(L"对话框已经添加了控件" + name, kAuthor, kDate);
            return nullptr;
        }
    }
    auto* pControl = new T(this);
    pControl->setObjectName(Q(name));
    pControl->setToolTip(Q(tooltip));
    m_controls.push_back(pControl);
    return pControl;
}

// The template body lives in this source file, so code elsewhere can link only against the types
// instantiated here.
template QComboBox* FamilyTextEditBarDialog::AddControl<QComboBox>(const std::wstring&, const std::wstring&);
template QDoubleSpinBox* FamilyTextEditBarDialog::AddControl<QDoubleSpinBox>(const std::wstring&, const std::wstring&);

// Labels share m_controls with the real controls but get no duplicate check. Callers therefore add
// "Label" to the name: a label called plain TextRowSpace would make the later AddControl for the
// spin box return null.
QLabel* FamilyTextEditBarDialog::AddLabel(const std::wstring& name, const std::wstring& text, const std::wstring& tooltip) {
    auto* pLabel = new QLabel(this);
    pLabel->setObjectName(Q(name));
    pLabel->setText(Q(text));
    pLabel->setToolTip(Q(tooltip));
    m_controls.push_back(pLabel);
    return pLabel;
}

// The first control with the name decides. If it has another type the cast gives null, and the
// search doesn't go on.
template <class T>
T* FamilyTextEditBarDialog::FindControl(const QString& name) const {
    for (QObject* pControl : m_controls)
        if (pControl && pControl->objectName() == name) return qobject_cast<T*>(pControl);
    return nullptr;
}

// Lays out two rows, fonts and height above, buttons and row spacing below. AddControl returns
// null for a name already in use, and the build then stops there with a warning, leaving out the
// remaining controls. The editor is optional; without it the height and spacing boxes stay
// unfilled.
void FamilyTextEditBarDialog::InitTextEditBarDialog() {
    AddLabel(L"EngFontLabelId" L"Label", CARVEL_TR(L"西文字体"), CARVEL_TR(L"西文字体"))->setGeometry(8, 6, 50, 20);
    QComboBox* pFontBox = AddControl<QComboBox>(L"FontId", CARVEL_TR(L"西文字体"));
    DBG_WARN_AND_RETURN_VOID_UNLESS(pFontBox, L"pFontComboBox为空", kAuthor, kDate);
    pFontBox->setGeometry(58, 6, 100, 20);
    pFontBox->setStyleSheet(kBoxStyle);
    AddLabel(L"ChnFontLabelId" L"Label", CARVEL_TR(L"中文字体"), CARVEL_TR(L"中文字体"))->setGeometry(162, 6, 50, 20);
    QComboBox* pChnBox = AddControl<QComboBox>(L"ChnFontId", CARVEL_TR(L"中文字体"));
    DBG_WARN_AND_RETURN_VOID_UNLESS(pChnBox, L"pChnFontComboBox为空", kAuthor, kDate);
    pChnBox->setGeometry(212, 6, 100, 20);
    pChnBox->setStyleSheet(kBoxStyle);
    AddLabel(L"TextHeightLabelId" L"Label", CARVEL_TR(L"字高"), CARVEL_TR(L"字高"))->setGeometry(316, 6, 26, 20);
    QComboBox* pHeightBox = AddControl<QComboBox>(L"TextHeightId", CARVEL_TR(L"字高"));
    DBG_WARN_AND_RETURN_VOID_UNLESS(pHeightBox, L"pTextHeightLineEdit为空", kAuthor, kDate);
    pHeightBox->setGeometry(342, 6, 70, 20);
    pHeightBox->setStyleSheet(kBoxStyle);
    if (m_pTextEditor) UpdateTextHeight(m_pTextEditor->GetTextHeightForBar(), true);

    struct Button {
        const wchar_t* name;
        const char* text;
        const wchar_t* tooltip;
        int x;
        bool styled;
    };
    const Button first[] = {{L"TextBoldId", "B", L"加粗", 8, false},
                            {L"TextItalicId", "I", L"倾斜", 42, false},
                            {L"TextUnderLineId", "U", L"下划线", 76, false}};
    // The buttons share one slot, so the object name set here is what OnButtonClicked goes by. The
    // y position is the same for each, and only x comes from the table.
    auto addButton = [this](QAbstractButton* pButton, const Button& b) {
        pButton->setObjectName(Q(b.name));
        pButton->setText(QString::fromLatin1(b.text));
        pButton->setToolTip(Tr(b.tooltip));
        pButton->setGeometry(b.x, 38, 24, 20);
        if (b.styled) pButton->setStyleSheet(kBoxStyle);
        connect(pButton, SIGNAL(clicked()), this, SLOT(OnButtonClicked()));
        m_buttons.push_back(pButton);
    };
    for (const Button& b : first) addButton(new QPushButton(this), b);
    // Goes through the same helper as the plain buttons, though the slot recognises this one by
    // its type and not by its name.
    addButton(new ryx::QtColorPushButton(this, QColor(), false, false, true, true, 0, 16),
              Button{L"TextColorId", "C", L"颜色", 110, false});
    QLabel* pAlignLabel = AddLabel(L"", CARVEL_TR(L"对齐方式"), CARVEL_TR(L"对齐方式"));
    pAlignLabel->setGeometry(148, 38, 48, 20);
    const Button aligns[] = {{L"HorizontalAlignLeft", "L", L"左对齐", 204, true},
                             {L"HorizontalAlignMiddle", "M", L"水平居中", 238, true},
                             {L"HorizontalAlignRight", "R", L"右对齐", 272, true}};
    for (const Button& b : aligns) addButton(new QPushButton(this), b);
    AddLabel(L"TextRowSpace" L"Label", CARVEL_TR(L"行距"), CARVEL_TR(L"行距"))->setGeometry(310, 38, 24, 20);
    QDoubleSpinBox* pRowSpace = AddControl<QDoubleSpinBox>(L"TextRowSpace", CARVEL_TR(L"行距"));
    DBG_WARN_AND_RETURN_VOID_UNLESS(pRowSpace, L"pRowSpaceSpinBox为空", kAuthor, kDate);
    pRowSpace->setGeometry(342, 38, 70, 20);
    pRowSpace->setStyleSheet(kBoxStyle);
    if (!m_pTextEditor) return;
    UpdateRowSpace(m_pTextEditor->GetElementRowDistance());
    // UpdateRowSpace fills the box with its signal disconnected, so nothing reaches the editor
    // that way. For an empty text the distance is handed over explicitly, so that the first typing
    // can use it.
    if (m_pTextEditor->IsTextEmpty()) m_pTextEditor->SetRowDistance(m_pTextEditor->GetElementRowDistance(), true);
}

// Lists the shape fonts in the Fonts folder, loading each file to see its kind: Uni fonts go to
// the western box, Big fonts to the Chinese one, and other kinds to neither. The files are read
// again on each call, so calling this often is costly.
void FamilyTextEditBarDialog::UpdateFontComboBoxes(const std::wstring& chineseName, const std::wstring& westernName,
                                                   bool chineseKnown, bool westernKnown) {
    const std::wstring folder = vexa::GetExeDirPath() + L"Fonts";
    const carvel::FontKeys keys = carvel::GetFormatBarFontKeys();
    std::vector<std::wstring> western, chinese;
    for (const std::wstring& name : AnnotationTextInterationUtil::GetFiles(folder, keys.shapeExtension)) {
        const int kind = ShapeFontKind(vexa::FileUtility::Load(folder + vexa::PathSeparator() + name), keys);
        if (kind == ShapeFont_Uni) western.push_back(name);
        else if (kind == ShapeFont_Big) chinese.push_back(name);
    }
    if (QComboBox* pBox = FindControl<QComboBox>(QStringLiteral("FontId")))
        FillFontComboBox(pBox, westernName, western, westernKnown);
    if (QComboBox* pBox = FindControl<QComboBox>(QStringLiteral("ChnFontId")))
        FillFontComboBox(pBox, chineseName, chinese, chineseKnown);
}

// Puts the fixed names first and the shape fonts after them, then selects the current font. A name
// that isn't in the list, or known being false, leaves the box blank at index -1.
void FamilyTextEditBarDialog::FillFontComboBox(QComboBox* pBox, const std::wstring& current,
                                               const std::vector<std::wstring>& names, bool known) {
    // clear, insertItem and setCurrentIndex would each report an index change, and the slot would
    // write a font back to the editor that the user never picked.
    disconnect(pBox, SIGNAL(currentIndexChanged(int)), this, SLOT(OnComboBoxChanged(int)));
    std::vector<std::wstring> items = {L"宋体", L"仿宋", L"黑体", L"等线", L"Times New Roman", L"华文细黑"};
    items.insert(items.end(), names.begin(), names.end());
    pBox->clear();
    int index = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        pBox->insertItem(static_cast<int>(i), Q(items[i]), QVariant());
        // Case is ignored, so "times new roman" still selects its entry. If a name occurs twice,
        // the later entry wins.
        if (Q(items[i]).compare(Q(current), Qt::CaseInsensitive) == 0) index = static_cast<int>(i);
    }
    pBox->setCurrentIndex(known ? index : -1);
    // Queued, so the slot runs from the event loop after the box has finished its own change; the
    // slot moves focus and activates the editor.
    connect(pBox, SIGNAL(currentIndexChanged(int)), this, SLOT(OnComboBoxChanged(int)), Qt::QueuedConnection);
}

// Takes the height in the editor's units and shows it multiplied by the scale. With known false
// the list is still filled but the text stays empty.
void FamilyTextEditBarDialog::UpdateTextHeight(double height, bool known) {
    QComboBox* pBox = FindControl<QComboBox>(QStringLiteral("TextHeightId"));
    if (!pBox) return;
    disconnect(pBox, SIGNAL(currentIndexChanged(int)), this, SLOT(OnComboBoxChanged(int)));
    pBox->setEditable(true);
    pBox->clear();
    const double shown = m_pTextEditor ? m_pTextEditor->GetScale() * height : 0;
    // Fills rows 0 to 9 with 1.0 to 5.5 in steps of a half: i = 3 puts 3.0 mm in row 4 and 3.5 mm
    // in row 5.
    for (int i = 1; i <= 5; ++i) {
        pBox->insertItem(2 * (i - 1), HeightText(i));
        pBox->insertItem(2 * (i - 1) + 1, HeightText(i + 0.5));
    }
    const QString text = HeightText(shown);
    // A height outside the standard steps gets its own row at the end. 7.0 mm is added as row 10,
    // while 2.5 mm is already there.
    if (pBox->findText(text) < 0) pBox->insertItem(10, text);
    pBox->setCurrentText(known ? text : QString());
    connect(pBox, SIGNAL(currentIndexChanged(int)), this, SLOT(OnComboBoxChanged(int)), Qt::QueuedConnection);
}

// The signal is off during the update so that showing a value does not write it back to the
// editor. Range and decimals come before setValue, because the spin box clamps and rounds to
// whatever limits it has at that moment.
void FamilyTextEditBarDialog::UpdateRowSpace(double value) {
    QDoubleSpinBox* pBox = FindControl<QDoubleSpinBox>(QStringLiteral("TextRowSpace"));
    if (!pBox) return;
    disconnect(pBox, SIGNAL(valueChanged(double)), this, SLOT(SpinBoxValueChanged(double)));
    pBox->setMinimum(0);
    pBox->setMaximum(100);
    pBox->setDecimals(1);
    pBox->setSuffix(Tr(L"倍"));
    pBox->setValue(value);
    pBox->setSingleStep(0.5);
    connect(pBox, SIGNAL(valueChanged(double)), this, SLOT(SpinBoxValueChanged(double)));
}

// Refreshes the colour button at once. SetFontStyle and SetTextAlign only store their values, and
// the buttons follow when InitComAttButtionStatus or InitAlignButtonStatus is called.
void FamilyTextEditBarDialog::SetTextColor(const unsigned char color[4], bool smartColor) {
    for (int i = 0; i < 4; ++i) m_textColor[i] = color[i];
    m_bSmartColor = smartColor;
    InitColorButtionStatus();
}

void FamilyTextEditBarDialog::SetFontStyle(bool bold, bool boldEnabled, bool italic, bool italicEnabled, bool underline) {
    m_bBold = bold;
    m_bBoldEnabled = boldEnabled;
    m_bItalic = italic;
    m_bItalicEnabled = italicEnabled;
    m_bUnderline = underline;
}

// Splits the code the editor uses: 7 gives vertical 2 and horizontal 1. A code outside 0 to 8
// leaves the previous alignment in place.
void FamilyTextEditBarDialog::SetTextAlign(int code) {
    if (code < 0 || code > 8) return;
    m_nVerticalAlign = code / 3;
    m_nHorizontalAlign = code % 3;
}

namespace {
// Replaces the button's whole style sheet, including any style given at creation, and clears the
// letter it was created with so that only the picture shows.
void ShowIcon(QAbstractButton* pButton, const std::wstring& kind, bool selected) {
    const QString path = Q(carvel::GetFormatBarIconPath(kind, selected));
    pButton->setStyleSheet(QStringLiteral("QPushButton {border-image: url(") + path + QStringLiteral(")}"));
    pButton->setIcon(QIcon(path));
    pButton->setText(QString());
}
}  // namespace

// Bold and italic can be disabled as well as shown pressed; underline has only its pressed state.
void FamilyTextEditBarDialog::InitComAttButtionStatus() {
    for (QAbstractButton* pButton : m_buttons) {
        DBG_WARN_AND_RETURN_VOID_UNLESS(pButton, L"错误", kAuthor, kDate);
        const QString name = pButton->objectName();
        if (name == QStringLiteral("TextBoldId")) {
            ShowIcon(pButton, L"bold", m_bBold);
            pButton->setEnabled(m_bBoldEnabled);
        } else if (name == QStringLiteral("TextItalicId")) {
            ShowIcon(pButton, L"italic", m_bItalic);
            pButton->setEnabled(m_bItalicEnabled);
        } else if (name == QStringLiteral("TextUnderLineId")) {
            ShowIcon(pButton, L"undeline", m_bUnderline);
        }
    }
}

void FamilyTextEditBarDialog::InitColorButtionStatus() {
    for (QAbstractButton* pButton : m_buttons) {
        DBG_WARN_AND_RETURN_VOID_UNLESS(pButton, L"错误", kAuthor, kDate);
        auto* pColor = qobject_cast<ryx::QtColorPushButton*>(pButton);
        if (!pColor || pButton->objectName() != QStringLiteral("TextColorId")) continue;
        // The colour is shown opaque whatever the fourth stored byte holds.
        pColor->setColor(QColor(m_textColor[0], m_textColor[1], m_textColor[2], 255));
        pColor->setSmartColorEnabled(m_bSmartColor);
    }
}

// The horizontal column has one value, so no more than one of the three buttons shows as selected.
void FamilyTextEditBarDialog::InitAlignButtonStatus() {
    for (QAbstractButton* pButton : m_buttons) {
        if (!pButton) continue;
        const QString name = pButton->objectName();
        if (name == QStringLiteral("HorizontalAlignLeft")) ShowIcon(pButton, L"left", m_nHorizontalAlign == 0);
        else if (name == QStringLiteral("HorizontalAlignMiddle")) ShowIcon(pButton, L"middle", m_nHorizontalAlign == 1);
        else if (name == QStringLiteral("HorizontalAlignRight")) ShowIcon(pButton, L"right", m_nHorizontalAlign == 2);
    }
}

void FamilyTextEditBarDialog::AfterChange(bool activate) {
    if (!m_pTextEditor) return;
    m_pTextEditor->RenderAndFocus();
    if (activate) m_pTextEditor->activateWindow();
}

// Flips the bar's own flag first and sends the new state to the editor, so the flags must have
// been brought in line with the text beforehand. Afterwards all buttons are redrawn from the
// flags.
void FamilyTextEditBarDialog::OnButtonClicked() {
    if (!m_pTextEditor) return;
    auto* pButton = qobject_cast<QAbstractButton*>(sender());
    if (pButton) {
        const QString name = pButton->objectName();
        if (name == QStringLiteral("TextBoldId")) {
            m_bBold = !m_bBold;
            m_pTextEditor->SetBold(m_bBold);
        } else if (name == QStringLiteral("TextItalicId")) {
            m_bItalic = !m_bItalic;
            m_pTextEditor->SetItalic(m_bItalic);
        } else if (name == QStringLiteral("TextUnderLineId")) {
            m_bUnderline = !m_bUnderline;
            m_pTextEditor->SetUnderline(m_bUnderline);
        } else if (auto* pColor = qobject_cast<ryx::QtColorPushButton*>(pButton)) {
            QColor color = pColor->editColor();
            // An explicit pure black is sent as (0, 0, 1) and pure white as (255, 255, 254), so
            // those two exact values don't leave the bar as chosen colours.
            if (color.red() == 0 && color.green() == 0 && color.blue() == 0) color = QColor(0, 0, 1);
            else if (color.red() == 255 && color.green() == 255 && color.blue() == 255) color = QColor(255, 255, 254);
            m_textColor[0] = static_cast<unsigned char>(color.red());
            m_textColor[1] = static_cast<unsigned char>(color.green());
            m_textColor[2] = static_cast<unsigned char>(color.blue());
            // Red goes in the low byte: (255, 128, 0) gives 255 + 32768 + 0 = 33023. If the smart
            // colour is chosen, the automatic marker is sent in place of the packed value.
            m_pTextEditor->SetGlyphColor(pColor->isSmartColorChosen()
                                             ? kRichTextAutomaticColor
                                             : color.red() + color.green() * 256 + color.blue() * 65536);
        } else {
            const int align = name == QStringLiteral("HorizontalAlignLeft")     ? 0
                              : name == QStringLiteral("HorizontalAlignMiddle") ? 1
                              : name == QStringLiteral("HorizontalAlignRight")  ? 2
                                                                                : -1;
            // Clicking the alignment already in force sends nothing. Otherwise only the horizontal
            // part changes: vertical 1 with the right button gives 3 * 1 + 2 = 5.
            if (align >= 0 && align != m_nHorizontalAlign) {
                m_nHorizontalAlign = align;
                m_pTextEditor->SetAlignmentCode(3 * m_nVerticalAlign + m_nHorizontalAlign);
            }
        }
    }
    m_pTextEditor->RenderAndFocus();
    InitComAttButtionStatus();
    InitColorButtionStatus();
    InitAlignButtonStatus();
    m_pTextEditor->activateWindow();
}

// Turns box text into a height, and through written into the form the list uses. Tenths are cut
// off, not rounded, so 4.75 becomes 4.7. Text that isn't a number counts as 0, and the caller
// decides what that means.
double FamilyTextEditBarDialog::ReadHeightText(const QString& text, QString& written) {
    QString rest = text;
    while (rest.endsWith(QLatin1Char('m'))) rest.chop(2);
    bool ok = false;
    const float number = rest.trimmed().toFloat(&ok);
    const double height = std::floor((ok ? number : 0.0f) * 10.0) / 10.0;
    written = HeightText(height);
    return height;
}

// Dereferences m_pTextEditor unchecked, so callers test it first. The box is corrected to the
// cleaned-up text with its signal off.
void FamilyTextEditBarDialog::ApplyHeight(double height, const QString& written, bool activate) {
    if (QComboBox* pBox = FindControl<QComboBox>(QStringLiteral("TextHeightId"))) {
        disconnect(pBox, SIGNAL(currentIndexChanged(int)), this, SLOT(OnComboBoxChanged(int)));
        pBox->setCurrentText(written);
        connect(pBox, SIGNAL(currentIndexChanged(int)), this, SLOT(OnComboBoxChanged(int)), Qt::QueuedConnection);
    }
    // The reverse of UpdateTextHeight: at scale 2, 5.0 mm in the box is stored as 2.5.
    m_pTextEditor->SetTextHeight(height / m_pTextEditor->GetScale(), true);
    AfterChange(activate);
}

// Serves both font boxes and the height box. An index below 0 means the box was left without a
// choice, so there is nothing to apply.
void FamilyTextEditBarDialog::OnComboBoxChanged(int idx) {
    DBG_WARN_AND_RETURN_VOID_UNLESS(m_pTextEditor, L"m_pTextEditor不能为空", kAuthor, kDate);
    auto* pBox = qobject_cast<QComboBox*>(sender());
    if (!pBox || pBox->count() == 0 || idx < 0) return;
    const QString name = pBox->objectName();
    if (name == QStringLiteral("FontId") || name == QStringLiteral("ChnFontId")) {
        const std::wstring item = pBox->itemText(idx).toStdWString();
        CCxPtr<CCxFontLib> lib(CCxGlobalData::GetFontlib());
        // The name goes on only if the library is there and FindFont returns 0; otherwise the
        // editor is given an empty name.
        const std::wstring font = lib && lib->FindFont(item) == 0 ? item : std::wstring();
        if (name == QStringLiteral("FontId")) m_pTextEditor->SetFontName(font);
        else m_pTextEditor->SetChineseFontName(font);
        AfterChange(true);
        return;
    }
    if (name != QStringLiteral("TextHeightId")) return;
    QString written;
    const double height = ReadHeightText(pBox->currentText(), written);
    // A height of 0, which is also what unreadable text gives, leaves the text unchanged.
    if (height > 0) ApplyHeight(height, written, true);
}

// Does not go through AfterChange, so this slot itself doesn't take focus from the spin box while
// the user is stepping through values.
void FamilyTextEditBarDialog::SpinBoxValueChanged(double value) {
    DBG_WARN_AND_RETURN_VOID_UNLESS(m_pTextEditor, L"m_pTextEditor不能为空", kAuthor, kDate);
    auto* pBox = qobject_cast<QDoubleSpinBox*>(sender());
    if (pBox && pBox->objectName() == QStringLiteral("TextRowSpace")) m_pTextEditor->SetRowDistance(value, true);
}

void FamilyTextEditBarDialog::OnComboBoxTextChanged(QString text) {
    DBG_WARN_AND_RETURN_VOID_UNLESS(m_pTextEditor, L"m_pTextEditor不能为空", kAuthor, kDate);
    auto* pBox = qobject_cast<QComboBox*>(sender());
    if (!pBox || pBox->objectName() != QStringLiteral("TextHeightId")) return;
    QString written;
    const double height = ReadHeightText(text, written);
    ApplyHeight(height, written, false);
}

// Both conversions return their argument unchanged; the scale is applied in UpdateTextHeight and
// ApplyHeight instead.
double FamilyTextEditBarDialog::DrawingTextHeightToRealHeight(double dTextHeight) { return dTextHeight; }
double FamilyTextEditBarDialog::DrawingTextRealHeightToHeight(double dRealHeight) { return dRealHeight; }

// Moving the pointer off the bar applies a typed height without Enter. Any focused combo box is
// reported, and On then drops those other than the height box.
void FamilyTextEditBarDialog::leaveEvent(QEvent* pEvent) {
    QWidget::leaveEvent(pEvent);
    auto* pBox = qobject_cast<QComboBox*>(focusWidget());
    if (!pBox) return;
    FamilyTextEditBarInputEventArgs args(2, pBox->objectName().toStdWString(), vexa::Any(pBox->currentText()));
    m_opInputEvent->Emit(&args);
}

void FamilyTextEditBarDialog::On(vexa::IActionInputEventArgs* pArgs) {
    DBG_WARN_AND_RETURN_VOID_UNLESS(pArgs, L"pArgs不能为空", kAuthor, kDate);
    DBG_WARN_AND_RETURN_VOID_UNLESS(m_pTextEditor, L"m_pTextEditor不能为空", kAuthor, kDate);
    auto* pBarArgs = dynamic_cast<FamilyTextEditBarInputEventArgs*>(pArgs);
    if (!pBarArgs || pBarArgs->GetControlId() != L"TextHeightId") return;
    // The type asked for must be the one leaveEvent stored, a QString.
    const QString text = pBarArgs->m_value.GetValue<QString>();
    if (text.isEmpty()) return;
    QString written;
    // The sign is dropped and the result held between 1 and 1000: -3 gives 3.0, while 0 and
    // unreadable text both give 1.0.
    const double height = std::clamp(std::fabs(ReadHeightText(text, written)), 1.0, 1000.0);
    // The first call left the unclamped value in written, so the text is made again from the
    // height actually applied; the returned number is not needed.
    ReadHeightText(QString::number(height, 'f', 1), written);
    ApplyHeight(height, written, true);
    m_pTextEditor->setFocus(Qt::OtherFocusReason);
}

void FamilyTextEditBarDialog::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton) {
        m_bDragging = true;
        // Remembers where in the bar it was grabbed. With the pointer at (300, 200) and the bar at
        // (260, 180) the offset is (40, 20), and a pointer at (310, 200) then puts the bar at
        // (270, 180).
        m_dragOffset = pEvent->globalPos() - pos();
        return;
    }
    QWidget::mousePressEvent(pEvent);
}

void FamilyTextEditBarDialog::mouseMoveEvent(QMouseEvent* pEvent) {
    // The buttons are tested as well as the flag, so a release the bar never received doesn't
    // leave it stuck to the pointer.
    if (m_bDragging && pEvent->buttons() != Qt::NoButton) {
        move(pEvent->globalPos() - m_dragOffset);
        // Qt deletes a posted event after delivery, so it has to come from new. The editor
        // repaints when its event filter sees it.
        if (m_pTextEditor) QCoreApplication::postEvent(m_pTextEditor, new FamilyTextEditUpdateEvent());
    }
    QWidget::mouseMoveEvent(pEvent);
}

void FamilyTextEditBarDialog::mouseReleaseEvent(QMouseEvent* pEvent) {
    m_bDragging = false;
    QWidget::mouseReleaseEvent(pEvent);
}

// While the bar is visible Escape is swallowed and Tab goes to the host's view instead of moving
// focus among the controls. If there is no view, Tab gets the default treatment.
bool FamilyTextEditBarDialog::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (isVisible() && pEvent->type() == QEvent::KeyPress) {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (pKey->key() == Qt::Key_Escape) return true;
        if (pKey->key() == Qt::Key_Tab) {
            if (QWidget* pView = CurrentViewWidget(L"pUIView为空", L"widget为空")) {
                SendKey(pView, pKey);
                return true;
            }
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

// Enter and Escape are passed to the host's view, and other keys get the default handling. Without
// a view the key is dropped after the warning.
void FamilyTextEditBarDialog::keyPressEvent(QKeyEvent* pEvent) {
    QWidget* pView = CurrentViewWidget(L"pUIView==nullptr", L"widget==nullptr");
    if (!pView) return;
    const int key = pEvent->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        SendKey(pView, pEvent);
        return;
    }
    QWidget::keyPressEvent(pEvent);
}

// Only the lookup lists are emptied; the widgets still belong to the bar as their Qt parent. From
// here on FindControl returns null and the update methods do nothing, so late calls from the
// editor have no effect.
void FamilyTextEditBarDialog::closeEvent(QCloseEvent* pEvent) {
    m_controls.clear();
    m_buttons.clear();
    QWidget::closeEvent(pEvent);
}

}  // namespace tfam
