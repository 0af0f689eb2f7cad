/*
 * Supplies the greys, the colour button and the style text of the ryx widgets. The button keeps
 * its colour itself and changes it through the host's colour dialog. Theme and work bench
 * availability are read from RyxState at each call, so style text made earlier does not follow a
 * later theme change.
 */
#include "ryx/RyxWidgets.h"

#include <algorithm>

#include "RyxState.h"
#include "vexa/CommonDialog.h"

namespace ryx {

Color Color::fromCode(int code, bool dark) {
    // A grey ramp: higher codes further from the theme's ground.
    const int step = std::clamp(code, 0, 40) * 3;
    // Code 2 gives a step of 6, hence 249 in the light theme and 46 in the dark one. Codes above
    // 40 all give 120, hence 135 and 160, so the value stays within 0 to 255.
    const int value = dark ? 40 + step : 255 - step;
    return Color(QColor(value, value, value));
}

QString Color::hex(bool withAlpha) const { return m_color.name(withAlpha ? QColor::HexArgb : QColor::HexRgb); }

QtColorPushButton::QtColorPushButton(QWidget* pParent, const QColor& color, bool, bool, bool, bool allowSmart, int,
                                     int)
    : QPushButton(pParent), m_color(color), m_editColor(color), m_smartEnabled(allowSmart) {
    connect(this, &QPushButton::clicked, this, [this] { OnClicked(); });
}

// Sends no colorChanged, so code that sets the colour is not called back; an earlier smart choice
// is dropped.
void QtColorPushButton::setColor(const QColor& color) {
    m_color = color;
    m_editColor = color;
    m_smartChosen = false;
    update();
}

void QtColorPushButton::setSmartColorEnabled(bool enabled) { m_smartEnabled = enabled; }

void QtColorPushButton::OnClicked() {
    const vexa::Color initial(static_cast<uint8_t>(m_color.red()), static_cast<uint8_t>(m_color.green()),
                              static_cast<uint8_t>(m_color.blue()), static_cast<uint8_t>(m_color.alpha()));
    vexa::Color chosen = initial;
    bool smart = false;
    // A cancelled dialog changes nothing and sends no signal.
    if (!vexa::UiCommonDialog::ShowColorDialog(this, initial, L"颜色", chosen, smart)) return;
    m_smartChosen = smart;
    // A smart choice only sets the flag and leaves both colours as they were, while the signal
    // below is sent either way.
    if (!smart) {
        m_editColor = QColor(chosen.R, chosen.G, chosen.B, chosen.A);
        m_color = m_editColor;
    }
    update();
    emit colorChanged();
}

QString StyleSheetComposer::toString() const {
    return QStringLiteral("QLabel{ color:%1; } QComboBox, QDoubleSpinBox{ background-color:%2; }")
        .arg(Color::fromCode(0, RyxState::Instance().theme == 1).hex(false),
             Color::fromCode(2, RyxState::Instance().theme == 1).hex(false));
}

WorkBench* WorkBench::get() {
    static WorkBench* s_workBench = new WorkBench();
    return RyxState::Instance().workBenchAvailable ? s_workBench : nullptr;
}

}  // namespace ryx
