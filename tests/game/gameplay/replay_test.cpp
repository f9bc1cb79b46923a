// Recorded attempts: a won attempt replays to the poses it was recorded with, survives its file,
// and becomes the level's best park on disk only when it is faster; a best-park file that is cut
// short, damaged or of another level is ignored with a log line.

#include <cstdio>
#include <filesystem>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/platform/game_files.h"
#include "engine/store/store.h"
#include "game/frontend/level_selection.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/level/ghost_car.h"
#include "game/level/replay_format.h"
#include "game/level/replay_player.h"
#include "game/level/replay_recorder.h"
#include "game/level/show_me.h"
#include "tests/game/gameplay/gameplay_fixture.h"
#include "tests/game/gameplay/level_drive.h"

using namespace bp;
using namespace gameplay_test;

namespace {

// Follows a recorded attempt from the drive to the disk and back onto the screen. winLevelOne
// produces a real win through the autopilot, while sample makes up a recording of known length, so
// the file tests need no drive. Recordings pass through encodeReplay and GameFiles to the
// best-park file, which readBestPark and the ghost take up again; the replay player works from the
// recorder's attempt in memory. ShowMe and LevelSelection keep state outside the engine, so the
// helpers reset it before entering the scene, and a ghost's file has to be on disk before the
// scene loads.
bool logged(Engine& e, const std::string& part) {
  for (const std::string& line : e.log().lines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// Level 1 won by the autopilot; the recorder's attempt and the vehicle's poses at each frame.
struct WonLevel {
  // Owns the scene, so the WonLevel must outlive every component pointer and attempt reference
  // taken from it.
  std::unique_ptr<Engine> e;
  std::vector<ReplayPose> seen;
};

WonLevel winLevelOne() {
  WonLevel w;
  ShowMe::forget();
  // This flag is static and would otherwise keep whatever an earlier test in the same process left
  // in it.
  LevelSelection::levelParking = false;
  w.e = enterGamePlay(0, 0);
  const nlohmann::json& desc = description()["levels"][0];
  bp::test::step(*w.e, 1, kDt);
  EXPECT_TRUE(driveLevel(*w.e, desc, false).won);
  // Two more frames run after the win, before callers look at the recorder and the saved file.
  bp::test::step(*w.e, 2, kDt);
  return w;
}

TEST(Replay, AWonAttemptIsRecordedFrameByFrameAndKeptAsTheBestPark) {
  WonLevel w = winLevelOne();
  Engine& e = *w.e;
  ReplayRecorder* r = controller<ReplayRecorder>(e);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->won());
  const Replay& attempt = r->attempt();
  EXPECT_EQ(attempt.level, "GamePlay/Level1");
  EXPECT_EQ(attempt.vehicle, 0);
  // One frame each 1/60 s from the start to the win.
  ASSERT_GT(attempt.frames.size(), 120u);
  for (size_t i = 1; i < attempt.frames.size(); ++i) {
    // A skipped frame would show as a gap of about 0.033 s instead of 0.017 s, far outside the
    // tolerance.
    ASSERT_NEAR(attempt.frames[i].time - attempt.frames[i - 1].time, kDt, 1e-4) << i;
  }
  // The last frame is where the vehicle stands now.
  const Vec3 here = e.findWithTag("Player")->transform().position();
  // A few centimetres are allowed because frames have run since the win, in which the vehicle may
  // still settle.
  EXPECT_LT(glm::distance(attempt.frames.back().vehicle.position, here), 0.05f);
  EXPECT_GT(glm::distance(attempt.frames.front().vehicle.position, here), 3.0f) << "it never moved";

  // Its file replays to the same poses, frame for frame.
  std::string why;
  std::optional<std::vector<uint8_t>> bytes = e.service<GameFiles>()->read(bestParkFile("GamePlay/Level1"), kMaxReplayBytes, why);
  ASSERT_TRUE(bytes) << why;
  std::optional<Replay> back = decodeReplay(*bytes, why);
  ASSERT_TRUE(back) << why;
  ASSERT_EQ(back->frames.size(), attempt.frames.size());
  for (size_t i = 0; i < attempt.frames.size(); ++i) {
    // Positions and times must come back exactly, while rotations may differ by rounding. The
    // rotation check subtracts components, so a quaternion with all signs flipped would fail
    // although it describes the same turn.
    EXPECT_EQ(back->frames[i].vehicle.position, attempt.frames[i].vehicle.position) << i;
    EXPECT_LT(glm::length(back->frames[i].vehicle.rotation - attempt.frames[i].vehicle.rotation), 1e-6f) << i;
    EXPECT_EQ(back->frames[i].time, attempt.frames[i].time);
  }
  // Asking for a recorded time must give that very frame, with nothing blended in from its
  // neighbours.
  const ReplayFrame mid = back->at(back->frames[10].time);
  EXPECT_EQ(mid.vehicle.position, back->frames[10].vehicle.position);
}

// Makes up an attempt whose frame i lies at i/60 s. The first frame is at 0, so 61 frames last
// exactly one second.
Replay sample(const std::string& level, size_t frames, bool trailer) {
  Replay r;
  r.level = level;
  r.vehicle = 5;
  r.trailer = trailer;
  for (size_t i = 0; i < frames; ++i) {
    ReplayFrame f;
    f.time = static_cast<float>(i) / 60.0f;
    f.vehicle.position = {0.01f * i, 0.05f, -0.02f * i};  // 1.2 m/s
    f.vehicle.rotation = glm::angleAxis(0.01f * i, Vec3(0, 1, 0));
    // The trailer keeps its own offset and turns the opposite way, so poses swapped between
    // vehicle and trailer would be noticed.
    f.trailer.position = f.vehicle.position - Vec3(0, 0, 6);
    f.trailer.rotation = glm::angleAxis(-0.01f * i, Vec3(0, 1, 0));
    r.frames.push_back(f);
  }
  return r;
}

TEST(ReplayFile, ReadsBackWhatWasWrittenWithTheTrailer) {
  const Replay r = sample("GameCity/Level30", 200, true);
  std::string why;
  std::optional<Replay> back = decodeReplay(encodeReplay(r), why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->level, r.level);
  EXPECT_EQ(back->vehicle, 5);
  EXPECT_TRUE(back->trailer);
  ASSERT_EQ(back->frames.size(), 200u);
  EXPECT_EQ(back->frames[123].trailer.position, r.frames[123].trailer.position);
  // 200 frames have 199 gaps between them, which gives about 3.317 s.
  EXPECT_NEAR(back->duration(), 199.0f / 60.0f, 1e-5f);
}

TEST(ReplayFile, ASixtySecondAttemptWithATrailerIsUnderAMegabyte) {
  // 3600 frames are 60 s at 60 frames a second, so the limit leaves roughly 277 bytes a frame.
  const std::vector<uint8_t> bytes = encodeReplay(sample("GamePlay/Level20", 3600, true));
  std::printf("a 60 s attempt with a trailer: %zu bytes\n", bytes.size());
  EXPECT_LT(bytes.size(), 1000000u);
}

TEST(ReplayFile, DamagedFilesGiveNoReplay) {
  const std::vector<uint8_t> good = encodeReplay(sample("GamePlay/Level3", 50, false));
  struct Damage {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Damage> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"cut short", std::vector<uint8_t>(good.begin(), good.end() - 7)});
  cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20)});
  auto flipped = [&](size_t at) {
    std::vector<uint8_t> b = good;
    // Flips exactly one bit and keeps the length, so size checks alone cannot find the damage.
    b[at] ^= 0x40;
    return b;
  };
  // The middle of the file holds pose data, where a changed bit can still read as a plausible
  // number; the decoder has to notice it all the same.
  cases.push_back({"a flipped bit in a pose", flipped(good.size() / 2)});
  cases.push_back({"another mark", flipped(0)});
  cases.push_back({"another version", flipped(4)});
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  // Data after the end is refused too: the length has to match exactly, not merely suffice.
  cases.push_back({"a byte too many", longer});
  for (const Damage& d : cases) {
    std::string why;
    EXPECT_FALSE(decodeReplay(d.bytes, why)) << d.what;
    // A refusal must also give its reason, which callers can put in the log.
    EXPECT_FALSE(why.empty()) << d.what;
  }
}

TEST(ReplayFile, ABestParkFileCutShortOrOfAnotherLevelIsIgnored) {
  ShowMe::forget();
  auto e = enterGamePlay(0, 0);
  GameFiles& files = *e->service<GameFiles>();
  const std::string name = bestParkFile("GamePlay/Level1");
  std::string error;
  const std::vector<uint8_t> other = encodeReplay(sample("GamePlay/Level2", 100, false));
  // The file is sound but names another level inside, so the level must be read from the contents
  // and not taken from the file name.
  ASSERT_TRUE(files.write(name, other, error)) << error;
  EXPECT_FALSE(readBestPark(*e, "GamePlay/Level1"));
  EXPECT_TRUE(logged(*e, "ghost file " + name + " ignored: it is of GamePlay/Level2"));
  const std::vector<uint8_t> own = encodeReplay(sample("GamePlay/Level1", 100, false));
  ASSERT_TRUE(files.write(name, std::vector<uint8_t>(own.begin(), own.end() - 30), error));
  EXPECT_FALSE(readBestPark(*e, "GamePlay/Level1"));
  EXPECT_TRUE(logged(*e, "ghost file " + name + " ignored: cut short"));
  // The same bytes uncut are accepted under the same name, which shows that the two refusals came
  // from the contents.
  ASSERT_TRUE(files.write(name, own, error));
  EXPECT_TRUE(readBestPark(*e, "GamePlay/Level1"));
}

TEST(ReplayFile, ASlowerWinLeavesTheBestParkAsItWas) {
  // A best park of one second: the autopilot's win takes longer and is not kept.
  ShowMe::forget();
  auto e = enterGamePlay(0, 0);
  std::string error;
  const std::vector<uint8_t> fast = encodeReplay(sample("GamePlay/Level1", 61, false));
  // Written before the drive, so that it is already there when the win is compared with it.
  ASSERT_TRUE(e->service<GameFiles>()->write(bestParkFile("GamePlay/Level1"), fast, error));
  bp::test::step(*e, 1, kDt);
  ASSERT_TRUE(driveLevel(*e, description()["levels"][0], false).won);
  bp::test::step(*e, 2, kDt);
  std::string why;
  // Comparing all bytes also rules out a rewrite that merely kept the same duration.
  EXPECT_EQ(*e->service<GameFiles>()->read(bestParkFile("GamePlay/Level1"), kMaxReplayBytes, why), fast);
}

TEST(GameFilesOnDisk, AWriteReplacesTheFileWholeAndLeavesNoTemporary) {
  // The process id keeps test runs going on at the same time out of each other's directory; the
  // removal below clears what an earlier process with the same id left.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bp_game_files_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  GameFiles files(dir);
  std::string error;
  ASSERT_TRUE(files.write("a.bin", std::vector<uint8_t>{1, 2, 3}, error)) << error;
  // The second content is shorter on purpose: writing over the old bytes without replacing the
  // file would leave the 3 at its end.
  ASSERT_TRUE(files.write("a.bin", std::vector<uint8_t>{4, 5}, error)) << error;
  EXPECT_EQ(*files.read("a.bin", 100, error), (std::vector<uint8_t>{4, 5}));
  EXPECT_FALSE(std::filesystem::exists(dir / "a.bin.tmp"));
  // The file holds two bytes and the limit is one; it is refused whole rather than returned cut
  // off.
  EXPECT_FALSE(files.read("a.bin", 1, error)) << "larger than asked for";
  // Only plain file names are taken: a parent path, a subdirectory, a leading dot and an empty
  // name are each refused.
  for (const char* bad : {"../x", "a/b", ".hidden", ""}) EXPECT_FALSE(files.write(bad, std::vector<uint8_t>{1}, error)) << bad;
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// nullptr stands both for a scene without the GhostCar component and for a component that has no
// ghost.
SceneObject* ghostOf(Engine& e) {
  GhostCar* g = controller<GhostCar>(e);
  return g ? g->ghost() : nullptr;
}

// "GamePlay" level 1 with a best park of its own (or `file`) already on disk.
std::unique_ptr<Engine> levelOneWithBest(const std::vector<uint8_t>& file, int ghostKey) {
  // The engine is made here and not by enterScene, because the file has to be written through its
  // GameFiles before the scene is entered.
  ShowMe::forget();
  auto e = bp::test::makeEngine();
  std::string error;
  EXPECT_TRUE(e->service<GameFiles>()->write(bestParkFile("GamePlay/Level1"), file, error)) << error;
  Store& store = *e->service<Store>();
  store.setInt("Loaded", 3);
  // A negative ghostKey leaves "Ghost" out of the store, as for a player who never touched the
  // switch; 0 stores it as off.
  if (ghostKey >= 0) store.setInt("Ghost", ghostKey);
  EXPECT_TRUE(e->scenes().loadNow("GamePlay").ok);
  bp::test::step(*e, 3, kDt);
  return e;
}

TEST(Ghost, DrivesTheBestParkTranslucentAndUntouchable) {
  // 600 frames last almost ten seconds, so the recording is still playing when the pose is
  // checked.
  Replay best = sample("GamePlay/Level1", 600, false);
  best.vehicle = 1;
  auto e = levelOneWithBest(encodeReplay(best), -1);
  SceneObject* g = ghostOf(*e);
  ASSERT_NE(g, nullptr) << "no ghost with the switch never touched";
  auto renderers = g->getComponentsInChildren<MeshRenderer>();
  ASSERT_FALSE(renderers.empty());
  for (MeshRenderer* r : renderers) {
    EXPECT_TRUE(r->sharedMaterial()->transparent);
    EXPECT_LT(r->sharedMaterial()->color().a, 0.5f);
  }
  // With no collider anywhere below it, the ghost can neither push the vehicle nor count as a hit.
  EXPECT_EQ(g->getComponentInChildren<Collider>(), nullptr);
  // It follows the recording: two seconds in, the pose of frame 120.
  bp::test::step(*e, 120, kDt);
  // The helper has already run three frames, so the ghost may be slightly past frame 120. The
  // recording moves about 0.022 a frame, so 0.3 allows for some 13 frames.
  EXPECT_LT(glm::distance(g->transform().position(), best.frames[120].vehicle.position), 0.3f);
}

TEST(Ghost, NoneWhenSwitchedOffOrTheFileIsNotTheLevels) {
  const std::vector<uint8_t> own = encodeReplay(sample("GamePlay/Level1", 100, false));
  // One thing is wrong in each case: a good file with the switch at 0, or an unusable file with
  // the switch unset (-1).
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int ghostKey;
  };
  const std::vector<Case> cases = {
      {"switched off", own, 0},
      {"of another level", encodeReplay(sample("GameCity/Level1", 100, false)), -1},
      {"cut short", std::vector<uint8_t>(own.begin(), own.begin() + own.size() / 2), -1},
  };
  for (const Case& c : cases) {
    auto e = levelOneWithBest(c.file, c.ghostKey);
    EXPECT_EQ(ghostOf(*e), nullptr) << c.what;
    // Looks in the scene itself as well, so an object made but not reported by the component would
    // be found.
    EXPECT_EQ(e->scene().find("Ghost"), nullptr) << c.what;
  }
}

}  // namespace

namespace {

TEST(ReplayOfTheWin, PlaysPausesScrubsAndChangesSpeedThenGivesThePanelBack) {
  WonLevel w = winLevelOne();
  Engine& e = *w.e;
  bp::test::step(e, 60, kDt);
  ReplayPlayer* player = controller<ReplayPlayer>(e);
  ASSERT_NE(player, nullptr);
  const Replay& attempt = controller<ReplayRecorder>(e)->attempt();
  SceneObject* vehicle = e.findWithTag("Player");
  // Taken before Open moves the vehicle back to the first frame; Close has to restore this pose.
  const Vec3 parked = vehicle->transform().position();
  ASSERT_TRUE(e.scene().findByPath("HUD/WinPanel")->activeSelf());
  player->Open();
  EXPECT_TRUE(e.scene().findByPath("HUD/ReplayBar")->activeSelf());
  EXPECT_FALSE(e.scene().findByPath("HUD/WinPanel")->activeSelf());
  EXPECT_LT(glm::distance(vehicle->transform().position(), attempt.frames.front().vehicle.position), 1e-3f);
  // One second of real time at normal speed, then two at double speed (one second of frames).
  bp::test::step(e, 60, kDt);
  EXPECT_NEAR(player->playhead(), 1.0f, 0.05f);
  // The pose is checked against the playhead's actual time, so it can be held far tighter than the
  // playhead, which may be three frames off.
  EXPECT_LT(glm::distance(vehicle->transform().position(), attempt.at(player->playhead()).vehicle.position), 1e-3f);
  player->Faster();
  bp::test::step(e, 30, kDt);
  // Thirty frames are half a second of real time; at double speed they add one second to the
  // playhead.
  EXPECT_NEAR(player->playhead(), 2.0f, 0.05f);
  player->Slower();
  bp::test::step(e, 60, kDt);
  // A single Slower goes from double to half speed, not to normal: 60 frames add 0.5 s, from 2.0
  // to 2.5.
  EXPECT_NEAR(player->playhead(), 2.5f, 0.05f);
  // Paused, it stands still; the scrub bar jumps anywhere.
  player->PlayPause();
  bp::test::step(e, 30, kDt);
  EXPECT_NEAR(player->playhead(), 2.5f, 0.05f);
  // The argument is a fraction of the whole duration, not a time in seconds. The vehicle moves at
  // once, with no frame run in between, even though playback is paused.
  player->ScrubTo(0.5f);
  EXPECT_NEAR(player->playhead(), attempt.duration() / 2, 1e-3f);
  EXPECT_LT(glm::distance(vehicle->transform().position(), attempt.at(attempt.duration() / 2).vehicle.position), 1e-3f);
  player->Close();
  EXPECT_TRUE(e.scene().findByPath("HUD/WinPanel")->activeSelf());
  EXPECT_FALSE(e.scene().findByPath("HUD/ReplayBar")->activeSelf());
  EXPECT_LT(glm::distance(vehicle->transform().position(), parked), 0.05f);
}

}  // namespace
