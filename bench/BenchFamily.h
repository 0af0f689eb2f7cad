// A large family built in one transaction, shared by the benchmarks.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "vexa/DocumentManager.h"
#include "vexa/FileSystem.h"
#include "vexa/Testing.h"

namespace bench {

using namespace vexa;

inline std::wstring BenchFolder() {
    static const std::wstring s_folder = [] {
        char pattern[] = "/tmp/vexa-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        std::wstring folder = StringUtil::ToWString(made ? made : "/tmp");
        Testing::SetTempFolder(FilePath::Combine(folder, L"temp"));
        // The packages written here run to hundreds of megabytes: gone when the run ends (in the
        // process that made the folder, not in a child forked from it).
        static std::string s_made;
        static pid_t s_owner = 0;
        if (made) {
            s_made = made;
            s_owner = getpid();
            std::atexit([] {
                std::error_code ignored;
                if (getpid() == s_owner) std::filesystem::remove_all(s_made, ignored);
            });
        }
        return folder;
    }();
    return s_folder;
}

// A family of `count` elements: levels, reference planes and model views, a third each.
inline IDocument* BuildFamily(int64_t count) {
    BenchFolder();
    IDocument* pDocument = IDocumentManager::Get()->CreateFamilyDocument(L"bench", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY);
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"build");
    for (int64_t i = 1; static_cast<int64_t>(pDocument->GetElementCount()) < count; ++i) {
        OwnerPtr<IElement> opElement;
        if (i % 3 == 0) {
            auto opLevel = NewOwnerPtr<Level_Deprecated>();
            opLevel->SetLevelHeight(static_cast<double>(i) * 3000.0);
            opElement = std::move(opLevel);
        } else if (i % 3 == 1) {
            auto opPlane = NewOwnerPtr<IReferencePlane>();
            opPlane->SetOrigin(Vector3d(static_cast<double>(i), 0.5, -1.25));
            opElement = std::move(opPlane);
        } else {
            auto opView = NewOwnerPtr<IModelView>();
            opView->SetViewType(L"QDVI_Elevation");
            opView->SetViewBox(Box3d(Vector3d(-1, -1, -1), Vector3d(1, 1, static_cast<double>(i))));
            opElement = std::move(opView);
        }
        opElement->SetName(L"元素 " + std::to_wstring(i));
        pDocument->AddElement(std::move(opElement));
    }
    op->Commit();
    pDocument->ClearUndoRedo();
    return pDocument;
}

}  // namespace bench
