// The host's title bar of frameless dialogs and the provider of the current style sheet.
#pragma once

#include <QPoint>
#include <QWidget>
#include <string>

class QLabel;
class QToolButton;

/*! A title bar for a frameless window: an icon, the title text, minimise, maximise and close
    buttons. It does not act on the window itself: it asks, and the window decides. */
class ZmTitleBar : public QWidget {
    Q_OBJECT
public:
    explicit ZmTitleBar(const std::wstring& title, QWidget* pParent = nullptr);

    void setText(const QString& text);
    QString text() const;
    void setIconVisible(bool visible);
    void setMaxButtonVisible(bool visible);
    void setMinButtonVisible(bool visible);
    bool isIconVisible() const;
    bool isMaxButtonVisible() const;
    bool isMinButtonVisible() const;
    QToolButton* closeButton() const { return m_pClose; }

signals:
    void closeRequested();
    void minimizeRequested();
    void maximizeRequested();
    // A drag: where it started (global) and how far the mouse moved since the last report.
    void moveRequested(const QPoint& start, const QPoint& offset);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    QLabel* m_pIcon;
    QLabel* m_pText;
    QToolButton* m_pMin;
    QToolButton* m_pMax;
    QToolButton* m_pClose;
    bool m_dragging = false;
    QPoint m_start;
    QPoint m_last;
};

/*! The style sheet of the host's current theme. */
class ZmStyleSheetHelper {
public:
    static ZmStyleSheetHelper* Instance();
    std::wstring GetCurrentStyleData() const;
};
