// Every screen of the built game, at window shapes from 9:21 to 21:9: each element a player sees
// is whole on screen, each number stands beside its icon or a caption, and no two texts, icons or
// buttons lie on top of each other, a toast over the screen included. What a full-screen panel
// drawn later covers or dims is out of play, so it is not checked.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "platform/device/toast_queue.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/stepping.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/settings/settings.h"
#include "progression/achievement_manager.h"
#include "progression/character_selection.h"
#include "progression/menu_operaions.h"
#include "run/continue_spend.h"
#include "run/game_constant_values.h"
#include "scenes/game_scenes.h"
#include "services/toast_panel.h"

namespace {

using engine::GameObject;
using engine::Rect;

struct Screen {
    const char* name;
    std::vector<const char*> show;
    std::vector<const char*> hide;
    std::vector<const char*> hideAfter;  // what the shown panels show themselves
    void (*prepare)(engine::Runtime&) = nullptr;  // what the game does as the screen opens
};

const std::vector<Screen>& screens() {
    static const std::vector<Screen> list = {
        {"menu", {}, {}, {}},
        {"shop", {"Canvas/MainMenu/Shop"}, {"Canvas/MainMenu/Menu"}, {}},
        {"shop, not enough coins", {"Canvas/MainMenu/Shop", "Canvas/MainMenu/Shop/DontHaveCoins"}, {"Canvas/MainMenu/Menu"}, {}},
        {"shop, more coins", {"Canvas/MainMenu/Shop", "Canvas/MainMenu/Shop/GetCoins"}, {"Canvas/MainMenu/Menu"}, {}},
        {"daily reward", {"Canvas/MainMenu/DailyReward"}, {"Canvas/MainMenu/Menu"}, {}},
        {"daily reward timer", {"Canvas/MainMenu/DailyReward", "Canvas/MainMenu/DailyReward/Timer"},
         {"Canvas/MainMenu/Menu"}, {"Canvas/MainMenu/DailyReward/CollectReward"}},
        {"unicorns", {"Canvas/UnicornSelection"}, {"Canvas/MainMenu"}, {}},
        {"unicorns, not enough coins",
         {"Canvas/UnicornSelection", "Canvas/UnicornSelection/DontHaveCoin"},
         {"Canvas/MainMenu", "Canvas/UnicornSelection/Carousel"}, {}},
        {"goals offer", {"Canvas/MainMenu/BigAchievmentBox"}, {}, {}},
        {"current goal", {"Canvas/MainMenu/AchievmentBox"}, {}, {}},
        {"goal claim", {"Canvas/MainMenu/ClaimBox"}, {}, {}},
        {"settings", {"Canvas/MainMenu/Settings"}, {}, {}},
        {"privacy", {"Canvas/MainMenu/Privacy"}, {}, {}},
        {"rate us", {"Canvas/MainMenu/RateUs"}, {}, {}},
        {"timed reward", {"Canvas/MainMenu/TimedReward/Panel"}, {}, {}},
        {"run",
         {"Canvas/MainGameData", "Canvas/MainGamePlay", "Canvas/MainGamePlay/MagnetBar", "Canvas/MainGamePlay/BoosterBar",
          "Canvas/MainGamePlay/HighScore"},
         {"Canvas/MainMenu"}, {},
         // As a paid continue goes on, once the "-1" rising from the carrots has gone.
         [](engine::Runtime& rt) {
             rt.findAnywhere("Canvas/MainGamePlay/CarrotSpend")->getComponent<ContinueSpend>()->Show(987654, 987653);
             engine::frames(rt, 72, 1.f / 60);
         }},
        {"pause", {"Canvas/MainGameData", "Canvas/MainGamePlay", "Canvas/PauseDialogue"}, {"Canvas/MainMenu"}, {}},
        {"resume countdown", {"Canvas/MainGameData", "Canvas/MainGamePlay", "Canvas/MainGamePlay/ResumeCountdown"},
         {"Canvas/MainMenu"}, {}},
        {"save me", {"Canvas/MainGameData", "Canvas/MainGamePlay", "Canvas/SaveMe"}, {"Canvas/MainMenu"}, {}},
        {"game over", {"Canvas/GameOver"}, {"Canvas/MainMenu"}, {}},
        {"game over progress",
         {"Canvas/GameOver", "Canvas/GameOver/ProgressPanel", "Canvas/GameOver/ProgressPanel/Preview",
          "Canvas/GameOver/ProgressPanel/ClaimData",
          "Canvas/GameOver/ProgressPanel/MainGameBTNs"},
         {"Canvas/MainMenu"}, {"Canvas/GameOver/Results"}},
        {"best score", {"Canvas/GameOver", "Canvas/GameOver/BestScorePanel"}, {"Canvas/MainMenu"}, {}},
    };
    return list;
}

struct Seen {
    std::string path;
    Rect rect;  // what is drawn: a text's estimated ink, an element's box otherwise
    enum Kind { Text, Icon, Button, Box } kind;
    const GameObject* object;
    const engine::Text* text = nullptr;
};

std::string pathOf(const GameObject& o) {
    std::string path = o.name();
    for (const engine::Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

bool isAncestor(const GameObject& a, const GameObject& b) {
    for (const engine::Transform* t = b.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &a) return true;
    return false;
}

bool overlap(const Rect& a, const Rect& b, float tolerance = 1) {
    return a.x + tolerance < b.x + b.width && b.x + tolerance < a.x + a.width && a.y + tolerance < b.y + b.height &&
           b.y + tolerance < a.y + a.height;
}

bool contains(const Rect& outer, const Rect& inner, float tolerance = 1) {
    return inner.x + tolerance >= outer.x && inner.y + tolerance >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width + tolerance && inner.y + inner.height <= outer.y + outer.height + tolerance;
}

size_t glyphCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xc0) != 0x80;
    return n;
}

// Where a text's letters fall in its box: DejaVu Sans averages a little over half an em per
// letter and gives each digit 0.64 em; a text too long for one line fills the box, unless it has
// no space to wrap at (a long number), which runs out of it.
Rect inkOf(const engine::Text& text, const Rect& box, float scale) {
    const float px = float(text.fontSize) * scale;
    const auto digits = float(std::count_if(text.text.begin(), text.text.end(), [](char c) { return c >= '0' && c <= '9'; }));
    const float line = px * (0.64f * digits + 0.58f * (float(glyphCount(text.text)) - digits));
    const bool wraps = text.text.find(' ') != std::string::npos;
    const float width = wraps ? std::min(box.width, line) : line;
    const float height = std::min(box.height, 1.2f * px);
    const int a = int(text.alignment);
    const float ax = float(a % 3) * 0.5f, ay = float(a / 3) * 0.5f;  // 0 left/top .. 1 right/bottom
    return {box.x + (box.width - width) * ax, box.y + (box.height - height) * (1 - ay), width, height};
}

class ScreenLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConstantValues::ResetToInitialValues();
        AchievementManager::instance.reset();
        platform::Settings::current().deleteAll();
        for (const char* key : {"Policy", "PrivacyAccept", "Tutorial"}) platform::Settings::current().setInt(key, 1);
        platform::Settings::current().setInt("TotalCoins", 123456);
        platform::Settings::current().setInt("BestScore", 1234567);
    }
    void TearDown() override {
        platform::Settings::current().deleteAll();
        GameConstantValues::ResetToInitialValues();
    }

    void load(const char* scene = "Gameplay") {
        bootGame(rt, defaultAssetsFolder());
        rt.scenes().loadScene(scene);
        engine::frames(rt, 2, 1.f / 60);
        canvas = rt.findAnywhere("Canvas");
        ASSERT_NE(canvas, nullptr);
        toasts = rt.findAnywhere("Toasts");
        ASSERT_NE(toasts, nullptr);
    }

    // The longest toast the game raises, on screen over whatever is open.
    void showToast() {
        rt.system<platform::ToastQueue>().push("The maker's other games has no usable address", platform::ToastLength::Long);
        engine::frames(rt, 1, 1.f / 60);
        ASSERT_TRUE(rt.findAnywhere("Toasts/Toast")->activeInHierarchy());
    }

    void setActive(const char* path, bool active) {
        GameObject* o = rt.findAnywhere(path);
        ASSERT_NE(o, nullptr) << path;
        o->setActive(active);
    }

    void collect(GameObject& o, float scale, std::vector<Seen>& seen) {
        if (!o.activeInHierarchy()) return;
        auto* rect = o.getComponent<engine::RectTransform>();
        // What a canvas group fades out wholly is not seen (the carousel's cards beyond the edge).
        if (const auto* group = o.getComponent<engine::CanvasGroup>(); group && group->alpha() <= 0) return;
        if (rect && &o != canvas && &o != toasts) {
            const Rect box = rect->screenRect();
            const auto* image = o.getComponent<engine::Image>();
            const auto* text = o.getComponent<engine::Text>();
            const bool covers = box.width >= float(rt.screen().width) - 1 && box.height >= float(rt.screen().height) - 1;
            // A full-screen panel hides what lies behind it, or dims it to show that it does not count.
            if (image && image->isActiveAndEnabled() && covers && image->color.a >= 0.6f) {
                seen.clear();
                cover = &o;
            } else if (const engine::Graphic* shown = image ? static_cast<const engine::Graphic*>(image) : text;
                       cover && !isAncestor(*cover, o) && shown && shown->isActiveAndEnabled() && shown->color.a > 0) {
                // What comes after it and is not its own is drawn over the dimmed screen.
                ADD_FAILURE() << pathOf(o) << " is drawn over " << pathOf(*cover) << ", which dims what lies behind it";
            }
            if (o.getComponent<engine::Button>())
                seen.push_back({pathOf(o), box, Seen::Button, &o});
            else if (image && image->isActiveAndEnabled() && image->sprite && image->color.a > 0)
                seen.push_back({pathOf(o), box, Seen::Icon, &o});
            else if (image && image->isActiveAndEnabled() && image->color.a > 0 && !covers) {
                // A panel hides what it lies wholly over.
                if (image->color.a >= 0.6f)
                    std::erase_if(seen, [&](const Seen& s) { return contains(box, s.rect) && !isAncestor(*s.object, o); });
                seen.push_back({pathOf(o), box, Seen::Box, &o});
            }
            if (text && text->isActiveAndEnabled() && !text->text.empty() && text->color.a > 0)
                seen.push_back({pathOf(o), inkOf(*text, box, scale), Seen::Text, &o, text});
        }
        for (engine::Transform* child : o.transform().children()) collect(child->gameObject(), scale, seen);
    }

    // A number is labelled by an icon or a text with letters on its own row, close beside it, or by
    // an icon right over or under it: a caption on another line (a button's title above its price)
    // does not say what it counts, unless the number holds it (a countdown's caption over it).
    static bool besides(const Seen& number, const Seen& other, float scale) {
        if (other.kind != Seen::Icon &&
            !(other.kind == Seen::Text && std::regex_search(other.text->text, std::regex("[A-Za-z]{2}"))))
            return false;
        const Rect &a = number.rect, &b = other.rect;
        const float em = float(number.text->fontSize) * scale;
        const bool sameRow = a.y < b.y + b.height && b.y < a.y + a.height;
        const bool sameColumn = a.x < b.x + b.width && b.x < a.x + a.width;
        const float across = std::max(b.x - (a.x + a.width), a.x - (b.x + b.width));
        const float down = std::max(b.y - (a.y + a.height), a.y - (b.y + b.height));
        const bool owned = other.object->transform().parent() == &number.object->transform();
        return (sameRow && across <= 2.5f * em) || ((other.kind == Seen::Icon || owned) && sameColumn && down <= em);
    }

    // A number is labelled when its parent or the number itself holds such an icon or caption, or
    // when it is on a button whose own caption or icon says what the number is.
    static bool labelled(const Seen& number, const std::vector<Seen>& seen, float scale) {
        const engine::Transform* parent = number.object->transform().parent();
        const GameObject& holder = parent->gameObject();
        const bool onButton = holder.getComponent<engine::Button>() != nullptr;
        for (const Seen& other : seen) {
            if (&other == &number) continue;
            const bool near = other.object->transform().parent() == parent ||
                              other.object->transform().parent() == &number.object->transform() ||
                              (onButton && isAncestor(holder, *other.object));
            if (near && besides(number, other, scale)) return true;
        }
        return false;
    }

    void check(const Screen& screen, int width, int height) {
        rt.screen().width = width;
        rt.screen().height = height;
        auto* c = canvas->getComponent<engine::Canvas>();
        c->layout();
        std::vector<Seen> seen;
        cover = nullptr;
        collect(*canvas, c->scaleFactor(), seen);
        cover = nullptr;
        std::vector<Seen> toast;
        toasts->getComponent<ToastPanel>()->Place();
        collect(*toasts, c->scaleFactor(), toast);
        const std::string where = std::string(screen.name) + " at " + std::to_string(width) + "x" + std::to_string(height);
        EXPECT_TRUE(toasts->transform().find("Toast")->gameObject().activeSelf()) << where << ": the toast has gone";
        const std::regex number(R"(^[x+\-]?[0-9][0-9,.:%/ ]*$)");
        for (const Seen& t : toast)
            for (const Seen& s : seen)
                // The toast may lie wholly on a panel, never over what it holds.
                EXPECT_TRUE(!overlap(t.rect, s.rect) || (s.kind == Seen::Box && contains(s.rect, t.rect)))
                    << where << ": the toast covers " << s.path;
        std::vector<Seen> all = seen;
        all.insert(all.end(), toast.begin(), toast.end());
        for (const Seen& s : all) {
            const Rect& r = s.kind == Seen::Text ? s.object->getComponent<engine::RectTransform>()->screenRect() : s.rect;
            const Rect& ink = s.rect;
            EXPECT_TRUE(ink.x >= -0.5f && ink.y >= -0.5f && ink.x + ink.width <= float(width) + 0.5f &&
                        ink.y + ink.height <= float(height) + 0.5f)
                << where << ": " << s.path << " is cut off (" << r.x << ", " << r.y << ", " << r.width << " x "
                << r.height << ")";
            if (s.kind == Seen::Text && std::regex_match(s.text->text, number))
                EXPECT_TRUE(labelled(s, all, c->scaleFactor())) << where << ": " << s.path << " shows '" << s.text->text
                                               << "' with no icon or caption";
        }
        for (size_t i = 0; i < seen.size(); ++i) {
            for (size_t j = i + 1; j < seen.size(); ++j) {
                const Seen &a = seen[i], &b = seen[j];
                if (isAncestor(*a.object, *b.object) || isAncestor(*b.object, *a.object) || a.object == b.object) continue;
                // A box may hold what lies wholly on it (a bar's fill, a caption on a card); one
                // lying half over another element covers part of it.
                if ((a.kind == Seen::Box || b.kind == Seen::Box) && (contains(a.rect, b.rect) || contains(b.rect, a.rect)))
                    continue;
                EXPECT_FALSE(overlap(a.rect, b.rect))
                    << where << ": " << a.path << " and " << b.path << " overlap";
                // A text beside another text on its row (a caption and its number), or beside an
                // icon (a balance and the next one's icon, however many digits it grows to; a
                // card's icon and its title), keeps a space between them, or they read as one.
                auto textBy = [&](const Seen& t, const Seen& i) { return t.kind == Seen::Text && i.kind == Seen::Icon; };
                const bool textBeside = (a.kind == Seen::Text && b.kind == Seen::Text) || textBy(a, b) || textBy(b, a);
                if (textBeside && !overlap(a.rect, b.rect)) {
                    const int size = a.text && b.text ? std::min(a.text->fontSize, b.text->fontSize) : (a.text ? a.text : b.text)->fontSize;
                    const float em = float(size) * c->scaleFactor();
                    const float across = std::max(b.rect.x - (a.rect.x + a.rect.width), a.rect.x - (b.rect.x + b.rect.width));
                    const bool sameRow = a.rect.y < b.rect.y + b.rect.height && b.rect.y < a.rect.y + a.rect.height;
                    // An icon reads apart from a number at a little less than a letter's space;
                    // a title beside its icon wants more room, as a word's own letters stand close.
                    const Seen* text = a.kind == Seen::Text ? &a : &b;
                    const bool iconBeside = a.kind == Seen::Icon || b.kind == Seen::Icon;
                    const float space = !iconBeside ? 0.3f : std::regex_match(text->text->text, number) ? 0.2f : 0.4f;
                    EXPECT_FALSE(sameRow && across < space * em)
                        << where << ": " << a.path << " and " << b.path << " stand " << across << " px apart";
                }
            }
        }
    }

    engine::Runtime rt;
    GameObject* canvas = nullptr;
    GameObject* toasts = nullptr;
    const GameObject* cover = nullptr;  // the last full-screen panel collected
};

struct Size {
    int width, height;
};
// 9:21, an upright phone (9:19.5), 9:16, 4:3, 16:9 (small and full HD), 21:9 and an ultra-wide 2560x1080.
constexpr Size kSizes[] = {{540, 1260}, {540, 1170}, {540, 960}, {1024, 768}, {1280, 720}, {1920, 1080}, {2520, 1080}, {2560, 1080}};

TEST_F(ScreenLayoutTest, EveryScreenIsWholeLabelledAndUncrowdedFromUprightPhoneToUltraWide) {
    load();
    showToast();
    // What a run shows as it starts against the stored best.
    rt.findAnywhere("Canvas/MainGamePlay/HighScore/Remaining")->getComponent<engine::Text>()->text = "987654";
    for (const Screen& screen : screens()) {
        for (const char* path : screen.hide) setActive(path, false);
        for (const char* path : screen.show) setActive(path, true);
        for (const char* path : screen.hideAfter) setActive(path, false);
        if (screen.prepare) screen.prepare(rt);
        engine::frames(rt, 1, 1.f / 60);
        for (const Size& size : kSizes) check(screen, size.width, size.height);
        for (auto it = screen.show.rbegin(); it != screen.show.rend(); ++it) setActive(*it, false);
        for (const char* path : screen.hide) setActive(path, true);
        if (HasFailure()) return;  // one screen's faults at a time
    }
}

// The loading screen as a first start shows it, the consent asked over the running unicorn and
// the filling bar.
TEST_F(ScreenLayoutTest, TheLoadingScreenAndItsConsentAreWholeAndUncrowded) {
    platform::Settings::current().deleteAll();
    load("Loading");
    ASSERT_TRUE(rt.findAnywhere("Canvas/LoadingScreen/PrivacyPanel")->activeInHierarchy());
    showToast();
    for (const Size& size : kSizes) check({"loading with the consent", {}, {}, {}}, size.width, size.height);
}

// The carousel's neighbours stand whole beside the card shown where the screen has room for them,
// and wait unseen where it has not; browsing keeps that so.
TEST_F(ScreenLayoutTest, TheCarouselShowsWholeNeighboursWhereTheyFitAndNoneWhereTheyDoNot) {
    load();
    setActive("Canvas/MainMenu", false);
    setActive("Canvas/UnicornSelection", true);
    engine::frames(rt, 1, 1.f / 60);
    auto* c = canvas->getComponent<engine::Canvas>();
    auto* selection = rt.findAnywhere("Canvas/UnicornSelection")->getComponent<CharacterSelection>();
    ASSERT_NE(selection, nullptr);
    auto seen = [&](int width, int height) {
        rt.screen().width = width;
        rt.screen().height = height;
        c->layout();
        std::vector<std::string> cards;
        for (engine::Transform* card : selection->ParentObject->children())
            if (card->gameObject().getComponent<engine::CanvasGroup>()->alpha() > 0) cards.push_back(card->gameObject().name());
        return cards;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(seen(540, 1260), Names({"Unicorn0"}));
    EXPECT_EQ(seen(1280, 720), Names({"Unicorn0", "Unicorn1"}));
    EXPECT_EQ(seen(2560, 1080), Names({"Unicorn0", "Unicorn1"}));
    selection->Right();
    engine::frames(rt, 120, 1.f / 60);
    EXPECT_EQ(seen(2560, 1080), Names({"Unicorn0", "Unicorn1", "Unicorn2"}));
    EXPECT_EQ(seen(1280, 800), Names({"Unicorn0", "Unicorn1", "Unicorn2"}));
    EXPECT_EQ(seen(1024, 768), Names({"Unicorn1"}));
    EXPECT_EQ(seen(540, 1260), Names({"Unicorn1"}));
    EXPECT_EQ(seen(540, 960), Names({"Unicorn1"}));
}

}  // namespace

namespace {

// The new best score stands centred under its title, star and number alike, whatever its length.
TEST_F(ScreenLayoutTest, TheBestScoreStandsCentredUnderItsTitle) {
    load();
    setActive("Canvas/MainMenu", false);
    setActive("Canvas/GameOver", true);
    setActive("Canvas/GameOver/BestScorePanel", true);
    auto* c = canvas->getComponent<engine::Canvas>();
    auto centreOf = [&](const char* path) {
        GameObject* o = rt.findAnywhere(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return 0.f;
        const Rect box = o->getComponent<engine::RectTransform>()->screenRect();
        const Rect ink = o->getComponent<engine::Text>() ? inkOf(*o->getComponent<engine::Text>(), box, c->scaleFactor()) : box;
        return ink.x + ink.width * 0.5f;
    };
    for (const char* score : {"7", "42", "987654"}) {
        rt.findAnywhere("Canvas/GameOver/BestScorePanel/BestScore")->getComponent<engine::Text>()->text = score;
        for (int width : {540, 1280, 2560}) {
            rt.screen().width = width;
            rt.screen().height = 1080;
            c->layout();
            const float title = centreOf("Canvas/GameOver/BestScorePanel/Title");
            EXPECT_NEAR(centreOf("Canvas/GameOver/BestScorePanel/BestScore"), title, 1) << score << " at " << width;
            EXPECT_NEAR(centreOf("Canvas/GameOver/BestScorePanel/BestScoreIcon"), title, 1) << width;
        }
    }
}

// Save Me offers one way on, paying carrots or, with too few, a video: whichever shows stands
// midway between the count-down and the carrots the player has, with no gap where the other hides.
TEST_F(ScreenLayoutTest, SaveMesOneOfferStandsMidwayWithEnoughCarrotsOrTooFew) {
    load();
    setActive("Canvas/MainMenu", false);
    setActive("Canvas/MainGameData", true);
    setActive("Canvas/MainGamePlay", true);
    auto* c = canvas->getComponent<engine::Canvas>();
    auto boxOf = [&](const char* path) {
        GameObject* o = rt.findAnywhere(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->getComponent<engine::RectTransform>()->screenRect() : Rect{};
    };
    for (const auto& [carrots, shown, hidden] : {std::tuple{1000, "PayCarrots", "WatchVideo"}, std::tuple{0, "WatchVideo", "PayCarrots"}}) {
        platform::Settings::current().setInt("TotalCarrots", carrots);
        setActive("Canvas/SaveMe", true);
        engine::frames(rt, 1, 1.f / 60);
        const std::string offer = std::string("Canvas/SaveMe/") + shown;
        EXPECT_TRUE(rt.findAnywhere(offer.c_str())->activeInHierarchy()) << offer;
        EXPECT_FALSE(rt.findAnywhere((std::string("Canvas/SaveMe/") + hidden).c_str())->activeSelf()) << hidden;
        for (int width : {540, 1280, 2560}) {
            rt.screen().width = width;
            rt.screen().height = 1080;
            c->layout();
            const Rect above = boxOf("Canvas/SaveMe/Cooldown"), button = boxOf(offer.c_str()), below = boxOf("Canvas/SaveMe/Balance");
            const float gapAbove = above.y - (button.y + button.height), gapBelow = button.y - (below.y + below.height);
            EXPECT_GT(gapAbove, 0) << offer << " at " << width;
            EXPECT_GT(gapBelow, 0) << offer << " at " << width;
            EXPECT_NEAR(gapAbove, gapBelow, 0.25f * (gapAbove + gapBelow)) << offer << " at " << width;
        }
        setActive("Canvas/SaveMe", false);
    }
}

}  // namespace

namespace {

// The box round what a shape spans about its object's centre, before the object's placement.
void shapeBounds(const engine::MeshRenderer& r, engine::vec3& lo, engine::vec3& hi) {
    using engine::PrimitiveShape;
    if (r.mesh) return r.mesh->bounds(lo, hi);
    switch (r.shape) {
        case PrimitiveShape::Cylinder:
        case PrimitiveShape::Capsule: lo = {-0.5f, -1, -0.5f}, hi = {0.5f, 1, 0.5f}; return;
        case PrimitiveShape::Plane: lo = {-5, 0, -5}, hi = {5, 0, 5}; return;
        case PrimitiveShape::Quad: lo = {-0.5f, -0.5f, 0}, hi = {0.5f, 0.5f, 0}; return;
        default: lo = engine::vec3(-0.5f), hi = engine::vec3(0.5f); return;
    }
}

// Where the menu's unicorn stands on the screen: its drawn parts' boxes seen through the camera.
Rect onScreen(const GameObject& unicorn, const engine::Camera& camera, engine::vec2 screen) {
    std::vector<engine::MeshRenderer*> parts;
    unicorn.getComponentsInChildren(parts);
    engine::vec2 lo(1e9f), hi(-1e9f);
    for (const engine::MeshRenderer* part : parts) {
        if (!part->visible()) continue;
        engine::vec3 a, b;
        shapeBounds(*part, a, b);
        for (int corner = 0; corner < 8; ++corner) {
            const engine::vec3 local(corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y, corner & 4 ? b.z : a.z);
            const engine::vec2 at(camera.worldToScreenPoint(part->transform().transformPoint(local), screen));
            lo = glm::min(lo, at);
            hi = glm::max(hi, at);
        }
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The unicorn waiting on the menu stands in the clear, whole on screen: no button, text or icon of
// the front page (the goals' hand hint included) lies over any part of it, upright or wide, on the
// first start and back from a run.
TEST_F(ScreenLayoutTest, NothingOnTheMenuCoversItsUnicorn) {
    load();
    const GameObject* unicorn = rt.findAnywhere("MenuUnicorn");
    ASSERT_NE(unicorn, nullptr);
    auto* menu = rt.findAnywhere("Canvas/MainMenu")->getComponent<MenuOperaions>();
    ASSERT_NE(menu, nullptr);
    setActive("Canvas/MainMenu/Menu/Hand", true);
    auto* c = canvas->getComponent<engine::Canvas>();
    auto checkAll = [&](const char* when) {
        engine::frames(rt, 180, 1.f / 60);
        ASSERT_TRUE(unicorn->activeInHierarchy()) << when;
        const engine::Camera* camera = engine::Camera::main(rt);
        ASSERT_NE(camera, nullptr);
        for (const Size& size : {Size{1280, 720}, Size{1920, 1080}, Size{540, 960}, Size{1024, 768}}) {
            rt.screen().width = size.width;
            rt.screen().height = size.height;
            c->layout();
            const Rect body = onScreen(*unicorn, *camera, {float(size.width), float(size.height)});
            const std::string where = std::string(when) + " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
            EXPECT_TRUE(body.width > 0 && body.x >= 0 && body.y >= 0 && body.x + body.width <= float(size.width) &&
                        body.y + body.height <= float(size.height))
                << where << ": the unicorn is not whole on screen (" << body.x << ", " << body.y << ", " << body.width
                << " x " << body.height << ")";
            std::vector<Seen> seen;
            collect(*canvas, c->scaleFactor(), seen);
            for (const Seen& s : seen)
                EXPECT_FALSE(overlap(s.rect, body, 0))
                    << where << ": " << s.path << " (" << s.rect.x << ", " << s.rect.y << ", " << s.rect.width << " x "
                    << s.rect.height << ") covers the unicorn (" << body.x << ", " << body.y << ", " << body.width
                    << " x " << body.height << ")";
        }
    };
    checkAll("first start");
    menu->ResetMainMenu();  // as a run's end brings the menu back
    checkAll("back from a run");
}

}  // namespace
