// The platform's areas form one chain, lowest first; a file may include files of its own area and
// of the areas below it, never of one above. An area reaches a higher one only through an
// interface or an event the higher one fills at load.
//
//   area       what it holds (src/<area>; headers of include/)              may include
//   core       Core, Any, Guid                                              -
//   geometry   Geometry, Curve2d, Curve3d, Plane, GeometryAlgorithms,       core
//              GraphicsNodes, GraphicsNodeReference, GCurveCreator, Surface3d
//   services   Services (debug messages, modes, timers, add-ins), Config,   geometry and below
//              FileSystem (paths, files, logs), the host-call log
//   text       Text (the text layout library on Qt's text engine, fonts,     services and below
//              the drawing device)
//   zip        Zip                                                          text and below
//   document   the store: Document, DocumentManager, Element, Category,     zip and below
//              ModelElements, GraphicsElements, GraphicsSettingsElement,
//              GraphicsStyle, GraphicsMaterial (materials, line types),
//              VisibilityFilter, UndoRedo, ZmModelViewUtil, ReferenceElements,
//              Snap, EditMode
//   family     the modelling library: tfam/Family, FamilyManager,           document and below
//              FamilyTemplates, Formula, AngleUtility,
//              fam/DisplayFilters, FamilyUtils
//   constraint tfam/Constraint (constraint records and their utilities),    family and below
//              tfam/Solver, tfam/Dimension (dimensions, the solver on its
//              library, the adapters of the reference kinds)
//   sketch     tfam/Sketch (sketch planes, sketches, sketch curves, the     constraint and below
//              current sketch)
//   form       tfam/Form (solid forms, their bodies on OpenCASCADE and the  sketch and below
//              names of their faces; the only area that includes OCCT)
//   tracking   Tracking (clock, usage logs, tracked events)                 form and below
//   dialog     CommonDialog (message boxes, file dialogs),                  tracking and below
//              ModalDialogRunner, their queued answers
//   ui         Ui, Canvas, SnapSettings, Snapper, TemporaryDimension,       dialog and below
//              ClipBoard (the clipboard, its insert point, temporary graphics)
//   shell      Shell, Dock, TitleBar, TableItemDelegate                     ui and below
//   ryx        ryx/Ryx (the new UI's main window, toolbars, canvas),       shell and below
//              ryx/ValueInput (the dynamic panel, the notification centre)
//   command    Command, Action*, PickFilter, PickTarget, Pick*Action,       ryx and below
//              ViewInput; listens to the UI's tool requests
//   familyui   tfam/FamilyUi, tfam/RyxActionDrawStraightElement,            command and below
//              tfam/RyxDrawActions (curve tools), the explorer
//   journal    Journal, JournalManager (fills the command recorder),        familyui and below
//              the player and its records
//   testing    Testing (resets every area's state)                          everything
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kChain = {"core",       "geometry", "services", "text",   "zip",    "document", "family",
                                         "constraint", "sketch",   "form",     "tracking", "dialog", "ui",       "shell",
                                         "ryx",        "command",  "familyui", "journal", "testing"};

// Headers of include/, by area; a header not listed here fails the check until it is placed.
const std::map<std::string, std::string> kHeaderAreas = {
    {"vexa/Core.h", "core"},
    {"vexa/Any.h", "core"},
    {"vexa/Guid.h", "core"},
    {"vexa/Geometry.h", "geometry"},
    {"vexa/Curve2d.h", "geometry"},
    {"vexa/Curve3d.h", "geometry"},
    {"vexa/Plane.h", "geometry"},
    {"vexa/GeometryAlgorithms.h", "geometry"},
    {"vexa/GraphicsNodes.h", "geometry"},
    {"vexa/GraphicsNodeReference.h", "geometry"},
    {"vexa/GCurveCreator.h", "geometry"},
    {"vexa/Surface3d.h", "geometry"},
    {"vexa/Matrix4d.h", "geometry"},
    {"vexa/Services.h", "services"},
    {"vexa/Config.h", "services"},
    {"vexa/FileSystem.h", "services"},
    {"vexa/Text.h", "text"},
    {"vexa/Zip.h", "zip"},
    {"vexa/Document.h", "document"},
    {"vexa/DocumentManager.h", "document"},
    {"vexa/Element.h", "document"},
    {"vexa/Category.h", "document"},
    {"vexa/ModelElements.h", "document"},
    {"vexa/Regenerator.h", "document"},
    {"vexa/Parameters.h", "document"},
    {"vexa/GraphicsElements.h", "document"},
    {"vexa/GraphicsSettingsElement.h", "document"},
    {"vexa/GraphicsStyle.h", "document"},
    {"vexa/GraphicsMaterial.h", "document"},
    {"vexa/VisibilityFilter.h", "document"},
    {"vexa/UndoRedo.h", "document"},
    {"vexa/ZmModelViewUtil.h", "document"},
    {"vexa/ReferenceElements.h", "document"},
    {"vexa/Snap.h", "document"},
    {"vexa/EditMode.h", "document"},
    {"vexa/GraphicsNodeUtils.h", "document"},
    {"vexa/FamilyUtils.h", "family"},
    {"vexa/Instance.h", "family"},
    {"tfam/Family.h", "family"},
    {"tfam/FamilyManager.h", "family"},
    {"tfam/FamilyTemplates.h", "family"},
    {"tfam/AngleUtility.h", "family"},
    {"tfam/Formula.h", "family"},
    {"tfam/AnnotationRichText.h", "family"},
    {"tfam/Solver.h", "constraint"},
    {"tfam/Dimension.h", "constraint"},
    {"fam/DisplayFilters.h", "family"},
    {"tfam/Constraint.h", "constraint"},
    {"tfam/Sketch.h", "sketch"},
    {"tfam/Form.h", "form"},
    {"tfam/MEPConnector.h", "form"},
    {"vexa/Editing.h", "form"},
    {"vexa/ActionEditing.h", "command"},
    {"vexa/Tracking.h", "tracking"},
    {"vexa/CommonDialog.h", "dialog"},
    {"vexa/ModalDialogRunner.h", "dialog"},
    {"vexa/Ui.h", "ui"},
    {"vexa/Canvas.h", "ui"},
    {"vexa/SnapSettings.h", "ui"},
    {"vexa/TemporaryDimension.h", "ui"},
    {"vexa/Snapper.h", "ui"},
    {"vexa/TextWindow.h", "ui"},
    {"vexa/ClipBoard.h", "ui"},
    {"vexa/Shell.h", "shell"},
    {"vexa/Dock.h", "shell"},
    {"vexa/TitleBar.h", "shell"},
    {"vexa/TableItemDelegate.h", "shell"},
    {"ryx/Ryx.h", "ryx"},
    {"ryx/ValueInput.h", "ryx"},
    {"vexa/Command.h", "command"},
    {"vexa/Action.h", "command"},
    {"vexa/ActionBase.h", "command"},
    {"vexa/ActionManager.h", "command"},
    {"vexa/ActionModify.h", "command"},
    {"vexa/ActionDrawStraightElement.h", "command"},
    {"vexa/PickFilter.h", "command"},
    {"vexa/PickTarget.h", "command"},
    {"vexa/PickPointAction.h", "command"},
    {"vexa/PickNodeReferenceAction.h", "command"},
    {"vexa/ViewInput.h", "command"},
    {"vexa/Picker.h", "command"},
    {"vexa/InputDialog.h", "command"},
    {"tfam/FamilyUi.h", "familyui"},
    {"tfam/RyxActionDrawStraightElement.h", "familyui"},
    {"tfam/RyxDrawActions.h", "familyui"},
    {"vexa/Journal.h", "journal"},
    {"vexa/JournalManager.h", "journal"},
    {"vexa/Testing.h", "testing"},
    {"vexa/Dimension.h", "constraint"},
    {"vexa/AnnotationText.h", "family"},
    {"vexa/ActionClassicEditing.h", "command"},
    {"vexa/Event.h", "core"},
    {"ryx/RyxWidgets.h", "ryx"},
    {"tfam/AnnotationTextInteraction.h", "familyui"},
};

int Rank(const std::string& area) {
    auto it = std::find(kChain.begin(), kChain.end(), area);
    return it == kChain.end() ? -1 : static_cast<int>(it - kChain.begin());
}

// The area of a file given relative to platform/ ("src/ui/Ui.cpp", "include/vexa/Ui.h"); empty
// when it has none.
std::string AreaOf(const std::string& file) {
    const fs::path path = fs::path(file).lexically_normal();
    auto it = path.begin();
    if (it == path.end()) return "";
    const std::string top = it->string();
    if (top == "src" && ++it != path.end() && std::next(it) != path.end()) return it->string();
    if (top != "include") return "";
    const std::string header = path.lexically_relative("include").generic_string();
    auto found = kHeaderAreas.find(header);
    return found == kHeaderAreas.end() ? "" : found->second;
}

// What an include names, relative to platform/: beside the including file first, else below include/.
std::string ResolveInclude(const std::string& file, const std::string& target, const fs::path& platformRoot) {
    const fs::path beside = (fs::path(file).parent_path() / target).lexically_normal();
    if (target.rfind("../", 0) == 0 || fs::exists(platformRoot / beside)) return beside.generic_string();
    return (fs::path("include") / target).lexically_normal().generic_string();
}

// One include against the chain, as the message names it; empty when the include is in order.
std::string CheckInclude(const std::string& file, int line, const std::string& target, const fs::path& platformRoot) {
    const std::string where = "platform/" + file + ":" + std::to_string(line) + ": ";
    const std::string from = AreaOf(file);
    const std::string resolved = ResolveInclude(file, target, platformRoot);
    const std::string to = AreaOf(resolved);
    if (from.empty() || Rank(from) < 0) return where + "the file stands in no area of the chain";
    if (to.empty() || Rank(to) < 0) return where + "\"" + target + "\" stands in no area of the chain";
    if (Rank(to) <= Rank(from)) return "";
    return where + "area " + from + " includes \"" + target + "\" of area " + to + ", which stands above it";
}

struct Include {
    std::string file;  // relative to platform/
    int line;
    std::string target;
};

// The quoted target of an #include line; empty for any other line.
std::string QuotedInclude(const std::string& text) {
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos || text[i] != '#') return "";
    i = text.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || text.compare(i, 7, "include") != 0) return "";
    i = text.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || text[i] != '"') return "";
    const size_t end = text.find('"', i + 1);
    return end == std::string::npos ? "" : text.substr(i + 1, end - i - 1);
}

std::vector<Include> ReadIncludes(const fs::path& platformRoot) {
    std::vector<Include> includes;
    for (const char* top : {"src", "include"}) {
        for (const auto& entry : fs::recursive_directory_iterator(platformRoot / top)) {
            if (!entry.is_regular_file()) continue;
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            const std::string file = entry.path().lexically_relative(platformRoot).generic_string();
            std::ifstream in(entry.path());
            std::string text;
            int line = 0;
            while (std::getline(in, text)) {
                ++line;
                const std::string target = QuotedInclude(text);
                if (!target.empty()) includes.push_back({file, line, target});
            }
        }
    }
    std::sort(includes.begin(), includes.end(),
              [](const Include& a, const Include& b) { return std::tie(a.file, a.line) < std::tie(b.file, b.line); });
    return includes;
}

const fs::path kPlatformRoot = fs::path(VEXA_SOURCE_DIR) / "platform";

}  // namespace

TEST(IncludeOrderTest, EveryIncludeFollowsTheChain) {
    const std::vector<Include> includes = ReadIncludes(kPlatformRoot);
    ASSERT_GT(includes.size(), 100u) << "the platform's sources were not found under " << kPlatformRoot;
    for (const Include& include : includes) {
        const std::string fault = CheckInclude(include.file, include.line, include.target, kPlatformRoot);
        EXPECT_TRUE(fault.empty()) << fault;
    }
}

TEST(IncludeOrderTest, EveryHeaderAndFolderHasAnArea) {
    for (const auto& entry : fs::recursive_directory_iterator(kPlatformRoot / "include")) {
        if (!entry.is_regular_file()) continue;
        const std::string file = entry.path().lexically_relative(kPlatformRoot).generic_string();
        EXPECT_FALSE(AreaOf(file).empty()) << "platform/" << file << " is in no area: add it to the header table";
    }
    for (const auto& entry : fs::directory_iterator(kPlatformRoot / "src")) {
        if (!entry.is_directory()) continue;
        EXPECT_GE(Rank(entry.path().filename().string()), 0)
            << "platform/src/" << entry.path().filename().string() << " is in no area of the chain";
    }
    for (const auto& header : kHeaderAreas) EXPECT_GE(Rank(header.second), 0) << header.first;
}

// The check itself: what it lets through and what it names.
TEST(IncludeOrderTest, CheckNamesTheFileLineAndBothAreas) {
    struct Case {
        const char* file;
        const char* target;
        const char* fault;  // empty when the include is in order
    };
    const Case cases[] = {
        {"src/ui/Ui.cpp", "vexa/Document.h", ""},
        {"src/ui/Ui.cpp", "vexa/Ui.h", ""},
        {"src/document/Document.cpp", "../services/ServicesState.h", ""},
        {"src/command/ActionManager.cpp", "CommandState.h", ""},
        {"include/vexa/Shell.h", "vexa/CommonDialog.h", ""},
        {"src/services/Testing.cpp", "vexa/Ui.h", "area services includes \"vexa/Ui.h\" of area ui"},
        {"src/ui/Ui.cpp", "vexa/ActionManager.h", "area ui includes \"vexa/ActionManager.h\" of area command"},
        {"src/ui/Ui.cpp", "vexa/Shell.h", "area ui includes \"vexa/Shell.h\" of area shell"},
        {"src/family/Family.cpp", "../familyui/FamilyUiState.h", "area family includes"},
        {"include/vexa/Document.h", "tfam/Family.h", "area document includes \"tfam/Family.h\" of area family"},
        {"src/journal/JournalPlayer.cpp", "vexa/Testing.h", "area journal includes \"vexa/Testing.h\" of area testing"},
        {"src/ui/Ui.cpp", "vexa/NoSuchHeader.h", "\"vexa/NoSuchHeader.h\" stands in no area"},
        {"src/nowhere/X.cpp", "vexa/Core.h", "the file stands in no area"},
    };
    for (const Case& c : cases) {
        const std::string fault = CheckInclude(c.file, 7, c.target, kPlatformRoot);
        const std::string expected = c.fault;
        if (expected.empty()) {
            EXPECT_EQ(fault, "") << c.file << " -> " << c.target;
            continue;
        }
        EXPECT_EQ(fault.rfind(std::string("platform/") + c.file + ":7: ", 0), 0u) << fault;
        EXPECT_NE(fault.find(expected), std::string::npos) << c.file << " -> " << c.target << ": " << fault;
    }
}

TEST(IncludeOrderTest, OnlyQuotedIncludeLinesCount) {
    struct Case {
        const char* line;
        const char* target;
    };
    const Case cases[] = {
        {"#include \"vexa/Ui.h\"", "vexa/Ui.h"},
        {"  #  include   \"../services/HostCalls.h\"  // why", "../services/HostCalls.h"},
        {"#include <QDialog>", ""},
        {"// #include \"vexa/Ui.h\"", ""},
        {"#define INCLUDE \"vexa/Ui.h\"", ""},
        {"#include \"unterminated", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(QuotedInclude(c.line), c.target) << c.line;
}
