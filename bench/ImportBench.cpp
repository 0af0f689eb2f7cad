// The Revit import against its floors, each run in turn with the import in the same program.
//
// A package of planes, parameters, types, sketch curves and dimensions (no forms), at two sizes,
// is imported through the command into a new generic family; its floor unpacks the package with
// libzip and parses the main document with pugixml. A package of extrusions is imported the same
// way, every body asked for; its floor does that work and builds the same bodies with OpenCASCADE
// alone. After each benchmark the time per section of the import is printed.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "BenchFamily.h"
#include "BenchFloor.h"
#include "common/RevitPackage.h"
#include "import/ImportRevitFamily.h"
#include "tfam/Form.h"
#include "vexa/Category.h"
#include "vexa/Command.h"
#include "vexa/DocumentManager.h"
#include "vexa/Services.h"
#include "vexa/Ui.h"

using namespace vexa;
using bench::BenchFolder;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kPi = 3.14159265358979323846;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}
std::string Point(double x, double y, double z) { return Number(x) + "," + Number(y) + "," + Number(z); }

std::string Line(int64_t id, const std::string& start, const std::string& end) {
    return "        <Line id=\"" + std::to_string(id) + "\" start=\"" + start + "\" end=\"" + end + "\"/>\n";
}

// A sketch plane at height z parallel to the level, and its sketch.
void AddSketch(int64_t plane, int64_t sketch, double z, std::string& planes, std::string& sketches) {
    planes += "    <SketchPlane id=\"" + std::to_string(plane) + "\" name=\"S" + std::to_string(plane) + "\" origin=\"" +
              Point(0, 0, z) + "\" normal=\"0,0,1\" xvec=\"1,0,0\" yvec=\"0,1,0\"/>\n";
    sketches += "    <Sketch id=\"" + std::to_string(sketch) + "\" sketchPlaneId=\"" + std::to_string(plane) +
                "\" name=\"K" + std::to_string(sketch) + "\"/>\n";
}

/*! `count` reference planes, a tenth as many parameters in a hundredth as many types (at least
    two), a tenth as many sketch planes each with a closed loop of ten lines, and a locked dimension
    between each plane and the next. */
fixtures::RevitPackage FoundationPackage(int64_t count) {
    std::vector<fixtures::RefPlaneRow> planes;
    for (int64_t i = 0; i < count; ++i)
        planes.emplace_back(std::to_string(10000 + i), "P" + std::to_string(i), "0", "1,0,0",
                            Point(static_cast<double>(i) * 10, 0, 0), "2000");
    std::vector<fixtures::TypeRow> types;
    const int64_t parameters = std::max<int64_t>(count / 10, 1);
    for (int64_t t = 0; t < std::max<int64_t>(count / 100, 2); ++t) {
        fixtures::TypeRow type{"T" + std::to_string(t), {}};
        for (int64_t p = 0; p < parameters; ++p) {
            const std::string formula = p > 0 && p % 10 == 0 ? "A" + std::to_string(p - 1) + " * 2" : "";
            type.parameters.emplace_back("A" + std::to_string(p), Number(static_cast<double>(100 + p + t)), "Length",
                                         "INVALID", "False", formula);
        }
        types.push_back(type);
    }
    std::string sketchPlanes = "  <SketchPlanes>\n", sketches = "  <Sketchs>\n", profiles = "  <Profiles>\n";
    for (int64_t s = 0; s < std::max<int64_t>(count / 10, 1); ++s) {
        const double z = static_cast<double>(s) * 100;
        AddSketch(20000 + s, 30000 + s, z, sketchPlanes, sketches);
        profiles += "    <Profile sketchPlaneId=\"" + std::to_string(20000 + s) + "\">\n";
        for (int k = 0; k < 10; ++k) {
            const double a = 2 * kPi * k / 10, b = 2 * kPi * (k + 1) / 10;
            profiles += Line(40000 + s * 10 + k, Point(50 * std::cos(a), 50 * std::sin(a), z),
                             Point(50 * std::cos(b), 50 * std::sin(b), z));
        }
        profiles += "    </Profile>\n";
    }
    std::string dimensions = "  <Dimensions>\n";
    for (int64_t i = 0; i + 1 < count; ++i)
        dimensions += "    <Dimension id=\"" + std::to_string(60000 + i) +
                      "\" dimShape=\"Linear\" category=\"OST_Dimensions\" paramValue=\"10\" paramLabel=\"\" "
                      "locked=\"True\" segsEqual=\"False\" origin=\"" + Point(static_cast<double>(i) * 10 + 5, -200, 0) +
                      "\" sketchPlaneId=\"20000\">\n      <Reference id=\"" + std::to_string(10000 + i) +
                      "\" type=\"ReferencePlane\" assistId=\"\" refPoint=\"" + Point(static_cast<double>(i) * 10, 0, 0) +
                      "\"/>\n      <Reference id=\"" + std::to_string(10001 + i) +
                      "\" type=\"ReferencePlane\" assistId=\"\" refPoint=\"" +
                      Point(static_cast<double>(i + 1) * 10, 0, 0) + "\"/>\n    </Dimension>\n";
    const std::string sections = fixtures::FamilyTypes("T0", types) + fixtures::RefPlanes(planes) + sketchPlanes +
                                 "  </SketchPlanes>\n" + sketches + "  </Sketchs>\n" + profiles + "  </Profiles>\n" +
                                 dimensions + "  </Dimensions>\n";
    return fixtures::RevitPackage().Main(fixtures::RevitFamilyXml(fixtures::FamilyAttributes("Planes.rfa"), sections));
}

// `count` boxes of 100 × 100, each an extrusion of a sketch of its own, of heights 100 to 106.
fixtures::RevitPackage ExtrusionPackage(int64_t count) {
    std::string sketchPlanes = "  <SketchPlanes>\n", sketches = "  <Sketchs>\n", extrusions = "  <Extrusions>\n";
    for (int64_t i = 0; i < count; ++i) {
        AddSketch(20000 + i, 30000 + i, 0, sketchPlanes, sketches);
        const double x = static_cast<double>(i) * 200;
        const std::string corners[] = {Point(x, 0, 0), Point(x + 100, 0, 0), Point(x + 100, 100, 0), Point(x, 100, 0)};
        extrusions += "    <Extrusion id=\"" + std::to_string(40000 + i) + "\" sketchId=\"" + std::to_string(30000 + i) +
                      "\" startOffset=\"0\" endOffset=\"" + std::to_string(100 + i % 7) +
                      "\" startParameter=\"\" endParameter=\"\">\n      <Profile>\n";
        for (int k = 0; k < 4; ++k) extrusions += Line(50000 + i * 4 + k, corners[k], corners[(k + 1) % 4]);
        extrusions += "      </Profile>\n    </Extrusion>\n";
    }
    const std::string sections =
        sketchPlanes + "  </SketchPlanes>\n" + sketches + "  </Sketchs>\n" + extrusions + "  </Extrusions>\n";
    return fixtures::RevitPackage().Main(fixtures::RevitFamilyXml(fixtures::FamilyAttributes("Boxes.rfa"), sections));
}

std::wstring Written(const fixtures::RevitPackage& package, const std::wstring& name) {
    const std::wstring path = FilePath::Combine(BenchFolder(), name);
    if (!FileInfo(path).IsFile()) package.Write(path);
    return path;
}

// A fresh host with a new generic family current, its folders in the bench's folder.
IDocument* NewGenericFamily() {
    Testing::ResetHostState();
    const std::wstring root = BenchFolder();
    Testing::SetTempFolder(FilePath::Combine(root, L"temp"));
    Testing::SetLogFolder(FilePath::Combine(root, L"logs"));
    Testing::SetWorkingFolder(FilePath::Combine(root, L"work"));
    Testing::SetLocalAppDataFolder(FilePath::Combine(root, L"appdata"));
    Testing::SetCommonAppDataFolder(FilePath::Combine(root, L"common"));
    const std::wstring templatePath = StringUtil::ToWString(VEXA_BUILD_DIR) + L"/data/templates/常规构件.fmx";
    if (!ICommandManager::Get()->ExecuteCommand(L"zmCarvelNewProject", {{L"FilePath", templatePath}})) return nullptr;
    IUiDocument* pUiDocument = IUiDocumentViewManager::Get()->GetCurrentUiDocument();
    return pUiDocument ? pUiDocument->GetDbDocument() : nullptr;
}

/*! The time spent in each step the import context reports (its sections by number, the solve,
    the type restored, the summary), from one report to the next; "open" is the command's time
    before the first section, "close" its time after the last report. */
class SectionClock {
public:
    SectionClock() {
        ImportRevitFamily::SetStepObserver([this](const std::wstring& step, ImportRevitFamily&) { Mark(step); });
    }
    ~SectionClock() { ImportRevitFamily::SetStepObserver(nullptr); }
    void Start() {
        m_step = L"open";
        m_at = Clock::now();
    }
    void Stop() { Mark(L""); }
    void Print(const char* title, int64_t runs) const {
        std::printf("%s, ms per run and step:", title);
        for (const auto& [step, seconds] : m_spent)
            if (seconds * 1e3 / static_cast<double>(runs) >= 0.05)
                std::printf(" %s %.1f", StringUtil::ToString(step).c_str(), seconds * 1e3 / static_cast<double>(runs));
        std::printf("\n");
        std::fflush(stdout);
    }

private:
    void Mark(const std::wstring& step) {
        const Clock::time_point now = Clock::now();
        m_spent[m_step.empty() ? L"close" : m_step] += std::chrono::duration<double>(now - m_at).count();
        m_step = step.empty() ? L"close" : step;
        m_at = now;
    }

    std::map<std::wstring, double> m_spent;
    std::wstring m_step;
    Clock::time_point m_at;
};

// The command as a journal runs it, the instruction box confirmed.
bool ImportThroughCommand(const std::wstring& package) {
    Testing::QueueMessageBoxAnswer(MessageBoxResult::Ok);
    return ICommandManager::Get()->ExecuteCommand(L"zmImportRevit", {{L"FilePath", package}});
}

std::string MainXmlPath(const std::string& folder) { return folder + "/revit2TRAX/Project/InterOpToTRAX.xml"; }

bool FloorParse(const std::wstring& package, const std::string& folder, pugi::xml_document& xml) {
    return bench::FloorUnpack(StringUtil::ToString(package), folder) && xml.load_file(MainXmlPath(folder).c_str());
}

gp_Pnt PointOf(const char* text) {
    double x = 0, y = 0, z = 0;
    std::sscanf(text, "%lf,%lf,%lf", &x, &y, &z);
    return gp_Pnt(x, y, z);
}

// OpenCASCADE alone: each extrusion's profile closed into a face and swept along its plane's normal.
size_t FloorBuildBodies(const pugi::xml_document& xml) {
    const pugi::xml_node root = xml.child("InterOpToTRAX");
    std::map<std::string, gp_Dir> planeNormals, sketchNormals;
    for (pugi::xml_node plane : root.child("SketchPlanes").children()) {
        const gp_Pnt n = PointOf(plane.attribute("normal").value());
        planeNormals[plane.attribute("id").value()] = gp_Dir(n.X(), n.Y(), n.Z());
    }
    for (pugi::xml_node sketch : root.child("Sketchs").children())
        sketchNormals[sketch.attribute("id").value()] = planeNormals[sketch.attribute("sketchPlaneId").value()];
    size_t built = 0;
    for (pugi::xml_node extrusion : root.child("Extrusions").children()) {
        BRepBuilderAPI_MakePolygon polygon;
        for (pugi::xml_node line : extrusion.child("Profile").children()) polygon.Add(PointOf(line.attribute("start").value()));
        polygon.Close();
        BRepBuilderAPI_MakeFace face(polygon.Wire(), true);
        const double height = extrusion.attribute("endOffset").as_double() - extrusion.attribute("startOffset").as_double();
        BRepPrimAPI_MakePrism prism(face.Face(), gp_Vec(sketchNormals[extrusion.attribute("sketchId").value()]) * height);
        if (prism.IsDone() && !prism.Shape().IsNull()) ++built;
    }
    return built;
}

// The constraints and dimensions of the family: at least one for each dimension of the package and each corner of its loops.
size_t ConstraintCount(IDocument* pDocument) {
    return DocUtil::GetElementsByCategoryExceptFamilyAndType(pDocument, BuiltInCategoryUniIdentities::BICU_FAM_CONSTRAINT,
                                                             false)
        .size();
}

// Every form's body, as a view drawing the family asks for them.
size_t BodiesOf(const IDocument* pDocument) {
    size_t bodies = 0;
    for (const tfam::FamForm* pForm : tfam::FamFormUtility::GetForms(pDocument))
        if (pForm->GetFormBody()) ++bodies;
    return bodies;
}

/*! The floor once, in a folder of its own, its time added to `floor`: unpacked and parsed, and
    with `bodies` the extrusions built, as many as `expected`. */
bool TimeFloor(const std::wstring& package, int64_t run, bool bodies, size_t expected, double& floor) {
    const std::string folder = StringUtil::ToString(FilePath::Combine(BenchFolder(), L"floor-" + std::to_wstring(run)));
    const Clock::time_point start = Clock::now();
    bool ok = false;
    {
        pugi::xml_document xml;
        ok = FloorParse(package, folder, xml) && (!bodies || FloorBuildBodies(xml) == expected);
    }
    floor += SecondsSince(start);
    FileUtility::RemoveAll(StringUtil::ToWString(folder));
    return ok;
}

void Report(benchmark::State& state, double project, double floor, int64_t runs) {
    state.counters["project_ms"] = project * 1e3 / static_cast<double>(runs);
    state.counters["floor_ms"] = floor * 1e3 / static_cast<double>(runs);
    state.counters["ratio"] = floor > 0 ? project / floor : 0;
}

// The import of planes, parameters, types, curves and dimensions against unpacking and parsing.
void BM_ImportFoundation(benchmark::State& state) {
    const std::wstring package = Written(FoundationPackage(state.range(0)), L"planes-" + std::to_wstring(state.range(0)) + L".2fmx");
    SectionClock sections;
    double project = 0, floor = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        IDocument* pFamily = NewGenericFamily();
        const size_t before = pFamily ? pFamily->GetElementCount() : 0;
        sections.Start();
        const Clock::time_point start = Clock::now();
        const bool imported = pFamily && ImportThroughCommand(package);
        const double spent = SecondsSince(start);
        sections.Stop();
        if (!imported || pFamily->GetElementCount() < before + static_cast<size_t>(state.range(0)) ||
            ConstraintCount(pFamily) + 1 < 2 * static_cast<size_t>(state.range(0))) {
            state.SkipWithError("import failed");
            break;
        }
        if (!TimeFloor(package, runs, false, 0, floor)) state.SkipWithError("floor failed");
        state.SetIterationTime(spent);
        project += spent;
        ++runs;
    }
    if (runs == 0) return;
    Report(state, project, floor, runs);
    sections.Print(("foundation " + std::to_string(state.range(0))).c_str(), runs);
}

// The import of extrusions with every body against unpacking, parsing and OpenCASCADE alone.
void BM_ImportExtrusions(benchmark::State& state) {
    const std::wstring package = Written(ExtrusionPackage(state.range(0)), L"boxes-" + std::to_wstring(state.range(0)) + L".2fmx");
    SectionClock sections;
    double project = 0, floor = 0, bodies = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        IDocument* pFamily = NewGenericFamily();
        sections.Start();
        const Clock::time_point start = Clock::now();
        const bool imported = pFamily && ImportThroughCommand(package);
        const Clock::time_point bodiesStart = Clock::now();
        const size_t built = imported ? BodiesOf(pFamily) : 0;
        bodies += SecondsSince(bodiesStart);
        const double spent = SecondsSince(start);
        sections.Stop();
        if (built != static_cast<size_t>(state.range(0))) {
            state.SkipWithError("import failed");
            break;
        }
        if (!TimeFloor(package, runs, true, static_cast<size_t>(state.range(0)), floor)) state.SkipWithError("floor failed");
        state.SetIterationTime(spent);
        project += spent;
        ++runs;
    }
    if (runs == 0) return;
    Report(state, project, floor, runs);
    state.counters["bodies_ms"] = bodies * 1e3 / static_cast<double>(runs);
    sections.Print(("extrusions " + std::to_string(state.range(0))).c_str(), runs);
}

}  // namespace

BENCHMARK(BM_ImportFoundation)->Arg(300)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFoundation)->Arg(3000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportExtrusions)->Arg(300)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    DebugMessageMgr::GetDebugMessageMgr()->SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Testing::ResetHostState();
    FileUtility::RemoveAll(BenchFolder());
    return 0;
}
