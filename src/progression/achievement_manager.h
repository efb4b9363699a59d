#pragma once
// The time-limited achievements: three offered at a time from those not yet accomplished, one
// started and counted down in real time (also while the game is closed), progress reported from
// gameplay, and a claim that pays coins, carrots and apples (doubled by a video if wished). The
// offer is redrawn every TimeToRefreshinHours hours, after a claim and after the refresh video.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "progression/achievment.h"
#include "progression/ui_data_for_achievment.h"

// The stored offer ("Indexes"): exactly three decimal positions into a list of `listSize`
// achievements, joined by commas with nothing else; nothing for any other text.
std::optional<std::array<int, 3>> ParseOfferedIndexes(std::string_view saved, size_t listSize);

class AchievementManager : public engine::Cloneable<AchievementManager> {
public:
    using AddReward = engine::Event<int, int, int>;  // coins, carrots, apples

    static constexpr int kNoneSelected = -99;
    static constexpr int kNone = -1;

    // The live manager (set when it becomes active).
    static engine::Ref<AchievementManager> instance;
    // The hand hint has been shown in this app run.
    static inline bool once = false;
    static inline AddReward OnAddReward;

    AchievementManager();

    std::vector<Achievment> allAchievments;
    // The candidates of the last draw and the three offered, as positions in allAchievments.
    std::vector<int> selectedAchiements;
    std::vector<int> FinalAchiements;
    engine::Ref<engine::Text> RemainingTime;
    engine::Ref<engine::Text> TimeInBox;
    // The front page's caption over RemainingTime: what that label shows now.
    engine::Ref<engine::Text> RemainingCaption;
    engine::Ref<engine::Text> RefreshTime;
    int SelectedAchievmentIndex = kNoneSelected;
    UIDataForAchievment SingleBox;
    UIDataForAchievment ClaimBoxData;
    std::vector<UIDataForAchievment> AchievmentTabs;
    engine::Ref<engine::GameObject> AchievmentBox;
    engine::Ref<engine::GameObject> BigAchievmentBox;
    engine::Ref<engine::GameObject> ClaimBox;
    engine::Ref<engine::GameObject> HandObject;
    engine::Ref<engine::Button> VideoAd;
    engine::Ref<engine::Animator> ImageToMove;
    float TimeToRefreshinHours = 24;
    int currentRefreshTime = 0;
    // Position in allAchievments of the achievement running, waiting to be claimed, or picked
    // and not yet started; kNone otherwise.
    int CurrentAchievment = kNone;

    // The achievement CurrentAchievment names, or nullptr.
    Achievment* Current();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Gameplay reports progress here.
    void ReportProgress(int amount, Achievment::AchievmentType type);
    // The same through the live manager; dropped while there is none.
    static void Report(int amount, Achievment::AchievmentType type);

    // Controls.
    void ShowAchiementBox();
    void LoadAchiement(int index);
    void StartAchiement();
    void ClaimNow();

    // Rewarded-video handlers.
    void DoubleReward();
    void RefreshAfterVideo();

    void LoadAllAchievments();
    bool IfAlreadyLoaded();
    void PapulateCurrentAchievment(Achievment& a);
    void FormatString(int seconds);
    void ShowClaimBox();
    void ResetPanel();
    void RefreshAchiements();
    void CheckForRefreshTime();
    void RestartRefreshTime();
    int RemainingRefreshTime() const;
    void TimeFormat(int seconds);
    void ShowRefreshText(bool start);

    engine::Routine<> SetTimer(int seconds);
    engine::Routine<> RefreshTimer();
    engine::Routine<> CheckForAnimation();
    engine::Routine<> HandAnimation();

private:
    void SetBothLabels(std::string_view text);
    void SetPlay(bool value);
    void ExpireCurrent();
    void FillTabs();
    void StopCountdown();
    void StartCountdown(int seconds);
    void StartHandHint();
    void ResumeCountdown();
    Achievment* At(int position);

    engine::RoutineHandle countdown_;
    engine::RoutineHandle refreshCountdown_;
    uint64_t doubleToken_ = 0;
    uint64_t refreshToken_ = 0;
    bool enabledBefore_ = false;
};

inline engine::Ref<AchievementManager> AchievementManager::instance;
