#pragma once
// The progress view of the game-over panel: shows the unicorn the progress bar offers (the first
// one not owned, looked up again each time the view opens, so an offer bought meanwhile in the
// selection is never offered again; none once every unicorn is owned), animates the bar up to its
// value, and grants the offered unicorn once the player has filled the bar and watched the claim
// video. The offer shows on a preview of its own: the runner's coat is the ridden unicorn's.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/texture_2d.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/image.h"
#include "run/game_manger.h"

class UnlockUnicornAtProgress : public engine::Cloneable<UnlockUnicornAtProgress> {
public:
    // Unicorns the bar can offer: 1 to kLastOffered (unicorn 0 is never offered).
    static constexpr int kLastOffered = 11;

    engine::MaterialHandle UnicornMat;
    engine::MaterialHandle PlayerMat;
    engine::MaterialHandle PlayerMat1;
    std::vector<engine::TextureHandle> textures;
    engine::Ref<engine::Image> fillBar;
    engine::Ref<engine::GameObject> progressPanel;
    engine::Ref<GameManger> gameManager;
    engine::Ref<engine::GameObject> preview;  // shows UnicornMat; hidden while nothing is offered
    float FillValue = 0;

    void OnEnable() override;
    void OnDisable() override;

    // The claim video was watched.
    void ClaimAfterVideo();

    // "FirstUnlocked" = the first unicorn not owned, or 0 when every one is.
    void resetNextUnicorn();
    static bool HasOffer();
    void UpdatUnicorn();
    engine::Routine<> ShowProgress();

private:
    uint64_t claimToken_ = 0;
};
