// The annotation text dialog: font file, text, height and angle of one single-line text.
#pragma once

#include <QDialog>
#include <string>

#include "vexa/Geometry.h"

class QLabel;
class QLineEdit;
class QPushButton;

/*! Starts from its defaults every time; read GetTextInfo after exec() answered accepted. */
class TextInfoDlg : public QDialog {
    Q_OBJECT
public:
    TextInfoDlg();
    ~TextInfoDlg() override;

    /*! The fields as they stand: a height or angle that is no number reads as 0; the direction
        is (cos a, sin a, 0) in the work plane's own axes. */
    void GetTextInfo(std::wstring& fontPath, std::wstring& text, double& height, vexa::Vector3d& direction) const;

private slots:
    void OnClickOK();
    void OnClickCancel();
    void OnClickFontPath();

private:
    void SetupUi();
    void FillDefaults();

    QLabel* m_curStyleLabel = nullptr;
    QLabel* m_curStyleLabel_2 = nullptr;
    QLineEdit* m_textContentEdit = nullptr;
    QLabel* m_curStyleLabel_3 = nullptr;
    QLineEdit* m_textHeightEdit = nullptr;
    QPushButton* m_cancelBtn = nullptr;
    QPushButton* m_okBtn = nullptr;
    QLineEdit* m_textAngleEdit = nullptr;
    QLabel* m_curStyleLabel_5 = nullptr;
    QLineEdit* m_fontPathEdit = nullptr;
    QPushButton* m_fontPathButton = nullptr;
};
