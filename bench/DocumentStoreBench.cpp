// The document store: open and save of a large family, and the cost of a one-element
// transaction, which must not grow with the document.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>

#include "BenchFamily.h"
#include "tfam/Family.h"

using namespace vexa;
using bench::BenchFolder;
using bench::BuildFamily;

namespace {

void BM_SaveFamily(benchmark::State& state) {
    IDocument* pDocument = BuildFamily(state.range(0));
    tfam::CarvelVersionToXML::GetInstance();
    const std::wstring path = FilePath::Combine(BenchFolder(), L"save.fmx");
    for (auto _ : state) {
        bool written = false;
        DocumentSaveResult result;
        if (!pDocument->SaveAs(path, written, result)) state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(FileInfo(path).Size());
    IDocumentManager::Get()->CloseDocument(pDocument);
}

// A family of `count` elements saved under the name in the bench folder, and closed.
std::wstring SavedFamily(int64_t count, const wchar_t* name) {
    IDocument* pDocument = BuildFamily(count);
    tfam::CarvelVersionToXML::GetInstance();
    const std::wstring path = FilePath::Combine(BenchFolder(), name);
    bool written = false;
    DocumentSaveResult result;
    pDocument->SaveAs(path, written, result);
    IDocumentManager::Get()->CloseDocument(pDocument);
    return path;
}

void BM_OpenFamily(benchmark::State& state) {
    const std::wstring path = SavedFamily(state.range(0), L"open.fmx");
    for (auto _ : state) {
        DocumentOpenError error;
        IDocument* pOpened = IDocumentManager::Get()->OpenDocument(path, DocumentLoadOptions(), error, nullptr);
        if (!pOpened || pOpened->GetElementCount() < static_cast<size_t>(state.range(0))) state.SkipWithError("open failed");
        IDocumentManager::Get()->CloseDocument(pOpened);
    }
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
    const std::wstring path = SavedFamily(state.range(0), L"recovery.fmx");
    DocumentOpenError error;
    IDocument* pDocument = IDocumentManager::Get()->OpenDocument(path, DocumentLoadOptions(), error, nullptr);
    if (!pDocument) {
        state.SkipWithError("open failed");
        return;
    }
    using Clock = std::chrono::steady_clock;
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

}  // namespace

BENCHMARK(BM_CommitWithRecoveryCopy)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SaveFamily)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenFamily)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OneElementTransaction)->Arg(10)->Arg(100000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_OneElementRollback)->Arg(10)->Arg(100000)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
