/*
 * Builds a complete play scene from JSON text and gives the belt tests direct control over it.
 * startPlay registers the assets and item templates, adds a scene that refers to them by name,
 * starts the engine and steps one frame; the other helpers rely on the spawner and pool that this
 * sets up. put takes item copies from the spawner's pool, and the hammer helpers move the smashing
 * collider by hand. strike combines those moves with enough stepping for the physics to notice
 * each one.
 */
#include "gameplay/play_scene_fixture.h"

namespace testing_support {
namespace {

// An item template: root with body, collider and belt component; children
// Body (the look), Splat (hidden) and Splash (the burst).
std::string item(const std::string& name, const std::string& tag, const std::string& flags,
                 const std::string& extraComponents = "", const std::string& extraChildren = "") {
  // All ids grow from the item's name, as in t_Apple and t_Apple_body, because the BeltObject
  // finds its parts through them. The optional texts are spliced in after existing members or
  // elements, so each must begin with its own comma.
  const std::string id = "t_" + name;
  return R"({"id":")" + id + R"(","name":")" + name + R"(","tag":")" + tag + R"(","position":[0,0.5,0],
    "components":[{"type":"Rigidbody"},{"type":"SphereCollider","radius":0.45,"isTrigger":true,"collisionGroup":-1},
      {"type":"BeltObject","MR":")" + id + R"(_body","Splat":")" + id + R"(_splat","Splash":")" + id + R"(_splash")" +
         flags + "}" + extraComponents + R"(],
    "children":[{"id":")" + id + R"(_body","name":"Body","components":[{"type":"MeshRenderer","shape":"Sphere"}]},
      {"id":")" + id + R"(_splat","name":"Splat","active":false,"components":[{"type":"MeshRenderer","shape":"Cylinder"}]},
      {"id":")" + id + R"(_splash","name":"Splash","components":[{"type":"ParticleSystem"}]})" + extraChildren + "]}";
}

}  // namespace

// The overrides are appended after the defaults, so a repeated key relies on the later value
// winning: TargetScore 3 followed by 5 means 5. With Min and Max both 0.5 the spawn interval has
// no spread, which makes timing predictable; at speed 4 that is 2 units between items.
std::string PlaySceneTest::level(const std::string& fields) {
  return R"({"Smashables":["template:Apple","template:Orange","template:Stone","template:Zapper","template:Coinpot"],
    "TargetScore":3,"Price":10,"TotalObjects":10,"Max":0.5,"Min":0.5,"Unlocked":null,"Name":"test","ObjectSpeed":4,
    "ObstacleCount":2,"CollectableCount":1,"IsCrateAvailable":false,"isBronzeAvailable":false,
    "VibrationObstacleCount":1,"isFlipCardGameAvailable":false)" + fields + "}";
}

void PlaySceneTest::startPlay(const std::string& levelsJson, const std::string& extraObjects) {
  // These names must match the ones used in the scene text below, such as menu for UImusic or
  // cracked for C1.
  engine.assets().add("clip", "menu", {{"wave", "sine"}});
  engine.assets().add("clip", "game", {{"wave", "sine"}});
  engine.assets().add("clip", "coin", {{"wave", "square"}});
  engine.assets().add("clip", "hit", {{"wave", "noise"}});
  engine.assets().add("clip", "blast", {{"wave", "noise"}});
  engine.assets().add("clip", "yuck", {{"wave", "saw"}});
  engine.assets().add("clip", "splash", {{"wave", "noise"}});
  engine.assets().add("texture", "plain", {{"color", "#ffffff"}});
  engine.assets().add("texture", "cracked", {{"color", "#888888"}});
  engine.assets().add("texture", "broken", {{"color", "#444444"}});
  engine.assets().add("sprite", "prize", {{"shape", "star"}});

  // The name passed to addTemplate is what the scene's "template:" references use, and the tag is
  // given separately: Stone carries the tag Obs, and Zapper and Rotten both carry vib.
  addTemplate("Apple", item("Apple", "Apple", R"(,"isSmashable":true)"));
  addTemplate("Orange", item("Orange", "Orange", R"(,"isSmashable":true)"));
  addTemplate("Coinpot", item("Coinpot", "Coinpot", R"(,"isSmashable":true)"));
  // The empty argument fills the place of the extra components, so that the sparks land among the
  // children. Their id must equal the one given in Extraps.
  addTemplate("Stone", item("Stone", "Obs", R"(,"Extraps":"t_Stone_sparks")", "",
                            R"(,{"id":"t_Stone_sparks","name":"Sparks","components":[{"type":"ParticleSystem","looping":true,"playOnAwake":true}]})"));
  addTemplate("Zapper", item("Zapper", "vib", R"(,"isVib":true)", R"(,{"type":"Vibration1"})"));
  // Differs from Zapper only in isRotten. It is pooled but absent from the default level's
  // Smashables, so it appears only through put or a record that lists it.
  addTemplate("Rotten", item("Rotten", "vib", R"(,"isVib":true)", R"(,{"type":"Vibration1","isRotten":true})"));
  // Written out in full because it has a tall box instead of the item sphere. With its root at 0.5
  // the box spans heights 0 to 3.4, so it overlaps even the raised hammer, which spans 2.7 to 3.3.
  addTemplate("Checker", R"({"id":"t_checker","name":"Checker","tag":"Checker","position":[0,0.5,0],
    "components":[{"type":"Rigidbody"},{"type":"BoxCollider","size":[1.2,3.4,1],"center":[0,1.2,0],"isTrigger":true,"collisionGroup":-1},
                  {"type":"BeltObject","isCheckerBox":true,"Splash":"t_checker_burst"}],
    "children":[{"id":"t_checker_burst","name":"Burst","components":[{"type":"ParticleSystem"}]}]})");

  // A caller's text replaces the whole list, so it must include the square brackets.
  const std::string levels = levelsJson.empty() ? "[" + level() + "," + level() + "]" : levelsJson;
  // Items enter at x = 10, pass under the hammer at x = 0 and leave near x = -6. At the default
  // speed of 4 that is about 2.5 seconds to the hammer. The crate waits inactive at x = 0. Extra
  // objects get their leading comma only when there are some, which keeps the array valid.
  addScene("play", R"({"objects":[
    {"id":"sound","name":"SoundManager","components":[{"type":"SoundManager","Music":"music","efxSource":"efx","btnSfx":"splash"}],
     "children":[{"id":"music","components":[{"type":"AudioSource","role":"music"}]},{"id":"efx","components":[{"type":"AudioSource"}]}]},
    {"id":"UIManager","components":[{"type":"UIManager","LevelFailPage":"LevelFailPage","UnlockedPopupPage":"UnlockedPopupPage",
       "PreLevelFail":"PreLevelFail","BGprelevel":"BGprelevel"}]},
    {"id":"LevelFailPage","active":false},{"id":"UnlockedPopupPage","active":false},
    {"id":"PreLevelFail","active":false},{"id":"BGprelevel","active":false},
    {"id":"Missions","components":[{"type":"MissionsFruits","_missions_2":[{"type":"Orange"},{"type":"Apple"}]}]},
    {"id":"LevelManager","components":[{"type":"LevelManager","Levels":)" + levels + R"(}]},
    {"id":"Pool","components":[{"type":"PooledObjects","ObjectsToPool":["template:Apple","template:Orange","template:Coinpot",
       "template:Stone","template:Zapper","template:Rotten"],"pooledAmount":0}]},
    {"id":"GamePlay","components":[{"type":"GamePlayManager","_levelmanager":"LevelManager","Pool":"Pool","SpawnPosition":"Spawn",
       "Players":["Player"],"CheckerBox":"template:Checker","Crate":"Crate","PowerUpEffect":["Power"],"StunnedEffect":["Stun"],
       "UImusic":"menu","IngameMusic":"game","CoinBlast":"coin","HitSound":"hit","CrateBlast":"blast","Yuck":"yuck"}]},
    {"id":"Spawn","position":[10,0.5,0]},
    {"id":"Player","components":[{"type":"Animator"}],
     "children":[{"id":"Smasher","tag":"Smasher","position":[0,3,0],"components":[{"type":"BoxCollider","size":[1.4,0.6,1],"isTrigger":true}]}]},
    {"id":"Stun","active":false},{"id":"Power","active":false},
    {"id":"DestroyPoint","tag":"DestroyPoint","position":[-6,0.5,0],"components":[{"type":"BoxCollider","size":[1,4,1],"isTrigger":true}]},
    {"id":"Crate","active":false,"position":[0,0.5,0],
     "components":[{"type":"Rigidbody","isKinematic":true},{"type":"BoxCollider","size":[1.3,1.3,1],"isTrigger":true},
       {"type":"BeltObject","IsCrate":true,"C1":"cracked","C2":"broken","Cnormal":"plain","CrateMat":"CrateMat","Cratehit":"CrateHit","Clouds":"Clouds"}],
     "children":[{"id":"CrateBody","components":[{"type":"MeshRenderer","sharedMaterial":"CrateMat"},
                   {"type":"TweenScale","enabled":false,"startOnEnable":true,"repeatOnDisable":true,"duration":0.1,"endScale":[1.2,0.8,1.2]}]},
                 {"id":"CrateMat","components":[{"type":"SharedMaterial"}]},
                 {"id":"CrateHit","components":[{"type":"ParticleSystem"}]},
                 {"id":"Clouds","components":[{"type":"ParticleSystem"}]}]})" +
                        (extraObjects.empty() ? "" : "," + extraObjects) + "]}");
  // A failed assertion returns from this helper only, not from the calling test.
  ASSERT_TRUE(start());
  step();  // every start runs: the pool, the spawner's set-up
}

// The name must be one the pool lists; Checker is not, as the spawner holds it directly. The
// position is set before activation, so the copy never becomes active at a place left over from
// earlier use.
engine::SceneObject& PlaySceneTest::put(const std::string& templateName, float x) {
  engine::SceneObject* copy = spawner().Pool->GetPooledObject(templateName);
  EXPECT_NE(copy, nullptr) << templateName;
  copy->transform().setPosition({x, 0.5f, 0});
  copy->setActive(true);
  return *copy;
}

// The player stands at the origin, so local and world positions agree. Lowered, the 0.6 high
// collider spans 0.2 to 0.8, inside an item's 0.05 to 0.95; raised, it starts at 2.7, well above
// the items.
void PlaySceneTest::hammerDown() { find("Smasher")->transform().setLocalPosition({0, 0.5f, 0}); }
void PlaySceneTest::hammerUp() { find("Smasher")->transform().setLocalPosition({0, 3, 0}); }

// Each half lasts longer than one 0.02 s physics step. Without stepping between the two moves, the
// physics would never see the hammer on the belt, and without the second wait the contact might
// not have ended before the next strike.
void PlaySceneTest::strike() {
  hammerDown();
  stepSeconds(0.04f);
  hammerUp();
  stepSeconds(0.04f);
}

// An object that does not exist counts as not showing, and so does an active one under a hidden
// parent.
bool PlaySceneTest::showing(const std::string& objectName) {
  engine::SceneObject* o = find(objectName);
  return o && o->activeInHierarchy();
}

}  // namespace testing_support
