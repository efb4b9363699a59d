/*
 * Numbers the sounds from 0 to 29 without gaps, so that a value can serve directly as an array
 * index. SoundManager sizes its request counters by SoundTypeCount, and Name picks its text by the
 * same value. Adding an identifier therefore means taking the next number, raising the count and
 * adding the name at the matching position.
 */
#pragma once
// The identifiers every sound of the game is requested by.

class SoundTypeClass {
public:
    enum class SoundType : int {
        Coins = 0,
        Magnet = 1,
        Hurdle = 2,
        Train = 3,
        Car = 4,
        MovingWood = 5,
        Apple = 6,
        ScoreBoster = 7,
        left = 8,
        right = 9,
        up = 10,
        down = 11,
        speedUpgrade = 12,
        hurdleDown = 13,
        hurdleBreak = 14,
        reborn = 15,
        digingUnicorn = 16,
        achievment = 17,
        Reward = 18,
        HighScoreGameplay = 19,
        TapToPlay = 20,
        Purchased = 21,
        bubbleSound = 22,
        Click = 23,
        Dailogue = 24,
        GamePlay = 25,
        Menu = 26,
        LevelComplete = 27,
        Water = 28,
        BestScore = 29,
    };
    static constexpr int SoundTypeCount = 30;
    // The identifier's name as the sound table writes it ("Coins", "left"), or "" out of range.
    static constexpr const char* Name(SoundType type) {
        // Order must follow the enum: left is 8, so it is the ninth entry. Too many names fail to
        // compile, but a missing one leaves a null pointer at the end.
        constexpr const char* kNames[SoundTypeCount] = {
            "Coins", "Magnet", "Hurdle", "Train", "Car", "MovingWood", "Apple", "ScoreBoster", "left", "right",
            "up", "down", "speedUpgrade", "hurdleDown", "hurdleBreak", "reborn", "digingUnicorn", "achievment",
            "Reward", "HighScoreGameplay", "TapToPlay", "Purchased", "bubbleSound", "Click", "Dailogue", "GamePlay",
            "Menu", "LevelComplete", "Water", "BestScore"};
        return int(type) >= 0 && int(type) < SoundTypeCount ? kNames[int(type)] : "";
    }
};
