#pragma once
// Everything the game uses of the physics module.
#include "platform/physics/bounds.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"
