/*
 * Plays keyframed clips on a tree of scene objects, in layers that are each switched by a named
 * flag and faded by a weight. Binding turns each layer's JSON clip into tracks; tracks that drive
 * the same property of the same object share one channel, which also holds the rest value. Each
 * tick first moves every layer's time and weight according to its flag, then rebuilds the channels
 * in use from rest, blends the layers over them and writes the transforms. Setting a flag only
 * stores it, so it takes effect at the next tick.
 */
#include "engine/animator.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/engine.h"
#include "engine/reflect_table.h"

namespace engine {

enum class AnimatedProperty { Position, Rotation, Scale };

// One animated value of one transform, with its rest value.
struct Animator::Channel {
  Ref<SceneObject> target;
  AnimatedProperty property = AnimatedProperty::Position;
  Vec3 restVector;
  Quat restRotation;
  Vec3 vector;  // value being built this frame
  Quat rotation;
  bool touched = false;  // written this frame
};

// The lists run in parallel: times[i] belongs to vectors[i], or to rotations[i] when the channel
// animates a rotation, and the other list stays empty. bind refuses a track without keys, which
// the samplers rely on when they read the first and last entry.
struct Animator::Track {
  std::size_t channel = 0;
  std::vector<float> times;
  std::vector<Vec3> vectors;
  std::vector<Quat> rotations;
};

struct Animator::LayerState {
  std::vector<Track> tracks;
  float length = 0;
  float time = 0;
  float weight = 0;
  bool playing = false;  // flag set
  bool settling = false;  // the fade just ended: its channels go back to rest once
};

namespace {

// Walks down one child name per path part; empty parts and "." are skipped, so "" gives the root
// itself and "a//b" equals "a/b". The first child with a matching name wins, and null means that a
// part was not found.
SceneObject* descendant(SceneObject& root, const std::string& path) {
  SceneObject* at = &root;
  std::stringstream ss(path);
  for (std::string part; std::getline(ss, part, '/');) {
    if (part.empty() || part == ".") continue;
    SceneObject* next = nullptr;
    for (Transform* c : at->transform().children())
      if (c->object().name() == part) {
        next = &c->object();
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return at;
}

bool readVec3(const Json& j, Vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (const Json& n : j)
    if (!n.is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  return true;
}

// Times outside the keys take the nearest end value. Inside, k ends where times[k] < t <= times[k
// + 1]: with keys at 0, 1 and 3 and t = 2, k is 1 and f is (2 - 1) / 2 = 0.5. Two keys at the same
// time make a jump, as no t falls between them.
Vec3 sampleVector(const std::vector<float>& times, const std::vector<Vec3>& values, float t) {
  if (t <= times.front()) return values.front();
  if (t >= times.back()) return values.back();
  std::size_t k = 0;
  while (k + 1 < times.size() && times[k + 1] < t) ++k;
  const float span = times[k + 1] - times[k];
  const float f = span > 0 ? (t - times[k]) / span : 1.f;
  return Vec3::lerp(values[k], values[k + 1], f);
}

Quat sampleRotation(const std::vector<float>& times, const std::vector<Quat>& values, float t) {
  if (t <= times.front()) return values.front();
  if (t >= times.back()) return values.back();
  std::size_t k = 0;
  while (k + 1 < times.size() && times[k + 1] < t) ++k;
  if (values[k] == values[k + 1]) return values[k];  // a hold: no arc to follow
  const float span = times[k + 1] - times[k];
  return Quat::slerp(values[k], values[k + 1], span > 0 ? (t - times[k]) / span : 1.f);
}

// Full weight replaces; partial weight blends along the arc.
Quat blend(const Quat& from, const Quat& to, float weight) {
  if (weight >= 1 || from == to) return to;
  return Quat::slerp(from, to, weight);
}

}  // namespace

void AnimatorLayer::describe(RecordBuilder<AnimatorLayer>& r) {
  r.field("flag", &AnimatorLayer::flag)
      .field("clip", &AnimatorLayer::clip)
      .field("loop", &AnimatorLayer::loop)
      .field("blendInSeconds", &AnimatorLayer::blendInSeconds)
      .field("blendOutSeconds", &AnimatorLayer::blendOutSeconds);
}

void Animator::describe(TypeBuilder<Animator>& t) {
  t.field("speed", &Animator::speed)
      .field("layers", &Animator::layers)
      .method("SetBool", &Animator::SetBool)
      .method("GetBool", &Animator::GetBool);
}
SB_REGISTER_COMPONENT(Animator)

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::SetBool(const std::string& name, bool value) {
  for (auto& [n, v] : flags_)
    if (n == name) {
      v = value;
      return;
    }
  flags_.emplace_back(name, value);
}

// A flag that was never set reads as false, so its layer stays off.
bool Animator::GetBool(const std::string& name) const {
  for (const auto& [n, v] : flags_)
    if (n == name) return v;
  return false;
}

float Animator::layerTime(std::size_t layer) const { return layer < states_.size() ? states_[layer].time : 0.f; }
float Animator::layerWeight(std::size_t layer) const { return layer < states_.size() ? states_[layer].weight : 0.f; }

void Animator::started() { bind(); }

// Captures the rest values as the transforms stand now, so it has to run before anything is
// animated. states_ gets one entry per layer and advance uses the same index for both lists, so
// layers must not shrink afterwards. channels_ is not cleared: a second call finds the existing
// channels and keeps their first rest values.
void Animator::bind() {
  bound_ = true;
  states_.assign(layers.size(), LayerState{});
  // Gives an index, not a pointer, because channels_ may move its elements when it grows.
  auto channelFor = [&](SceneObject& target, AnimatedProperty property) {
    for (std::size_t i = 0; i < channels_.size(); ++i)
      if (channels_[i].target.get() == &target && channels_[i].property == property) return i;
    Channel c;
    c.target.reset(&target);
    c.property = property;
    const Transform& t = target.transform();
    c.restVector = property == AnimatedProperty::Position ? t.localPosition() : t.localScale();
    c.restRotation = t.localRotation();
    channels_.push_back(c);
    return channels_.size() - 1;
  };
  for (std::size_t li = 0; li < layers.size(); ++li) {
    const AnimationClip* clip = layers[li].clip;
    if (!clip) continue;
    const std::string where = "Animator on \"" + object().name() + "\": clip \"" + clip->name() + "\": ";
    const Json& def = clip->def();
    LayerState& state = states_[li];
    std::vector<Track> tracks;
    std::string problem;
    float length = def.contains("length") && def["length"].is_number() ? def["length"].get<float>() : 0.f;
    if (!def.contains("tracks") || !def["tracks"].is_array()) problem = "expected \"tracks\": [...]";
    for (std::size_t ti = 0; problem.empty() && ti < def["tracks"].size(); ++ti) {
      const Json& tj = def["tracks"][ti];
      const std::string at = "tracks[" + std::to_string(ti) + "]";
      if (!tj.is_object() || !tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty()) {
        problem = at + ": expected {\"path\", \"property\", \"keys\": [[seconds, [x, y, z]], ...]}";
        break;
      }
      const auto text = [&](const char* key) {
        return tj.contains(key) && tj[key].is_string() ? tj[key].get<std::string>() : std::string();
      };
      const std::string path = text("path");
      const std::string prop = text("property");
      AnimatedProperty property;
      if (prop == "position")
        property = AnimatedProperty::Position;
      else if (prop == "rotation")
        property = AnimatedProperty::Rotation;
      else if (prop == "scale")
        property = AnimatedProperty::Scale;
      else {
        problem = at + ".property: expected \"position\", \"rotation\" or \"scale\", got \"" + prop + "\"";
        break;
      }
      SceneObject* target = descendant(object(), path);
      if (!target) {
        problem = at + ".path: \"" + object().name() + "\" has no descendant \"" + path + "\"";
        break;
      }
      Track track;
      for (std::size_t ki = 0; ki < tj["keys"].size(); ++ki) {
        const Json& kj = tj["keys"][ki];
        Vec3 v;
        if (!kj.is_array() || kj.size() != 2 || !kj[0].is_number() || !readVec3(kj[1], v)) {
          problem = at + ".keys[" + std::to_string(ki) + "]: expected [seconds, [x, y, z]]";
          break;
        }
        const float time = kj[0].get<float>();
        if (!track.times.empty() && time < track.times.back()) {
          problem = at + ".keys[" + std::to_string(ki) + "]: keys must be in time order";
          break;
        }
        track.times.push_back(time);
        if (property == AnimatedProperty::Rotation)
          track.rotations.push_back(Quat::euler(v));
        else
          track.vectors.push_back(v);
      }
      if (!problem.empty()) break;
      track.channel = channelFor(*target, property);
      // The later of the declared length and the last key wins: a declared 2 with a last key at
      // 1.5 holds that pose for half a second, and a declared 1 is stretched to 1.5.
      length = std::max(length, track.times.back());
      tracks.push_back(std::move(track));
    }
    if (!problem.empty()) {
      // Only this layer is lost: its state keeps an empty track list, so apply writes nothing for
      // it.
      engine().log().write(where + problem + "; the layer \"" + layers[li].flag + "\" will not play");
      continue;
    }
    state.tracks = std::move(tracks);
    state.length = length;
  }
}

void Animator::tick() {
  if (!bound_) bind();
  advance(engine().time().deltaTime * std::max(speed, 0.f));
  apply();
}

void Animator::advance(float dt) {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    LayerState& s = states_[i];
    const AnimatorLayer& layer = layers[i];
    const bool want = GetBool(layer.flag);
    if (want && !s.playing) {
      // Only a fully faded layer starts over; a flag set again halfway through the fade resumes
      // the clip where it held, with the weight rising from its current value.
      if (s.weight <= 0) s.time = 0;
      s.playing = true;
    } else if (!want && s.playing) {
      s.playing = false;
    }
    if (s.playing) {
      s.time += dt;
      // With length 2, time 1.9 and dt 0.3, a loop goes on at 0.2 and a single play stays at 2.
      if (s.length > 0) s.time = layer.loop ? std::fmod(s.time, s.length) : std::min(s.time, s.length);
      s.weight = layer.blendInSeconds > 0 ? std::min(1.f, s.weight + dt / layer.blendInSeconds) : 1.f;
    } else if (s.weight > 0) {
      // The pose fades back from where it stopped; the clip itself holds.
      s.weight = layer.blendOutSeconds > 0 ? std::max(0.f, s.weight - dt / layer.blendOutSeconds) : 0.f;
      // Lets apply write the rest values one more time; without it the last faintly blended pose
      // would stay.
      if (s.weight == 0) s.settling = true;
    }
  }
}

void Animator::apply() {
  // Only the channels of layers that play (or just stopped) are written, so
  // an idle layer costs nothing and leaves its transforms to others.
  bool any = false;
  for (Channel& c : channels_) c.touched = false;
  for (LayerState& s : states_) {
    if (s.weight <= 0 && !s.settling) continue;
    s.settling = false;
    for (const Track& t : s.tracks) channels_[t.channel].touched = true;
    any = any || !s.tracks.empty();
  }
  if (!any) return;
  for (Channel& c : channels_) {
    if (!c.touched) continue;
    // Start from rest and not from last frame's result, or a half-weighted layer would creep
    // towards its full pose frame by frame.
    c.vector = c.restVector;
    c.rotation = c.restRotation;
  }
  // Later layers go over earlier ones: from rest 0, a first layer at 10 with weight 1 and a second
  // at 20 with weight 0.5 give 15.
  for (const LayerState& s : states_) {
    if (s.weight <= 0) continue;
    for (const Track& t : s.tracks) {
      Channel& c = channels_[t.channel];
      if (c.property == AnimatedProperty::Rotation) {
        c.rotation = blend(c.rotation, sampleRotation(t.times, t.rotations, s.time), s.weight);
      } else {
        c.vector = Vec3::lerp(c.vector, sampleVector(t.times, t.vectors, s.time), s.weight);
      }
    }
  }
  for (Channel& c : channels_) {
    if (!c.touched) continue;
    SceneObject* o = c.target.get();
    if (!o) continue;
    Transform& t = o->transform();
    switch (c.property) {
      case AnimatedProperty::Position: t.setLocalPosition(c.vector); break;
      case AnimatedProperty::Rotation: t.setLocalRotation(c.rotation); break;
      case AnimatedProperty::Scale: t.setLocalScale(c.vector); break;
    }
  }
}

}  // namespace engine
