// The in-house framework's Qt pieces: its colour codes, the colour push button with its smart
// colour, and the workbench's style-sheet composer.
#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

namespace ryx {

/*! A colour of the framework's palette. */
class Color {
public:
    Color() = default;
    explicit Color(const QColor& color) : m_color(color) {}
    // The palette colour of the code (a grey ramp of the theme); `dark` takes the dark theme's.
    static Color fromCode(int code, bool dark);
    // "#rrggbb", or "#aarrggbb" with alpha when asked.
    QString hex(bool withAlpha) const;
    const QColor& toQColor() const { return m_color; }

private:
    QColor m_color;
};

/*! A button showing a colour; a click opens the host's colour chooser, which offers the smart
    colour when that is enabled. */
class QtColorPushButton : public QPushButton {
    Q_OBJECT
public:
    QtColorPushButton(QWidget* pParent, const QColor& color, bool showText, bool showArrow, bool allowAlpha,
                      bool allowSmart, int style, int number);
    void setColor(const QColor& color);
    const QColor& color() const { return m_color; }
    void setSmartColorEnabled(bool enabled);
    bool isSmartColorEnabled() const { return m_smartEnabled; }
    // The colour last chosen in the chooser (the shown colour until one is chosen).
    QColor editColor() const { return m_editColor; }
    // Whether the chooser's last choice was the smart colour.
    bool isSmartColorChosen() const { return m_smartChosen; }

signals:
    void colorChanged();

private:
    void OnClicked();

    QColor m_color;
    QColor m_editColor;
    bool m_smartEnabled = false;
    bool m_smartChosen = false;
};

class StyleSheetComposer {
public:
    // The workbench's style sheet for a floating tool widget.
    QString toString() const;
};

class WorkBench {
public:
    // Null when the host has no workbench.
    static WorkBench* get();
    StyleSheetComposer* styleSheetComposer() { return &m_composer; }

private:
    StyleSheetComposer m_composer;
};

}  // namespace ryx
