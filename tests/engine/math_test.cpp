#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/engine/random.h"
#include "platform/engine/random_streams.h"
#include "platform/engine/runtime.h"

using namespace engine;

namespace {

// How far apart two rotations put the unit axes.
float mismatch(quat a, quat b) {
    float worst = 0;
    for (vec3 axis : {vec3(1, 0, 0), vec3(0, 1, 0), vec3(0, 0, 1)})
        worst = std::max(worst, glm::distance(a * axis, b * axis));
    return worst;
}

TEST(EulerAngles, ReadBackInZeroTo360AndRebuildTheSameRotation) {
    struct Case {
        vec3 set;
        vec3 read;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -90, 0}, {350, 270, 0}},
        {{0, 450, 0}, {0, 90, 0}},
        {{0, 0, -30}, {0, 0, 330}},
        {{89.5f, 10, 20}, {89.5f, 10, 20}},  // close to the pole, still exact
        {{30, 180, 0}, {30, 180, 0}},
        {{170, 0, 0}, {10, 180, 180}},       // the same rotation, X folded into [-90, 90]
        {{90, 40, 0}, {90, 40, 0}},
    };
    for (const Case& c : cases) {
        Runtime rt;
        Transform& t = rt.createObject("t").transform();
        t.setLocalEulerAngles(c.set);
        const vec3 e = t.localEulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(e[axis], 0.0f);
            EXPECT_LT(e[axis], 360.0f);
        }
        EXPECT_NEAR(glm::distance(e, c.read), 0, 2e-3) << c.set.x << "," << c.set.y << "," << c.set.z << " read "
                                                        << e.x << "," << e.y << "," << e.z;
        EXPECT_LT(mismatch(eulerToQuat(e), t.localRotation()), 1e-5f);
    }
}

TEST(EulerAngles, ComposeZThenXThenY) {
    // Roll 90 about Z turns +x into +y; pitch 90 about X then turns +y into +z; yaw 90 about Y
    // turns +z into +x.
    const vec3 v = eulerToQuat({90, 90, 90}) * vec3(1, 0, 0);
    EXPECT_NEAR(glm::distance(v, vec3(1, 0, 0)), 0, 1e-5);
    const vec3 w = eulerToQuat({90, 0, 90}) * vec3(1, 0, 0);
    EXPECT_NEAR(glm::distance(w, vec3(0, 0, 1)), 0, 1e-5);
}

TEST(Transforms, TranslateAndRotateAboutTheObjectsOwnAxes) {
    Runtime rt;
    Transform& t = rt.createObject("t").transform();
    t.setLocalEulerAngles({0, 90, 0});
    t.translate({0, 0, 1});  // forward is now +x
    EXPECT_NEAR(glm::distance(t.position(), vec3(1, 0, 0)), 0, 1e-5);
    t.translate({0, 0, 1}, Space::World);
    EXPECT_NEAR(glm::distance(t.position(), vec3(1, 0, 1)), 0, 1e-5);
    t.rotate({90, 0, 0});  // pitch about its own x, which points along world -z
    EXPECT_NEAR(glm::distance(t.forward(), vec3(0, -1, 0)), 0, 1e-5);
    t.lookAt(t.position() + vec3(0, 0, -5));
    EXPECT_NEAR(glm::distance(t.forward(), vec3(0, 0, -1)), 0, 1e-5);
    EXPECT_NEAR(t.eulerAngles().y, 180, 1e-3);
}

TEST(RandomRanges, IntegersExcludeTheMaximumFloatsIncludeBothEnds) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(r.range(-2, 3));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(r.range(4, 4), 4);
    EXPECT_EQ(r.range(5, 1), 5);
    EXPECT_EQ(r.range(0.5f, 0.5f), 0.5f);
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        const float v = r.range(0.0f, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1 - 1e-4f);
}

TEST(RandomRanges, TheSameSeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 10; ++i) {
        const int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        differs |= x != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

// A purpose's stream depends on the runtime's seed and its own draws only: draws from the
// runtime's source, or from another purpose, leave it where it was; a new seed starts it over.
TEST(RandomStreams, AStreamFollowsTheSeedAndItsOwnDrawsOnly) {
    auto draws = [](Random& r) {
        std::vector<int> out;
        for (int i = 0; i < 8; ++i) out.push_back(r.range(0, 1000000));
        return out;
    };
    std::vector<int> untouched, other;
    {
        Runtime rt;
        rt.random().setSeed(5);
        untouched = draws(rt.system<RandomStreams>().stream("goals"));
    }
    Runtime rt;
    rt.random().setSeed(5);
    auto& streams = rt.system<RandomStreams>();
    for (int i = 0; i < 37; ++i) rt.random().next();
    other = draws(streams.stream("track"));
    EXPECT_EQ(draws(streams.stream("goals")), untouched);
    EXPECT_NE(other, untouched);

    rt.random().setSeed(6);
    EXPECT_NE(draws(streams.stream("goals")), untouched);
    rt.random().setSeed(5);
    EXPECT_EQ(draws(streams.stream("goals")), untouched);
    // Seeded again with the seed it has, it starts over too, as the source does.
    rt.random().setSeed(5);
    EXPECT_EQ(draws(streams.stream("goals")), untouched);
}

}  // namespace
