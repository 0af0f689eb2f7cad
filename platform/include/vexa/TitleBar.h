// The host UI library's frameless-window title bar and its style sheets (no namespace, as the
// host's own).
#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

/*! A title bar for frameless dialogs: icon, text, minimise, maximise and close buttons. The close
    button asks to close; dragging with the left button asks to move by each step's offset. */
class ZmTitleBar : public QWidget {
    Q_OBJECT
public:
    explicit ZmTitleBar(QWidget* parent = nullptr, const QString& text = QString());

    void setText(const QString& text);
    QString text() const;
    void setIconVisible(bool visible);
    void setMinButtonVisible(bool visible);
    void setMaxButtonVisible(bool visible);
    bool isIconVisible() const;
    bool isMinButtonVisible() const;
    bool isMaxButtonVisible() const;
    QPushButton* closeButton() const { return m_pCloseButton; }

signals:
    void closeRequested();
    void moveRequested(QPoint cursorPos, QPoint offset);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_pIcon;
    QLabel* m_pText;
    QPushButton* m_pMinButton;
    QPushButton* m_pMaxButton;
    QPushButton* m_pCloseButton;
    bool m_dragging = false;
    QPoint m_lastCursorPos;
};

/*! The host's style sheets by name; one of them is current. */
class ZmStyleSheetHelper {
public:
    static ZmStyleSheetHelper* Instance();

    QString GetStyleData(const QString& styleName) const;
    QString GetCurrentStyleData() const { return GetStyleData(m_currentStyle); }
    const QString& GetCurrentStyleName() const { return m_currentStyle; }
    // Answers false, keeping the current one, for a name that is not a style.
    bool SetCurrentStyle(const QString& styleName);

private:
    QString m_currentStyle = QStringLiteral("light");
};
