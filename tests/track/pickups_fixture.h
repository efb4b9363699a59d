#pragma once
// The runner with its physics body and "Player" trigger, an effect player with one burst in each
// pool, and item holders placed on a patch of the track.

#include "platform/engine/particles/particle_system.h"
#include "platform/engine/physics/capsule_collider.h"
#include "platform/engine/physics/layers.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/physics/sphere_collider.h"
#include "track/effects_manager.h"
#include "track/information_of_item.h"
#include "track/particle_playing.h"
#include "track_fixture.h"

class PickupsFixture : public TrackFixture {
protected:
    PickupsFixture() {
        engine::Layers::setLayerName(8, "TKR-Hero");
        auto& body = runner->addComponent<engine::Rigidbody>();
        body.setIsKinematic(true);
        body.setUseGravity(false);
        auto& capsule = runner->addComponent<engine::CapsuleCollider>();
        capsule.setRadius(0.3f);
        capsule.setHeight(0.7f);
        runner->setLayer(engine::Layers::nameToLayer("TKR-Hero"));
        engine::GameObject& sense = rt.createObject("Sense", &runner->transform());
        sense.setTag("Player");
        playerTrigger = &sense.addComponent<engine::SphereCollider>();
        playerTrigger->setIsTrigger(true);
        playerTrigger->setRadius(0.5f);

        rt.beginCreationBatch();  // bursts wake with their settings in place
        engine::GameObject& pools = rt.createObject("Effects");
        effects = &pools.addComponent<EffectsManager>();
        spawnBurst = burst("Spawn", pools).getComponent<engine::ParticleSystem>();
        effects->listPerSpawnCoins.emplace_back(&spawnBurst->gameObject());
        effects->listPerEatCoins.emplace_back(&burst("EatCoin", pools));
        effects->listPerEatApples.emplace_back(&burst("EatApple", pools));
        rt.endCreationBatch();
        GameConstantValues::EffectsManager = effects;

        root = &rt.createObject("Track");
        patch = &rt.createObject("Patch", &root->transform());

        InformationOfItem::OnCollectCoin.add(this, [this] { ++coins; });
        InformationOfItem::OnCollectApple.add(this, [this] { ++apples; });
        InformationOfItem::OnCollectCarrot.add(this, [this] { ++carrots; });
    }
    ~PickupsFixture() override {
        InformationOfItem::OnCollectCoin.removeAll(this);
        InformationOfItem::OnCollectApple.removeAll(this);
        InformationOfItem::OnCollectCarrot.removeAll(this);
    }

    // A burst whose one child holds a short particle system; the appearance burst is that child.
    engine::GameObject& burst(const std::string& name, engine::GameObject& parent) {
        engine::GameObject& b = rt.createObject(name, &parent.transform());
        if (name != "Spawn") b.addComponent<ParticlePlaying>();
        auto& ps = rt.createObject("Particles", &b.transform()).addComponent<engine::ParticleSystem>();
        ps.playOnAwake = false;
        ps.loop = false;
        ps.duration = 0.3f;
        if (name == "Spawn") return ps.gameObject();
        return b;
    }

    // A holder at local z on the patch, with a trigger volume and its visible pickup (hidden until
    // revealed, as placed in the scene).
    InformationOfItem& item(TypeItems type, engine::vec3 local) {
        rt.beginCreationBatch();
        engine::GameObject& holder = rt.createObject("Item", &patch->transform());
        holder.transform().setLocalPosition(local);
        auto& volume = holder.addComponent<engine::SphereCollider>();
        volume.setIsTrigger(true);
        volume.setRadius(0.4f);
        engine::GameObject& mesh = rt.createObject("Mesh", &holder.transform());
        mesh.setActive(false);
        auto& info = holder.addComponent<InformationOfItem>();
        info.typeItem = type;
        info.meshShow = &mesh;
        rt.endCreationBatch();
        return info;
    }
    static bool shown(const InformationOfItem& info) {
        return info.transform().child(0)->gameObject().activeSelf();
    }

    engine::SphereCollider* playerTrigger = nullptr;
    EffectsManager* effects = nullptr;
    engine::ParticleSystem* spawnBurst = nullptr;
    engine::GameObject* patch = nullptr;
    int coins = 0, apples = 0, carrots = 0;
};
