// Draws the images of the host's template buttons: two large ones for the basic templates and a
// small one for each business template.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdlib>
#include <functional>
#include <iostream>

// Qt's platform plugins keep a few allocations until process exit.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer calls this hook by name. Each line is one pattern, and a leak whose stack
    // matches any of them is left out of the report.
    return "leak:libQt5Gui\nleak:libQt5Core\nleak:libqoffscreen\nleak:libfontconfig\n";
}

namespace {

using Draw = std::function<void(QPainter&)>;

const QColor kInk(70, 110, 170);
const QColor kFill(200, 218, 240);
const QColor kAccent(230, 120, 40);

// Draws one square PNG. The draw function always works on a 16 by 16 grid with the ink pen and the
// fill brush already set, whatever the pixel size. The answer is false when the image cannot be
// saved, for example because the folder does not exist; it is not made here.
bool Write(const QString& folder, const QString& name, int size, const Draw& draw) {
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so without this the area around the shape would
    // show garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 128 the factor is 8, so the grid point (6, 13) lands on pixel (48, 104); at size 16
    // it is 1.
    painter.scale(size / 16.0, size / 16.0);
    // The pen width is in grid units and grows with the scale: 0.35 gives 2.8 pixels at size 128,
    // while 1.0 gives one pixel at size 16.
    painter.setPen(QPen(kInk, size >= 64 ? 0.35 : 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(kFill);
    draw(painter);
    painter.end();
    return image.save(folder + "/" + name, "PNG");
}

// A box seen from the front, with y growing downwards. The top and right faces are the front's
// edges shifted by (3, -3), so neighbouring faces share their corners, such as (9, 6) and (12, 3).
void Box(QPainter& p) {
    p.drawPolygon(QPolygonF({{3, 6}, {9, 6}, {9, 13}, {3, 13}}));
    p.drawPolygon(QPolygonF({{3, 6}, {6, 3}, {12, 3}, {9, 6}}));
    p.drawPolygon(QPolygonF({{9, 6}, {12, 3}, {12, 10}, {9, 13}}));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vexa-make-images FOLDER\n";
        return 2;
    }
    // The platform is read when the application object is made, so it has to be set before that.
    // Offscreen needs no display; a platform already set is kept.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Shapes reach from 1.5 to 14.5 at the most: the one-unit pen adds half a unit on each side,
    // so the outlines stay between 1 and 15 and are not cut off.
    const std::pair<const char*, Draw> small[] = {
        {"column_16.png", [](QPainter& p) { p.drawRect(QRectF(5, 1.5, 6, 13)); }},
        {"beam_16.png", [](QPainter& p) { p.drawRect(QRectF(1.5, 5, 13, 5)); }},
        {"wall_16.png",
         [](QPainter& p) {
             p.drawRect(QRectF(1.5, 3, 13, 10));
             p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
             p.drawLine(QPointF(8, 3), QPointF(8, 8));
         }},
        {"door_16.png",
         [](QPainter& p) {
             p.drawRect(QRectF(4, 1.5, 8, 13));
             // The new brush needs no reset, because each image gets its own painter from Write.
             p.setBrush(kAccent);
             p.drawEllipse(QPointF(10, 8.5), 0.8, 0.8);
         }},
        {"window_16.png",
         [](QPainter& p) {
             p.drawRect(QRectF(2, 2, 12, 12));
             p.drawLine(QPointF(8, 2), QPointF(8, 14));
             p.drawLine(QPointF(2, 8), QPointF(14, 8));
         }},
        {"MEPElbow_16.png",
         [](QPainter& p) {
             // The outline runs along the inner bend and back along the outer one, keeping both
             // arms 4 units wide: y from 2 to 6 on the left, x from 10 to 14 at the bottom.
             QPainterPath path(QPointF(2, 6));
             path.lineTo(6, 6);
             path.quadTo(10, 6, 10, 10);
             path.lineTo(10, 14);
             path.lineTo(14, 14);
             path.lineTo(14, 10);
             path.quadTo(14, 2, 6, 2);
             path.lineTo(2, 2);
             // Draws the edge from (2, 2) back to (2, 6); a fill closes itself, but the pen would
             // leave that end open.
             path.closeSubpath();
             p.drawPath(path);
         }},
        {"MEPTee_16.png",
         [](QPainter& p) {
             p.drawPolygon(QPolygonF({{1.5, 4}, {14.5, 4}, {14.5, 8}, {10, 8}, {10, 14.5}, {6, 14.5}, {6, 8}, {1.5, 8}}));
         }},
        {"MEPCross_16.png",
         [](QPainter& p) {
             p.drawPolygon(QPolygonF({{6, 1.5}, {10, 1.5}, {10, 6}, {14.5, 6}, {14.5, 10}, {10, 10}, {10, 14.5}, {6, 14.5},
                                      {6, 10}, {1.5, 10}, {1.5, 6}, {6, 6}}));
         }},
        {"MEPTransition_16.png",
         [](QPainter& p) { p.drawPolygon(QPolygonF({{1.5, 3}, {6, 3}, {10, 5.5}, {14.5, 5.5}, {14.5, 10.5}, {10, 10.5}, {6, 13}, {1.5, 13}})); }},
        {"panel_16.png",
         [](QPainter& p) {
             p.drawRect(QRectF(2, 2, 12, 12));
             p.drawRect(QRectF(4.5, 4.5, 7, 7));
         }},
        {"mullion_16.png", [](QPainter& p) { p.drawRect(QRectF(6.5, 1.5, 3, 13)); }},
        {"mullionProfile_16.png",
         [](QPainter& p) { p.drawPolygon(QPolygonF({{4, 4}, {12, 4}, {12, 6}, {9, 6}, {9, 10}, {12, 10}, {12, 12}, {4, 12}})); }},
        {"profile_16.png",
         [](QPainter& p) { p.drawPolygon(QPolygonF({{3, 3}, {13, 3}, {13, 6}, {9.5, 6}, {9.5, 13}, {6.5, 13}, {6.5, 6}, {3, 6}})); }},
    };
    int failures = 0;
    // A failed image is counted and the loop goes on, so the others are still written.
    for (const auto& s : small)
        if (!Write(folder, QString::fromLatin1(s.first), 16, s.second)) ++failures;
    // The point-based template: a component placed by one point; the line-based: by two.
    if (!Write(folder, "NormalComponent.png", 128, [](QPainter& p) {
            Box(p);
            // The dot comes after the box because its centre lies on the middle of the front
            // face's bottom edge, and later shapes paint over earlier ones.
            p.setBrush(kAccent);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(6, 13), 1.1, 1.1);
        }))
        ++failures;
    if (!Write(folder, "LinearComponent.png", 128, [](QPainter& p) {
            // The top, the near end and the long side of a bar 2 units high; the three faces meet
            // at (4, 10.5).
            p.drawPolygon(QPolygonF({{2, 9}, {12, 4}, {14, 5.5}, {4, 10.5}}));
            p.drawPolygon(QPolygonF({{2, 9}, {4, 10.5}, {4, 12.5}, {2, 11}}));
            p.drawPolygon(QPolygonF({{4, 10.5}, {14, 5.5}, {14, 7.5}, {4, 12.5}}));
            p.setBrush(kAccent);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(3, 13.2), 1.0, 1.0);
            p.drawEllipse(QPointF(13.5, 8.8), 1.0, 1.0);
        }))
        ++failures;
    return failures == 0 ? 0 : 1;
}
