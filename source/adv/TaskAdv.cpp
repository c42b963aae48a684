/*
 * Runs one story scene as a scheduled process. StartAdv creates a CTaskAdv in the "sys" schedule.
 * OnStart loads and builds the script, and each scene-phase Update advances it and draws the
 * sprites. When the script reports it is done, the process kills itself. The static Current is set
 * for the task's lifetime; it makes StartAdv refuse a second scene and answers IsAdvFinished.
 */
#include "source/adv/TaskAdv.h"

#include "kit/Trace.h"
#include "source/adv/ScriptLoader.h"
#include "source/adv/SpriteManager.h"
#include "source/schedule/GameMain.h"
#include "source/schedule/SceneLoop.h"
#include "source/task/InputGlobals.h"
#include "zql/schedule/Process.h"
#include "zql/schedule/Schedule.h"

CTaskAdv* CTaskAdv::Current = nullptr;

CTaskAdv::CTaskAdv(std::string file) : file_(std::move(file)) {
    kit::Trace("adv begin\n");
    Current = this;
    SetWindowCaption(kGameTitle);
}

CTaskAdv::~CTaskAdv() {
    kit::Trace("adv end\n");
    Current = nullptr;
    SetWindowCaption(kGameTitle);
}

void CTaskAdv::OnStart() {
    loader_ = std::make_unique<adv::CScriptLoader>();
    loader_->LoadScript(file_.c_str());
    loader_->Build();
}

void CTaskAdv::OnEnd() { loader_.reset(); }

void CTaskAdv::Update(std::uint32_t phaseBit) {
    // Other phases are ignored, and so are frames before OnStart or after OnEnd, when loader_ is
    // null.
    if (phaseBit != PhaseScene || !loader_) return;
    if (loader_->Update()) {
        GetProcess()->Kill(1);
        // Returning here means the frame in which the script finished draws no sprites.
        return;
    }
    adv::CSpriteManager::Get().RenderFrame();
}

bool StartAdv(const char* file) {
    // A second call while a scene lives returns false and creates nothing.
    if (CTaskAdv::Current) return false;
    zql::schedule::CSchedule* sys = zql::schedule::FindSchedule("sys");
    if (!sys) return false;
    // Group 0: the process joins the group of the scene being updated.
    sys->CreateProcess("CTaskAdv", std::make_unique<CTaskAdv>(file ? file : ""), PhaseScene, 0, 0);
    return true;
}

bool IsAdvFinished() { return CTaskAdv::Current == nullptr; }

void EndAdv() {
    // Does nothing when no scene exists, or when the task is not yet attached to a process.
    if (CTaskAdv::Current && CTaskAdv::Current->GetProcess()) CTaskAdv::Current->GetProcess()->Kill(0);
}
