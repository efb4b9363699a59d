#pragma once
// A small track scene built in code: a runtime, a runner transform the run state points at, and a
// track root with patches (hurdles, collectibles and filler children) for the pool to lay out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/runtime.h"
#include "platform/engine/stepping.h"
#include "platform/settings/settings.h"
#include "run/game_constant_values.h"
#include "track/patch_detailing.h"
#include "track/pool_terrian.h"

class TrackFixture : public ::testing::Test {
protected:
    TrackFixture() {
        GameConstantValues::ResetToInitialValues();
        GameConstantValues::IsToturial = false;
        platform::Settings::current().deleteAll();
        runner = &rt.createObject("Runner");
        GameConstantValues::PlayerTrans = &runner->transform();
    }
    ~TrackFixture() override {
        GameConstantValues::ResetToInitialValues();
        platform::Settings::current().deleteAll();
    }

    // A patch of `length` under `parent` with its hurdles, collectibles and filler children.
    PatchDetailing& makePatch(const std::string& name, float length, engine::Transform* parent) {
        engine::GameObject& patch = rt.createObject(name, parent);
        auto& details = patch.addComponent<PatchDetailing>();
        details.PatchLength = length;
        details.Hurdles = &rt.createObject("Hurdles", &patch.transform());
        details.CoinsData = &rt.createObject("Coins", &patch.transform());
        details.MissingWoods = &rt.createObject("MissingWoods", &patch.transform());
        details.MissingWoods->setActive(false);
        details.isMissingWoods = true;
        return details;
    }

    // A track root carrying a pool with one set per entry of `sets` (its type and patch lengths).
    struct SetSpec {
        PoolTerrian::PatchType type;
        std::vector<float> lengths;
    };
    PoolTerrian& makePool(const std::vector<SetSpec>& sets, std::vector<PoolTerrian::PatchType> sequence) {
        root = &rt.createObject("Track");
        PoolTerrian& pool = root->addComponent<PoolTerrian>();
        for (const SetSpec& spec : sets) {
            PoolTerrian::PatchInfo info;
            info.type = spec.type;
            for (size_t i = 0; i < spec.lengths.size(); ++i) {
                const std::string name = std::to_string(int(spec.type)) + "-" + std::to_string(i);
                info.ObjectsLists.emplace_back(&makePatch(name, spec.lengths[i], &root->transform()).gameObject());
            }
            pool.patches.push_back(info);
        }
        pool.Sequence = std::move(sequence);
        return pool;
    }

    engine::Runtime rt;
    engine::GameObject* runner = nullptr;
    engine::GameObject* root = nullptr;
};
