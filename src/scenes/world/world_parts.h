#pragma once
// The pieces the world of the run scene is built from.
#include <string>
#include <vector>

#include "platform/core/object_ref.h"

namespace tb {
class GameObject;
class MapGenerator;
class TouchControl;
class World;
}  // namespace tb

namespace tb::scenes::world {

// The bands, special tiles and battle overlay of the track generator. `hitEffect` is what an
// animal shows when touched.
void buildTrack(World& world, MapGenerator& generator, const Ref<GameObject>& hitEffect);

// Templates of the wildlife.
struct Wildlife {
  Ref<GameObject> standingAnimal;     // up to 2000 m
  Ref<GameObject> standingAnimalFar;  // beyond
  Ref<GameObject> penguin;
};
Ref<GameObject> buildHitEffect(World& world);
Wildlife buildWildlife(World& world, const Ref<GameObject>& hitEffect);
// Children a tile template may carry.
void addCrossingAnimal(World& world, GameObject& tile, int kind, float side, const Ref<GameObject>& hitEffect);
void addWanderer(World& world, GameObject& tile, int kind, float x, float z);
void addWhale(World& world, GameObject& tile, float x, float z);
void addSplash(World& world, GameObject& tile, float z);
void addPointOfInterest(World& world, GameObject& tile, float x, float z);

// The interface templates and panels of the world (prompts, hints, records, start points, signs).
struct Prompts {
  Ref<GameObject> prompt, block, praise;
};
Prompts buildPrompts(World& world);
// The records table and the start-point buttons, in the run controller's panels.
void buildRecordsInterface(World& world, GameObject& canvas, TouchControl& control, GameObject& generator);
// Signs shown in front of the camera.
Ref<GameObject> buildSignTemplate(World& world, const std::string& name, const std::string& title);

// Bursts of particles copied as effects.
Ref<GameObject> burstTemplate(World& world, const std::string& name, int count, float lifetime, const float (&rgba)[4]);

}  // namespace tb::scenes::world
