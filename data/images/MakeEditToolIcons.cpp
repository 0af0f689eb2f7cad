// Draws the icons of the rich-text format bar: bold, italic, underline and the six alignments,
// each plain ("_normal") and chosen ("_sel", on a highlight).
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <functional>
#include <iostream>

// Qt's platform plugins keep a few allocations until process exit.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its unmangled name, hence the C linkage, and reads one
    // suppression pattern per line.
    return "leak:libQt5Gui\nleak:libQt5Core\nleak:libqoffscreen\nleak:libfontconfig\n";
}

namespace {

using Draw = std::function<void(QPainter&)>;

const QColor kInk(50, 50, 50);
const QColor kSelected(190, 215, 245);

bool Write(const QString& folder, const QString& name, bool selected, const Draw& draw) {
    QImage image(24, 20, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so the plain icon needs its transparent fill as
    // much as the chosen one needs its highlight.
    image.fill(selected ? kSelected : QColor(Qt::transparent));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kInk, 1.5));
    draw(painter);
    // Painting must end before the image is saved.
    painter.end();
    return image.save(folder + "/" + name + (selected ? "_sel.png" : "_normal.png"), "PNG");
}

Draw Letter(const char* letter, bool bold, bool italic, bool underline) {
    // Captured by value because the lambda outlives this call; only the pointer `letter` is
    // copied, so the text must live as long, as string literals do.
    return [=](QPainter& p) {
        QFont font(QStringLiteral("Sans"), 11);
        font.setBold(bold);
        font.setItalic(italic);
        font.setUnderline(underline);
        p.setFont(font);
        p.drawText(QRectF(0, 0, 24, 20), Qt::AlignCenter, QString::fromLatin1(letter));
    };
}

// Four lines, their lengths and where they start giving the alignment.
Draw Lines(int horizontal, int vertical) {
    return [=](QPainter& p) {
        const int lengths[] = {14, 9, 14, 9};
        // A negative `vertical` draws four lines from y = 4; otherwise three lines start at 3, 5
        // or 7, so 2 gives y = 7, 10 and 13.
        const int top = vertical == 0 ? 3 : vertical == 1 ? 5 : 7;
        for (int i = 0; i < (vertical < 0 ? 4 : 3); ++i) {
            const int length = lengths[i];
            // Lines start at x = 5, centre on 12 or end at 19: length 9 runs 5 to 14, 8 to 17 or
            // 10 to 19, while length 14 always spans 5 to 19.
            const int left = horizontal == 0 ? 5 : horizontal == 1 ? 12 - length / 2 : 19 - length;
            const int y = (vertical < 0 ? 4 : top) + 3 * i;
            p.drawLine(left, y, left + length, y);
        }
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vexa-make-edit-tool-icons FOLDER\n";
        return 2;
    }
    // Set before the application is constructed, which is when Qt picks its platform plugin; a
    // value already in the environment wins.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const std::pair<const char*, Draw> icons[] = {
        {"bold", Letter("B", true, false, false)},     {"italic", Letter("I", false, true, false)},
        {"undeline", Letter("U", false, false, true)}, {"left", Lines(0, -1)},
        {"middle", Lines(1, -1)},                      {"right", Lines(2, -1)},
        {"top", Lines(1, 0)},                          {"center", Lines(1, 1)},
        {"bottom", Lines(1, 2)}};
    // The first failed save ends the run with 1, leaving the icons already written in place.
    for (const auto& icon : icons)
        for (bool selected : {false, true})
            if (!Write(folder, QString::fromLatin1(icon.first), selected, icon.second)) return 1;
    return 0;
}
