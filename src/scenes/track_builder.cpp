/*
 * Builds the running track from the content tables: the patches of each set, the pool that
 * recycles them, the net under the track and the tutorial. A patch is read from its rows twice,
 * once for obstacles and items and once for the ground, where water and collapsing sections cut
 * the lanes. Patches are built complete, recorded and left hidden, for the pool or the tutorial
 * manager to show. Lane width, ground textures, the tram lamp material and the fallen tree mesh
 * are shared by the whole build. Positions inside a patch are measured from its start, with the
 * road's top at height 0.
 */
#include "scenes/track_builder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/animation/animation.h"
#include "platform/engine/animation/animation_clip.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/physics/sphere_collider.h"
#include "platform/engine/render/blob_shadow.h"
#include "platform/engine/render/glow.h"
#include "platform/engine/render/mesh_renderer.h"
#include "track/arrows_operations.h"
#include "track/character_moving_management.h"
#include "track/hurdle_crossed.h"
#include "track/hurdle_manager.h"
#include "track/hurdles_with_animation.h"
#include "track/information_of_item.h"
#include "track/patch_detailing.h"
#include "track/pool_terrian.h"
#include "track/probability_of_apple.h"
#include "track/road_gifts.h"
#include "track/show_tutorial_manager.h"
#include "track/train_lights_movement_manager.h"
#include "track/unicorn_moving_hurdle.h"
#include "track/unicorn_towards_magnet.h"

using engine::PrimitiveShape;
using engine::vec3;

namespace {
constexpr float kGroundDepth = 0.5f;
// The two lengths differ, so the kind of cell decides how much of its lane is cut out, starting at
// the row's z.
constexpr float kGapLength = 3.5f;      // a water gap, along the track
constexpr float kSectionLength = 4;     // a collapsing road section
// What kills in a gap or an open pit: from below the fall catcher's reach up to a little above the
// road, short of each edge by about the runner's radius: it takes a runner whose middle is over it.
constexpr float kPitTop = 0.2f;
constexpr float kPitDepth = 6;
constexpr float kPitEdge = 0.3f;
constexpr float kCoinSpacing = 2;
// With a spacing of 2, six coins reach 10 units from the row's z: a row at 8 puts its last coin at
// 18.
constexpr int kCoinsPerLine = 6;
// The land beside the track reaches past the screen's edges at every window shape out to where
// the world's bend takes the ground below the horizon.
constexpr float kVergeWidth = 160;

const engine::Color kWater{0.2f, 0.45f, 0.9f, 1};
const engine::Color kTut{0.95f, 0.45f, 0.85f, 1};

// Used both for the type of a set and for the entries of the sequence, so the two are matched by
// the same names.
PoolTerrian::PatchType typeNamed(const AssetNode& node) {
    const std::string name = node.asString();
    if (name == "City") return PoolTerrian::PatchType::City;
    if (name == "Forest") return PoolTerrian::PatchType::Forest;
    if (name == "SimpleForest") return PoolTerrian::PatchType::SimpleForest;
    node.fail("expected City, Forest or SimpleForest, got \"" + name + "\"");
}

// These two cells change the ground itself. buildGround handles them, not buildLayout, and a row
// with variants may not contain them.
bool isGroundCell(char c) { return c == 'W' || c == 'R'; }

// Gives a ground piece its detail texture, the tile stretched a little so that the piece holds a
// whole number of them each way: the pattern runs on into the next piece without a seam.
void lay(engine::GameObject& piece, const GroundDetail& detail) {
    // shape stores a piece's size as its local scale, so the scale is the length to cover. This
    // holds for shapes made by the kit, not for plain holders.
    const vec3 size = piece.transform().localScale();
    // A length of 10 with a tile of 3 rounds to 3 tiles of 3.33 each. A piece much shorter than
    // its tile would round to 0 tiles; the maximum keeps it at one and avoids dividing by zero.
    auto fit = [](float length, float tile) { return length / std::max(1.0f, std::round(length / tile)); };
    const engine::vec2 tile(fit(size.x, detail.tile.x), fit(size.z, detail.tile.y));
    piece.getComponent<engine::MeshRenderer>()->material->setDetailTexture(detail.texture, tile, detail.flow);
}

// The world is drawn bent by moving vertices: ground comes in short pieces, so neighbouring lanes
// bend alike and no seam opens between them.
constexpr float kPieceLength = 10;
template <class Place>
void forPieces(float from, float to, Place place) {
    // Rounds up, so no piece is longer than kPieceLength: 40 units give 4 pieces of 10, and 25
    // give 3 of 8.33. The small subtraction keeps a length of 10 plus a float error from being
    // split in two.
    const int n = std::max(1, int(std::ceil((to - from) / kPieceLength - 1e-3f)));
    const float step = (to - from) / float(n);
    // The last piece ends at `to` itself and not at a sum of steps, so rounding cannot leave a
    // sliver open before the next span.
    for (int i = 0; i < n; ++i) place(from + step * float(i), i + 1 == n ? to : from + step * float(i + 1));
}
}  // namespace

// What the patches of one set have in common. It is filled once per set and passed down by
// reference; the tutorial makes one of its own.
struct TrackBuilder::Look {
    engine::Color ground;
    engine::Color verge;
    std::string scenery;  // "city", "forest" or "meadow"
    GroundTextures detail;
};

// The water texture is made from laneWidth_, and members are initialised in the order the class
// declares them, so laneWidth_ has to stay declared before water_.
TrackBuilder::TrackBuilder(SceneKit& kit, const AssetNode& content, const AssetNode& tuning)
    : kit_(kit), content_(content), laneWidth_(tuning["laneWidth"].asFloat(0.1f, 100)),
      slideSpeed_(tuning["trackSlideFactor"].asFloat(0.001f, 100)), water_(makeWaterDetail(laneWidth_)) {}

BuiltTrack TrackBuilder::build() {
    BuiltTrack built;
    engine::GameObject& root = kit_.object("Track", nullptr);
    built.root = &root;
    auto& slide = root.addComponent<CharacterMovingManagement>();
    slide.numEditSpeed = slideSpeed_;
    // Every tram's lamp wears one material, which this blinks: they all flash in step.
    tramLamps_ = engine::Material::create("TramLamps");
    // The lamp material has to exist before the first patch is built, because mover gives this
    // same one to the lamps it makes.
    tramLamps_->setColor({1, 0.95f, 0.5f, 1});
    root.addComponent<TrainLightsMovementManager>().material = tramLamps_;
    PoolTerrian& pool = root.addComponent<PoolTerrian>();
    pool.TotalActivePacthes = content_["activePatches"].asInt(1, 64);
    pool.TerrianInterval = content_["patchesPerSet"].asInt(1, 64);
    built.pool = &pool;

    const AssetNode sets = content_["sets"];
    for (size_t s = 0; s < sets.size(); ++s) {
        const AssetNode set = sets.at(s);
        Look look{set["ground"].asColor(), set["verge"].asColor(), set["scenery"].asString(), {}};
        // Checked before the textures are made, and needed by buildScenery, which takes anything
        // that is neither city nor forest for a meadow.
        if (look.scenery != "city" && look.scenery != "forest" && look.scenery != "meadow")
            set["scenery"].fail("expected city, forest or meadow");
        look.detail = groundTexturesFor(look.scenery);
        PoolTerrian::PatchInfo info;
        info.type = typeNamed(set["type"]);
        const AssetNode patches = set["patches"];
        if (patches.size() < 2) patches.fail("a set needs at least two patches to recycle");
        for (size_t p = 0; p < patches.size(); ++p)
            info.ObjectsLists.emplace_back(&buildPatch(patches.at(p), look, &root.transform()));
        // The finished set is moved into the pool, which holds references to its patches; the
        // patches themselves are children of the Track object.
        pool.patches.push_back(std::move(info));
    }
    const AssetNode sequence = content_["sequence"];
    for (size_t i = 0; i < sequence.size(); ++i) pool.Sequence.push_back(typeNamed(sequence.at(i)));

    // Whatever falls off the track lands in this and counts as a fall into water.
    engine::GameObject& catcher = kit_.object("FallCatcher", nullptr, vec3(0, -8, 0));
    catcher.setTag("Water");
    auto& net = catcher.addComponent<engine::BoxCollider>();
    // Centred at height -8 and 2 high, the net lies between -9 and -7, well under the road. It has
    // no parent, so it stays where it is when the Track object moves.
    net.setSize(vec3(60, 2, 60));
    net.setIsTrigger(true);

    engine::GameObject& tutorial = kit_.object("Tutorial", &root.transform());
    buildTutorial(content_["tutorial"], tutorial);
    // buildTutorial puts the manager on this holder, so it can be fetched only after that call.
    built.tutorial = tutorial.getComponent<ShowTutorialManager>();
    built.tutorial->ComparePoint = &root.transform();
    return built;
}

// The order matters: the holders come first, the rows fill them, then ground and scenery are laid.
// RecordContent runs once everything is in place and before the patch is hidden. The ground is
// built from the same rows as the obstacles, so a gap and what stands around it cannot drift
// apart.
engine::GameObject& TrackBuilder::buildPatch(const AssetNode& patch, const Look& look, engine::Transform* parent) {
    engine::GameObject& o = kit_.object(patch["name"].asString(), parent);
    auto& details = o.addComponent<PatchDetailing>();
    details.PatchCode = patch["name"].asString();
    details.PatchLength = patch["length"].asFloat(0.5f, 1000);
    if (details.PatchLength < 20) patch["length"].fail("a patch must be at least 20 units long");
    engine::GameObject& hurdles = kit_.object("Hurdles", o);
    engine::GameObject& coins = kit_.object("Coins", o);
    engine::GameObject& filler = kit_.object("MissingWoods", o);
    details.Hurdles = &hurdles;
    details.CoinsData = &coins;
    details.MissingWoods = &filler;
    details.isMissingWoods = true;
    for (int i = 0; i < 3; ++i)
        kit_.shape("Log", &filler.transform(), PrimitiveShape::Cylinder, {0.55f, 0.35f, 0.2f, 1},
                   vec3(laneX(i), 0.1f, 8 + 12 * i), vec3(0.3f, 0.5f, 0.3f));
    // The filler starts hidden. buildGround still adds its planks to it afterwards, and they stay
    // out of sight with it.
    filler.setActive(false);

    const AssetNode rows = patch["rows"];
    for (size_t r = 0; r < rows.size(); ++r) buildRow(rows.at(r), hurdles, coins, details.PatchLength);
    // The deadly boxes go into a holder under Hurdles, not under Ground, so that they are switched
    // off together with the obstacles. The planks in the filler are outside it and can bridge the
    // gaps meanwhile.
    buildGround(o, rows, details.PatchLength, look, &filler, &kit_.object("Gaps", hurdles));
    buildScenery(o, details.PatchLength, look);
    details.RecordContent();
    o.setActive(false);
    return o;
}

// A row comes in two forms. With "variants" it gets one Layout object for each, side by side under
// the row's HurdleManager; with "lanes" it has a single fixed one. In both, the cell string is
// read twice, by buildLayout for obstacles and pickups and by buildItems for coins and fruit.
void TrackBuilder::buildRow(const AssetNode& row, engine::GameObject& hurdles, engine::GameObject& coins,
                            float length) {
    const float z = row["z"].asFloat();
    if (z < 0 || z > length) row["z"].fail("outside the patch");
    // The group stays at the patch's start and what it holds carries the full z, so moving the
    // group would shift the row a second time. The name drops fractions: 12.5 gives Row12.
    engine::GameObject& group = kit_.object("Row" + std::to_string(int(z)), hurdles);
    group.addComponent<HurdleManager>();
    if (auto variants = row.find("variants")) {
        for (size_t v = 0; v < variants->size(); ++v) {
            const AssetNode lanes = variants->at(v);
            const std::string cells = lanes.asString();
            // The ground is laid once per patch from the fixed rows, so a "W" in a variant would
            // open no gap at all. Stopping the load makes that plain to whoever edits the table.
            if (std::any_of(cells.begin(), cells.end(), isGroundCell))
                lanes.fail("water and collapsing road belong in a fixed row, not a variant");
            engine::GameObject& layout = kit_.object("Layout" + std::to_string(v), group);
            buildLayout(cells, layout, z, lanes);
            // The items of a variant go into its own layout, so they appear and vanish with the
            // obstacles they were arranged around. Those of a fixed row go to the patch's Coins
            // holder instead.
            buildItems(cells, layout, z, lanes);
        }
        return;
    }
    const AssetNode lanes = row["lanes"];
    const std::string cells = lanes.asString();
    engine::GameObject& layout = kit_.object("Layout0", group);
    buildLayout(cells, layout, z, lanes);
    buildItems(cells, coins, z, lanes);
}

// Each of the three characters stands for a lane, from left to right: "B.L" puts a block on the
// left, nothing in the middle and a low bar on the right. This is also where an unknown letter is
// caught; buildItems skips letters it does not know, so it relies on this being called first.
void TrackBuilder::buildLayout(const std::string& lanes, engine::GameObject& layout, float z, const AssetNode& where) {
    if (lanes.size() != 3) where.fail("expected three lane cells, got \"" + lanes + "\"");
    for (int slot = 0; slot < 3; ++slot) {
        const float x = laneX(slot);
        switch (lanes[size_t(slot)]) {
        case 'B': block(layout, x, z); break;
        case 'L': lowBar(layout, x, z); break;
        case 'H': highBar(layout, x, z); break;
        case 'T': fallingTree(layout, x, z); break;
        case 'M': mover(layout, x, z); break;
        case 'm': pickup(layout, x, z, "Magnet"); break;
        case 's': pickup(layout, x, z, "DoubleScore"); break;
        // Cells that are valid but built elsewhere: 'W' and 'R' by buildGround, the coins and
        // fruit by buildItems, and '.' is an empty lane. A new cell letter for either of those
        // must be added here too, or it stops the load.
        case '.': case 'W': case 'R': case 'c': case 'C': case 'a': case 'k': break;
        default: where.fail(std::string("unknown lane cell '") + lanes[size_t(slot)] + "'");
        }
    }
}

void TrackBuilder::buildItems(const std::string& lanes, engine::GameObject& coins, float z, const AssetNode& where) {
    if (lanes.size() != 3) where.fail("expected three lane cells, got \"" + lanes + "\"");
    for (int slot = 0; slot < 3; ++slot) {
        const float x = laneX(slot);
        switch (lanes[size_t(slot)]) {
        case 'c': coinLine(coins, x, z, false); break;
        case 'C': coinLine(coins, x, z, true); break;
        case 'a': chance(coins, int(TypeItems::Apple), x, z, 3, 2); break;
        case 'k': chance(coins, int(TypeItems::Carrot), x, z, 8, 3); break;
        default: break;
        }
    }
}

// Works in two passes. The first collects the gaps of the three lanes and the cuts they make; the
// second walks each lane from its start, laying solid ground up to a gap, filling the gap by its
// kind and going on behind it. The cuts must be complete before any ground is laid, because a gap
// in one lane splits the pieces of the others. The verges come last and have no gaps.
void TrackBuilder::buildGround(engine::GameObject& patch, const AssetNode& rows, float length, const Look& look,
                               engine::GameObject* filler, engine::GameObject* hazards) {
    engine::GameObject& ground = kit_.object("Ground", patch);
    // Without a holder for hazards the deadly boxes go under Ground, and without a filler the gaps
    // get no planks.
    engine::GameObject& deadly = hazards ? *hazards : ground;
    // Spans along each lane that are not plain ground, sorted by start.
    struct Gap {
        float from, to;
        char kind;
    };
    std::vector<Gap> lanesGaps[3];
    // Where any lane's ground is cut: every lane's ground is cut there too, so side by side two
    // lanes' pieces end together and bend alike (a piece ending beside the middle of another
    // bends along a different line, and a crack opens between them).
    std::vector<float> cuts;
    for (int slot = 0; slot < 3; ++slot) {
        for (size_t r = 0; r < rows.size(); ++r) {
            const AssetNode row = rows.at(r);
            auto lanes = row.find("lanes");
            // Rows with variants have no "lanes" and cannot hold gaps, so they leave the ground
            // whole.
            if (!lanes) continue;
            const std::string cells = lanes->asString();
            // The tutorial's rows come here without passing through buildLayout, so the length is
            // tested again; a string that is not three cells long counts as plain ground.
            const char c = cells.size() == 3 ? cells[size_t(slot)] : '.';
            if (!isGroundCell(c)) continue;
            const float z = row["z"].asFloat();
            const float span = c == 'W' ? kGapLength : kSectionLength;
            // In a patch 40 long, water at 36.5 ends at 40 and fits, while at 37 it would end at
            // 40.5 and stops the load. The next patch knows nothing of this one's gaps.
            if (z + span > length) row["z"].fail("the gap runs past the end of the patch");
            lanesGaps[slot].push_back({z, z + span, c});
            cuts.insert(cuts.end(), {z, z + span});
        }
        // The walk below moves forward only, while the table may list its rows in any order.
        std::sort(lanesGaps[slot].begin(), lanesGaps[slot].end(),
                  [](const Gap& a, const Gap& b) { return a.from < b.from; });
    }
    std::sort(cuts.begin(), cuts.end());
    for (int slot = 0; slot < 3; ++slot) {
        const std::vector<Gap>& gaps = lanesGaps[slot];
        const float x = laneX(slot);
        float from = 0;
        auto solidGround = [&](float a, float b) {
            // Nothing is laid where a gap begins at the patch's start or right behind another one.
            if (b - a <= 0.01f) return;
            std::vector<float> ends;
            // With water from 12 to 15.5 in one lane of a patch 40 long, a lane without gaps is
            // still laid as 0 to 12, 12 to 15.5 and 15.5 to 40. forPieces then splits these
            // further, into two, one and three pieces.
            for (float cut : cuts)
                if (cut > a + 0.01f && cut < b - 0.01f) ends.push_back(cut);
            ends.push_back(b);
            for (float end : ends) {
                forPieces(a, end, [&](float from, float to) {
                    // Centred half its depth below zero, the piece has its top at height 0, the
                    // level that obstacles and items are placed from.
                    engine::GameObject& g = kit_.shape("Lane" + std::to_string(slot), &ground.transform(),
                                                       PrimitiveShape::Box, look.ground,
                                                       vec3(x, -kGroundDepth / 2, (from + to) / 2),
                                                       vec3(laneWidth_, kGroundDepth, to - from));
                    lay(g, look.detail.lane);
                    SceneKit::solid(g);
                });
                // The next piece starts where this one stopped; `a` is the lambda's own copy, so
                // the caller's values do not change.
                a = end;
            }
        };
        for (const Gap& gap : gaps) {
            solidGround(from, gap.from);
            const float mid = (gap.from + gap.to) / 2, span = gap.to - gap.from;
            // The plank is one unit longer than the gap, so it reaches half a unit under each
            // neighbour: 4.5 long over water of 3.5. Its top is level with the road, and it is
            // solid, so a runner crosses without a step while the filler is shown.
            if (filler) {
                engine::GameObject& plank = kit_.shape("Bridge", &filler->transform(), PrimitiveShape::Box,
                                                       {0.55f, 0.35f, 0.2f, 1}, vec3(x, -kGroundDepth / 2, mid),
                                                       vec3(laneWidth_, kGroundDepth, span + 1));
                SceneKit::solid(plank);
            }
            if (gap.kind == 'W') {
                // Its top lies above the road's underside and its ends reach under the road on
                // either side: no line of sight slips under the edge of the road past the water.
                lay(kit_.shape("WaterSurface", &ground.transform(), PrimitiveShape::Box, kWater,
                               vec3(x, -kGroundDepth - 0.05f, mid), vec3(laneWidth_, 0.2f, span + 1)),
                    water_);
                // The water reaches up past the road's level: a runner that does not jump the gap is
                // in it however fast it crosses, and one on the ground at either edge is not.
                engine::GameObject& water = kit_.object("Water", deadly, vec3(x, kPitTop - kPitDepth / 2, mid));
                // The tag is the one the fall catcher carries, so running into the gap and falling
                // off the track count as the same thing.
                water.setTag("Water");
                auto& box = water.addComponent<engine::BoxCollider>();
                // The trigger leaves 0.3 free at each edge: over a gap of 3.5 it is 2.9 long. Its
                // centre at -2.8 and depth of 6 take it from -5.8 up to 0.2.
                box.setSize(vec3(laneWidth_ - 2 * kPitEdge, kPitDepth, span - 2 * kPitEdge));
                box.setIsTrigger(true);
            } else {
                engine::GameObject& section =
                    kit_.shape("CollapsingRoad", &ground.transform(), PrimitiveShape::Box, {0.6f, 0.45f, 0.3f, 1},
                               vec3(x, -kGroundDepth / 2, mid), vec3(laneWidth_ * 0.96f, kGroundDepth, span));
                models_.dress(section, models_.collapsingRoad, {0.8f, 0.74f, 0.66f, 1});
                // The section carries a solid box of its own, since the lane's ground stops at
                // both its ends.
                SceneKit::solid(section);
                auto& gift = section.addComponent<RoadGifts>();
                gift.parentTran = &section;
                // Takes whoever is below the road; once the section gives way it rises to take the
                // runner on it, like a water gap.
                const float closedTop = kPitTop - gift.pitOpenRise;
                // The pit starts lower than the water's box by pitOpenRise, so raising it by that
                // amount brings its top to kPitTop. It is a sibling of the section and not a
                // child, so the section's scale and movement do not reach it.
                engine::GameObject& pit = kit_.object("Pit", deadly, vec3(x, closedTop - kPitDepth / 2, mid));
                pit.setTag("Water");
                auto& box = pit.addComponent<engine::BoxCollider>();
                box.setSize(vec3(laneWidth_ - 2 * kPitEdge, kPitDepth, span - 2 * kPitEdge));
                box.setIsTrigger(true);
                gift.pit = &pit;
            }
            // What is left of the lane is laid after the loop, from the end of the last gap; a
            // lane without gaps is laid there as a whole.
            from = gap.to;
        }
        solidGround(from, length);
    }
    // Verges on both sides.
    for (float side : {-1.f, 1.f})
        forPieces(0, length, [&](float from, float to) {
            // The verge's inner edge meets the outer edge of the lanes: with lanes 2 wide its
            // centre is at 3 + 80 = 83 and it begins at 3. Its top is at -0.1, a little below the
            // road, so the two surfaces do not flicker into each other. It has no collider.
            lay(kit_.shape("Verge", &ground.transform(), PrimitiveShape::Box, look.verge,
                           vec3(side * (1.5f * laneWidth_ + kVergeWidth / 2), -0.3f, (from + to) / 2),
                           vec3(kVergeWidth, 0.4f, to - from)),
                look.detail.verge);
        });
}

const GroundTextures& TrackBuilder::groundTexturesFor(const std::string& scenery) {
    auto found = groundTextures_.find(scenery);
    // The textures of a scenery are made on first request and found again after that, so sets with
    // the same scenery share them, and so does the tutorial with the meadow sets.
    if (found == groundTextures_.end()) found = groundTextures_.emplace(scenery, makeGroundTextures(scenery, laneWidth_)).first;
    return found->second;
}

// Sizes and places come from the counter n and the side, not from random numbers, so a patch looks
// the same in every run. Plants and buildings carry no colliders; they are there to be seen.
void TrackBuilder::buildScenery(engine::GameObject& patch, float length, const Look& look) {
    engine::GameObject& scenery = kit_.object("Scenery", patch);
    engine::Transform* t = &scenery.transform();
    int n = 0;
    for (float z = 4; z < length; z += 9, ++n) {
        for (float side : {-1.f, 1.f}) {
            // Starts from the outer edge of the lanes plus 2.5, and then 0, 1 or 2 more in turn as
            // n grows, so the line does not look ruled.
            const float x = side * (1.5f * laneWidth_ + 2.5f + float((n * 7) % 3));
            // Heights go from 2 to 5 and differ between the sides: for n = 1 the left gets 2 + 5 %
            // 4 = 3 and the right 2 + 7 % 4 = 5.
            const float h = 2 + float((n * 5 + int(side + 1)) % 4);
            if (look.scenery == "city") {
                const engine::Color c{0.8f + 0.1f * float(n % 3), 0.72f + 0.08f * float((n + 1) % 3), 0.68f + 0.12f * float(n % 2), 1};
                // A building is three times h high and centred at half of that, so it stands on
                // height 0. It is moved out by one unit because it is 3 wide: its wall stays at
                // least 2 units from the lanes.
                models_.dress(kit_.shape("Building", t, PrimitiveShape::Box, c, vec3(x + side, h * 1.5f, z), vec3(3, h * 3, 4)),
                              models_.building, c);
            } else if (look.scenery == "forest") {
                // Two rows of pines, the outer one taller and between the inner one's, so the
                // forest stands close on both sides.
                for (int row = 0; row < 2; ++row) {
                    // The outer row is 4.5 further out and 4.5 further along, half of the 9
                    // between two steps, which sets its trees in the spaces of the inner row.
                    const float px = x + side * 4.5f * float(row), pz = z + 4.5f * float(row), ph = h + 1.5f * float(row);
                    kit_.shape("Trunk", t, PrimitiveShape::Cylinder, {0.45f, 0.3f, 0.15f, 1}, vec3(px, 1, pz),
                               vec3(0.4f, 1, 0.4f));
                    // The crown's centre is half its height above 2, so its foot stays at 2, over
                    // the trunk, however tall it is.
                    models_.dress(kit_.shape("Crown", t, PrimitiveShape::Cone, engine::Color::white(),
                                             vec3(px, 2 + ph * 0.5f, pz), vec3(2, ph, 2)),
                                  models_.pine, {0.8f + 0.1f * float((n + row) % 3), 1, 0.85f, 1});
                }
            } else {
                // Bushes, now and then a round tree a little further out, and clumps of flowers.
                if ((n + int(side + 1)) % 4 == 1)
                    models_.dress(kit_.shape("Tree", t, PrimitiveShape::Sphere, engine::Color::white(),
                                             vec3(x + 2 * side, 1.6f, z), vec3(2.4f, 3.2f, 2.4f)),
                                  models_.meadowTree);
                else
                    models_.dress(kit_.shape("Bush", t, PrimitiveShape::Sphere, engine::Color::white(), vec3(x, 0.4f, z),
                                             vec3(1.4f, 1, 1.4f)),
                                  models_.bush);
                // The flowers stand one or two units nearer to the track than the plant and two to
                // four further along, so they are not hidden behind it.
                models_.dress(kit_.shape("Flower", t, PrimitiveShape::Sphere, engine::Color::white(),
                                         vec3(x - side * float(1 + n % 2), 0.4f, z + 2 + float(n % 3)), vec3(1.3f, 0.8f, 1.3f)),
                              models_.flowers);
            }
        }
    }
}

// Makes one patch per move, each with an obstacle that the move gets past. The lane is followed
// from move to move, so the order in the table matters: after "left" the runner is expected on the
// left, and a second "left" would stop the load. These patches skip buildRow; their rows serve for
// the ground alone.
void TrackBuilder::buildTutorial(const AssetNode& tutorial, engine::GameObject& holder) {
    auto& manager = holder.addComponent<ShowTutorialManager>();
    const float length = tutorial["patchLength"].asFloat(0.5f, 1000);
    const AssetNode moves = tutorial["moves"];
    const Look look{tutorial["ground"].asColor(), tutorial["verge"].asColor(), "meadow", groundTexturesFor("meadow")};
    int lane = 1;  // the runner starts in the middle lane
    for (size_t i = 0; i < moves.size(); ++i) {
        const std::string move = moves.at(i).asString();
        engine::GameObject& patch = kit_.object("TutorialPatch" + std::to_string(i + 1), &holder.transform());
        auto& details = patch.addComponent<PatchDetailing>();
        details.PatchLength = length;
        details.PatchCode = "T" + std::to_string(i + 1);
        engine::GameObject& hurdles = kit_.object("Hurdles", patch);
        const float z = length / 2;
        if (move == "up") {
            // The bars fill all three lanes, so changing lanes does not help and the move being
            // taught is the one way on. The same goes for the high bars of "down".
            for (int s = 0; s < 3; ++s) lowBar(hurdles, laneX(s), z, "Tut");
        } else if (move == "down") {
            for (int s = 0; s < 3; ++s) highBar(hurdles, laneX(s), z, "Tut");
        } else if (move == "left" || move == "right") {
            // The lane is changed first and then left open while the other two are blocked. A
            // first move of "left" takes it from 1 to 0, so lanes 1 and 2 get blocks.
            lane += move == "left" ? -1 : 1;
            if (lane < 0 || lane > 2) moves.at(i).fail("this move leaves the track");
            for (int s = 0; s < 3; ++s)
                if (s != lane) block(hurdles, laneX(s), z, "Tut");
        } else {
            moves.at(i).fail("expected up, down, left or right");
        }
        // Counts the step once the obstacle is behind the runner. The last one also ends the
        // tutorial, which takes the tutorial patches away: it lies just past their end, over
        // the first pooled patch, so the runner never loses the ground under it.
        const bool last = i + 1 == moves.size();
        // In a patch 30 long the obstacle is at 15 and its counter at 18; the last patch has it at
        // 31 instead.
        engine::GameObject& counter = kit_.object("Crossed", patch, vec3(0, 1, last ? length + 1 : z + 3));
        auto& crossed = counter.addComponent<HurdleCrossed>();
        auto& box = counter.addComponent<engine::BoxCollider>();
        // Three lanes wide, so it is met in whichever lane the runner is, and with its centre at 1
        // it reaches from -0.5 to 2.5.
        box.setSize(vec3(laneWidth_ * 3, 3, 0.5f));
        box.setIsTrigger(true);
        crossed.IsFinal = last;
        buildGround(patch, tutorial["rows"], length, look);
        buildScenery(patch, length, look);
        if (i == 0) {
            // A missed first move rewinds the runner past the tutorial's start: ground is there.
            engine::GameObject& runUp = kit_.object("RunUp", patch, vec3(0, 0, -length));
            // The run-up is a child of the first patch, set back by a full length, so it covers
            // the stretch from -length to 0 and comes and goes with that patch.
            buildGround(runUp, tutorial["rows"], length, look);
            buildScenery(runUp, length, look);
        }
        details.RecordContent();
        patch.setActive(false);
        // Kept in the order of the moves, which is the order of the lesson.
        manager.Patches.emplace_back(&patch);
    }
}

// Stands on the road and reaches up to 1.5. The tag also chooses the look: "Tut" tints the model
// for the tutorial, and other tags leave it white. The box is a trigger, as on the other
// obstacles, so it reports the runner without holding it back.
void TrackBuilder::block(engine::GameObject& parent, float x, float z, const std::string& tag) {
    engine::GameObject& b = kit_.shape("Block", &parent.transform(), PrimitiveShape::Box, engine::Color::white(),
                                       vec3(x, 0.75f, z), vec3(laneWidth_ * 0.8f, 1.5f, 1));
    models_.dress(b, models_.block, tag == "Tut" ? kTut : engine::Color::white());
    b.setTag(tag);
    SceneKit::solid(b, true);
}

// The bar spans heights 0.125 to 0.475, low enough to be jumped. Its trigger has exactly the size
// of the shape, so changing the scale changes how high a jump must be.
void TrackBuilder::lowBar(engine::GameObject& parent, float x, float z, const std::string& tag) {
    engine::GameObject& bar = kit_.shape("LowBar", &parent.transform(), PrimitiveShape::Box, engine::Color::white(),
                                         vec3(x, 0.3f, z), vec3(laneWidth_ * 0.9f, 0.35f, 0.25f));
    models_.dress(bar, models_.lowBar, tag == "Tut" ? kTut : engine::Color::white());
    bar.setTag(tag);
    SceneKit::solid(bar, true);
}

// The bar spans heights 0.65 to 1.45 and leaves the space under it free for a runner that ducks.
// The posts have no colliders, so they do not count as a hit.
void TrackBuilder::highBar(engine::GameObject& parent, float x, float z, const std::string& tag) {
    engine::GameObject& bar = kit_.shape("HighBar", &parent.transform(), PrimitiveShape::Box,
                                         engine::Color::white(), vec3(x, 1.05f, z),
                                         vec3(laneWidth_ * 0.95f, 0.8f, 0.25f));
    models_.dress(bar, models_.highBar, tag == "Tut" ? kTut : engine::Color::white());
    bar.setTag(tag);
    SceneKit::solid(bar, true);
    // Square posts: drawn with the ground's boxes, at no call of their own.
    for (float side : {-0.45f, 0.45f})
        kit_.shape("Post", &parent.transform(), PrimitiveShape::Box, {0.3f, 0.3f, 0.35f, 1},
                   vec3(x + side * laneWidth_, 0.72f, z), vec3(0.08f, 1.44f, 0.08f));
}

void TrackBuilder::fallingTree(engine::GameObject& parent, float x, float z) {
    engine::GameObject& holder = kit_.object("FallingTree", parent, vec3(x, 0, z));
    holder.addComponent<HurdlesWithAnimation>().MoveRange = 22;
    engine::GameObject& pivot = kit_.object("Tree", holder, vec3(laneWidth_ * 0.58f, 0, 0));
    // Turned by -90 degrees, the trunk that points left from the pivot stands upright. Both clips
    // begin at this same angle, so starting one makes no jump.
    pivot.transform().setLocalEulerAngles(vec3(0, 0, -90));
    auto& anim = pivot.addComponent<engine::Animation>();
    anim.playAutomatically = false;
    // Both clips hold their last pose when they end: a tree that has fallen stays down.
    auto idle = std::make_shared<engine::AnimationClip>("forest_idle", 1, engine::WrapMode::ClampForever);
    idle->rotation({{0, vec3(0, 0, -90)}, {1, vec3(0, 0, -90)}});
    auto down = std::make_shared<engine::AnimationClip>("forest_down", 0.45f, engine::WrapMode::ClampForever);
    down->rotation({{0, vec3(0, 0, -90)}, {0.45f, vec3(0, 0, 0)}});
    anim.addClip(idle);
    anim.addClip(down);
    // Measured from the pivot, the trunk lies from -1.2 lane widths to 0. With lanes 2 wide and
    // the pivot at 1.16 it comes down from -1.24 to 1.16 around the lane's middle, just over its
    // full width. Dividing by the size below turns the crown's place into the units of the scaled
    // trunk.
    const vec3 at(-laneWidth_ * 0.6f, 0.25f, 0), size(laneWidth_ * 1.2f, 0.4f, 0.4f);
    engine::GameObject& trunk =
        kit_.shape("Trunk", &pivot.transform(), PrimitiveShape::Box, {0.5f, 0.3f, 0.15f, 1}, at, size);
    // Its crown at the top end, 0.9 across: one mesh for every tree, drawn in one batch.
    if (!fallenTree_) fallenTree_ = fallenTreeMesh(size, (vec3(-laneWidth_ * 1.3f, 0.3f, 0) - at) / size, 0.9f);
    // Trunk and crown depend on the lane width alone, so the mesh made for the first tree fits the
    // later ones.
    models_.dress(trunk, fallenTree_);
    trunk.setTag("Hurdle");
    SceneKit::solid(trunk, true);
}

// The holder and the cart are separate so that two movements do not overwrite each other: the
// holder carries the travelling script, while the clip sets the cart's local position inside it.
void TrackBuilder::mover(engine::GameObject& parent, float x, float z) {
    engine::GameObject& holder = kit_.object("Mover", parent, vec3(x, 0, z));
    auto& move = holder.addComponent<UnicornMovingHurdle>();
    move.MoveRange = 30;
    move.SpeedMove = -0.3f;
    engine::GameObject& cart = kit_.object("Cart", holder);
    auto& anim = cart.addComponent<engine::Animation>();
    auto bob = std::make_shared<engine::AnimationClip>("roll", 0.4f, engine::WrapMode::Loop);
    // Up by 0.06 and back within 0.4 s. The first and last keys are equal, so the loop closes
    // without a jerk.
    bob->position({{0, vec3(0)}, {0.2f, vec3(0, 0.06f, 0)}, {0.4f, vec3(0)}});
    anim.addClip(bob);
    anim.clip = bob;
    anim.playAutomatically = false;
    engine::GameObject& body = kit_.shape("Body", &cart.transform(), PrimitiveShape::Box, {0.3f, 0.35f, 0.8f, 1},
                                          vec3(0, 0.75f, 0), vec3(laneWidth_ * 0.85f, 1.5f, 2.5f));
    models_.dress(body, models_.cart);
    body.setTag("Hurdle");
    SceneKit::solid(body, true);
    // The body's face towards the runner is at -1.25, so a lamp centred at -1.3 sticks out of it.
    // The colour given here is replaced at once by the shared material.
    kit_.shape("Lamp", &cart.transform(), PrimitiveShape::Sphere, {1, 0.95f, 0.5f, 1}, vec3(0, 1.2f, -1.3f), vec3(0.3f))
        .getComponent<engine::MeshRenderer>()
        ->material = tramLamps_;
    // The warning: an arrow in the lane when the runner comes within reach of the mover.
    engine::GameObject& warn = kit_.object("Warning", parent, vec3(x, 1, z - 45));
    // The trigger hangs on the row and not on the moving holder, so it stays 45 units ahead of the
    // mover's starting place. For a mover at 60 it is at 15, and its arrow shows at 27.
    auto& box = warn.addComponent<engine::BoxCollider>();
    box.setSize(vec3(laneWidth_ * 3, 3, 0.5f));
    box.setIsTrigger(true);
    engine::GameObject& arrow = kit_.shape("Arrow", &warn.transform(), PrimitiveShape::Cone, {1, 0.3f, 0.1f, 1},
                                           vec3(0, 1.2f, 12), vec3(0.6f));
    // Half a turn about x puts the tip of the cone at the bottom, so the arrow points down at the
    // lane.
    arrow.transform().setLocalEulerAngles(vec3(180, 0, 0));
    arrow.setActive(false);
    warn.addComponent<ArrowsOperations>().Arrow = &arrow;
}

// The tag decides everything: "Magnet" gives the magnet's name, shape, colours and model, and any
// other tag gives the booster's. A third kind of pickup would need its own case in each of these
// choices.
void TrackBuilder::pickup(engine::GameObject& parent, float x, float z, const std::string& tag) {
    const bool magnet = tag == "Magnet";
    engine::GameObject& p = kit_.shape(magnet ? "MagnetPickup" : "BoosterPickup", &parent.transform(),
                                       magnet ? PrimitiveShape::Capsule : PrimitiveShape::Sphere,
                                       magnet ? engine::Color{0.9f, 0.1f, 0.15f, 1} : engine::Color{0.6f, 0.2f, 0.95f, 1},
                                       vec3(x, 0.8f, z), vec3(0.6f));
    models_.dress(p, magnet ? models_.magnet : models_.booster);
    p.addComponent<engine::BlobShadow>().radius = 0.4f;
    auto& glow = p.addComponent<engine::Glow>();
    glow.color = magnet ? engine::Color{1, 0.35f, 0.3f, 0.55f} : engine::Color{0.75f, 0.45f, 1, 0.55f};
    glow.radius = 0.75f;
    p.setTag(tag);
    SceneKit::solid(p, true);
}

engine::GameObject& TrackBuilder::item(engine::GameObject& parent, int kind, float x, float y, float z) {
    // Indexed by the kind, so the names must stay in the order of TypeItems' values, and a kind
    // outside 0 to 2 would read past the table.
    static const char* names[] = {"Coin", "Apple", "Carrot"};
    engine::GameObject& o = kit_.object(names[kind], parent, vec3(x, y, z));
    auto& info = o.addComponent<InformationOfItem>();
    info.typeItem = TypeItems(kind);
    auto& sphere = o.addComponent<engine::SphereCollider>();
    // The trigger is on the item and not on its mesh, so the visible part, kept in meshShow, can
    // be hidden by itself. The radius does not follow the mesh's scale either.
    sphere.setRadius(0.45f);
    sphere.setIsTrigger(true);
    // Each coin brings the follower the magnet switches on to pull it.
    if (kind == int(TypeItems::coin)) o.addComponent<UnicornTowardsMagnet>().setEnabled(false);
    const engine::MeshHandle* look = kind == int(TypeItems::coin)    ? &models_.coin
                                     : kind == int(TypeItems::Apple) ? &models_.apple
                                                                     : &models_.carrot;
    engine::GameObject* mesh = &kit_.shape("Mesh", &o.transform(), PrimitiveShape::Sphere, engine::Color::white(), vec3(0), vec3(1));
    models_.dress(*mesh, *look);
    mesh->addComponent<engine::BlobShadow>().radius = 0.3f;
    info.meshShow = mesh;
    return o;
}

void TrackBuilder::coinLine(engine::GameObject& parent, float x, float z, bool arc) {
    for (int i = 0; i < kCoinsPerLine; ++i) {
        // Runs from 0 at the first coin to 1 at the last. The division needs at least two coins in
        // a line.
        const float t = float(i) / float(kCoinsPerLine - 1);
        // The arc follows half a sine wave from 0.6 up and back: the coins are at about 0.6, 1.36,
        // 1.84, 1.84, 1.36 and 0.6, the path of a jump. A flat line stays at 0.6.
        const float y = arc ? 0.6f + 1.3f * std::sin(t * 3.14159265f) : 0.6f;
        item(parent, int(TypeItems::coin), x, y, z + kCoinSpacing * float(i));
    }
}

// Puts a single fruit under a holder whose component gets the two numbers of the draw: 3 and 2 for
// an apple, 8 and 3 for a carrot. The holder stays at its parent's origin, so the item's x and z
// are still measured from the patch.
void TrackBuilder::chance(engine::GameObject& parent, int kind, float x, float z, int upper, int target) {
    engine::GameObject& holder = kit_.object(kind == int(TypeItems::Apple) ? "AppleChance" : "CarrotChance", parent);
    auto& draw = holder.addComponent<ProbabilityOfApple>();
    draw.UpperLimit = upper;
    draw.TargetValue = target;
    draw.Item = &item(holder, kind, x, 0.7f, z);
}
