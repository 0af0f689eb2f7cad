// The face style picker of a category row: the shading colour and the colours and patterns of
// the projection and section face fills.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "vexa/GraphicsStyle.h"

class QComboBox;
class QPushButton;

namespace vexa {

class IDocument;

class FaceStyleSettingDialog : public QDialog {
    Q_OBJECT
public:
    FaceStyleSettingDialog(IDocument* pDoc, const Color& faceColor, const Color& projectionFaceHatchColor,
                           const std::wstring& projectionFaceHatchPattern, const Color& sectionFaceHatchColor,
                           const std::wstring& sectionFaceHatchPattern);
    ~FaceStyleSettingDialog() override;

    // The names of the document's hatch patterns, in its order, after one empty name.
    static std::vector<std::wstring> ReadFillPatternNames(const IDocument* pDoc);

    Color m_faceColor;
    Color m_projectionFaceHatchColor;
    std::wstring m_projectionFaceHatchPattern;
    Color m_sectionFaceHatchColor;
    std::wstring m_sectionFaceHatchPattern;

private slots:
    void OkButtonClicked();
    void CancelButtonClicked();
    void FaceColorButtonClicked();
    void ProjectionFaceHatchColorButtonClicked();
    void SectionFaceHatchColorButtonClicked();

private:
    void SetupUi();
    void ChooseColor(Color& color, QPushButton* pButton);

    IDocument* m_pDoc = nullptr;
    QPushButton* m_pPushButtonFaceColor = nullptr;
    QPushButton* m_pPushButtonProjectionFaceFillingColor = nullptr;
    QComboBox* m_pComboBoxProjectionFaceHatchPattern = nullptr;
    QPushButton* m_pPushButtonSectionFillingColor = nullptr;
    QComboBox* m_pComboBoxSectionFillingHatchPattern = nullptr;
    QPushButton* m_pPushButtonOk = nullptr;
    QPushButton* m_pPushButtonCancel = nullptr;
};

/*! Asks whether a colour cell is to have no override or a colour from the chooser. */
class ColorSettingInquiryDialog : public QDialog {
    Q_OBJECT
public:
    ColorSettingInquiryDialog(const QColor& color, QWidget* pParent);

    bool m_override = true;
    QColor m_color;

private slots:
    void NoOverrideButtonClicked();
    void SettingColorButtonClicked();
};

}  // namespace vexa
