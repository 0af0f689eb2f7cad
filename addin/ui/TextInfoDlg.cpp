/*
 * Collects a font path, a text, a height and an angle in plain line edits and hands them out as
 * typed values. The constructor creates the widgets first, because both the connections and
 * FillDefaults use their pointers. The line edits are the only state: GetTextInfo parses them at
 * each call, so it gives the defaults if nothing was changed. OK and Cancel differ only in the
 * dialog's result and leave the fields as they are.
 */
#include "ui/TextInfoDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExp>
#include <QRegExpValidator>
#include <cmath>

#include "AddinCommon.h"
#include "Commands/OpenFileUtils.h"
#include "vexa/CommonDialog.h"
#include "vexa/FileSystem.h"

namespace {

QString Tr(const wchar_t* text) { return QString::fromStdWString(CARVEL_TR(text)); }

// Digits, optionally a point and more digits: no sign, exponent or bare point.
void SetNumberValidator(QLineEdit* pEdit) {
    // The edit is the validator's parent and deletes it. Typing a minus is refused, so a text
    // turned 30 degrees clockwise is entered as 330.
    pEdit->setValidator(new QRegExpValidator(QRegExp(QString::fromUtf8("^\\d+(\\.\\d+)?$")), pEdit));
}

template <class T>
T* Make(QWidget* pParent, const char* name, const QString& text, const QRect& geometry) {
    // The parent owns the new widget. T can be any widget class with a setText taking a QString,
    // which labels, line edits and push buttons share.
    T* p = new T(pParent);
    p->setObjectName(QString::fromUtf8(name));
    p->setText(text);
    p->setGeometry(geometry);
    return p;
}

}  // namespace

TextInfoDlg::TextInfoDlg() : QDialog(nullptr) {
    SetupUi();
    connect(m_okBtn, &QPushButton::clicked, this, &TextInfoDlg::OnClickOK);
    connect(m_cancelBtn, &QPushButton::clicked, this, &TextInfoDlg::OnClickCancel);
    connect(m_fontPathButton, &QPushButton::clicked, this, &TextInfoDlg::OnClickFontPath);
    FillDefaults();
}

TextInfoDlg::~TextInfoDlg() = default;

void TextInfoDlg::SetupUi() {
    setObjectName(QString::fromUtf8("TextInfoDlg"));
    // The size is fixed because no layout would move the children. The right edges line up at 336:
    // the edits span 95 + 241, the cancel button 261 + 75 and the font button 311 + 25.
    setFixedSize(358, 211);
    setWindowTitle(Tr(L"文字信息"));
    m_curStyleLabel = Make<QLabel>(this, "curStyleLabel", Tr(L"字体路径："), QRect(20, 20, 70, 23));
    m_curStyleLabel_2 = Make<QLabel>(this, "curStyleLabel_2", Tr(L"文字内容："), QRect(20, 60, 70, 23));
    m_textContentEdit = Make<QLineEdit>(this, "textContentEdit", QString(), QRect(95, 60, 241, 23));
    m_curStyleLabel_3 = Make<QLabel>(this, "curStyleLabel_3", Tr(L"文字高度："), QRect(20, 100, 70, 23));
    m_textHeightEdit = Make<QLineEdit>(this, "textHeightEdit", QString(), QRect(95, 100, 241, 23));
    m_cancelBtn = Make<QPushButton>(this, "cancelBtn", Tr(L"取消"), QRect(261, 175, 75, 25));
    m_okBtn = Make<QPushButton>(this, "okBtn", Tr(L"确定"), QRect(180, 175, 75, 25));
    m_textAngleEdit = Make<QLineEdit>(this, "textAngleEdit", QString(), QRect(95, 140, 241, 23));
    m_curStyleLabel_5 = Make<QLabel>(this, "curStyleLabel_5", Tr(L"文字角度："), QRect(20, 140, 70, 23));
    m_fontPathEdit = Make<QLineEdit>(this, "fontPathEdit", QString(), QRect(95, 20, 211, 23));
    m_fontPathButton = Make<QPushButton>(this, "fontPathButton", QString::fromUtf8("..."), QRect(311, 20, 25, 23));
}

void TextInfoDlg::FillDefaults() {
    std::wstring font = vexa::FontPath::GetSystemFontPath(L"simkai.ttf");
    // Falls back to a font beside the executable when the system lookup gives nothing. The two
    // parts are joined without a separator, so the folder path has to end in one.
    if (font.empty()) font = vexa::GetExeDirPath() + L"FZLTHJW.TTF";
    m_fontPathEdit->setText(QString::fromStdWString(font));
    m_textContentEdit->setText(QString::fromUtf8("orvane"));
    SetNumberValidator(m_textHeightEdit);
    m_textHeightEdit->setText(QString::fromUtf8("1000.0"));
    SetNumberValidator(m_textAngleEdit);
    m_textAngleEdit->setText(QString::fromUtf8(".0"));
}

// Accepts without looking at the fields, so an emptied height still closes the dialog and reaches
// the caller as 0.
void TextInfoDlg::OnClickOK() { accept(); }

void TextInfoDlg::OnClickCancel() { reject(); }

void TextInfoDlg::OnClickFontPath() {
    const std::wstring path = vexa::UiCommonDialog::ShowOpenFileDialog(
        CARVEL_TR(L"选择字体文件"), L"", CARVEL_TR(L"字体文件(*.ttc *.ttf *.shx);;All files(*.*)"), false);
    // An empty path means no file was chosen, and the font already in the field is kept.
    if (!path.empty()) m_fontPathEdit->setText(QString::fromStdWString(path));
}

void TextInfoDlg::GetTextInfo(std::wstring& fontPath, std::wstring& text, double& height,
                              vexa::Vector3d& direction) const {
    fontPath = m_fontPathEdit->text().toStdWString();
    text = m_textContentEdit->text().toStdWString();
    height = m_textHeightEdit->text().toDouble();
    const double angle = vexa::MathUtils::AngleToRadians(m_textAngleEdit->text().toDouble());
    // The field is in degrees while cos and sin take radians. The result has unit length: 0 gives
    // (1, 0, 0) and 30 gives about (0.866, 0.5, 0).
    direction = vexa::Vector3d(std::cos(angle), std::sin(angle), 0);
}
