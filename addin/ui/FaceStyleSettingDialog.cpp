/*
 * Lets the user edit a face colour plus a colour and a pattern for each of two fills, and provides
 * a small dialog that asks whether to replace a colour at all. The constructor copies the starting
 * values into members, builds the controls and fills them. Colour buttons write to the members as
 * soon as a colour is chosen, while the two patterns are read from the lists only on OK. The lists
 * work by position: ReadFillPatternNames supplies the entries when they are filled and again on
 * OK, so both calls must yield the same order.
 */
#include "ui/FaceStyleSettingDialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "AddinCommon.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/GraphicsElements.h"
#include "vexa/ModelElements.h"

namespace vexa {
namespace {

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }
QString Tr(const wchar_t* text) { return Q(CARVEL_TR(text)); }

// QColor::name() gives only #rrggbb, so the button does not show the alpha value: 255, 128, 0 with
// alpha 64 becomes "background-color:#ff8000". The full colour stays in the dialog's member.
void ShowColor(QPushButton* pButton, const Color& color) {
    pButton->setStyleSheet(QStringLiteral("background-color:%1").arg(QColor(color.R, color.G, color.B, color.A).name()));
}

// The Qt parent passed in owns the new object. For a layout made on a widget, the constructor also
// installs it as that widget's layout.
template <class T, class Parent>
T* Make(Parent* pParent, const char* name) {
    T* pObject = new T(pParent);
    pObject->setObjectName(QString::fromLatin1(name));
    return pObject;
}

// A group of a colour button over a pattern list, as the form lays the two fills out.
void AddFillGroup(QWidget* pCentral, const char* groupName, const wchar_t* title, const QRect& groupRect,
                  const char* widgetName, const QRect& widgetRect, const char* layoutName, const char* leftName,
                  const char* colorLabelName, const char* patternLabelName, const char* rightName,
                  QPushButton*& pColorButton, const char* colorButtonName, QComboBox*& pCombo, const char* comboName) {
    auto* pGroup = Make<QGroupBox>(pCentral, groupName);
    pGroup->setGeometry(groupRect);
    pGroup->setTitle(Tr(title));
    auto* pWidget = Make<QWidget>(pGroup, widgetName);
    pWidget->setGeometry(widgetRect);
    auto* pLayout = Make<QHBoxLayout>(pWidget, layoutName);
    pLayout->setSpacing(6);
    pLayout->setContentsMargins(0, 0, 0, 0);
    // Made without a parent because pWidget already has pLayout and Qt allows a widget one layout;
    // addLayout below gives this one its owner.
    auto* pLeft = new QVBoxLayout();
    pLeft->setObjectName(QString::fromLatin1(leftName));
    pLeft->setSpacing(6);
    auto* pColorLabel = Make<QLabel>(pWidget, colorLabelName);
    pColorLabel->setText(Tr(L"颜色"));
    pLeft->addWidget(pColorLabel);
    auto* pPatternLabel = Make<QLabel>(pWidget, patternLabelName);
    pPatternLabel->setText(Tr(L"填充图案"));
    pLeft->addWidget(pPatternLabel);
    pLayout->addLayout(pLeft);
    auto* pRight = new QVBoxLayout();
    pRight->setObjectName(QString::fromLatin1(rightName));
    pRight->setSpacing(6);
    // The button and the list go out through references to pointers, which is how the dialog's
    // members come to point at controls built here.
    pColorButton = Make<QPushButton>(pWidget, colorButtonName);
    pRight->addWidget(pColorButton);
    pCombo = Make<QComboBox>(pWidget, comboName);
    pRight->addWidget(pCombo);
    pLayout->addLayout(pRight);
}

// Fills a pattern list: translated names, the last equal to the stored one selected (the
// blank entry when none is).
void FillPatterns(QComboBox* pCombo, const std::vector<std::wstring>& names, const std::wstring& stored) {
    // The loop keeps one text for each name, untranslatable or repeated ones included, so that a
    // row number in the list is also an index into names. With the names "", "A", "B", "A" and "A"
    // stored, row 3 is selected.
    QStringList texts;
    int current = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        texts << Q(CARVEL_TR(names[i]));
        if (names[i] == stored) current = static_cast<int>(i);
    }
    pCombo->setEnabled(true);
    pCombo->addItems(texts);
    pCombo->setCurrentIndex(current);
}

// A combo without a selection reports -1; that, like an index past the end, gives an empty name.
std::wstring EntryAt(const std::vector<std::wstring>& names, int index) {
    return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<size_t>(index)] : std::wstring();
}

}  // namespace

// Gathers the names of the document's fill patterns, untranslated and in the order the document
// returns the elements. Repeated names are kept, since dropping one would shift the positions
// after it.
std::vector<std::wstring> FaceStyleSettingDialog::ReadFillPatternNames(const IDocument* pDoc) {
    // The blank first entry stands for no pattern and keeps the list from ever being empty, even
    // for a null document.
    std::vector<std::wstring> names{std::wstring()};
    if (!pDoc) return names;
    for (const IElement* pElement : pDoc->GetElementsByCategory(BuiltInCategoryUniIdentities::BICU_HATCH_PATTERN)) {
        const auto* pGeneric = pElement ? pElement->QueryObject<IGenericElement>() : nullptr;
        // Elements of another type are passed over silently, whereas a generic element without the
        // expected pattern data is reported before it is skipped.
        if (!pGeneric) continue;
        const IObject* pExternal = pGeneric->GetExternalObject();
        if (!pExternal) {
            UI_WARN(L"pExternalObject为空");
            continue;
        }
        const auto* pFill = dynamic_cast<const IFillPattern*>(pExternal);
        if (!pFill) {
            UI_WARN(L"pHatchPatternElement为空");
            continue;
        }
        const IHatchPattern* pPattern = pFill->GetHatchPattern();
        if (!pPattern) {
            UI_WARN(L"pHatchPattern1为空");
            continue;
        }
        names.push_back(pPattern->GetName());
    }
    return names;
}

FaceStyleSettingDialog::FaceStyleSettingDialog(IDocument* pDoc, const Color& faceColor,
                                               const Color& projectionFaceHatchColor,
                                               const std::wstring& projectionFaceHatchPattern,
                                               const Color& sectionFaceHatchColor,
                                               const std::wstring& sectionFaceHatchPattern)
    : QDialog(nullptr),
      m_faceColor(faceColor),
      m_projectionFaceHatchColor(projectionFaceHatchColor),
      m_projectionFaceHatchPattern(projectionFaceHatchPattern),
      m_sectionFaceHatchColor(sectionFaceHatchColor),
      m_sectionFaceHatchPattern(sectionFaceHatchPattern),
      m_pDoc(pDoc) {
    // Without a document the constructor stops before any control is made or connected.
    UI_WARN_AND_RETURN_VOID_UNLESS(m_pDoc, L"文档为空");
    // Has to come before the connects and the filling below, which use the control pointers it
    // sets.
    SetupUi();
    // SIGNAL and SLOT are matched as text at run time, so renaming a slot without changing it here
    // still compiles but leaves the button dead.
    connect(m_pPushButtonOk, SIGNAL(clicked()), this, SLOT(OkButtonClicked()));
    connect(m_pPushButtonCancel, SIGNAL(clicked()), this, SLOT(CancelButtonClicked()));
    connect(m_pPushButtonFaceColor, SIGNAL(clicked()), this, SLOT(FaceColorButtonClicked()));
    connect(m_pPushButtonProjectionFaceFillingColor, SIGNAL(clicked()), this, SLOT(ProjectionFaceHatchColorButtonClicked()));
    connect(m_pPushButtonSectionFillingColor, SIGNAL(clicked()), this, SLOT(SectionFaceHatchColorButtonClicked()));
    m_pPushButtonFaceColor->setEnabled(true);
    ShowColor(m_pPushButtonFaceColor, m_faceColor);
    // Read once and used for both lists, so the same row means the same pattern in each.
    const std::vector<std::wstring> names = ReadFillPatternNames(m_pDoc);
    m_pPushButtonProjectionFaceFillingColor->setEnabled(true);
    ShowColor(m_pPushButtonProjectionFaceFillingColor, m_projectionFaceHatchColor);
    FillPatterns(m_pComboBoxProjectionFaceHatchPattern, names, m_projectionFaceHatchPattern);
    m_pPushButtonSectionFillingColor->setEnabled(true);
    ShowColor(m_pPushButtonSectionFillingColor, m_sectionFaceHatchColor);
    FillPatterns(m_pComboBoxSectionFillingHatchPattern, names, m_sectionFaceHatchPattern);
}

FaceStyleSettingDialog::~FaceStyleSettingDialog() = default;

// Places everything at fixed coordinates, so a change in one height means moving what is below it.
// The groups span 10 to 61, 70 to 151 and 160 to 241, and the buttons 250 to 276, within a height
// of 288.
void FaceStyleSettingDialog::SetupUi() {
    if (objectName().isEmpty()) setObjectName(QStringLiteral("FaceStyleSettingDialogClass"));
    setFixedSize(292, 288);
    auto* pCentral = Make<QWidget>(this, "centralWidget");
    auto* pShading = Make<QGroupBox>(pCentral, "groupBoxShading");
    pShading->setGeometry(10, 10, 269, 51);
    pShading->setFlat(false);
    auto* pShadingWidget = Make<QWidget>(pShading, "horizontalLayoutWidget");
    pShadingWidget->setGeometry(10, 10, 251, 31);
    auto* pShadingLayout = Make<QHBoxLayout>(pShadingWidget, "horizontalLayout");
    pShadingLayout->setSpacing(6);
    pShadingLayout->setContentsMargins(0, 0, 0, 0);
    auto* pFaceLabel = Make<QLabel>(pShadingWidget, "labelFaceColor");
    pShadingLayout->addWidget(pFaceLabel);
    m_pPushButtonFaceColor = Make<QPushButton>(pShadingWidget, "pushButtonFaceColor");
    m_pPushButtonFaceColor->setAutoFillBackground(false);
    // A push button in a QDialog is auto-default unless told otherwise; switching that off keeps
    // Enter from choosing this one as the dialog's default.
    m_pPushButtonFaceColor->setAutoDefault(false);
    m_pPushButtonFaceColor->setDefault(false);
    m_pPushButtonFaceColor->setFlat(false);
    pShadingLayout->addWidget(m_pPushButtonFaceColor);
    AddFillGroup(pCentral, "groupBoxProjectionFaceFilling", L"投影面填充", QRect(10, 70, 269, 81),
                 "horizontalLayoutWidget_3", QRect(10, 20, 251, 53), "horizontalLayoutProjectionFaceFilling",
                 "verticalLayoutProjectionFaceFilling1", "labelProjectionFaceFillingColor",
                 "labelProjectionFaceFillingHatchPattern", "verticalLayoutProjectionFaceFilling2",
                 m_pPushButtonProjectionFaceFillingColor, "pushButtonProjectionFaceFillingColor",
                 m_pComboBoxProjectionFaceHatchPattern, "comboBoxProjectionFaceHatchPattern");
    AddFillGroup(pCentral, "groupBoxSectionFilling", L"截面填充", QRect(10, 160, 269, 81), "horizontalLayoutWidget_4",
                 QRect(9, 20, 251, 51), "horizontalLayoutSectionFilling", "verticalLayoutSectionFilling1",
                 "labelSectionFillingColor", "labelSectionFillingHatchPattern", "verticalLayoutSectionFilling2",
                 m_pPushButtonSectionFillingColor, "pushButtonSectionFillingColor", m_pComboBoxSectionFillingHatchPattern,
                 "comboBoxSectionFillingHatchPattern");
    m_pPushButtonOk = Make<QPushButton>(pCentral, "pushButtonOk");
    m_pPushButtonOk->setGeometry(110, 250, 80, 26);
    m_pPushButtonCancel = Make<QPushButton>(pCentral, "pushButtonCancel");
    m_pPushButtonCancel->setGeometry(200, 250, 80, 26);
    // pCentral has no layout, so its size comes from the rectangle of its children. That is why
    // this follows their placement; at its initial size it would clip them.
    pCentral->adjustSize();

    setWindowTitle(Tr(L"面样式设置"));
    pShading->setTitle(Tr(L"着色"));
    pFaceLabel->setText(Tr(L"面颜色"));
    m_pPushButtonOk->setText(Tr(L"确定"));
    m_pPushButtonCancel->setText(Tr(L"取消"));
}

// Works on whichever member the caller passes by reference, so the three colour slots share one
// path. The current colour is offered as the starting choice.
void FaceStyleSettingDialog::ChooseColor(Color& color, QPushButton* pButton) {
    UI_WARN_AND_RETURN_VOID_UNLESS(m_pDoc, L"文档为空");
    Color chosen;
    // Cancelling leaves both the member and the button as they were.
    if (!UiCommonDialog::ShowColorDialog(this, color, std::wstring(), chosen)) return;
    ShowColor(pButton, chosen);
    color = chosen;
}

void FaceStyleSettingDialog::FaceColorButtonClicked() { ChooseColor(m_faceColor, m_pPushButtonFaceColor); }

void FaceStyleSettingDialog::ProjectionFaceHatchColorButtonClicked() {
    ChooseColor(m_projectionFaceHatchColor, m_pPushButtonProjectionFaceFillingColor);
}

void FaceStyleSettingDialog::SectionFaceHatchColorButtonClicked() {
    ChooseColor(m_sectionFaceHatchColor, m_pPushButtonSectionFillingColor);
}

// The colours are already in their members by now, so only the two patterns are left to collect
// before the dialog closes.
void FaceStyleSettingDialog::OkButtonClicked() {
    UI_WARN_AND_RETURN_VOID_UNLESS(m_pDoc, L"文档为空");
    // The names are taken from the document again because the lists hold translated texts, which
    // could not be stored as pattern names.
    const std::vector<std::wstring> names = ReadFillPatternNames(m_pDoc);
    m_projectionFaceHatchPattern = EntryAt(names, m_pComboBoxProjectionFaceHatchPattern->currentIndex());
    m_sectionFaceHatchPattern = EntryAt(names, m_pComboBoxSectionFillingHatchPattern->currentIndex());
    accept();
}

void FaceStyleSettingDialog::CancelButtonClicked() { reject(); }

// The starting colour is kept in m_color and offered later by the colour dialog. The two 80-wide
// buttons at 20 and 120 leave 20 at each side and between them in the width of 220.
ColorSettingInquiryDialog::ColorSettingInquiryDialog(const QColor& color, QWidget* pParent)
    : QDialog(pParent), m_color(color) {
    setWindowTitle(Tr(L"请选择操作"));
    setObjectName(QStringLiteral("ColorSettingInquiryDialog"));
    setFixedSize(220, 50);
    auto* pNoOverride = Make<QPushButton>(this, "noOverrideColorBtn");
    pNoOverride->setGeometry(20, 10, 80, 30);
    pNoOverride->setText(Tr(L"无替换"));
    auto* pSetting = Make<QPushButton>(this, "settingColorBtn");
    pSetting->setGeometry(120, 10, 80, 30);
    pSetting->setText(Tr(L"设置颜色"));
    connect(pNoOverride, SIGNAL(clicked()), this, SLOT(NoOverrideButtonClicked()));
    connect(pSetting, SIGNAL(clicked()), this, SLOT(SettingColorButtonClicked()));
}

void ColorSettingInquiryDialog::NoOverrideButtonClicked() {
    // Both answers end in accept(), so the result code alone does not separate them; this flag
    // marks the choice of no replacement.
    m_override = false;
    accept();
}

void ColorSettingInquiryDialog::SettingColorButtonClicked() {
    // QColor returns its channels as int in the range 0 to 255, so the casts to uint8_t lose
    // nothing.
    const Color initial(static_cast<uint8_t>(m_color.red()), static_cast<uint8_t>(m_color.green()),
                        static_cast<uint8_t>(m_color.blue()), static_cast<uint8_t>(m_color.alpha()));
    Color chosen;
    if (!UiCommonDialog::ShowColorDialog(this, initial, std::wstring(), chosen)) {
        // Cancelling the colour dialog closes this one as well, as rejected and with m_color
        // unchanged, rather than returning to the question.
        reject();
        return;
    }
    m_color = QColor(chosen.R, chosen.G, chosen.B, chosen.A);
    accept();
}

}  // namespace vexa
