#pragma once
// Plays authored clips (content "animations": keyframes of child transforms)
// while bool flags are set. Each layer ties one flag to one clip: setting the
// flag starts the clip from its beginning (or resumes it if it is still
// fading out), clearing it fades the animated transforms back to the pose
// they had when the animator started. `speed` scales playback and fades, so
// a faster animator swings faster. Runs in frame step 5 (tick) and only on
// active objects; with every flag clear and every fade done it writes nothing.
//
// Clip format, under "animations" in content/assets/*.json:
//   "smash": {"length": 0.45, "tracks": [
//      {"path": "Hammer", "property": "position", "keys": [[0, [0, 2.3, 0]], [0.12, [0, 0.45, 0]]]}]}
// `path` names a descendant by child names joined with "/" ("" is the
// animator's own object); `property` is "position", "rotation" (Euler
// degrees) or "scale", all local; keys are [seconds, [x, y, z]] in time
// order, blended linearly (rotations along the shortest arc). A bad clip is
// reported once in the log and left out; the rest of the animator plays.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/reflect.h"

namespace engine {

struct AnimatorLayer {
  std::string flag;                     // the bool flag that plays this layer
  const AnimationClip* clip = nullptr;
  bool loop = true;                     // else the last key holds while the flag stays set
  float blendInSeconds = 0;             // at speed 1
  float blendOutSeconds = 0.1f;         // at speed 1
  static void describe(RecordBuilder<AnimatorLayer>& r);
};

class Animator : public Component {
  SB_COMPONENT(Animator)
 public:
  float speed = 1;  // playback speed; 0 holds every clip and fade where it is
  std::vector<AnimatorLayer> layers;

  // Flags that no layer names are kept too (and read back), as the game may
  // set them before content uses them.
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;

  // Playback state of a layer, for tests and tools: seconds into the clip
  // and blend weight in [0, 1]. Zero for a layer that does not exist.
  float layerTime(std::size_t layer) const;
  float layerWeight(std::size_t layer) const;

  Animator();
  ~Animator() override;

 protected:
  void started() override;
  void tick() override;

 private:
  struct Channel;
  struct Track;
  struct LayerState;
  void bind();
  void advance(float dt);
  void apply();

  std::vector<std::pair<std::string, bool>> flags_;
  std::vector<Channel> channels_;
  std::vector<LayerState> states_;
  bool bound_ = false;
};

}  // namespace engine
