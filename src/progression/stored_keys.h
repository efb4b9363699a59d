#pragma once
// Every name the game keeps in stored settings, in one place. Family keys are a fixed prefix
// followed by a whole number in decimal ("Unicorn" + 3 is "Unicorn3"); FamilyKey builds one on
// the stack so hot paths never allocate for it.

#include <charconv>
#include <string_view>

class StoredKeys {
public:
    StoredKeys() = delete;

    // Currencies and score.
    static constexpr std::string_view TotalCoins = "TotalCoins";
    static constexpr std::string_view TotalCarrots = "TotalCarrots";
    static constexpr std::string_view TotalApples = "TotalApples";
    static constexpr std::string_view BestScore = "BestScore";

    // Unicorns and the unicorn progress bar.
    static constexpr std::string_view Unicorn = "Unicorn";  // + unicorn index
    static constexpr std::string_view LastSelected = "LastSelected";
    static constexpr std::string_view FirstUnlocked = "FirstUnlocked";
    static constexpr std::string_view Progress = "Progress";

    // Upgrades.
    static constexpr std::string_view MagnetPower = "MagnetPower";  // also a family: + player id
    static constexpr std::string_view ScorePower = "ScorePower";
    static constexpr std::string_view MagnetUp = "MagnetUp";
    static constexpr std::string_view ScoreUp = "ScoreUp";

    // Tutorial.
    static constexpr std::string_view Tutorial = "Tutorial";
    static constexpr std::string_view TutorialStep = "TutorialStep";

    // Settings, consent and menu pop-ups.
    static constexpr std::string_view Audio = "Audio";
    static constexpr std::string_view Policy = "Policy";
    static constexpr std::string_view PrivacyAccept = "PrivacyAccept";
    static constexpr std::string_view RateUs = "RateUs";
    static constexpr std::string_view RendomPopUp = "RendomPopUp";

    // Daily reward.
    static constexpr std::string_view Day = "Day";  // + day number 1..7
    static constexpr std::string_view RewardCollected = "RewardCollected";
    static constexpr std::string_view DailyBonus = "DailyBonus";

    // Achievements (families take the achievement id).
    static constexpr std::string_view Indexes = "Indexes";
    static constexpr std::string_view RefreshTime = "RefreshTime";
    static constexpr std::string_view IsActivated = "isActivated";
    static constexpr std::string_view AchievmentProgress = "Progress";
    static constexpr std::string_view DateTime = "DateTime";
    static constexpr std::string_view String = "String";
};

// A family key: prefix followed by a number, e.g. FamilyKey(StoredKeys::Day, 3) is "Day3".
class FamilyKey {
public:
    FamilyKey(std::string_view prefix, int number) {
        const size_t n = prefix.size() < kPrefixMax ? prefix.size() : kPrefixMax;
        prefix.copy(buffer_, n);
        const auto result = std::to_chars(buffer_ + n, buffer_ + sizeof buffer_, number);
        length_ = size_t(result.ptr - buffer_);
    }
    std::string_view view() const { return {buffer_, length_}; }
    operator std::string_view() const { return view(); }

private:
    static constexpr size_t kPrefixMax = 24;
    char buffer_[kPrefixMax + 12];
    size_t length_ = 0;
};
