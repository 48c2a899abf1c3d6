/*
 * Lets a signed-in player read a saved game, write a new version of it and settle a conflict
 * between two versions. The handlers check the name and body first and return the error of the
 * first failed check before storage is touched. Both writing handlers hand changeSave a callback
 * that applies the rules of saved_game_rules to the slot, then build the reply from the slot it
 * returns. The player key comes from the session that playerRoute found, not from the path or
 * body.
 */
#include "server/services/input_rules.h"
#include "server/services/routes.h"
#include "server/services/saved_game_rules.h"
#include "server/services/tokens.h"

namespace tb::services {
namespace {

// The capture group is what readName takes as matches[1]. It spans one path segment, and its
// characters are checked later by isValidSaveName.
constexpr const char* kSavePath = R"(/v1/saves/([^/]+))";
constexpr const char* kResolvePath = R"(/v1/saves/([^/]+)/resolve)";

Json versionJson(const SaveVersion& v) {
  return {{"version", v.version}, {"modifiedAt", v.modifiedMs}, {"data", toBase64(v.data)}};
}

// "conflict" is present only while an unmerged version is held, so its presence is the signal to
// resolve.
Json slotJson(const std::string& name, const SaveSlot& slot) {
  Json out = versionJson(slot.stored);
  out["name"] = name;
  out["exists"] = slot.exists;
  if (slot.unmerged) out["conflict"] = versionJson(*slot.unmerged);
  return out;
}

bool readName(const HttpRequest& req, std::string& name, Reply& error) {
  name = req.matches[1];
  if (isValidSaveName(name)) return true;
  error = errorReply(400, "invalid_name", "a saved game's name has 1 to 64 letters, digits, '_', '.' or '-'");
  return false;
}

Reply open(ServiceContext& ctx, const HttpRequest& req, const SessionRecord& session) {
  std::string name;
  Reply error;
  if (!readName(req, name, error)) return error;
  // No 404 is made here: the "exists" field tells whether there is a save.
  return okReply(slotJson(name, ctx.storage.loadSave(session.playerKey, name)));
}

Reply commit(ServiceContext& ctx, const HttpRequest& req, const SessionRecord& session) {
  std::string name, encoded, data;
  std::int64_t baseVersion = 0;
  Json body;
  Reply error;
  // The order matters: parseObject fills body before the readers search it, and || stops at the
  // first failure, whose reply is in error.
  if (!readName(req, name, error) || !parseObject(req, body, error) ||
      !readInteger(body, "baseVersion", baseVersion, error) || !readString(body, "data", encoded, error))
    return error;
  if (!fromBase64(encoded, data)) return errorReply(400, "invalid_request", "\"data\" must be base64");
  // The limit counts decoded bytes. At the default 65536 bytes, the padded base64 text in the
  // request is 87384 characters long.
  if (data.size() > ctx.config.limits.maxSaveBytes)
    return errorReply(413, "save_too_large",
                      "a saved game holds at most " + std::to_string(ctx.config.limits.maxSaveBytes) + " bytes");
  CommitOutcome outcome = CommitOutcome::Committed;
  const std::int64_t now = ctx.now();
  SaveChange change =
      ctx.storage.changeSave(session.playerKey, name, ctx.config.limits.maxSavesPerPlayer, [&](SaveSlot& slot) {
        // applyCommit copies data rather than moving it, and outcome is set anew on each call, so
        // the callback does not use up what it captured.
        outcome = applyCommit(slot, baseVersion, data, now);
        // True for a conflict too: the slot then has a new unmerged version and a higher
        // lastVersion that must be saved.
        return true;
      });
  if (change.tooMany)
    return errorReply(403, "too_many_saves",
                      "a player keeps at most " + std::to_string(ctx.config.limits.maxSavesPerPlayer) + " saved games");
  // applyCommit fills slot.unmerged before it reports Conflict, which is what allows the
  // dereference below.
  if (outcome == CommitOutcome::Conflict) {
    Reply reply =
        errorReply(409, "conflict", "the saved game changed since it was read; the write is kept as unmerged");
    reply.body["storedVersion"] = change.slot.stored.version;
    reply.body["unmergedVersion"] = change.slot.unmerged->version;
    return reply;
  }
  return okReply(
      {{"name", name}, {"version", change.slot.stored.version}, {"modifiedAt", change.slot.stored.modifiedMs}});
}

Reply resolve(ServiceContext& ctx, const HttpRequest& req, const SessionRecord& session) {
  std::string name, keep;
  std::int64_t storedVersion = 0, unmergedVersion = 0;
  Json body;
  Reply error;
  if (!readName(req, name, error) || !parseObject(req, body, error) ||
      !readInteger(body, "storedVersion", storedVersion, error) ||
      !readInteger(body, "unmergedVersion", unmergedVersion, error) || !readString(body, "keep", keep, error))
    return error;
  // This must come before the change, because the callback compares with "unmerged" alone and
  // would take any other word to mean the stored version.
  if (keep != "stored" && keep != "unmerged")
    return errorReply(400, "invalid_request", "\"keep\" must be \"stored\" or \"unmerged\"");
  const std::int64_t now = ctx.now();
  SaveChange change = ctx.storage.changeSave(
      session.playerKey, name, ctx.config.limits.maxSavesPerPlayer,
      [&](SaveSlot& slot) { return applyResolution(slot, storedVersion, unmergedVersion, keep == "unmerged", now); });
  if (!change.applied)
    return errorReply(409, "conflict_changed", "the saved game no longer holds those two versions; open it again");
  // The whole slot goes back, so the client gets the winning data with its new version number, the
  // base for its next write.
  return okReply(slotJson(name, change.slot));
}

}  // namespace

// The handlers hold ctx by reference, so it must outlive the router.
void addSavedGameRoutes(Router& router, ServiceContext& ctx) {
  router.add("GET", kSavePath,
             playerRoute(ctx, [&ctx](const HttpRequest& req, const SessionRecord& s) { return open(ctx, req, s); }));
  router.add("PUT", kSavePath,
             playerRoute(ctx, [&ctx](const HttpRequest& req, const SessionRecord& s) { return commit(ctx, req, s); }));
  router.add("POST", kResolvePath,
             playerRoute(ctx, [&ctx](const HttpRequest& req, const SessionRecord& s) { return resolve(ctx, req, s); }));
}

}  // namespace tb::services
