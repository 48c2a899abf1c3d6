#pragma once
// One headless game on the run stage with its battle pieces, without a room: for what a client
// does on its own (bots it runs, its energy meter, its track bar, its own items).
#include "battle/net/net_view.h"
#include "battle/net/networked_objects.h"
#include "battle/protocol/battle_protocol.h"
#include "game/run/run_fixture.h"

namespace tb::testing {

class BattleStageFixture : public RunFixture {
 protected:
  GameObject& manager() { return *world().findByName(battle::kNetworkManager); }
  // A copy of a networked template, owned here, as the service makes it for its creator.
  GameObject& copyOf(const std::string& name, const Vec3& at) {
    for (const Ref<GameObject>& t : manager().getComponent<NetworkedObjects>()->templates)
      if (t && t->name() == name) {
        GameObject& copy = world().instantiate(*t, at, identityRotation());
        copy.getComponent<NetView>()->isMine = true;
        return copy;
      }
    ADD_FAILURE() << "no template " << name;
    return world().createObject(name);
  }
  // The local race is on, past its countdown.
  void startRace() {
    bear().setPhase(RunPhase::BattleRacing);
    bear().StartBattle = true;
    bear().startBattleTimer = -1.5f;
  }
};

}  // namespace tb::testing
