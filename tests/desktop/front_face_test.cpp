// The window draws only the faces of opaque meshes that are turned toward the camera. In the
// real run and on the carousel's cards, every triangle of every mesh on screen that faces the
// camera is wound on screen the way frontFace gives for its placement, and every one that faces
// away the other way: a wrong winding would draw the inside of the models and leave out their
// outside.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "desktop/front_face.h"
#include "desktop/primitive_meshes.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/ui/model_view.h"
#include "support/real_game.h"

namespace {

struct Windings {
    int checked = 0, wrong = 0;
};

// Triangles of `mesh` placed by `model`, seen from `eye` through `view` and `projection`.
// `counterClockwiseIsFront`: what the renderer takes for the placement's front faces.
void checkWindings(const engine::Mesh& mesh, const glm::mat4& model, const glm::mat4& view, const glm::mat4& projection,
                   engine::vec3 eye, bool counterClockwiseIsFront, Windings& out) {
    const glm::mat4 clip = projection * view * model;
    const glm::mat3 normalTurn = glm::transpose(glm::inverse(glm::mat3(model)));
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        engine::vec2 screen[3];
        engine::vec3 world[3], normal(0);
        bool inView = true;
        for (int k = 0; k < 3; ++k) {
            const uint32_t i = mesh.triangles[t + size_t(k)];
            const glm::vec4 p = clip * glm::vec4(mesh.vertices[i], 1);
            inView = inView && p.w > 0.1f;
            screen[k] = engine::vec2(p) / p.w;
            world[k] = engine::vec3(model * glm::vec4(mesh.vertices[i], 1));
            normal += mesh.normals[i];
        }
        if (!inView) continue;
        const float area = (screen[1].x - screen[0].x) * (screen[2].y - screen[0].y) -
                           (screen[2].x - screen[0].x) * (screen[1].y - screen[0].y);
        // The face's own normal, on the side its vertex normals take for outside.
        engine::vec3 face = glm::cross(world[1] - world[0], world[2] - world[0]);
        if (glm::length(face) < 1e-9f) continue;
        face = glm::normalize(face);
        if (glm::dot(face, normalTurn * normal) < 0) face = -face;
        const float facing = glm::dot(face, glm::normalize(eye - world[0]));
        if (std::abs(area) < 1e-7f || std::abs(facing) < 0.02f) continue;  // edge-on
        ++out.checked;
        if ((facing > 0) != ((area > 0) == counterClockwiseIsFront)) ++out.wrong;
    }
}

TEST(FrontFaces, TheRunsFacesTowardTheCameraAreTheFrontOnes) {
    testing_support::RealGame game({.stored = testing_support::RealGame::returningPlayer});
    game.toMenu();
    ASSERT_TRUE(game.press("Canvas/MainMenu/Menu/TapToPlay"));
    game.seconds(2);
    engine::Camera* camera = engine::Camera::main(game.runtime());
    ASSERT_NE(camera, nullptr);
    std::vector<engine::MeshRenderer*> renderers;
    game.runtime().findObjectsOfType(renderers);
    Windings windings;
    for (engine::MeshRenderer* r : renderers) {
        if (!r->visible()) continue;
        const glm::mat4 model = r->transform().localToWorld();
        const glm::mat4 view = camera->viewMatrix();
        checkWindings(r->mesh ? *r->mesh : desktop::makePrimitive(r->shape), model, view,
                      camera->projectionMatrix(16.0f / 9.0f), camera->transform().position(),
                      desktop::frontFace(view, model) == GL_CCW, windings);
    }
    EXPECT_GT(windings.checked, 1000);
    EXPECT_EQ(windings.wrong, 0) << "of " << windings.checked << " triangles";
}

// The carousel's cards look at their unicorns with a plain look-at view, which mirrors nothing:
// the front faces are those frontFace gives for each part's placement in its model's space, from
// every side the card turns it to.
TEST(FrontFaces, TheCardModelsFacesTowardTheirViewAreTheFrontOnes) {
    testing_support::RealGame game({.stored = testing_support::RealGame::returningPlayer});
    game.toMenu();
    std::vector<engine::ModelView*> views;
    game.runtime().findObjectsOfType(views, true);
    ASSERT_FALSE(views.empty());
    Windings windings;
    const glm::mat4 projection = glm::perspective(glm::radians(30.f), 1.25f, 0.1f, 50.f);
    for (const engine::ModelView* card : views) {
        ASSERT_NE(card->model.get(), nullptr);
        std::vector<engine::MeshRenderer*> parts;
        card->model->getComponentsInChildren(parts, true);
        const glm::mat4 toModel = glm::inverse(card->model->transform().localToWorld());
        for (float yaw : {-150.f, -60.f, 0.f, 90.f}) {
            const engine::vec3 eye = 6.f * engine::vec3(std::sin(glm::radians(yaw)), 0.2f, std::cos(glm::radians(yaw)));
            const glm::mat4 view = glm::lookAt(eye, engine::vec3(0), engine::vec3(0, 1, 0));
            for (const engine::MeshRenderer* part : parts) {
                const glm::mat4 placed = toModel * part->transform().localToWorld();
                checkWindings(part->mesh ? *part->mesh : desktop::makePrimitive(part->shape), placed, view, projection,
                              eye, desktop::frontFace(glm::mat4(1), placed) == GL_CCW, windings);
            }
        }
    }
    EXPECT_GT(windings.checked, 1000);
    EXPECT_EQ(windings.wrong, 0) << "of " << windings.checked << " triangles";
}

}  // namespace
