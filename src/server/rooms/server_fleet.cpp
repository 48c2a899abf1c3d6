// Rooms across a fleet of servers sharing one directory: a name is claimed on every server
// before its room opens here, a room held elsewhere sends the client there, and the lobby lists
// the other servers' rooms beside this one's. Each room is still decided by the one server
// that holds it (the last seat, the master), so nothing about a room races across servers.
#include "server/rooms/server_logic.h"

namespace tb::rooms {

void ServerLogic::claimName(Session& s, MessageType request, const std::string& name, const RoomOptions& options) {
  const std::uint64_t token = ++nextToken_;
  pending_[token] = PendingEnter{s.peer, request, s.app->version, name, options};
  s.pending = token;
  claiming_[{s.app->version, name}];
  directory_->claim(token, s.app->version, name);
}

bool ServerLogic::sendToLighterServer(Session& s) {
  const int margin = directory_->config().spreadMargin;
  if (margin <= 0 || s.protocol < wire::kFirstRedirectingVersion) return false;
  int load = 0;
  for (const auto& [version, app] : apps_) load += app.players;
  const std::shared_ptr<const RemoteView> view = directory_->remote();
  const ShardLoad* lightest = nullptr;
  for (const ShardLoad& shard : view->shards)
    if (!lightest || shard.players < lightest->players) lightest = &shard;
  // Counts are up to a second old on either side: the margin keeps rooms from hopping back and
  // forth between servers of about the same load.
  if (!lightest || lightest->players + margin > load) return false;
  msg::Redirect r;
  r.host = lightest->address.host;
  r.port = lightest->address.port;
  sendTo(s.peer, r);
  return true;
}

void ServerLogic::findElsewhere(Session& s, MessageType request, const std::string& name) {
  const std::uint64_t token = ++nextToken_;
  pending_[token] = PendingEnter{s.peer, request, s.app->version, name, {}};
  s.pending = token;
  directory_->lookup(token, s.app->version, name);
}

bool ServerLogic::waitForClaim(Session& s, MessageType request, const std::string& name) {
  auto it = claiming_.find({s.app->version, name});
  if (it == claiming_.end()) return false;
  it->second.emplace_back(s.peer, request);
  return true;
}

void ServerLogic::onDirectoryAnswers() {
  for (const DirectoryAnswer& a : directory_->takeAnswers()) {
    auto it = pending_.find(a.token);
    if (it == pending_.end()) continue;
    if (it->second.request == MessageType::JoinRoom)
      onFound(a);
    else
      onClaimed(a);
  }
}

void ServerLogic::onClaimed(const DirectoryAnswer& a) {
  auto node = pending_.extract(a.token);
  PendingEnter& p = node.mapped();
  Session* s = p.peer ? session(p.peer) : nullptr;
  if (s) s->pending = 0;
  auto waiting = claiming_.extract({p.app, p.name});
  using Kind = DirectoryAnswer::Kind;
  if (a.kind == Kind::Claimed) {
    // The asker may have left, or another room may have taken the last place meanwhile.
    if (s && !s->room && roomCount_ < config_.maxRooms)
      openRoom(*s, p.name, p.options, a.order);
    else
      directory_->release(p.app, p.name);
    if (s && !s->room) joinFailed(*s, p.request, RoomsError::TooManyRooms, "the server is full");
  } else if (s) {
    if (a.kind == Kind::Unavailable)
      joinFailed(*s, p.request, RoomsError::DirectoryUnavailable, "rooms cannot be made right now; try again soon");
    else if (p.request == MessageType::JoinOrCreateRoom)
      sendElsewhere(*s, p.request, a, RoomsError::RoomExists);
    else
      joinFailed(*s, p.request, RoomsError::RoomExists, "a room of that name exists");
  }
  // Whoever asked to join the name meanwhile asks again, now that it is settled.
  if (waiting.empty()) return;
  for (auto [peer, request] : waiting.mapped())
    if (Session* w = session(peer); w && !w->room && !w->pending) joinRoom(*w, request, p.name);
}

void ServerLogic::onFound(const DirectoryAnswer& a) {
  auto node = pending_.extract(a.token);
  PendingEnter& p = node.mapped();
  Session* s = p.peer ? session(p.peer) : nullptr;
  if (!s) return;
  s->pending = 0;
  using Kind = DirectoryAnswer::Kind;
  if (s->room) return;
  if (auto local = s->app->rooms.find(p.name); local != s->app->rooms.end()) {
    // Opened here while the directory was asked.
    return joinRoom(*s, p.request, p.name);
  }
  if (a.kind == Kind::Unavailable)
    return joinFailed(*s, p.request, RoomsError::DirectoryUnavailable,
                      "rooms of other servers cannot be reached right now; try again soon");
  if (a.kind != Kind::Found) return joinFailed(*s, p.request, RoomsError::RoomNotFound, "no room of that name");
  sendElsewhere(*s, p.request, a, RoomsError::RoomNotFound);
}

void ServerLogic::sendElsewhere(Session& s, MessageType request, const DirectoryAnswer& a, RoomsError otherwise) {
  // Full and closed are decided by the holder when the client gets there.
  if (a.holder && !a.holderIsSelf && s.protocol >= wire::kFirstRedirectingVersion) {
    msg::Redirect r;
    r.host = a.holder->host;
    r.port = a.holder->port;
    sendTo(s.peer, r);
    return;
  }
  joinFailed(s, request, otherwise, a.holder ? "the room is on another server" : "the room's server is gone");
}

}  // namespace tb::rooms
