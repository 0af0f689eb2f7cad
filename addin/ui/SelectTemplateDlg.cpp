/*
 * Lets the user choose a template with one click: a button both selects its type and accepts the
 * dialog. The form creates the buttons and files them in a map under their object names; the
 * constructor then walks kButtons to give each its text, icon and style and connects them to the
 * one slot SetTemplateType. That slot finds the type through the sender's object name. The names
 * therefore tie everything together and must be the same in the form, in kButtons and in the slot.
 */
#include "ui/SelectTemplateDlg.h"

#include <QFrame>
#include <map>
#include <string>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QVariant>

#include "AddinCommon.h"
#include "vexa/Config.h"
#include "vexa/FileSystem.h"
#include "ui/UiText.h"
#include "vexa/TitleBar.h"
#include "vexa/Tracking.h"

namespace {

using carvel::Tr;

// Joins a button of the form to the type it selects. A null text has a second effect: the
// constructor treats such a button as one of the large ones.
struct TemplateButton {
    const char* objectName;
    int type;
    const wchar_t* text;  // null: the button shows only its icon
    const char* icon;     // null: none
};

// The order of the rows has no effect on the screen, where setupUi decides the places. Each name
// must be one that setupUi creates, or the constructor's lookup throws.
const TemplateButton kButtons[] = {
    {"normalComponentBtn", EnSelectedTemplateType_NormalComponent, nullptr, ":/images/template/NormalComponent.png"},
    {"linearComponentBtn", EnSelectedTemplateType_LinearComponent, nullptr, ":/images/template/LinearComponent.png"},
    {"columnBtn", EnSelectedTemplateType_Column, L"柱模板", ":/images/template/column_16.png"},
    {"doorBtn", EnSelectedTemplateType_Door, L"门模板", ":/images/template/door_16.png"},
    {"windowBtn", EnSelectedTemplateType_Window, L"窗模板", ":/images/template/window_16.png"},
    {"elbowBtn", EnSelectedTemplateType_Elbow, L"弯头模板", ":/images/template/MEPElbow_16.png"},
    {"teeBtn", EnSelectedTemplateType_Tee, L"三通模板", ":/images/template/MEPTee_16.png"},
    {"crossBtn", EnSelectedTemplateType_Cross, L"四通模板", ":/images/template/MEPCross_16.png"},
    {"transitionBtn", EnSelectedTemplateType_Transition, L"过渡件模板", ":/images/template/MEPTransition_16.png"},
    {"panelBtn", EnSelectedTemplateType_Panel, L"嵌板模板", ":/images/template/panel_16.png"},
    {"beamBtn", EnSelectedTemplateType_Beam, L"梁模板", ":/images/template/beam_16.png"},
    {"wallBtn", EnSelectedTemplateType_Wall, L"墙模板", ":/images/template/wall_16.png"},
    {"mullionBtn", EnSelectedTemplateType_Mullion, L"竖梃模板", ":/images/template/mullion_16.png"},
    {"mullionProfileBtn", EnSelectedTemplateType_MullionProfile, L"竖梃轮廓模板", ":/images/template/mullionProfile_16.png"},
    {"profileBtn", EnSelectedTemplateType_Profile, L"轮廓", ":/images/template/profile_16.png"},
    {"floorBtn", EnSelectedTemplateType_Floor, L"楼板模板", nullptr},
    {"roofBtn", EnSelectedTemplateType_Roof, L"屋顶模板", nullptr},
    {"stairBtn", EnSelectedTemplateType_Stair, L"楼梯模板", nullptr},
    {"railingBtn", EnSelectedTemplateType_Railing, L"栏杆扶手模板", nullptr},
    {"familyBasedOnProfileBtn", EnSelectedTemplateType_FamilyBasedOnProfile, L"基于轮廓的族", nullptr},
};

// Differs from the small style only in the alignment: the large icons are centred, the small
// buttons start at the left edge.
const char* const kLargeButtonStyle =
    "QPushButton{text-align: center; background-color: transparent; border:none}"
    "QPushButton:hover {background-color: rgb(222, 222, 222);}";
const char* const kSmallButtonStyle =
    "QPushButton{text-align: left; background-color: transparent; border:none}"
    "QPushButton:hover {background-color: rgb(222, 222, 222);}";

// Compares the product type as text, read from the configuration at each call; the constructor
// uses it to hide buttons.
bool IsFamilyEditorProduct() {
    return vexa::IBehaviorConfig::Get()->GetConfigRecordValueAsString(vexa::BehaviorConfigRecordNames::ProductType) ==
           vexa::ProductTypeRecordValues::FamilyEditor;
}

// The defaults, 9 points and normal weight, serve the buttons and the grey hints; headers and the
// two large titles pass their own size.
QFont TextFont(int pointSize = 9, int weight = QFont::Normal) {
    QFont font(QString::fromUtf8("微软雅黑"));
    font.setPointSize(pointSize);
    font.setWeight(weight);
    return font;
}

void WriteJournalLine(const wchar_t* line) {
    vexa::LogManager::Get()->CreateOrGetForWrite(L"", L"", false)->JournalDumpLine(line);
}

}  // namespace

namespace Ui {

/*! The form: children placed by fixed geometry; what lies below the dialog's height is never seen. */
class SelectTemplateDlg {
public:
    // The pointers own nothing: the widgets belong to the dialog through Qt's parents and are
    // deleted with it.
    ZmTitleBar* trax_title = nullptr;
    QWidget* layoutWidget = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    // The label with _2 is the left header, over the two large templates; the one without is the
    // right header, over the column of small buttons.
    QLabel* label_ProfessionalTemplate_2 = nullptr;
    QLabel* label_ProfessionalTemplate = nullptr;
    QGroupBox* groupBox = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* line = nullptr;
    QFrame* line_2 = nullptr;
    // Two labels differ only in the case of one letter: label_NormalComponent is the title under
    // the button, label_normalComponent the grey hint below it. The linear pair follows the same
    // pattern. SetTemplateType logs the titles.
    QLabel* label_NormalComponent = nullptr;
    QLabel* label_normalComponent = nullptr;
    QLabel* label_LinearComponent = nullptr;
    QLabel* label_linearComponent = nullptr;
    QWidget* layoutWidget1 = nullptr;
    QVBoxLayout* verticalLayout1 = nullptr;
    // Keyed by object name. std::string keys compare the characters, so the literals used here and
    // in kButtons match although they are different pointers.
    std::map<std::string, QPushButton*> buttons;

    void setupUi(QDialog* pDialog) {
        if (pDialog->objectName().isEmpty()) pDialog->setObjectName(QString::fromUtf8("SelectTemplateDlg"));
        pDialog->resize(556, 382);
        pDialog->setModal(true);

        trax_title = new ZmTitleBar(pDialog);
        trax_title->setObjectName(QString::fromUtf8("trax_title"));
        // As wide as the dialog; the height is the title bar's own choice.
        trax_title->setGeometry(QRect(0, 0, 556, trax_title->sizeHint().height()));

        layoutWidget = new QWidget(pDialog);
        layoutWidget->setObjectName(QString::fromUtf8("layoutWidget"));
        layoutWidget->setGeometry(QRect(71, 59, 411, 28));
        horizontalLayout_4 = new QHBoxLayout(layoutWidget);
        horizontalLayout_4->setObjectName(QString::fromUtf8("horizontalLayout_4"));
        horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
        label_ProfessionalTemplate_2 = HeaderLabel(layoutWidget, "label_ProfessionalTemplate_2");
        horizontalLayout_4->addWidget(label_ProfessionalTemplate_2);
        horizontalLayout_4->addItem(new QSpacerItem(265, 26, QSizePolicy::Fixed, QSizePolicy::Minimum));
        label_ProfessionalTemplate = HeaderLabel(layoutWidget, "label_ProfessionalTemplate");
        horizontalLayout_4->addWidget(label_ProfessionalTemplate);

        groupBox = new QGroupBox(pDialog);
        groupBox->setObjectName(QString::fromUtf8("groupBox"));
        groupBox->setGeometry(QRect(34, 81, 351, 261));
        horizontalLayout = new QHBoxLayout(groupBox);
        horizontalLayout->setObjectName(QString::fromUtf8("horizontalLayout"));
        // Besides returning the layout, this call sets label_NormalComponent and
        // label_normalComponent through its reference parameters; retranslateUi needs both.
        verticalLayout_3 = LargeTemplate(groupBox, "verticalLayout_3", "normalComponentBtn", "label_NormalComponent",
                                         "label_normalComponent", label_NormalComponent, label_normalComponent);
        horizontalLayout->addLayout(verticalLayout_3);
        line = SunkenLine(groupBox, "line");
        horizontalLayout->addWidget(line);
        verticalLayout_2 = LargeTemplate(groupBox, "verticalLayout_2", "linearComponentBtn", "label_LinearComponent",
                                         "label_linearComponent", label_LinearComponent, label_linearComponent);
        horizontalLayout->addLayout(verticalLayout_2);

        line_2 = SunkenLine(pDialog, "line_2");
        // Stands between the group box, which ends at x 385 (34 + 351), and the button column,
        // which starts at 412. It is a child of the dialog, so it needs a geometry of its own,
        // unlike the first line, which a layout places.
        line_2->setGeometry(QRect(383, 90, 20, 241));

        layoutWidget1 = new QWidget(pDialog);
        layoutWidget1->setObjectName(QString::fromUtf8("layoutWidget1"));
        // Ends at y 376 (91 + 285), just inside the height of 382. Ten gaps of 2 leave 265 for
        // eleven buttons, about 24 each, so another button here needs more room.
        layoutWidget1->setGeometry(QRect(412, 91, 130, 285));
        verticalLayout1 = new QVBoxLayout(layoutWidget1);
        verticalLayout1->setObjectName(QString::fromUtf8("verticalLayout1"));
        verticalLayout1->setSpacing(2);
        verticalLayout1->setContentsMargins(0, 0, 0, 0);
        // This is the order from top to bottom on the screen. A button hidden later gives up its
        // place in the layout, and those below move up.
        for (const char* name : {"columnBtn", "beamBtn", "wallBtn", "doorBtn", "windowBtn", "elbowBtn", "teeBtn",
                                 "crossBtn", "transitionBtn", "profileBtn", "familyBasedOnProfileBtn"})
            verticalLayout1->addWidget(Button(layoutWidget1, name));

        // The first of these starts at y 400, below the dialog's height of 382. They are created
        // all the same because kButtons lists them and the constructor looks up every name there.
        const std::pair<const char*, QRect> outside[] = {
            {"mullionBtn", QRect(530, 400, 76, 29)}, {"panelBtn", QRect(530, 430, 76, 27)},
            {"mullionProfileBtn", QRect(500, 460, 100, 25)}, {"stairBtn", QRect(260, 460, 75, 23)},
            {"railingBtn", QRect(340, 460, 81, 23)}, {"floorBtn", QRect(260, 480, 75, 23)},
            {"roofBtn", QRect(340, 480, 75, 23)}};
        for (const auto& o : outside) Button(pDialog, o.first)->setGeometry(o.second);

        // Last, because it writes to labels that must all exist by now.
        retranslateUi(pDialog);
    }

    // Sets the window title and the label texts only; the button texts come from kButtons in the
    // constructor.
    void retranslateUi(QDialog* pDialog) {
        pDialog->setWindowTitle(Tr(L"选择模板"));
        label_ProfessionalTemplate_2->setText(HeaderText(L" " + CARVEL_TR(L"基础模板")));
        label_ProfessionalTemplate->setText(HeaderText(CARVEL_TR(L"业务模板")));
        label_NormalComponent->setText(Tr(L"点式构件"));
        label_normalComponent->setText(Tr(L"一点坐标\n确定位置的构件"));
        label_LinearComponent->setText(Tr(L"线式构件"));
        label_linearComponent->setText(Tr(L"两点坐标\n确定位置的构件"));
    }

private:
    static QString HeaderText(const std::wstring& text) {
        // The text is escaped before it goes into the markup, so a translation with < or & is
        // shown as written and not read as a tag.
        return QString::fromUtf8("<html><head/><body><p><span style=\" font-size:12pt; font-weight:600;\">%1</span></p></body></html>")
            .arg(QString::fromStdWString(text).toHtmlEscaped());
    }

    static QLabel* HeaderLabel(QWidget* pParent, const char* name) {
        auto* pLabel = new QLabel(pParent);
        pLabel->setObjectName(QString::fromLatin1(name));
        pLabel->setFont(TextFont(12, QFont::DemiBold));
        pLabel->setStyleSheet(QString::fromUtf8("color: rgb(153, 153, 153);"));
        // Set explicitly because the text from HeaderText is HTML; the label then does not have to
        // guess the format.
        pLabel->setTextFormat(Qt::RichText);
        return pLabel;
    }

    static QFrame* SunkenLine(QWidget* pParent, const char* name) {
        auto* pLine = new QFrame(pParent);
        pLine->setObjectName(QString::fromLatin1(name));
        pLine->setFrameShape(QFrame::VLine);
        pLine->setFrameShadow(QFrame::Sunken);
        return pLine;
    }

    // Creates a button and files it in the map, but does not place it: the caller adds it to a
    // layout or gives it a geometry. Using a name twice would leave only the later button in the
    // map.
    QPushButton* Button(QWidget* pParent, const char* name) {
        auto* pButton = new QPushButton(pParent);
        pButton->setObjectName(QString::fromLatin1(name));
        pButton->setFont(TextFont());
        buttons[name] = pButton;
        return pButton;
    }

    // Stacks button, gap, title and hint, and hands both labels back through pTitle and pHint.
    // Their texts are still empty here. The layout has no parent until the caller adds it to
    // another one, while the widgets already belong to pParent.
    QVBoxLayout* LargeTemplate(QWidget* pParent, const char* layoutName, const char* buttonName, const char* titleName,
                               const char* hintName, QLabel*& pTitle, QLabel*& pHint) {
        auto* pLayout = new QVBoxLayout();
        pLayout->setObjectName(QString::fromLatin1(layoutName));
        pLayout->setSpacing(2);
        QPushButton* pButton = Button(pParent, buttonName);
        // Leaves room for the 128 by 128 icon the constructor sets, with 8 to spare in height and
        // 25 in width.
        pButton->setMinimumSize(QSize(153, 136));
        pLayout->addWidget(pButton);
        pLayout->addItem(new QSpacerItem(153, 24, QSizePolicy::Minimum, QSizePolicy::Fixed));
        pTitle = new QLabel(pParent);
        pTitle->setObjectName(QString::fromLatin1(titleName));
        pTitle->setFont(TextFont(10));
        pTitle->setAlignment(Qt::AlignCenter);
        pLayout->addWidget(pTitle);
        pHint = new QLabel(pParent);
        pHint->setObjectName(QString::fromLatin1(hintName));
        pHint->setFont(TextFont());
        pHint->setAlignment(Qt::AlignCenter);
        pHint->setStyleSheet(QString::fromUtf8("color: rgb(153, 153, 153);"));
        pLayout->addWidget(pHint);
        return pLayout;
    }
};

}  // namespace Ui

// The window has no system frame, so closing and moving depend on the title bar's signals
// connected at the end. setupUi runs first because everything after it works on the form's
// widgets.
SelectTemplateDlg::SelectTemplateDlg(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint), m_ui(new Ui::SelectTemplateDlg) {
    m_ui->setupUi(this);
    setStyleSheet(ZmStyleSheetHelper::Instance()->GetCurrentStyleData());

    ZmTitleBar* pTitleBar = m_ui->trax_title;
    pTitleBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    pTitleBar->setIconVisible(false);
    pTitleBar->setMaxButtonVisible(false);
    pTitleBar->setMinButtonVisible(false);
    pTitleBar->setText(Tr(L"选择模板"));
    setProperty("use_trax_title", true);
    m_ui->groupBox->setStyleSheet(QString::fromUtf8("QGroupBox{background-color: rgb(240, 240, 240);}"));

    for (const TemplateButton& b : kButtons) {
        // at() throws on a name the form lacks, where operator[] would quietly insert a null
        // button.
        QPushButton* pButton = m_ui->buttons.at(b.objectName);
        // Without a text the button is one of the two large ones: it gets the 128 by 128 icon and
        // the centred style, and its title is a separate label.
        const bool large = !b.text;
        if (b.text) pButton->setText(Tr(b.text));
        if (b.icon) pButton->setIcon(QIcon(QString::fromLatin1(b.icon)));
        if (large) pButton->setIconSize(QSize(128, 128));
        pButton->setStyleSheet(QString::fromLatin1(large ? kLargeButtonStyle : kSmallButtonStyle));
    }
    // Disabled for every product; the family editor hides it as well, below.
    m_ui->buttons.at("panelBtn")->setEnabled(false);
    for (const char* name : {"mullionBtn", "mullionProfileBtn"}) {
        m_ui->buttons.at(name)->setEnabled(false);
        m_ui->buttons.at(name)->setVisible(false);
    }
    // The two mullion buttons are hidden already, so this has no further effect on them.
    // profileBtn and familyBasedOnProfileBtn leave the right column, where nine buttons remain.
    if (IsFamilyEditorProduct()) {
        for (const char* name : {"panelBtn", "mullionBtn", "mullionProfileBtn", "profileBtn", "familyBasedOnProfileBtn"})
            m_ui->buttons.at(name)->setVisible(false);
    }
    // One slot serves them all and tells them apart by the sender's object name, so a new button
    // needs a row in kButtons but no slot of its own.
    for (const TemplateButton& b : kButtons)
        connect(m_ui->buttons.at(b.objectName), &QPushButton::clicked, this, &SelectTemplateDlg::SetTemplateType);
    connect(pTitleBar, &ZmTitleBar::closeRequested, this, &QDialog::reject);
    // Stands in for dragging by a system title bar: the offset is added to the present position,
    // so from (100, 100) an offset of (5, -3) moves the dialog to (105, 97).
    connect(pTitleBar, &ZmTitleBar::moveRequested, this,
            [this](const QPoint&, const QPoint& offset) { move(pos() + offset); });
}

SelectTemplateDlg::~SelectTemplateDlg() = default;

// Works only as a slot: called directly it has no sender, and it returns without closing. The type
// is set before accept(), so it is in place when the caller's exec() returns.
void SelectTemplateDlg::SetTemplateType() {
    const QString name = sender() ? sender()->objectName() : QString();
    if (name == QString::fromLatin1("normalComponentBtn")) {
        m_templateType = EnSelectedTemplateType_NormalComponent;
        // The large buttons have no text, so their title label supplies the logged name; that is
        // why these two are handled apart from the rest.
        wex::WexClientUtil::LogCustomData(L"模板类型", m_ui->label_NormalComponent->text().toStdWString(), {});
        WriteJournalLine(L"before accept");
        // accept() hides the dialog and sets the result but does not leave this function, so the
        // second journal line is still written.
        accept();
        WriteJournalLine(L"after accept");
        return;
    }
    if (name == QString::fromLatin1("linearComponentBtn")) {
        m_templateType = EnSelectedTemplateType_LinearComponent;
        wex::WexClientUtil::LogCustomData(L"模板类型", m_ui->label_LinearComponent->text().toStdWString(), {});
        accept();
        return;
    }
    auto* pButton = qobject_cast<QPushButton*>(sender());
    if (!pButton) return;
    wex::WexClientUtil::LogCustomData(L"模板类型", pButton->text().toStdWString(), {});
    // None stands unless a row of kButtons matches. A click on doorBtn, for example, passes both
    // comparisons above, finds its row here and leaves EnSelectedTemplateType_Door.
    m_templateType = EnSelectedTemplateType_None;
    for (const TemplateButton& b : kButtons)
        if (name == QString::fromLatin1(b.objectName)) m_templateType = b.type;
    accept();
}
