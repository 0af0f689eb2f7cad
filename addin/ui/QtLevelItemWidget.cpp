/*
 * Puts a check box, the level's name and, for the source level, a grey mark side by side in one
 * widget. The dialog reads and sets the box through plain int states.
 */
#include "ui/QtLevelItemWidget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

#include "ui/UiText.h"

QtLevelItemWidget::QtLevelItemWidget(const QString& levelName, bool isSource, QWidget* parent) : QWidget(parent) {
    m_pCheckBox = new QCheckBox(QString::fromUtf8(" "), this);
    m_pCheckBox->setObjectName(QString::fromUtf8("CheckBox") + levelName);
    m_pCheckBox->setCheckState(Qt::Unchecked);
    m_pCheckBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The fixed square keeps the box from growing, so the names start at the same x in every row.
    m_pCheckBox->setFixedSize(20, 20);
    m_pLevelName = new QLabel(levelName, this);

    auto* pLayout = new QHBoxLayout(this);
    pLayout->setSpacing(0);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pCheckBox, 1);
    pLayout->addWidget(m_pLevelName, 1);
    if (isSource) {
        auto* pSourceMark = new QLabel(carvel::Tr(L"(源标高)"), this);
        pSourceMark->setObjectName(QString::fromUtf8("SourceLevelMark"));
        // Disabled only to be drawn grey; the row itself can still be checked.
        pSourceMark->setEnabled(false);
        pLayout->addWidget(pSourceMark, 1);
    }
    // Takes up the spare width, which pushes box and texts to the left.
    pLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

// Without a box the result is 0, the same as unchecked.
int QtLevelItemWidget::GetCheckBoxState() const {
    UI_WARN_AND_RETURN_UNLESS(m_pCheckBox, 0, L"m_pCheckBox为空！");
    return m_pCheckBox->checkState();
}

// state must be one of Qt's three values, since it is cast without a range check.
void QtLevelItemWidget::SetCheckBoxState(int state) {
    UI_WARN_AND_RETURN_VOID_UNLESS(m_pCheckBox, L"m_pCheckBox为空！");
    m_pCheckBox->setCheckState(static_cast<Qt::CheckState>(state));
}

// The label's text is the name as passed in; the source mark is a label of its own and never part
// of it.
QString QtLevelItemWidget::GetLevelName() const {
    UI_WARN_AND_RETURN_UNLESS(m_pLevelName, QString(), L"m_pLevelName为空！");
    return m_pLevelName->text();
}
