/*
 * Loads animation clips and controllers from JSON text and checks both the result and the
 * refusals. A good document is read and then run on a real object until its closing state switches
 * it off. Faulty documents have to fail with a message that names the place of the fault, and
 * leave the library without their clips.
 */
#include <gtest/gtest.h>

#include "platform/engine/animation/animation_library.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/stepping.h"

using namespace engine;

namespace {

// Keys are written as [time, x, y, z]. PanelClose states no length, a curve without a path moves
// the object itself, and a transition without a source applies from any state. One condition omits
// its mode and the other spells out "if".
constexpr const char* kPanel = R"({
  "clips": [
    {"name": "PanelOpen", "length": 0.25, "curves": [
      {"property": "scale", "keys": [[0, 0, 0, 0], [0.25, 1, 1, 1]]}]},
    {"name": "PanelClose", "curves": [
      {"property": "scale", "interpolation": "smooth", "keys": [[0, 1, 1, 1], [0.2, 0, 0, 0]]},
      {"path": "Icon", "property": "rotation", "keys": [[0, 0, 0, 0], [0.2, 0, 0, 180]]}],
     "events": [{"time": 0.1, "function": "Closing"}]}
  ],
  "controllers": [
    {"name": "Panel", "default": "Open",
     "parameters": [{"name": "TriOpen", "type": "trigger"}, {"name": "TriClose", "type": "trigger"}],
     "states": [{"name": "Open", "clip": "PanelOpen"},
                {"name": "Close", "clip": "PanelClose", "end": "deactivate"}],
     "transitions": [{"to": "Open", "conditions": [{"parameter": "TriOpen"}]},
                     {"to": "Close", "conditions": [{"parameter": "TriClose", "mode": "if"}]}]}
  ]
})";

TEST(AnimationLibrary, ReadsClipsAndControllersThatRunAPanel) {
    AnimationLibrary library;
    std::string error;
    ASSERT_TRUE(library.loadText(kPanel, error)) << error;
    ClipHandle close = library.clip("PanelClose");
    ASSERT_TRUE(close);
    EXPECT_FLOAT_EQ(close->length(), 0.2f);  // from its last key
    // One channel scales the panel and the other turns its child Icon.
    EXPECT_EQ(close->channels().size(), 2u);
    EXPECT_EQ(close->events().at(0).function, "Closing");

    Runtime rt;
    GameObject& panel = rt.createObject("Shop");
    // The rotation curve finds its target by this child's name.
    rt.createObject("Icon", &panel.transform());
    auto& animator = panel.addComponent<Animator>();
    animator.setController(library.controller("Panel"));
    // No transition leads on from Open, so after 0.4 s the panel holds the end of its 0.25 s clip
    // until the trigger comes.
    frames(rt, 20);
    animator.setTrigger("TriClose");
    // Twelve frames are 0.24 s, past the 0.2 s close, whose "end" entry deactivates the object.
    frames(rt, 12);
    EXPECT_FALSE(panel.activeSelf());
}

TEST(AnimationLibrary, AFaultNamesItsPlaceAndAddsNothing) {
    struct Case {
        const char* document;
        const char* error;
    };
    // The last document has a valid clip ahead of a faulty controller. It shows that what was read
    // before a fault is not kept either.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"clips": [{"name": "A", "curves": [{"property": "scale", "keys": [[0, 1, 1]]}]}]})",
         "clips[0].curves[0].keys[0]: expected [time, x, y, z]"},
        {R"({"clips": [{"name": "A", "wrap": "forever"}]})", "clips[0].wrap: expected one of default, once"},
        {R"({"clips": [{"curves": []}]})", "clips[0].name: missing"},
        {R"({"controllers": [{"name": "P", "states": [{"name": "S", "clip": "Nope"}]}]})",
         "controllers[0].states[0].clip: no clip named 'Nope'"},
        {R"({"controllers": [{"name": "P", "states": [{"name": "S"}],
             "transitions": [{"to": "S", "conditions": [{"parameter": "TriClose"}]}]}]})",
         "controllers[0].transitions[0].conditions[0].parameter: no parameter named 'TriClose'"},
        {R"({"clips": [{"name": "Good"}], "controllers": [{"name": "P", "states": []}]})",
         "controllers[0].states: needs at least one state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        // A new library for each document, so that nothing found in it can come from an earlier
        // case.
        AnimationLibrary library;
        std::string error;
        EXPECT_FALSE(library.loadText(c.document, error));
        // The expected text may be a part of the message, so the wording around it is free to
        // change.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_FALSE(library.clip("Good"));
        EXPECT_FALSE(library.clip("A"));
    }
}

}  // namespace
