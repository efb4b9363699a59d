/*
 * Keeps one goal running out of an offer of three and redraws that offer by the clock.
 * LoadAllAchievments restores a goal still marked active or, failing that, a saved or newly drawn
 * offer; LoadAchiement picks from it and StartAchiement stores the start and begins the countdown.
 * Progress arrives through Report, and ClaimNow pays, clears the goal and draws again.
 * CurrentAchievment and the stored records are the state these steps share, so a goal must be
 * picked before it starts and accomplished before it is claimed. A second countdown follows the
 * stored refresh stamp.
 */
#include "progression/achievement_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/clock/time_stamp.h"
#include "platform/engine/log.h"
#include "platform/engine/random_streams.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "platform/settings/settings.h"
#include "progression/panel_tools.h"
#include "progression/stored_keys.h"
#include "services/reward_video_ad_caller_zor.h"

namespace {

using Sound = SoundTypeClass::SoundType;

// SetBothLabels compares its text with these two constants to choose the caption, so a new wording
// belongs here, not at the callers.
constexpr std::string_view kClaim = "Claim";
constexpr std::string_view kIdle = "Achievement";
constexpr int64_t kRefreshHorizonSeconds = 365LL * 24 * 3600;
// Guards the restart in LoadAllAchievments; the draw, ParseOfferedIndexes and LoadAchiement have
// the three written in, so another number needs changes there too.
constexpr size_t kOffered = 3;

}  // namespace

AchievementManager::AchievementManager() {
    method<&AchievementManager::ShowAchiementBox>("ShowAchiementBox");
    method<&AchievementManager::StartAchiement>("StartAchiement");
    method<&AchievementManager::ClaimNow>("ClaimNow");
}

// kNone (-1) and positions past the end give nullptr, so callers test only the result. The pointer
// leads into allAchievments and does not outlast a resize of that list.
Achievment* AchievementManager::At(int position) {
    return position >= 0 && position < int(allAchievments.size()) ? &allAchievments[size_t(position)] : nullptr;
}

Achievment* AchievementManager::Current() { return At(CurrentAchievment); }

// OnDisable leaves instance set, so progress still counts while the manager is inactive.
void AchievementManager::Report(int amount, Achievment::AchievmentType type) {
    if (instance) instance->ReportProgress(amount, type);
}

// ---- life ----------------------------------------------------------------------------------

void AchievementManager::Awake() {
    LoadAllAchievments();
    CheckForRefreshTime();
}

void AchievementManager::OnEnable() {
    instance = this;
    SetPlay(false);
    startCoroutine(CheckForAnimation());
    doubleToken_ = RewardVideoAdCaller_ZOR::OnDoubleReward.add(this, [this] { DoubleReward(); });
    refreshToken_ = RewardVideoAdCaller_ZOR::OnRefreshNow.add(this, [this] { RefreshAfterVideo(); });
    // Skipped the first time, when LoadAllAchievments in Awake has already started the countdown
    // of a running goal.
    if (enabledBefore_) ResumeCountdown();
    enabledBefore_ = true;
}

void AchievementManager::OnDisable() {
    RewardVideoAdCaller_ZOR::OnDoubleReward.remove(doubleToken_);
    RewardVideoAdCaller_ZOR::OnRefreshNow.remove(refreshToken_);
    // HandAnimation may be cut off before it hides the hand, and since once stays true no later
    // hint would do it.
    if (IsShown(HandObject)) HandObject->setActive(false);
}

void AchievementManager::OnDestroy() {
    selectedAchiements.clear();
    FinalAchiements.clear();
    // Another manager may have taken over instance by now, and its entry must stay.
    if (instance.get() == this) instance.reset();
}

// Deactivation stops the countdowns; coming back picks the running one up from the clock.
void AchievementManager::ResumeCountdown() {
    Achievment* current = Current();
    if (current && current->IsActive()) FormatString(current->GetRemainingTimeInSeconds());
}

// ---- labels and hints ----------------------------------------------------------------------

void AchievementManager::SetBothLabels(std::string_view text) {
    SetLabel(RemainingTime, text);
    SetLabel(TimeInBox, text);
    SetLabel(RemainingCaption, text == kIdle ? "No goal running" : text == kClaim ? "Goal reached" : "Goal ends in");
}

void AchievementManager::SetPlay(bool value) {
    if (ImageToMove) ImageToMove->setBool("Play", value);
}

void AchievementManager::StartHandHint() {
    // Out of sight (a goal lost during a run, the goals button hidden during the tutorial), the
    // hint waits until the button it points at shows.
    if (once || !gameObject().activeInHierarchy()) return;
    if (ImageToMove && !ImageToMove->gameObject().activeInHierarchy()) return;
    once = true;
    startCoroutine(HandAnimation());
}

// OnEnable switches the Play animation off; two seconds later this turns it back on for a goal
// waiting to be claimed. With no goal it retries the hand hint, which StartHandHint may have held
// back while out of sight.
engine::Routine<> AchievementManager::CheckForAnimation() {
    co_await engine::WaitForSecondsRealtime(2);
    Achievment* current = Current();
    if (current && current->IsAccomplished()) SetPlay(true);
    if (!current) StartHandHint();
}

engine::Routine<> AchievementManager::HandAnimation() {
    SetPlay(false);
    co_await engine::WaitForSecondsRealtime(0.5f);
    co_await engine::NextFrame{};
    ShowObject(HandObject, true, "hand hint");
    if (ImageToMove) ImageToMove->setBool("Hand", true);
    co_await engine::WaitForSecondsRealtime(5);
    ShowObject(HandObject, false, "hand hint");
    if (ImageToMove) ImageToMove->setBool("Hand", false);
}

// ---- the offer -----------------------------------------------------------------------------

void AchievementManager::LoadAllAchievments() {
    // The first goal marked active decides. With time left its countdown resumes; accomplished, it
    // waits for the claim even past its deadline; otherwise it expires and the offer below is
    // loaded.
    for (size_t i = 0; i < allAchievments.size(); ++i) {
        Achievment& a = allAchievments[i];
        if (!a.IsActive()) continue;
        CurrentAchievment = int(i);
        PapulateCurrentAchievment(a);
        const int remaining = a.GetRemainingTimeInSeconds();
        if (remaining > 0) {
            FormatString(remaining);
            return;
        }
        const bool accomplished = a.IsAccomplished();
        if (accomplished) {
            SetBothLabels(kClaim);
            SetPlay(true);
            engine::log("Tring to play Animation ");
        }
        FormatString(0);
        if (accomplished) return;
        ExpireCurrent();
        break;
    }

    SetBothLabels(kIdle);
    selectedAchiements.clear();
    FinalAchiements.clear();
    // A saved offer is taken as it stands, so loading again does not reshuffle the goals.
    if (IfAlreadyLoaded()) return;

    for (size_t i = 0; i < allAchievments.size(); ++i)
        if (!allAchievments[i].IsAccomplished()) selectedAchiements.push_back(int(i));
    const int n = int(selectedAchiements.size());

    if (n >= 4) {
        // A stream of its own: which goals a seed offers does not move when a sound draws numbers.
        engine::Random& random = runtime().system<engine::RandomStreams>().stream("goals");
        const int a = random.range(0, n);
        int b = random.range(0, n);
        while (b == a) b = random.range(0, n);
        int c = random.range(0, n);
        while (c == a || c == b) c = random.range(0, n);
        // The picks index the candidates, not the full list. With candidates 1, 4, 5, 7 and picks
        // 2, 0, 3 the offer is 5, 1, 7, saved as "5,1,7".
        for (int pick : {a, b, c}) FinalAchiements.push_back(selectedAchiements[size_t(pick)]);
        std::string saved;
        for (int position : FinalAchiements) {
            if (!saved.empty()) saved += ',';
            saved += std::to_string(position);
        }
        platform::Settings::current().setString(StoredKeys::Indexes, saved);
        FillTabs();
    } else if (n == 3) {
        // Three candidates leave nothing to draw: the same three come out at the next load, so
        // they are not saved.
        FinalAchiements = selectedAchiements;
        FillTabs();
    } else if (CurrentAchievment == kNone) {
        if (allAchievments.size() < kOffered) {
            engine::log("Achievements need at least ", kOffered, " definitions, there are ", allAchievments.size());
            return;
        }
        // Too few goals are left, so all records start over and ResetPanel calls
        // LoadAllAchievments again. With targets above zero that pass finds the whole list open;
        // the size check above keeps a shorter list from recursing without end.
        for (Achievment& a : allAchievments) a.ResetAchievment();
        ResetPanel();
    }
}

// Time ran out before the target was reached: the record starts over.
void AchievementManager::ExpireCurrent() {
    SetBothLabels(kIdle);
    if (Achievment* current = Current()) current->ResetAchievment();
    CurrentAchievment = kNone;
    StartHandHint();
}

// Reads one number per round and checks it before storing it. For "5,1,7" the loop breaks with
// parts at 2, as the last round skips the increment, hence the parts + 1 below. "5,1" fails that
// test, a fourth number is refused before it could be written past the array, and "5,,7", "5, 1,7"
// or a position outside the list is refused as well.
std::optional<std::array<int, 3>> ParseOfferedIndexes(std::string_view saved, size_t listSize) {
    std::array<int, 3> positions{};
    size_t parts = 0;
    for (size_t start = 0;; ++parts) {
        const size_t comma = saved.find(',', start);
        const size_t end = comma == std::string_view::npos ? saved.size() : comma;
        const char* first = saved.data() + start;
        const char* last = saved.data() + end;
        int value = 0;
        const auto result = std::from_chars(first, last, value);
        if (parts == positions.size() || first == last || result.ec != std::errc() || result.ptr != last ||
            value < 0 || size_t(value) >= listSize)
            return std::nullopt;
        positions[parts] = value;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (parts + 1 != positions.size()) return std::nullopt;
    return positions;
}

// Returns false both when nothing is saved and when the text does not parse; either way
// LoadAllAchievments goes on to draw. FinalAchiements is touched only after the whole text has
// passed.
bool AchievementManager::IfAlreadyLoaded() {
    const std::string saved = platform::Settings::current().getString(StoredKeys::Indexes);
    if (saved.empty()) return false;
    const auto reject = [&saved] {
        engine::log("Saved achievement offer \"", saved, "\" does not fit the list of achievements: drawing anew");
        return false;
    };
    const auto positions = ParseOfferedIndexes(saved, allAchievments.size());
    if (!positions) return reject();
    FinalAchiements.assign(positions->begin(), positions->end());
    FillTabs();
    return true;
}

void AchievementManager::FillTabs() {
    for (size_t k = 0; k < AchievmentTabs.size() && k < FinalAchiements.size(); ++k)
        if (Achievment* a = At(FinalAchiements[k])) AchievmentTabs[k].ShowDefinition(*a);
}

void AchievementManager::PapulateCurrentAchievment(Achievment& a) {
    SingleBox.ShowDefinition(a);
    SingleBox.ShowProgress(a.GetCurrentProgress(), a.AchievmentTarget);
}

// ---- the achievement countdown -------------------------------------------------------------

void AchievementManager::FormatString(int seconds) {
    Achievment* current = Current();
    if (!current) return;
    // An accomplished goal gets a countdown of zero, which leaves it to SetTimer to put up the
    // claim labels one second later.
    if (current->IsAccomplished()) {
        StartCountdown(0);
        return;
    }
    SetBothLabels(platform::remainingTimeText(seconds));
    StartCountdown(seconds);
}

void AchievementManager::StartCountdown(int seconds) {
    // The old countdown must end first, or two would write the same labels and either could expire
    // the goal.
    StopCountdown();
    countdown_ = startCoroutine(SetTimer(seconds));
}

void AchievementManager::StopCountdown() {
    if (countdown_) stopCoroutine(countdown_);
    countdown_ = {};
}

// Waits before it counts, since FormatString has already shown the starting value: from 3 the
// labels go to 2, then 1, and the next second ends the goal as claimable or expired. A goal
// accomplished on the way sets seconds to 0, so the next round takes the ending branch. If the
// goal has gone meanwhile, the labels are left alone.
engine::Routine<> AchievementManager::SetTimer(int seconds) {
    for (;;) {
        co_await engine::WaitForSecondsRealtime(1);
        seconds -= 1;
        Achievment* current = Current();
        if (seconds > 0) {
            if (!current) co_return;
            if (current->IsAccomplished())
                seconds = 0;
            else
                SetBothLabels(platform::remainingTimeText(seconds));
            continue;
        }
        if (current && current->IsAccomplished()) {
            SetBothLabels(kClaim);
            SetPlay(true);
            engine::log("Tring to play Animation in set timer ");
        } else if (current) {
            ExpireCurrent();
        }
        engine::log("Deactivate this ahiement ");
        co_return;
    }
}

// ---- progress and the controls -------------------------------------------------------------

void AchievementManager::ReportProgress(int amount, Achievment::AchievmentType type) {
    Achievment* current = Current();
    // A goal picked but not started is not active and gathers nothing; an accomplished one takes
    // no more, so the claim is announced once here.
    if (!current || current->achievmentType != type || !current->IsActive() || current->IsAccomplished()) return;
    // Past its deadline a goal is lost, wherever the player is when the time ran out.
    if (current->TimeIsUp()) {
        engine::log("Achievement time is up: progress not counted");
        StopCountdown();
        ExpireCurrent();
        return;
    }
    current->ReportProgress(amount);
    PapulateCurrentAchievment(*current);
    if (!current->IsAccomplished()) return;
    engine::log("Achievment Done go for claim ");
    StopCountdown();
    SetBothLabels(kClaim);
    SetPlay(true);
    engine::log("Tring to play Animation in report progress ");
}

void AchievementManager::ShowAchiementBox() {
    Achievment* current = Current();
    if (!current) {
        ShowObject(AchievmentBox, false, "running-achievement box");
        ShowObject(ClaimBox, false, "claim box");
        // May redraw the offer, so it runs before the offer box is shown.
        CheckForRefreshTime();
        ShowRefreshText(true);
        ShowObject(BigAchievmentBox, true, "achievement offer box");
    } else if (current->IsAccomplished()) {
        ShowClaimBox();
    } else {
        PapulateCurrentAchievment(*current);
        ShowObject(AchievmentBox, true, "running-achievement box");
    }
    PlayMenuSound(Sound::Click);
}

void AchievementManager::LoadAchiement(int index) {
    // The first pick holds until RefreshAchiements sets the index back to kNoneSelected. The index
    // counts within the offer: with 5, 1, 7 offered, index 2 makes 7 the current goal. Nothing is
    // stored until StartAchiement.
    if (SelectedAchievmentIndex == kNoneSelected && !FinalAchiements.empty() && index >= 0 && index <= 2 &&
        index < int(FinalAchiements.size())) {
        SelectedAchievmentIndex = index;
        CurrentAchievment = FinalAchiements[size_t(index)];
    }
    engine::log("SelectedAchievmentIndex : ", SelectedAchievmentIndex);
}

void AchievementManager::StartAchiement() {
    Achievment* current = Current();
    if (SelectedAchievmentIndex == kNoneSelected || !current || current->IsActive()) return;
    // Must come before the countdown: it records the start time the remaining seconds are counted
    // from and zeroes the progress FormatString tests.
    current->StartAchievment();
    FormatString(current->GetRemainingTimeInSeconds());
    PapulateCurrentAchievment(*current);
    ShowObject(BigAchievmentBox, false, "achievement offer box");
    ShowRefreshText(false);
    platform::Settings::current().setString(StoredKeys::Indexes, "");
    engine::log("Achievment started with ID ", current->AchievmentID);
}

void AchievementManager::ShowClaimBox() {
    Achievment* current = Current();
    if (!current) {
        engine::log("No achievement to claim");
        return;
    }
    ClaimBoxData.ShowDefinition(*current);
    ClaimBoxData.ShowDoubled(*current);
    ShowObject(AchievmentBox, false, "running-achievement box");
    ShowObject(ClaimBox, true, "claim box");
}

void AchievementManager::DoubleReward() {
    PlayMenuSound(Sound::achievment);
    Achievment* current = Current();
    if (!current) {
        engine::log("Double reward with no achievement to double");
        return;
    }
    // Doubles the definition itself, because ClaimNow pays from these fields. A further call would
    // double again, 50 coins to 100 and then 200, so the video button is disabled below.
    current->CoinsReward *= 2;
    current->AppleReward *= 2;
    current->CarrotReward *= 2;
    ShowClaimBox();
    if (!VideoAd) {
        engine::log("Achievements have no double-reward video button");
        return;
    }
    if (auto* animator = VideoAd->gameObject().getComponent<engine::Animator>()) animator->speed = 0;
    VideoAd->transform().setLocalScale({0.5f, 0.5f, 0.5f});
    VideoAd->setInteractable(false);
}

void AchievementManager::ClaimNow() {
    PlayMenuSound(Sound::achievment);
    SetPlay(false);
    if (ImageToMove) ImageToMove->setBool("Hand", false);
    Achievment* current = Current();
    if (!current || !current->IsAccomplished()) {
        engine::log("Nothing accomplished to claim");
        return;
    }
    if (!OnAddReward.empty()) OnAddReward.raise(current->CoinsReward, current->CarrotReward, current->AppleReward);
    // Clears the active mark before the refresh; otherwise LoadAllAchievments would find this goal
    // again and offer it for a second claim. The reward is raised earlier still, while current is
    // the goal being paid.
    current->ClaimReward();
    RefreshAchiements();
    RestartRefreshTime();
    ShowAchiementBox();
}

// ---- redraws -------------------------------------------------------------------------------

void AchievementManager::RefreshAchiements() {
    CurrentAchievment = kNone;
    SelectedAchievmentIndex = kNoneSelected;
    selectedAchiements.clear();
    FinalAchiements.clear();
    SetBothLabels(kIdle);
    if (VideoAd) VideoAd->setInteractable(true);
    platform::Settings::current().setString(StoredKeys::Indexes, "");
    LoadAllAchievments();
}

void AchievementManager::ResetPanel() {
    SetBothLabels(kIdle);
    if (VideoAd) VideoAd->setInteractable(true);
    LoadAllAchievments();
}

// Zero or less means the offer is due. With 24 hours and 3600 seconds gone it gives 86400 - 3600 =
// 82800; an hour too late it gives -3600. More than 365 days after the stamp it is due whatever
// the period.
int AchievementManager::RemainingRefreshTime() const {
    const std::string stamp =
        platform::Settings::current().getString(StoredKeys::RefreshTime, platform::kDefaultTimeStampText);
    const int64_t elapsed = platform::elapsedSecondsSince(platform::parseTimeStamp(stamp));
    if (elapsed > kRefreshHorizonSeconds) return 0;
    // A clock set far back lengthens the wait; the count is held inside an int.
    return int(std::clamp(std::floor(double(TimeToRefreshinHours) * 3600 - double(elapsed)), -2e9, 2e9));
}

void AchievementManager::RestartRefreshTime() {
    platform::Settings::current().setString(StoredKeys::RefreshTime, platform::nowTimeStampText());
    CheckForRefreshTime();
}

// The first pass redraws a due offer and stamps the present time; the second then finds time left
// and returns. With a period of zero or less the second pass is due again, and redrawn ends the
// loop there.
void AchievementManager::CheckForRefreshTime() {
    for (bool redrawn = false;; redrawn = true) {
        const int remaining = RemainingRefreshTime();
        currentRefreshTime = remaining;
        if (remaining > 0) {
            TimeFormat(remaining);
            return;
        }
        if (redrawn) {
            engine::log("Achievement refresh period is not positive (", TimeToRefreshinHours, " h): no countdown");
            return;
        }
        TimeFormat(0);
        RefreshAchiements();
        platform::Settings::current().setString(StoredKeys::RefreshTime, platform::nowTimeStampText());
        TimeFormat(RemainingRefreshTime());
        ShowRefreshText(true);
    }
}

void AchievementManager::TimeFormat(int seconds) { SetLabel(RefreshTime, platform::remainingTimeText(seconds)); }

void AchievementManager::ShowRefreshText(bool start) {
    if (refreshCountdown_) stopCoroutine(refreshCountdown_);
    refreshCountdown_ = {};
    if (start) refreshCountdown_ = startCoroutine(RefreshTimer());
}

// Takes the time from the stored stamp on each round instead of counting by itself, so late
// wake-ups do not add up. It shows one second less than is left: 82800 reads as 82799, 1 reads as
// 0, and at 0 the redraw follows.
engine::Routine<> AchievementManager::RefreshTimer() {
    for (int n = RemainingRefreshTime();; n = RemainingRefreshTime()) {
        n -= 1;
        if (n < 0) {
            TimeFormat(0);
            CheckForRefreshTime();
            // The redraw has started a new RefreshTimer through ShowRefreshText, so this one must
            // not go on beside it.
            co_return;
        }
        TimeFormat(n);
        co_await engine::WaitForSecondsRealtime(1);
    }
}

// Stamps the new period before redrawing, so that the refresh check finds time left and does not
// draw a second offer of its own.
void AchievementManager::RefreshAfterVideo() {
    ShowRefreshText(false);
    RestartRefreshTime();
    RefreshAchiements();
    CheckForRefreshTime();
    ShowRefreshText(true);
}
