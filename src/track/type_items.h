/*
 * Gives each kind an explicit number, so reordering the names changes nothing, while changing a
 * number alters what an int already holding it means.
 */
#pragma once
// The kinds of items placed on the track.

enum class TypeItems : int {
    coin = 0,
    Apple = 1,
    Carrot = 2,
    magnet = 3,
    jetpack = 4,
    trampoline = 5,
    xpoint = 6,
    hoverboard = 7,
    scoreBooster = 8,
    headStart = 9,
    mysteryBox = 10,
    hoverbike = 11,
    balloon = 12,
    missions = 13,
    challenge = 14,
    nextGate = 15,
    roadBonus = 16,
    boxBonus = 17,
    startTunner = 18,
    endTunner = 19,
    nextLevel = 20,
};
