// The host's title bar of frameless dialogs.
#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

/*! An icon, the title text and minimise, maximise and close buttons. Dragging it with the left
    button reports each step as a move request with the offset since the last one. */
class ZmTitleBar : public QWidget {
    Q_OBJECT

public:
    explicit ZmTitleBar(const QString& title = QString(), QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    void setIconVisible(bool visible);
    void setMinButtonVisible(bool visible);
    void setMaxButtonVisible(bool visible);
    bool isIconVisible() const;
    bool isMinButtonVisible() const;
    bool isMaxButtonVisible() const;

signals:
    void closeRequested();
    void minRequested();
    void maxRequested();
    void moveRequested(const QPoint& globalPos, const QPoint& offset);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    QLabel* m_pIcon;
    QLabel* m_pText;
    QPushButton* m_pMin;
    QPushButton* m_pMax;
    QPushButton* m_pClose;
    bool m_dragging = false;
    QPoint m_lastGlobalPos;
};
