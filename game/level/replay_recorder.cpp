/*
 * Samples poses once per late update into one attempt and, on a win, writes it to disk if it beats
 * the stored one. The begin task finds the manager, vehicle and trailer by tag and then turns
 * recording on; lateUpdate appends frames until a win, a loss or a demonstration turns it off. A
 * stored file that cannot be read or decoded counts as no best, so the next win replaces it.
 */
#include "game/level/replay_recorder.h"

#include "engine/core/engine.h"
#include "engine/platform/game_files.h"
#include "engine/store/store.h"
#include "game/level/level_links.h"
#include "game/level/parking_level.h"
#include "game/state/saved_keys.h"

namespace {

ReplayPose poseOf(const bp::SceneObject& o) { return {o.transform().position(), o.transform().rotation()}; }

}  // namespace

std::optional<Replay> readBestPark(bp::Engine& engine, const std::string& level) {
  bp::GameFiles* files = engine.service<bp::GameFiles>();
  if (!files || level.empty()) return std::nullopt;
  const std::string name = bestParkFile(level);
  std::string why;
  std::optional<std::vector<uint8_t>> bytes = files->read(name, kMaxReplayBytes, why);
  if (!bytes) {
    if (!why.empty()) engine.log().write("ghost file " + name + " ignored: " + why);
    return std::nullopt;
  }
  std::optional<Replay> replay = decodeReplay(*bytes, why);
  if (!replay) {
    engine.log().write("ghost file " + name + " ignored: " + why);
    return std::nullopt;
  }
  // Different level names can share a file name, so the name inside decides.
  if (replay->level != level) {
    engine.log().write("ghost file " + name + " ignored: it is of " + replay->level);
    return std::nullopt;
  }
  return replay;
}

void ReplayRecorder::start() { startTask(begin()); }

bp::Task ReplayRecorder::begin() {
  // The vehicle stands at the level's start by the time the input finds it.
  co_await bp::WaitForEndOfFrame{};
  bp::SceneObject* managerObject = engine().findWithTag("Manager");
  manager_ = managerObject ? managerObject->getComponent<ParkingLevel>() : nullptr;
  vehicle_ = engine().findWithTag("Player");
  trailer_ = engine().findWithTag("Trailer");
  // Recording then stays off and won() stays false, which leaves ReplayPlayer nothing to open.
  if (!manager_ || !vehicle_) co_return;
  attempt_.level = currentLevelName(engine());
  // Fixed once for the whole attempt, because this flag sets the size of every frame in the file.
  attempt_.trailer = trailer_.get() != nullptr;
  if (const bp::Store* store = engine().service<bp::Store>()) attempt_.vehicle = keys::get(*store, keys::Car);
  recording_ = true;
}

void ReplayRecorder::lateUpdate() {
  if (!recording_) return;
  ParkingLevel* manager = manager_.get();
  bp::SceneObject* vehicle = vehicle_.get();
  // The drive shown by "Show me" is nobody's attempt.
  if (!manager || !vehicle || manager->demonstration || manager->lost()) {
    recording_ = false;
    return;
  }
  clock_ += time().deltaTime();
  // A frame in which no game time passed would only repeat the last time, so it is left out.
  if (attempt_.frames.size() < kMaxReplayFrames && time().deltaTime() > 0) {
    ReplayFrame f;
    f.time = clock_;
    f.vehicle = poseOf(*vehicle);
    if (bp::SceneObject* trailer = trailer_.get()) f.trailer = poseOf(*trailer);
    attempt_.frames.push_back(f);
  }
  // Tested after the frame is added, so the attempt ends with the pose at the win, the one
  // ReplayPlayer returns to on closing.
  if (manager->FinisheD) {
    recording_ = false;
    won_ = true;
    keepIfBest();
  }
}

void ReplayRecorder::keepIfBest() {
  bp::GameFiles* files = engine().service<bp::GameFiles>();
  if (!files || attempt_.frames.empty()) return;
  const std::optional<Replay> best = readBestPark(engine(), attempt_.level);
  // A tie keeps the old file: only a strictly shorter duration replaces it.
  if (best && best->duration() <= attempt_.duration()) return;
  std::string error;
  if (files->write(bestParkFile(attempt_.level), encodeReplay(attempt_), error))
    debugLog("best park of " + attempt_.level + " kept");
  else
    debugLog("best park of " + attempt_.level + " not kept: " + error);
}
