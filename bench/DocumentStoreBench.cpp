// The document store against its floor: open, save and close of a large family, each run in
// turn with libzip + pugixml alone doing the same work on the same package; the peak memory of
// an open against the floor's, each measured in a fresh child process; and the cost of a
// one-element transaction, which must not grow with the document.
//
// The floor of an open unpacks every entry of the package to a folder and parses the model XML;
// the floor of a save builds the same XML tree with pugixml, writes it and packs the folder.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>
#include <string>

#include "BenchFamily.h"
#include "BenchFloor.h"
#include "tfam/Family.h"
#include "tfam/Form.h"

using namespace vexa;
using bench::BenchFolder;
using bench::BuildFamily;
using bench::FloorUnpack;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string Utf8(const std::wstring& text) { return StringUtil::ToString(text); }

// The package of a family of `count` elements, written once per size.
std::wstring PackageOf(int64_t count) {
    const std::wstring path = FilePath::Combine(BenchFolder(), L"family-" + std::to_wstring(count) + L".fmx");
    if (FileInfo(path).IsFile()) return path;
    IDocument* pDocument = BuildFamily(count);
    tfam::CarvelVersionToXML::GetInstance();
    bool written = false;
    DocumentSaveResult result;
    pDocument->SaveTo(path, written, result.errorCode);
    IDocumentManager::Get()->CloseDocument(pDocument);
    return path;
}

// libzip alone: the files of `folder` packed, compressed as the store packs them.
bool FloorPack(const std::string& folder, const std::vector<std::wstring>& names, const std::string& package) {
    int error = 0;
    zip_t* pArchive = zip_open(package.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!pArchive) return false;
    for (const std::wstring& name : names) {
        const std::string full = folder + "/" + Utf8(name);
        zip_source_t* pSource = zip_source_file(pArchive, full.c_str(), 0, -1);
        const zip_int64_t index = pSource ? zip_file_add(pArchive, Utf8(name).c_str(), pSource, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (pSource) zip_source_free(pSource);
            zip_discard(pArchive);
            return false;
        }
        zip_set_file_compression(pArchive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
    }
    return zip_close(pArchive) == 0;
}

std::string ModelXmlPath(const std::string& folder) { return folder + "/Data/model.xml"; }

// The floor's open: unpack and parse.
bool FloorOpen(const std::string& package, const std::string& folder, pugi::xml_document& xml) {
    return FloorUnpack(package, folder) && xml.load_file(ModelXmlPath(folder).c_str());
}

// pugixml alone builds the tree of `from` node by node and attribute by attribute.
void CopyTree(const pugi::xml_node& from, pugi::xml_node to) {
    for (pugi::xml_attribute a : from.attributes()) to.append_attribute(a.name()).set_value(a.value());
    for (pugi::xml_node child : from.children()) CopyTree(child, to.append_child(child.name()));
}

// The floor's save: the same tree built, written and packed.
bool FloorSave(const pugi::xml_document& source, const std::string& folder, const std::vector<std::wstring>& names,
               const std::string& package) {
    pugi::xml_document xml;
    CopyTree(source, xml);
    return xml.save_file(ModelXmlPath(folder).c_str(), "  ", pugi::format_default, pugi::encoding_utf8) &&
           FloorPack(folder, names, package);
}

void ReportPairs(benchmark::State& state, double project, double floor, int64_t runs) {
    state.counters["project_ms"] = project * 1e3 / static_cast<double>(runs);
    state.counters["floor_ms"] = floor * 1e3 / static_cast<double>(runs);
    state.counters["ratio"] = floor > 0 ? project / floor : 0;
}

// Open of the project and of the floor in turn; close of the project after each open.
void BM_OpenAgainstFloor(benchmark::State& state) {
    const std::wstring package = PackageOf(state.range(0));
    const std::string floorFolder = Utf8(FilePath::Combine(BenchFolder(), L"floor-open"));
    double project = 0, floor = 0, close = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        DocumentOpenError error;
        IDocument* pOpened = IDocumentManager::Get()->OpenDocument(package, DocumentLoadOptions(), error, nullptr);
        const double opened = SecondsSince(start);
        if (!pOpened || pOpened->GetElementCount() < static_cast<size_t>(state.range(0))) {
            state.SkipWithError("open failed");
            break;
        }
        start = Clock::now();
        IDocumentManager::Get()->CloseDocument(pOpened);
        const double closed = SecondsSince(start);

        // Each open unpacks into a folder of its own, as the store does.
        const std::string folder = floorFolder + "-" + std::to_string(runs);
        start = Clock::now();
        {
            pugi::xml_document xml;
            if (!FloorOpen(Utf8(package), folder, xml)) state.SkipWithError("floor open failed");
        }
        const double floored = SecondsSince(start);
        FileUtility::RemoveAll(StringUtil::ToWString(folder));
        state.SetIterationTime(opened);
        project += opened;
        floor += floored;
        close += closed;
        ++runs;
    }
    if (runs == 0) return;
    ReportPairs(state, project, floor, runs);
    state.counters["close_ms"] = close * 1e3 / static_cast<double>(runs);
    state.counters["close/open"] = project > 0 ? close / project : 0;
}

// A family of `count` boxes, each an extrusion of its own sketch, saved once.
std::wstring FormsPackageOf(int64_t count) {
    const std::wstring path = FilePath::Combine(BenchFolder(), L"forms-" + std::to_wstring(count) + L".fmx");
    if (FileInfo(path).IsFile()) return path;
    IDocument* pDocument = IDocumentManager::Get()->CreateFamilyDocument(L"forms", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY);
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"build");
    for (int64_t i = 0; i < count; ++i) {
        const double x = static_cast<double>(i) * 200;
        tfam::FamSketchPlane* pPlane = tfam::FamSketchPlane::Create(pDocument, Coordinate3d());
        const ElementId plane = pPlane->GetElementId();
        const ElementId sketch = tfam::FamSketch::Create(pDocument, plane)->GetElementId();
        const Vector3d corners[] = {{x, 0, 0}, {x + 100, 0, 0}, {x + 100, 100, 0}, {x, 100, 0}};
        for (int k = 0; k < 4; ++k)
            tfam::Fam2DSketchLine::Create(pDocument, sketch, plane, corners[k], corners[(k + 1) % 4], 0);
        tfam::FamExtrusion::Create(pDocument, sketch, 0, 100 + static_cast<double>(i % 7));
    }
    op->Commit();
    tfam::CarvelVersionToXML::GetInstance();
    bool written = false;
    DocumentSaveResult result;
    pDocument->SaveTo(path, written, result.errorCode);
    IDocumentManager::Get()->CloseDocument(pDocument);
    return path;
}

// Open of a family of boxes against the open of a family of as many plain elements, each form's
// body built as a view drawing it would ask for it.
void BM_OpenWithForms(benchmark::State& state) {
    const std::wstring forms = FormsPackageOf(state.range(0));
    const std::wstring plain = PackageOf(state.range(0) * 7);
    double withForms = 0, floor = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        DocumentOpenError error;
        IDocument* pOpened = IDocumentManager::Get()->OpenDocument(forms, DocumentLoadOptions(), error, nullptr);
        size_t bodies = 0;
        for (const tfam::FamForm* pForm : tfam::FamFormUtility::GetForms(pOpened))
            if (pForm->GetFormBody()) ++bodies;
        const double opened = SecondsSince(start);
        if (!pOpened || bodies != static_cast<size_t>(state.range(0))) {
            state.SkipWithError("open with forms failed");
            break;
        }
        IDocumentManager::Get()->CloseDocument(pOpened);
        start = Clock::now();
        IDocument* pPlain = IDocumentManager::Get()->OpenDocument(plain, DocumentLoadOptions(), error, nullptr);
        floor += SecondsSince(start);
        IDocumentManager::Get()->CloseDocument(pPlain);
        state.SetIterationTime(opened);
        withForms += opened;
        ++runs;
    }
    if (runs == 0) return;
    ReportPairs(state, withForms, floor, runs);
}

// Save of the project and of the floor in turn, of the same elements.
void BM_SaveAgainstFloor(benchmark::State& state) {
    const std::wstring package = PackageOf(state.range(0));
    DocumentOpenError error;
    IDocument* pDocument = IDocumentManager::Get()->OpenDocument(package, DocumentLoadOptions(), error, nullptr);
    if (!pDocument) {
        state.SkipWithError("open failed");
        return;
    }
    const std::wstring target = FilePath::Combine(BenchFolder(), L"saved.fmx");
    const std::string floorFolder = Utf8(FilePath::Combine(BenchFolder(), L"floor-save"));
    const std::string floorTarget = Utf8(FilePath::Combine(BenchFolder(), L"floor-saved.fmx"));
    pugi::xml_document source;
    if (!FloorOpen(Utf8(package), floorFolder, source)) {
        state.SkipWithError("floor open failed");
        return;
    }
    const std::vector<std::wstring> names = FileUtility::GetFilesRecursively(StringUtil::ToWString(floorFolder));
    double project = 0, floor = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        int code = 0;
        bool written = false;
        if (!pDocument->SaveTo(target, written, code)) state.SkipWithError("save failed");
        const double saved = SecondsSince(start);
        start = Clock::now();
        if (!FloorSave(source, floorFolder, names, floorTarget)) state.SkipWithError("floor save failed");
        const double floored = SecondsSince(start);
        state.SetIterationTime(saved);
        project += saved;
        floor += floored;
        ++runs;
    }
    IDocumentManager::Get()->CloseDocument(pDocument);
    if (runs == 0) return;
    ReportPairs(state, project, floor, runs);
    state.counters["bytes"] = static_cast<double>(FileInfo(target).Size());
}

// Peak memory is read in children of a small process forked at start-up, before the benchmarks
// grow this one: a child opens the package one way ("project", "floor" or "idle") and exits, and
// its peak resident size comes from wait4.
struct PeakServer {
    int requests = -1;
    int answers = -1;
};

PeakServer& Server() {
    static PeakServer s_server;
    return s_server;
}

int RunPeakChild(const std::string& way, const std::string& package, const std::string& folder);

// The forked server's loop: one line "way\tpackage\tfolder" in, one peak in kilobytes out.
void ServePeaks(int requests, int answers) {
    FILE* in = ::fdopen(requests, "r");
    char line[4096];
    while (in && std::fgets(line, sizeof line, in)) {
        line[std::strcspn(line, "\n")] = '\0';
        char* way = line;
        char* package = std::strchr(way, '\t');
        char* folder = package ? std::strchr(package + 1, '\t') : nullptr;
        long peak = -1;
        if (folder) {
            *package++ = '\0';
            *folder++ = '\0';
            const pid_t pid = ::fork();
            if (pid == 0) ::_exit(RunPeakChild(way, package, folder));
            int status = 0;
            struct rusage usage {};
            if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
                peak = usage.ru_maxrss;
        }
        if (::write(answers, &peak, sizeof peak) != sizeof peak) break;
    }
    ::_exit(0);
}

void StartPeakServer() {
    int requests[2];
    int answers[2];
    if (::pipe(requests) != 0 || ::pipe(answers) != 0) return;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(requests[1]);
        ::close(answers[0]);
        ServePeaks(requests[0], answers[1]);
    }
    ::close(requests[0]);
    ::close(answers[1]);
    if (pid < 0) return;
    Server().requests = requests[1];
    Server().answers = answers[0];
}

double ChildPeakMegabytes(const char* way, const std::wstring& package) {
    if (Server().requests < 0) return -1;
    const std::string line = std::string(way) + "\t" + Utf8(package) + "\t" + Utf8(BenchFolder()) + "\n";
    long peak = -1;
    if (::write(Server().requests, line.data(), line.size()) != static_cast<ssize_t>(line.size()) ||
        ::read(Server().answers, &peak, sizeof peak) != sizeof peak || peak < 0)
        return -1;
    return static_cast<double>(peak) / 1024.0;
}

void BM_OpenPeakMemory(benchmark::State& state) {
    const std::wstring package = PackageOf(state.range(0));
    double project = 0, floor = 0, idle = 0;
    for (auto _ : state) {
        project = ChildPeakMegabytes("project", package);
        floor = ChildPeakMegabytes("floor", package);
        idle = ChildPeakMegabytes("idle", package);
        if (project < 0 || floor < 0 || idle < 0) state.SkipWithError("a child failed");
    }
    state.counters["project_MB"] = project;
    state.counters["floor_MB"] = floor;
    state.counters["idle_MB"] = idle;
    state.counters["ratio"] = floor > 0 ? project / floor : 0;
    state.counters["ratio_over_idle"] = floor > idle ? (project - idle) / (floor - idle) : 0;
}

// One level moved in its own transaction, committed as one undo step.
void BM_OneElementTransaction(benchmark::State& state) {
    IDocument* pDocument = BuildFamily(state.range(0));
    const ElementId id = pDocument->GetElementIds()[pDocument->GetElementCount() / 2];
    IElement* pElement = pDocument->GetElement(id);
    int64_t n = 0;
    for (auto _ : state) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"move");
        pElement->SetName(n % 2 ? L"a" : L"b");
        op->Commit();
        if (++n % 8192 == 0) {
            state.PauseTiming();
            pDocument->ClearUndoRedo();
            state.ResumeTiming();
        }
    }
    IDocumentManager::Get()->CloseDocument(pDocument);
}

// The same change rolled back.
void BM_OneElementRollback(benchmark::State& state) {
    IDocument* pDocument = BuildFamily(state.range(0));
    const ElementId id = pDocument->GetElementIds()[pDocument->GetElementCount() / 2];
    for (auto _ : state) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"move");
        pDocument->GetElement(id)->SetName(L"x");
        op->Rollback();
    }
    IDocumentManager::Get()->CloseDocument(pDocument);
}

// A one-element commit in a family opened from its file, which keeps a recovery copy: the commit
// waits for the model data only, the copy is packed behind it. The floor is writing the model data
// once; "ratio" is the commit's time over the floor's.
void BM_CommitWithRecoveryCopy(benchmark::State& state) {
    const std::wstring path = PackageOf(state.range(0));
    DocumentOpenError error;
    IDocument* pDocument = IDocumentManager::Get()->OpenDocument(path, DocumentLoadOptions(), error, nullptr);
    if (!pDocument) {
        state.SkipWithError("open failed");
        return;
    }
    const Clock::time_point floorStart = Clock::now();
    const size_t bytes = pDocument->GetModelDataXml().size();
    const double floor = std::chrono::duration<double>(Clock::now() - floorStart).count();
    IElement* pElement = pDocument->GetElement(pDocument->GetElementIds()[pDocument->GetElementCount() / 2]);
    double spent = 0;
    int64_t n = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"move");
        pElement->SetName(n++ % 2 ? L"a" : L"b");
        op->Commit();
        spent += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["model_bytes"] = static_cast<double>(bytes);
    state.counters["ratio"] = n > 0 && floor > 0 ? spent / static_cast<double>(n) / floor : 0;
    IDocumentManager::Get()->CloseDocument(pDocument);
}

// A child of the peak server: opens the package one way and exits.
int RunPeakChild(const std::string& way, const std::string& package, const std::string& folder) {
    Testing::SetTempFolder(FilePath::Combine(StringUtil::ToWString(folder), L"temp-child"));
    if (way == "idle") return 0;
    if (way == "floor") {
        pugi::xml_document xml;
        return FloorOpen(package, folder + "/floor-child", xml) ? 0 : 1;
    }
    DocumentOpenError error;
    IDocument* pOpened = IDocumentManager::Get()->OpenDocument(StringUtil::ToWString(package), DocumentLoadOptions(), error, nullptr);
    if (!pOpened) return 1;
    IDocumentManager::Get()->CloseDocument(pOpened);
    return 0;
}

void SizedRuns(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseManualTime();
}

}  // namespace

BENCHMARK(BM_OpenAgainstFloor)->Apply(SizedRuns)->Arg(10000)->Iterations(20);
BENCHMARK(BM_OpenAgainstFloor)->Apply(SizedRuns)->Arg(100000)->Iterations(6);
BENCHMARK(BM_OpenAgainstFloor)->Apply(SizedRuns)->Arg(1000000)->Iterations(3);
BENCHMARK(BM_SaveAgainstFloor)->Apply(SizedRuns)->Arg(10000)->Iterations(20);
BENCHMARK(BM_SaveAgainstFloor)->Apply(SizedRuns)->Arg(100000)->Iterations(6);
BENCHMARK(BM_SaveAgainstFloor)->Apply(SizedRuns)->Arg(1000000)->Iterations(3);
BENCHMARK(BM_OpenPeakMemory)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommitWithRecoveryCopy)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OpenWithForms)->Apply(SizedRuns)->Arg(100)->Arg(1000)->Iterations(5);
BENCHMARK(BM_OneElementTransaction)->Arg(10)->Arg(100000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_OneElementRollback)->Arg(10)->Arg(100000)->Unit(benchmark::kNanosecond);

int main(int argc, char** argv) {
    StartPeakServer();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
