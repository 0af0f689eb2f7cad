// Category and kind queries against the document's size: each answers the same ten family types
// whatever the size, so its cost must stay flat. The scan of every element, filtered by category,
// runs beside them as the reference an unindexed query would cost.
#include <benchmark/benchmark.h>

#include "BenchFamily.h"

using namespace vexa;

namespace {

constexpr int kTypes = 10;

// A family of `count` elements, ten of them family types spread over the ids.
IDocument* BuildQueried(int64_t count) {
    IDocument* pDocument = bench::BuildFamily(count - kTypes);
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"types");
    for (int i = 0; i < kTypes; ++i) pDocument->AddElement(NewOwnerPtr<FamilyType>())->SetName(L"类型");
    op->Commit();
    pDocument->ClearUndoRedo();
    return pDocument;
}

void CheckFound(benchmark::State& state, size_t found) {
    if (found != kTypes) state.SkipWithError("wrong answer");
}

void BM_CategoryQuery(benchmark::State& state) {
    IDocument* pDocument = BuildQueried(state.range(0));
    size_t found = 0;
    for (auto _ : state) {
        const std::vector<ElementId> ids =
            DocUtil::GetElementIdsByCategory(pDocument, BuiltInCategoryUniIdentities::BICU_FAMILY_TYPE);
        found = ids.size();
        benchmark::DoNotOptimize(ids.data());
    }
    CheckFound(state, found);
    IDocumentManager::Get()->CloseDocument(pDocument);
}

void BM_KindQuery(benchmark::State& state) {
    IDocument* pDocument = BuildQueried(state.range(0));
    size_t found = 0;
    for (auto _ : state) {
        const std::vector<FamilyType*> types = pDocument->GetElementsOf<FamilyType>();
        found = types.size();
        benchmark::DoNotOptimize(types.data());
    }
    CheckFound(state, found);
    IDocumentManager::Get()->CloseDocument(pDocument);
}

// The reference: every element visited and filtered.
void BM_CategoryScan(benchmark::State& state) {
    IDocument* pDocument = BuildQueried(state.range(0));
    size_t found = 0;
    for (auto _ : state) {
        std::vector<ElementId> ids;
        for (const IElement* p : pDocument->GetAllElements())
            if (p->GetCategoryUid() == BuiltInCategoryUniIdentities::BICU_FAMILY_TYPE) ids.push_back(p->GetElementId());
        found = ids.size();
        benchmark::DoNotOptimize(ids.data());
    }
    CheckFound(state, found);
    IDocumentManager::Get()->CloseDocument(pDocument);
}

}  // namespace

BENCHMARK(BM_CategoryQuery)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_KindQuery)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_CategoryScan)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
