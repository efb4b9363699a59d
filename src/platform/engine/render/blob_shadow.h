#pragma once
// A soft dark disc drawn on the ground under its object: full size and darkness while the object
// is at the ground, smaller and fainter as it rises, gone once it has sunk below the ground.

#include "platform/engine/component.h"

namespace engine {

class BlobShadow : public Cloneable<BlobShadow> {
public:
    float radius = 0.5f;      // on the ground, for an object standing on it
    float darkness = 0.45f;   // how much of the ground's light it takes away, 0..1
    float groundHeight = 0;   // the world height of the ground it falls on
    float fadeHeight = 3;     // how high above the ground it has faded out
};

}  // namespace engine
