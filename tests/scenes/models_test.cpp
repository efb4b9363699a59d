// The models of the built scene: every clip of the runner moves all four legs, the mane and the
// tail (a clip that left them out would freeze them in the last pose), the twelve unicorns' looks
// are told apart at a glance, and every hurdle and collectible is drawn with a sound mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "platform/engine/animation/animation.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/runtime.h"
#include "platform/settings/settings.h"
#include "progression/active_picked_unicorn.h"
#include "support/mesh_checks.h"
#include "support/real_game.h"
#include "track/information_of_item.h"

namespace {

class Models : public ::testing::Test {
protected:
    void SetUp() override { game.toMenu(); }
    testing_support::RealGame game;
};

TEST_F(Models, EveryRunnerClipMovesTheLegsManeAndTail) {
    engine::GameObject* runner = game.runtime().findWithTag("Player");
    ASSERT_NE(runner, nullptr);
    auto* player = runner->getComponent<engine::Animation>();
    ASSERT_NE(player, nullptr);
    const std::set<std::string> parts = {"Model/LegFrontLeft", "Model/LegFrontRight", "Model/LegBackLeft",
                                         "Model/LegBackRight", "Model/Mane", "Model/Tail"};
    for (const char* name : {"run", "left", "right", "jump1", "jump2", "roll", "slide1", "slide2", "crash"}) {
        SCOPED_TRACE(name);
        engine::AnimationState* state = player->state(name);
        ASSERT_NE(state, nullptr);
        std::set<std::string> moved;
        for (const engine::ClipChannel& c : state->clip()->channels())
            if (parts.count(c.path)) {
                ASSERT_NE(runner->transform().find(c.path), nullptr);
                moved.insert(c.path);
            }
        EXPECT_EQ(moved, parts);
    }
}

// The lowest point of the runner's model above the runner's feet, and the middle of its body, in
// world space, in the pose its clips last wrote.
struct ModelPose {
    float lowest = 1e9f;
    engine::vec3 bodyMiddle{0};
};
ModelPose poseOf(engine::GameObject& runner) {
    ModelPose pose;
    std::vector<engine::MeshRenderer*> parts;
    runner.transform().find("Model")->gameObject().getComponentsInChildren(parts, true);  // hidden in the menu
    for (engine::MeshRenderer* part : parts) {
        if (!part->mesh) continue;
        const glm::mat4 toWorld = part->transform().localToWorld();
        for (const engine::vec3& v : part->mesh->vertices)
            pose.lowest = std::min(pose.lowest, (toWorld * engine::vec4(v, 1)).y - runner.transform().position().y);
        if (part->gameObject().name() == "Body") {
            engine::vec3 low, high;
            part->mesh->bounds(low, high);
            pose.bodyMiddle = engine::vec3(toWorld * engine::vec4((low + high) * 0.5f, 1));
        }
    }
    return pose;
}

// Every clip played on the ground keeps the model out of the ground; the somersault turns about
// the middle of the body, so it neither swings the body under the hooves nor sinks it.
TEST_F(Models, GroundClipsStayAboveTheGroundAndTheSomersaultTurnsAboutTheBody) {
    engine::GameObject* runner = game.runtime().findWithTag("Player");
    ASSERT_NE(runner, nullptr);
    auto* player = runner->getComponent<engine::Animation>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(runner->transform().find("Model/Body"), nullptr);
    for (const char* name : {"run", "left", "right", "slide1", "slide2", "crash", "roll"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(player->play(name));
        engine::AnimationState* state = player->state(name);
        engine::vec3 start{0};
        for (int step = 0; step <= 12; ++step) {
            state->time = state->length() * float(step) / 12;
            player->sample();
            const ModelPose pose = poseOf(*runner);
            if (step == 0) start = pose.bodyMiddle;
            if (std::string(name) == "roll")
                EXPECT_LT(glm::length(pose.bodyMiddle - start), 0.1f) << "at " << state->time << " s";
            else
                EXPECT_GT(pose.lowest, -0.05f) << "at " << state->time << " s";
        }
    }
}

// Water in a gap of the road reads as water, not as a flat blue box: its surface is rippled.
TEST_F(Models, WaterInTheGapsIsRippled) {
    std::vector<engine::MeshRenderer*> renderers;
    game.runtime().findObjectsOfType(renderers, true);
    int surfaces = 0;
    for (engine::MeshRenderer* r : renderers) {
        if (r->gameObject().name() != "WaterSurface") continue;
        ++surfaces;
        const engine::TextureHandle& detail = r->material->detailTexture();
        ASSERT_NE(detail, nullptr);
        float low = 1, high = 0;
        for (const engine::Color& c : detail->getPixels()) {
            low = std::min(low, c.g);
            high = std::max(high, c.g);
        }
        EXPECT_GT(high - low, 0.25f) << "the water's ripples are too faint to see";
    }
    EXPECT_GT(surfaces, 3);
}

// The ground is laid in pieces, each its own copy of the detail: each piece holds a whole number
// of the detail's repeats along and across, so the pattern runs on into the next piece (and the
// next patch) with no seam where one ends.
TEST_F(Models, GroundDetailRunsOnAcrossPiecesWithoutASeam) {
    std::vector<engine::MeshRenderer*> renderers;
    game.runtime().findObjectsOfType(renderers, true);
    int pieces = 0, seams = 0;
    std::string first;
    for (engine::MeshRenderer* r : renderers) {
        if (!r->material || !r->material->detailTexture()) continue;
        ++pieces;
        const engine::vec3 size = r->transform().localScale();
        const engine::vec2 repeats = engine::vec2(size.x, size.z) / r->material->detailTileSize();
        const engine::vec2 off = glm::abs(repeats - glm::round(repeats));
        if (std::max(off.x, off.y) > 1e-3f && seams++ == 0)
            first = r->gameObject().name() + " of " + r->material->detailTexture()->name() + ", " +
                    std::to_string(repeats.x) + " by " + std::to_string(repeats.y) + " repeats";
    }
    EXPECT_GT(pieces, 100);
    EXPECT_EQ(seams, 0) << "pieces whose detail stops part way through a repeat: " << seams << ", first " << first;
}

// The world's bend moves each corner of a ground piece on its own and keeps its sides straight:
// where a lane's piece ends beside the middle of its neighbour's, their sides part and a crack
// shows between the lanes. Side by side, lanes' pieces end together.
TEST_F(Models, NeighbouringLanesPiecesEndTogether) {
    std::vector<engine::Transform*> grounds;
    std::function<void(engine::Transform&)> walk = [&](engine::Transform& t) {
        for (engine::Transform* child : t.children()) {
            if (child->gameObject().name() == "Ground") grounds.push_back(child);
            walk(*child);
        }
    };
    if (engine::GameObject* track = game.runtime().find("Track")) walk(track->transform());
    ASSERT_GT(grounds.size(), 10u);
    int cracks = 0;
    std::string first;
    for (engine::Transform* ground : grounds) {
        std::vector<engine::vec2> lanes[3];  // each piece's near and far end along the patch
        for (engine::Transform* piece : ground->children()) {
            const std::string& name = piece->gameObject().name();
            if (name.size() != 5 || name.rfind("Lane", 0) != 0) continue;
            const float z = piece->localPosition().z, half = piece->localScale().z / 2;
            lanes[name[4] - '0'].push_back({z - half, z + half});
        }
        for (int a = 0; a < 3; ++a)
            for (int b : {a - 1, a + 1}) {
                if (b < 0 || b > 2) continue;
                for (const engine::vec2& piece : lanes[a])
                    for (const float end : {piece.x, piece.y})
                        for (const engine::vec2& beside : lanes[b])
                            if (end > beside.x + 0.01f && end < beside.y - 0.01f && cracks++ == 0)
                                first = ground->parent()->gameObject().name() + ": lane " + std::to_string(a) +
                                        " ends at " + std::to_string(end) + " beside lane " + std::to_string(b) +
                                        "'s piece from " + std::to_string(beside.x) + " to " + std::to_string(beside.y);
            }
    }
    EXPECT_EQ(cracks, 0) << "lane pieces ending beside the middle of a neighbour's: " << cracks << ", first " << first;
}

// Each model is a draw call while it is in view: a falling tree is one model, crown on trunk,
// shared by every tree, and a slide board's posts are boxes, drawn with the ground's.
TEST_F(Models, AFallingTreeIsOneModelAndASlideBoardsPostsAreDrawnWithTheGround) {
    std::vector<engine::MeshRenderer*> renderers;
    game.runtime().findObjectsOfType(renderers, true);
    std::set<const engine::Mesh*> trees;
    int treeParts = 0, posts = 0, roundPosts = 0;
    for (engine::MeshRenderer* r : renderers) {
        const std::string& name = r->gameObject().name();
        if (name == "Post") {
            ++posts;
            roundPosts += r->mesh || r->shape != engine::PrimitiveShape::Box;
        }
        for (engine::Transform* up = r->transform().parent(); up; up = up->parent())
            if (up->gameObject().name() == "FallingTree") {
                ++treeParts;
                trees.insert(r->mesh.get());
                break;
            }
    }
    EXPECT_GT(posts, 10);
    EXPECT_EQ(roundPosts, 0) << "posts drawn apart from the ground's boxes";
    ASSERT_GT(treeParts, 3);
    EXPECT_EQ(trees.size(), 1u) << "meshes the falling trees are drawn with";
    int trunks = 0;
    for (engine::MeshRenderer* r : renderers) trunks += r->gameObject().name() == "Trunk" && r->mesh.get() == *trees.begin();
    EXPECT_EQ(treeParts, trunks) << "a falling tree has parts besides its trunk";
}

TEST_F(Models, TheTwelveLooksDifferInCoatManeOrHorn) {
    std::vector<ActivePickedUnicorn*> dressers;
    game.runtime().findObjectsOfType(dressers, true);
    ASSERT_FALSE(dressers.empty());  // the runner's and the menu unicorn's model share the looks
    const auto& looks = dressers.front()->textures;
    ASSERT_EQ(looks.size(), 12u);
    auto differ = [](const engine::TextureHandle& a, const engine::TextureHandle& b) {
        float d = 0;
        for (int cell = 0; cell < 4; ++cell) {  // coat, mane, mane tip, horn
            const engine::Color x = a->getPixel(cell, 0), y = b->getPixel(cell, 0);
            d += std::fabs(x.r - y.r) + std::fabs(x.g - y.g) + std::fabs(x.b - y.b);
        }
        return d;
    };
    for (size_t i = 0; i < looks.size(); ++i)
        for (size_t j = i + 1; j < looks.size(); ++j)
            EXPECT_GT(differ(looks[i], looks[j]), 0.5f) << looks[i]->name() << " and " << looks[j]->name();
}

TEST_F(Models, HurdlesAndCollectiblesAreDrawnWithSoundMeshes) {
    std::vector<engine::MeshRenderer*> renderers;
    game.runtime().findObjectsOfType(renderers, true);
    int hurdles = 0, collectibles = 0;
    for (engine::MeshRenderer* r : renderers) {
        if (r->mesh) EXPECT_TRUE(r->mesh->validate()) << r->mesh->name;
        const engine::GameObject& o = r->gameObject();
        const bool hurdle = o.compareTag("Hurdle") || o.compareTag("Tut");
        const engine::Transform* parent = o.transform().parent();
        const bool collectible = parent && parent->gameObject().getComponent<InformationOfItem>();
        if (!hurdle && !collectible) continue;
        (hurdle ? hurdles : collectibles)++;
        EXPECT_NE(r->mesh, nullptr) << o.name() << " is drawn as a bare shape";
    }
    EXPECT_GT(hurdles, 50);
    EXPECT_GT(collectibles, 100);
}

// A palette is sampled at the nearest texel, which takes the part's colour only while every
// texture coordinate of the part sits on its cell's centre.
TEST_F(Models, PalettesAreSampledAtTheirCellsCentres) {
    std::vector<engine::MeshRenderer*> renderers;
    game.runtime().findObjectsOfType(renderers, true);
    int palettes = 0;
    auto centred = [](float coordinate, int texels) {
        const float at = coordinate * float(texels);
        return std::abs(at - std::floor(at) - 0.5f) < 1e-3f;
    };
    for (engine::MeshRenderer* r : renderers) {
        const engine::TextureHandle texture = r->material ? r->material->mainTexture() : nullptr;
        if (!r->mesh || !texture || texture->filterMode() != engine::FilterMode::Point) continue;
        ++palettes;
        for (const engine::vec2 uv : r->mesh->uv) {
            ASSERT_TRUE(centred(uv.x, texture->width()) && centred(uv.y, texture->height()))
                << r->mesh->name << " samples " << texture->name() << " at " << uv.x << ", " << uv.y;
        }
    }
    EXPECT_GT(palettes, 100) << "the models' palettes are sampled at the nearest texel";
}

// The window draws only the front of each triangle: one wound the wrong way would leave a hole
// in the model, seen from outside.
TEST_F(Models, EveryTriangleIsWoundToFaceOutward) {
    std::vector<engine::MeshRenderer*> renderers;
    game.runtime().findObjectsOfType(renderers, true);
    std::set<const engine::Mesh*> meshes;
    for (engine::MeshRenderer* r : renderers)
        if (r->mesh) meshes.insert(r->mesh.get());
    EXPECT_GT(meshes.size(), 15u);
    for (const engine::Mesh* mesh : meshes)
        EXPECT_EQ(testing_support::trianglesFacingInward(*mesh), 0u) << mesh->name;
}

}  // namespace
