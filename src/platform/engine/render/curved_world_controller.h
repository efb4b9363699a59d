#pragma once
// The bend of the curved world: distant geometry is drawn bent sideways (XBend) and downward
// (YBend), with the bend starting further away by the biases (XBias, YBias). The game writes
// these amounts; the renderer reads them each frame.

#include "platform/engine/component.h"

namespace engine {

class CurvedWorldController : public Cloneable<CurvedWorldController> {
public:
    float XBend = 0;
    float YBend = 0;
    float XBias = 0;
    float YBias = 0;
};

}  // namespace engine
