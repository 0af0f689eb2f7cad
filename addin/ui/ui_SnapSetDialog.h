// The form of the snap settings dialog: its widgets at fixed positions, texts translated.
#pragma once

class QCheckBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class ZmTitleBar;

namespace Ui {

class SnapSetDialog {
public:
    // Builds the widgets on the dialog, which owns them from then on.
    void setupUi(QDialog* pDialog);

    ZmTitleBar* trax_title = nullptr;
    QCheckBox* checkBox_closesnap = nullptr;
    QGroupBox* groupBox = nullptr;
    QCheckBox* checkBox_end = nullptr;
    QCheckBox* checkBox_perpecular = nullptr;
    QCheckBox* checkBox_horver = nullptr;
    QCheckBox* checkBox_centerpoint = nullptr;
    QCheckBox* checkBox_tange = nullptr;
    QCheckBox* checkBox_online = nullptr;
    QCheckBox* checkBox_center = nullptr;
    QCheckBox* checkBox_quadrant = nullptr;
    QCheckBox* checkBox_intersectpoint = nullptr;
    QPushButton* pushButton_selAll = nullptr;
    QPushButton* pushButton_deselall = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QLabel* label_3 = nullptr;
    QLineEdit* lineEdit_snapDistance = nullptr;
    QLabel* label_4 = nullptr;
    QGroupBox* groupBox_AnnoSnap = nullptr;
    QWidget* widget_17 = nullptr;
    QCheckBox* checkBox_Length = nullptr;
    QLineEdit* lineEdit_Length = nullptr;
    QWidget* widget_18 = nullptr;
    QCheckBox* checkBox_Degree = nullptr;
    QLineEdit* lineEdit_Degree = nullptr;
    QPushButton* pushButton_AnnoDefault = nullptr;
    QPushButton* pushButton_Ok = nullptr;
    QPushButton* pushButton_Cancel = nullptr;
};

}  // namespace Ui
