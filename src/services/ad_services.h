#pragma once
// The whole ad layer on one object that lives across scene loads: the remote configuration
// holder, the connectivity check, both mediations, the Admob and Applovin adapters and the
// interstitial caller the holder forwards requests to. Call it inside the scene's creation batch
// and set the holder's scene values before the batch closes.

namespace engine {
class GameObject;
}
class AssignAdIds_ZOR;

AssignAdIds_ZOR& AddAdServices(engine::GameObject& object);
