// One row of the copy-to-level dialog: a check box and the level's name.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

/*! The check state uses Qt's values: 0 unchecked, 1 partially checked, 2 checked. */
class QtLevelItemWidget : public QWidget {
    Q_OBJECT
public:
    QtLevelItemWidget(const QString& levelName, bool isSource, QWidget* parent = nullptr);
    ~QtLevelItemWidget() override = default;

    int GetCheckBoxState() const;
    void SetCheckBoxState(int state);
    QString GetLevelName() const;

private:
    QCheckBox* m_pCheckBox = nullptr;
    QLabel* m_pLevelName = nullptr;
};
