/*
 * Creates named child objects under a parent and sets their local placement. meshPart also
 * attaches a renderer for a named mesh, while emptyPart leaves a bare node to serve as a bone or
 * attachment point. Both return the new object, so callers can nest further parts under it.
 */
#pragma once
// Small helpers the art builders share: an object with a mesh renderer, placed under a parent.
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/art/meshes/art_meshes.h"

namespace tb::art {

inline GameObject& meshPart(World& world, GameObject& parent, std::string name, std::string mesh,
                            const Material& material, Vec3 position = Vec3(0.0f), Vec3 euler = Vec3(0.0f),
                            Vec3 scale = Vec3(1.0f)) {
  // Runs on each call, ahead of the renderer that refers to a mesh by name.
  addMeshes(world);
  GameObject& o = world.createObject(std::move(name), &parent);
  o.transform().setLocalPosition(position);
  o.transform().setLocalEulerAngles(euler);
  o.transform().setLocalScale(scale);
  o.addComponent<MeshRenderer>(std::move(mesh), material);
  return o;
}

inline GameObject& emptyPart(World& world, GameObject& parent, std::string name, Vec3 position = Vec3(0.0f)) {
  GameObject& o = world.createObject(std::move(name), &parent);
  o.transform().setLocalPosition(position);
  return o;
}

}  // namespace tb::art
