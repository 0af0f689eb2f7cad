// The library's entry points: counted references, the class factory, the font library, the
// drawing device and the host's font set-up.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPen>
#include <QStringList>
#include <cmath>

#include "TextFormats.h"
#include "vexa/Text.h"

// The count is copied first because m_refs no longer exists once the object has deleted itself.
long CCxUnknown::Release() {
    const long refs = --m_refs;
    if (refs == 0) delete this;
    return refs;
}

QVariant GlyphAttExt::Get(int id) const {
    const auto it = m_values.find(id);
    return it == m_values.end() ? QVariant() : it->second.value;
}

// An id that is absent counts as not uniform, so false alone does not show that a value exists.
bool GlyphAttExt::IsUniform(int id) const {
    const auto it = m_values.find(id);
    return it != m_values.end() && it->second.uniform;
}

// Red is the lowest byte, then green, then blue: 0xFF8000 gives red 0, green 128 and blue 255.
// Higher bits are ignored.
QColor CCxColor::ToQColor() const {
    return QColor(m_value & 0xff, (m_value >> 8) & 0xff, (m_value >> 16) & 0xff);
}

// The position is ignored and the one style is returned. It is a member of the draft, so the
// pointer is valid only while the draft lives.
CCxTextStyle* CCxDraft::GetTextStyle(double, double) { return &m_style; }

namespace {

// The class number that both creation methods refuse, set through SetFailingClassForTesting.
int s_failingClass = -1;

// The two methods cover separate sets of classes: asking CreateInstance for CCX_POSITION gives
// null, and so does asking CreateInstanceEx for CCX_TEXT.
class ClassFactory : public ICCxClassFactory {
public:
    CCxUnknown* CreateInstance(int classNumber) override {
        if (classNumber == s_failingClass) return nullptr;
        switch (classNumber) {
        case CCX_TEXT: return new CCxText();
        case CCX_DRAFT: return new CCxDraft();
        case CCX_COLOR: return new CCxColor();
        default: return nullptr;
        }
    }
    CCxUnknown* CreateInstanceEx(int classNumber) override {
        if (classNumber == s_failingClass) return nullptr;
        switch (classNumber) {
        case CCX_POSITION: return new CCxPosition();
        case CCX_DEVICE: return new CCxGiDevice();
        case CCX_LENGTH_TOLERANCE: return new CCxLengthTolerance();
        default: return nullptr;
        }
    }
};

CCxFontLib& FontLib() {
    // Held by a pointer that is not deleted at exit, so the library outlives other static objects.
    static CCxFontLib* s_pLib = new CCxFontLib();
    return *s_pLib;
}

QString s_bundledFamily;

}  // namespace

ICCxClassFactory* CCxGlobalData::GetCCFL() {
    static ClassFactory s_factory;
    return &s_factory;
}

CCxFontLib* CCxGlobalData::GetFontlib() {
    // The reference is added for the caller, who gives it up with Release.
    FontLib().AddRef();
    return &FontLib();
}

void CCxGlobalData::SetFailingClassForTesting(int classNumber) { s_failingClass = classNumber; }

// Returns 0 for a known name and -1 otherwise; the 0 is not an index. Registered shape fonts are
// looked up first, and an unregistered .shx name fails without a search of the system's families.
int CCxFontLib::FindFont(const std::wstring& name) const {
    if (name.empty()) return -1;
    if (m_shapeFonts.count(name)) return 0;
    const QString family = QString::fromStdWString(name);
    if (family.endsWith(QStringLiteral(".shx"), Qt::CaseInsensitive)) return -1;
    if (QFontDatabase().families().contains(family, Qt::CaseInsensitive)) return 0;
    // A name with a substitute counts as found even if it is not installed, which covers the names
    // InitCaxa2D sets up.
    return QFont::substitutes(family).isEmpty() ? -1 : 0;
}

// The file must exist in the library's folder. It is recorded under the name as given, and
// registering it again replaces the type.
HRESULT CCxFontLib::RegisterShapeFont(const std::wstring& fileName, int type) {
    if (fileName.empty() || (type != SHAPE_BIGFONT && type != SHAPE_UNIFONT)) return E_FAIL;
    const QString path = QDir(QString::fromStdWString(m_folder)).filePath(QString::fromStdWString(fileName));
    if (!QFileInfo(path).isFile()) return E_FAIL;
    m_shapeFonts[fileName] = type;
    return S_OK;
}

// Gives 0 for a name that was not registered.
int CCxFontLib::GetShapeFontType(const std::wstring& fileName) const {
    const auto it = m_shapeFonts.find(fileName);
    return it == m_shapeFonts.end() ? 0 : it->second;
}

std::wstring CCxFontLib::GetDisplayName(const std::wstring& name) const { return name; }

// Capital height divided by ascent, measured at 100 pixels and rounded to three decimals: 73 over
// 92 is 0.7935 and gives 0.793. Shape fonts, and fonts without a positive ascent, give 1.
double CCxFontLib::GetHeightRatio(const std::wstring& name, bool) const {
    const QString family = QString::fromStdWString(name);
    if (family.endsWith(QStringLiteral(".shx"), Qt::CaseInsensitive)) return 1;
    QFont font(cxtext::FamilyFor(family));
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    if (metrics.ascent() <= 0) return 1;
    return std::round(metrics.capHeight() / metrics.ascent() * 1000) / 1000;
}

// The device.

bool CCxGiDevice::BindDC(QImage* pImage, void*) {
    // The device draws into this image later through the pointer, so the image must outlive the
    // binding. Null unbinds it and returns false.
    m_pImage = pImage;
    return pImage != nullptr;
}

bool CCxGiDevice::BeginDraw() {
    if (!m_pImage || m_pImage->isNull()) return false;
    // The old painter must be gone before the image it paints on is replaced.
    m_pPainter.reset();
    // Drawing goes to this buffer and reaches the bound image through Present or BitBlt. Its
    // pixels are undefined at first, so Clear should come before any drawing.
    m_memory = QImage(m_pImage->size(), QImage::Format_ARGB32_Premultiplied);
    m_pPainter = std::make_unique<QPainter>(&m_memory);
    m_pPainter->setRenderHint(QPainter::Antialiasing, false);
    m_pPainter->setRenderHint(QPainter::TextAntialiasing, true);
    m_pPainter->translate(m_shiftX, m_shiftY);
    return true;
}

void CCxGiDevice::Clear() {
    if (!m_pPainter) return;
    CCxColor color;
    color.SetColorValue(m_background);
    // Fills the buffer directly, so the painter's shift has no effect and the whole area is
    // covered.
    m_memory.fill(color.ToQColor());
}

// Ends the painting but keeps the buffer, so it can still be presented.
void CCxGiDevice::EndDraw() { m_pPainter.reset(); }

void CCxGiDevice::SetPen(int style, int width, int color) {
    m_penStyle = style, m_penWidth = width, m_penColor = color;
}

void CCxGiDevice::DrawLinePixel(const QPointF& from, const QPointF& to) {
    // Recorded before the painter is checked, so the record also holds lines asked for outside
    // BeginDraw and EndDraw.
    m_record.lines.push_back(CCxDeviceRecord::Line{from, to, m_penStyle, m_penWidth, m_penColor});
    if (!m_pPainter) return;
    CCxColor color;
    color.SetColorValue(m_penColor);
    QPen pen(color.ToQColor());
    pen.setWidth(m_penWidth);
    pen.setStyle(m_penStyle == 2 ? Qt::DashLine : Qt::SolidLine);
    m_pPainter->setPen(pen);
    m_pPainter->drawLine(from, to);
}

void CCxGiDevice::DrawLine(double x1, double y1, double x2, double y2) {
    DrawLinePixel(DrawingToPixel(QPointF(x1, y1)), DrawingToPixel(QPointF(x2, y2)));
}

void CCxGiDevice::DrawText(const QString& text, const QFont& font, const QPointF& baselinePixel, int color) {
    CCxColor value;
    value.SetColorValue(color);
    // The rectangle carries the baseline point only, not the bounds of the text.
    m_record.texts.push_back(CCxDeviceRecord::Text{text, font.family(), QRectF(baselinePixel, QSizeF()), color,
                                                    font.bold()});
    if (!m_pPainter) return;
    m_pPainter->setFont(font);
    m_pPainter->setPen(value.ToQColor());
    m_pPainter->drawText(baselinePixel, text);
}

double CCxGiDevice::GetPixelLength() const {
    // The width of 100 is used when there is no image, which also avoids a division by zero.
    const int width = m_pImage && m_pImage->width() > 0 ? m_pImage->width() : 100;
    // Drawing units per pixel, taken from the width and used for both axes: a view 200 wide on an
    // image of 400 pixels gives 0.5.
    return m_view.width() / width;
}

QPointF CCxGiDevice::PixelToDrawing(const QPoint& pixel) const {
    const double u = GetPixelLength();
    // The view's y is its top edge, and drawing y grows upwards while pixel y grows downwards.
    // With the view at (0, 100) and 0.5 units per pixel, pixel (10, 20) is (5, 90).
    return QPointF(m_view.x() + pixel.x() * u, m_view.y() - pixel.y() * u);
}

QPoint CCxGiDevice::DrawingToPixel(const QPointF& point) const {
    const double u = GetPixelLength();
    return QPoint(static_cast<int>(std::lround((point.x() - m_view.x()) / u)),
                  static_cast<int>(std::lround((m_view.y() - point.y()) / u)));
}

void CCxGiDevice::SetViewWindow(double x, double y, double width, double height) {
    // An empty or negative size keeps the previous view, since DrawingToPixel divides by a length
    // that comes from the width.
    if (width <= 0 || height <= 0) return;
    m_view = QRectF(x, y, width, height);
}

void CCxGiDevice::Present() {
    // Counted even when there is nothing to copy. BitBlt adds to the same counter.
    ++m_record.presents;
    if (!m_pImage || m_memory.isNull()) return;
    QPainter painter(m_pImage);
    painter.drawImage(0, 0, m_memory);
}

void CCxGiDevice::BitBlt(int x, int y, int width, int height, int sourceX, int sourceY) {
    ++m_record.presents;
    if (!m_pImage || m_memory.isNull()) return;
    QPainter painter(m_pImage);
    // Copies the source rectangle without scaling.
    painter.drawImage(QPoint(x, y), m_memory, QRect(sourceX, sourceY, width, height));
}

namespace vexa {

std::wstring ZmCaxa2D::GetFontsFolder() {
    return (QCoreApplication::applicationDirPath() + QStringLiteral("/Fonts")).toStdWString();
}

// The work is done once per process, and a failure is not retried: later calls only report whether
// a family was found.
bool ZmCaxa2D::InitCaxa2D() {
    static bool s_done = false;
    if (s_done) return !s_bundledFamily.isEmpty();
    s_done = true;
    const QString folder = QString::fromStdWString(GetFontsFolder());
    // The folder beside the program is tried before the system's copy.
    QStringList candidates = {folder + QStringLiteral("/wqy-microhei.ttc"),
                              QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")};
    for (const QString& path : candidates) {
        if (!QFileInfo(path).isFile()) continue;
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        // A file that exists but yields no family is passed over for the next candidate.
        if (families.isEmpty()) continue;
        s_bundledFamily = families.front();
        break;
    }
    if (s_bundledFamily.isEmpty()) return false;
    // The fixed names the format bar offers, and the bar's own font, draw alike everywhere.
    for (const char* name : {"宋体", "仿宋", "黑体", "等线", "华文细黑", "微软雅黑"})
        QFont::insertSubstitution(QString::fromUtf8(name), s_bundledFamily);
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("DejaVu Serif"));
    return true;
}

QString ZmCaxa2D::BundledFamily() {
    // Running the set-up here means callers need no earlier call to InitCaxa2D. The result is
    // empty if no candidate could be loaded.
    InitCaxa2D();
    return s_bundledFamily;
}

}  // namespace vexa
