#pragma once
// The bend of the curved world: distant geometry is drawn bent sideways (XBend) and downward
// (YBend), with the bend starting further away by the biases (XBias, YBias). The game writes
// these amounts; the renderer reads them each frame.

#include "platform/engine/component.h"

namespace engine {

// How strongly a bend amount of 1 bends a vertex 1 unit past its bias (units per unit²): a point
// d units past the bias is drawn moved by amount × d² × kBendScale.
inline constexpr float kBendScale = 0.001f;

class CurvedWorldController : public Cloneable<CurvedWorldController> {
public:
    float XBend = 0;
    float YBend = 0;
    float XBias = 0;
    float YBias = 0;
};

}  // namespace engine
