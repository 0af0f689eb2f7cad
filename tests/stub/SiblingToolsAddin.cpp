// A sibling add-in built against the published header of the dynamic-panel tools alone: its
// alignment keeps a fixed offset and picks anything, its mirror vetoes every mirror, its radial
// behaviour bends the published default and its offset of 100 only counts the curves. The
// commands say in the log channel "sibling" what their
// behaviours were asked.
#include <string>

#include "Ryx/RyxDynamicPanelToolsExport.h"
#include "vexa/Command.h"
#include "vexa/FileSystem.h"

namespace {

// Four commands are registered with the host when the add-in is initialised and removed by name
// when it is uninitialised. The alignment, mirror and offset commands each wrap a behaviour in an
// input object and pass it to a creator, whose action goes back to the host; from then on the
// behaviour is only called back. The radial command instead questions its behaviour on the spot
// and returns no action. What the behaviours and the radial command report goes through this
// function, so the order of lines in the channel is the order of the calls.
void Note(const std::wstring& line) { vexa::LogManager::Get()->WriteLine(L"sibling", line); }

class SiblingAlignmentBehavior : public tfam::IRyxActionAlignmentBehavior {
public:
    double GetOffsetDistance() override { return 25.0; }
    // The second reference is written first: with first 7 and second 9 the line reads "align 9 to
    // 7".
    void OnAlignmentFinished(vexa::IUiView*, const vexa::IGraphicsNodeReference& first,
                             const vexa::IGraphicsNodeReference& second) override {
        Note(L"align " + std::to_wstring(second.GetElementId().AsInt64()) + L" to " +
             std::to_wstring(first.GetElementId().AsInt64()));
    }
    // The state is logged on every request, and each request gets a new filter that depends on the
    // document alone, not on what was picked before.
    vexa::OwnerPtr<vexa::IPickFilter> GetElementPickFilter(int state, vexa::IDocument* pDocument,
                                                           const tfam::GraphicsNodeReferences&, vexa::IUiView*) override {
        Note(L"filter " + std::to_wstring(state));
        return vexa::NewOwnerPtr<vexa::PickFilter>(pDocument);
    }
    // The list arrives by non-const reference and could be edited here; it is only counted, so the
    // picks go on unchanged.
    void AdjustPickedReferences(vexa::IDocument*, tfam::GraphicsNodeReferences& picked) override {
        Note(L"picked " + std::to_wstring(picked.size()));
    }
    bool InitDynamicPanelItems(tfam::RyxActionBaseWithDynamicPanel*) override {
        Note(L"panel");
        return false;
    }
    void OnPostProcess() override {}
};

class SiblingMirrorBehavior : public tfam::IRyxActionMirrorBehavior {
public:
    // The refusal is the false result; the line records how many objects were offered, for example
    // "veto 3". The view and the matrix play no part in it.
    bool CheckBeforeMirror(vexa::IUiView*, const vexa::Matrix4d&, const tfam::GraphicsNodeReferences& objects) override {
        Note(L"veto " + std::to_wstring(objects.size()));
        return false;
    }
    // Leaves a line of its own, so a mirror that went ahead despite the refusal would show up in
    // the log.
    void OnMirrorFinished(vexa::IUiView*, const vexa::Matrix4d&, const tfam::GraphicsNodeReferences&) override {
        Note(L"mirrored");
    }
    bool IsPickAxis() override { return false; }
    bool IsCopy() override { return true; }
    vexa::OwnerPtr<vexa::IPickFilter> GetElementPickFilter(vexa::IDocument* pDocument) override {
        return vexa::NewOwnerPtr<vexa::PickFilter>(pDocument);
    }
    vexa::OwnerPtr<vexa::IPickFilter> GetMirrorAxisPickFilter(vexa::IDocument* pDocument,
                                                              const tfam::GraphicsNodeReferences&) override {
        return vexa::NewOwnerPtr<vexa::PickFilter>(pDocument);
    }
    ~SiblingMirrorBehavior() override = default;
    bool onEvent(ryx::NotificationCenterEventArgs*) override { return false; }
    bool InitDynamicPanelItems(tfam::RyxActionBaseWithDynamicPanel*) override { return false; }
    void OnPostProcess() override {}
};

// The default radial behaviour with a prompt of its own for the centre.
class SiblingRadialBehavior : public tfam::RyxActionRadialPatternBehavior {
public:
    // The base class fills the prompt first and the centre text then replaces it. In the reverse
    // order the base call could overwrite the replacement. For any other status the base text
    // stands, and the result is true whatever the base answered.
    bool DefinePromptMsg(std::wstring& prompt, tfam::EnRadialArrayStatus status) override {
        tfam::RyxActionRadialPatternBehavior::DefinePromptMsg(prompt, status);
        if (status == tfam::RAS_GettingCenterPoint) prompt = L"sibling centre";
        return true;
    }
};

// Builds the radial behaviour through the published classes and says what it answers; no tool runs.
class SiblingRadialCmd : public vexa::CommandBase {
public:
    SiblingRadialCmd() : CommandBase(L"siblingRadialCmd", false) {}
    // Returning null means that no action is handed to the host; the log line is the whole
    // outcome.
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters&) override {
        vexa::OwnerPtr<tfam::RyxActionRadialPatternInput> opInput = vexa::NewOwnerPtr<tfam::RyxActionRadialPatternInput>();
        opInput->SetRadialPatternBehavior(vexa::NewOwnerPtr<SiblingRadialBehavior>());
        // The behaviour comes back through its interface, so the calls below reach the override by
        // virtual dispatch.
        vexa::OwnerPtr<tfam::IRyxActionRadialPatternBehavior> opBehavior = opInput->GetRadialPatternBehavior();
        std::wstring centre, start;
        // One status that the override changes and one that it leaves to the base, so the log line
        // shows both texts side by side.
        opBehavior->DefinePromptMsg(centre, tfam::RAS_GettingCenterPoint);
        opBehavior->DefinePromptMsg(start, tfam::RAS_GettingStartPoint);
        // The first count comes from this behaviour's configuration, the last one from a static
        // function of the class that needs no instance.
        Note(L"radial count " + std::to_wstring(opBehavior->GetDefineConfigRPB().arrayCount) + L" last " +
             std::to_wstring(tfam::RyxActionRadialPatternBehavior::LastUsedArrayCount()) + L", " + centre + L", " + start);
        return nullptr;
    }
};

class SiblingOffsetBehavior : public tfam::IRyxActionOffsetBehavior {
public:
    // With 2 references and 5 curves the line reads "offset 2 into 5"; neither the document nor
    // the plane is used.
    bool OnOffsetFinished(vexa::IDocument*, const vexa::IPlane*, const tfam::GraphicsNodeReferences& references,
                          const vexa::OffsetCurves& curves) override {
        Note(L"offset " + std::to_wstring(references.size()) + L" into " + std::to_wstring(curves.size()));
        return false;
    }
    // Answers true without touching the graphics group, so the caller keeps whatever it passed in.
    bool GetOffsetPreviewGraphics(vexa::IUiView*, const vexa::Vector3d&, const std::vector<vexa::OwnerPtr<vexa::ICurve3d>>& curves,
                                  vexa::OwnerPtr<vexa::IGraphicsNodeGroup>&) override {
        Note(L"preview " + std::to_wstring(curves.size()));
        return true;
    }
    // The answer travels in the reference parameter, separately from the returned bool; the offset
    // value and the copy flag below work the same way.
    bool IsFixedOffset(bool& fixed) override {
        fixed = true;
        return true;
    }
    bool GetOffsetValue(double& value) override {
        value = 100;
        return true;
    }
    bool IsCopy(bool& copy) override {
        copy = true;
        return true;
    }
    bool IsFixedOffsetChanged() override { return false; }
    // Gives back no filter at all, unlike the alignment and mirror behaviours, which build one for
    // each request.
    vexa::OwnerPtr<vexa::IPickFilter> GetOffsetPickFilter(vexa::IDocument*) override {
        Note(L"filter");
        return nullptr;
    }
    void onEvent(ryx::NotificationCenterEventArgs*) override {}
    bool InitDynamicPanelItems(tfam::RyxActionBaseWithDynamicPanel*) override {
        Note(L"panel");
        return false;
    }
    void OnPostProcess() override {}
};

class SiblingAlignmentCmd : public vexa::CommandBase {
public:
    SiblingAlignmentCmd() : CommandBase(L"siblingAlignmentCmd", false) {}
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters&) override {
        vexa::OwnerPtr<tfam::RyxActionAlignmentInput> opInput = vexa::NewOwnerPtr<tfam::RyxActionAlignmentInput>();
        // The behaviour has to be set before the input is moved into the creator, since the local
        // pointer no longer owns the input after that.
        opInput->SetAlignmentActionBehavior(vexa::NewOwnerPtr<SiblingAlignmentBehavior>());
        return tfam::RyxActionAlignmentCreator::Create(std::move(opInput));
    }
};

class SiblingMirrorCmd : public vexa::CommandBase {
public:
    SiblingMirrorCmd() : CommandBase(L"siblingMirrorCmd", false) {}
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters&) override {
        vexa::OwnerPtr<tfam::RyxActionMirrorInput> opInput = vexa::NewOwnerPtr<tfam::RyxActionMirrorInput>();
        opInput->SetMirrorActionBehavior(vexa::NewOwnerPtr<SiblingMirrorBehavior>());
        return tfam::RyxActionMirrorCreator::Create(std::move(opInput));
    }
};

}  // namespace

class SiblingOffsetCmd : public vexa::CommandBase {
public:
    SiblingOffsetCmd() : CommandBase(L"siblingOffsetCmd", false) {}
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters&) override {
        // This input takes its behaviour in the constructor, so there is no separate setting step.
        return tfam::RyxActionOffsetCreator::Create(
            vexa::NewOwnerPtr<tfam::RyxActionOffsetInput>(vexa::NewOwnerPtr<SiblingOffsetBehavior>()));
    }
};

// C linkage keeps the exported name unmangled, and default visibility keeps it findable by name
// even in a library built with hidden symbols. The manager takes ownership of each command.
extern "C" __attribute__((visibility("default"))) void InitializeAddin() {
    vexa::ICommandManager::Get()->RegisterCommand(L"SiblingToolsAddin", vexa::NewOwnerPtr<SiblingAlignmentCmd>());
    vexa::ICommandManager::Get()->RegisterCommand(L"SiblingToolsAddin", vexa::NewOwnerPtr<SiblingMirrorCmd>());
    vexa::ICommandManager::Get()->RegisterCommand(L"SiblingToolsAddin", vexa::NewOwnerPtr<SiblingRadialCmd>());
    vexa::ICommandManager::Get()->RegisterCommand(L"SiblingToolsAddin", vexa::NewOwnerPtr<SiblingOffsetCmd>());
}

// The names must match those given to the command constructors, not the add-in name used for
// registration. A command added above needs its own line here, or the manager would keep an object
// whose code lives in this library.
extern "C" __attribute__((visibility("default"))) void UnInitializeAddin() {
    vexa::ICommandManager::Get()->UnregisterCommand(L"siblingAlignmentCmd");
    vexa::ICommandManager::Get()->UnregisterCommand(L"siblingMirrorCmd");
    vexa::ICommandManager::Get()->UnregisterCommand(L"siblingRadialCmd");
    vexa::ICommandManager::Get()->UnregisterCommand(L"siblingOffsetCmd");
}
