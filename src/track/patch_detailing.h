#pragma once
// One terrain patch of the track: its length and the children that hold its hurdles, its
// collectibles and the filler shown once the hurdles are cleared after a continue.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

class PatchDetailing : public engine::Cloneable<PatchDetailing> {
public:
    std::string PatchCode = "001";
    float PatchLength = 190;
    engine::Ref<engine::GameObject> Hurdles;
    engine::Ref<engine::GameObject> CoinsData;
    engine::Ref<engine::GameObject> MissingWoods;
    bool isMissingWoods = false;

    // Arms the patch for a new pass: hurdles and collectibles shown (hidden on the tutorial),
    // filler hidden.
    void CallStart();
    void HurdlesStatus(bool flag);
    void CoinsStatus(bool flag);

    // Puts every object of the patch back as it was before its first layout: active or not, and
    // where it sat. A pass switches things off at any depth (a mover behind the runner, a taken
    // pickup) and moves others (a collapsed road section); the pool calls this on the inactive
    // patch before laying it out again, so each pass starts as the first one did.
    void RestoreContent();

    // Records the content as built, before anything in it has run: the scene builder calls it once
    // the patch is complete, so laying the patch out allocates nothing; else its first Awake does.
    void RecordContent();
    void Awake() override;

private:
    struct Piece {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::Transform> parent;
        bool active;
        engine::vec3 position;
        engine::quat rotation;
    };
    void record(engine::Transform& node);

    std::vector<Piece> content_;
};
