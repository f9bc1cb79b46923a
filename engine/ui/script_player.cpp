/*
 * Plays a text script of timed input and component calls against a running engine. Loading turns
 * each line into a checked Command and sorts the commands by frame. During play, pollEvents first
 * delivers the pointer moves that earlier taps and drags queued in moves_, then runs the commands
 * that have come due. A mistake in the text stops the load with a message naming file and line,
 * while an element or object missing during play is logged and sets failed_.
 */
#include "engine/ui/script_player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"

namespace bp {

namespace {
// The whole word must be a number. from_chars stops at the first character it cannot use, so
// "12px" leaves r.ptr short of end and is refused; inf and nan do parse, hence the isfinite test.
bool toFloat(const std::string& s, float& out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}
// "1.5" fails because parsing stops at the dot, and a value too large for long long fails through
// r.ec.
bool toInt(const std::string& s, long long& out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

bool ScriptPlayer::loadFile(const std::string& path, const TypeRegistry& types, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read script " + path;
    return false;
  }
  // Asks for one byte more than allowed, so an oversized file shows itself by filling the buffer
  // and is never read whole.
  std::string text(kMaxBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxBytes) {
    error = "script " + path + " is larger than " + std::to_string(kMaxBytes) + " bytes";
    return false;
  }
  return load(text, path, types, error);
}

bool ScriptPlayer::load(const std::string& text, const std::string& file, const TypeRegistry& types,
                        std::string& error) {
  // Commands gather here and replace commands_ only once the last line has parsed, so a failed
  // load leaves the previous script as it was.
  std::vector<Command> parsed;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    auto fail = [&](const std::string& what) {
      error = file + ":" + std::to_string(number) + ": " + what;
      return false;
    };
    // A '#' starts a comment anywhere in the line, even inside a word, and words split at
    // whitespace, so a name can contain neither.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    if (w.empty()) continue;
    long long frame = 0;
    if (w.size() < 3 || w[0] != "at" || !toInt(w[1], frame) || frame < 0)
      return fail("expected 'at FRAME COMMAND ...'");
    Command c;
    c.frame = static_cast<uint64_t>(frame);
    c.line = number;
    const std::string& cmd = w[2];
    const size_t n = w.size() - 3;  // arguments
    // Does not check its index, so each command tests n before it reads an argument.
    auto arg = [&](size_t i) -> const std::string& { return w[3 + i]; };
    auto floats = [&](size_t from, size_t count) {
      for (size_t i = 0; i < count; ++i)
        if (!toFloat(arg(from + i), c.v[static_cast<int>(i)])) return false;
      return true;
    };
    if (cmd == "tap" || cmd == "press" || cmd == "release") {
      if (n != 1) return fail(cmd + " needs one element name");
      c.kind = cmd == "tap" ? Kind::Tap : cmd == "press" ? Kind::Press : Kind::Release;
      c.name = arg(0);
    } else if (cmd == "drag") {
      long long frames = 0;
      // The lower bound keeps run from dividing by zero; the upper one limits how many moves a
      // single drag can queue, as it adds one per frame.
      if (n != 4 || !floats(1, 2) || !toInt(arg(3), frames) || frames < 1 || frames > 100000)
        return fail("drag needs NAME DX DY FRAMES (FRAMES at least 1)");
      c.kind = Kind::Drag;
      c.name = arg(0);
      c.frames = static_cast<int>(frames);
    } else if (cmd == "touch") {
      long long finger = 0;
      if ((n != 3 && n != 4) || !floats(0, 2)) return fail("touch needs X Y down|move|up [FINGER]");
      c.kind = Kind::Touch;
      const std::string& p = arg(2);
      // Key commands share these numbers: 0 is down and 2 is up, with 1 used only for a touch
      // move.
      c.phase = p == "down" ? 0 : p == "move" ? 1 : p == "up" ? 2 : -1;
      if (c.phase < 0) return fail("touch phase must be down, move or up, not '" + p + "'");
      if (n == 4 && (!toInt(arg(3), finger) || finger < 0 || finger > 1000))
        return fail("touch finger must be a number from 0 to 1000");
      c.finger = static_cast<int>(finger);
    } else if (cmd == "key") {
      if (n != 2 || (arg(1) != "down" && arg(1) != "up")) return fail("key needs KEY down|up");
      if (keyFromName(arg(0)) == Key::None) return fail("unknown key '" + arg(0) + "'");
      c.kind = Kind::Key;
      c.name = arg(0);
      c.phase = arg(1) == "down" ? 0 : 2;
    } else if (cmd == "tilt") {
      if (n != 3 || !floats(0, 3)) return fail("tilt needs X Y Z");
      c.kind = Kind::Tilt;
    } else if (cmd == "call") {
      if (n != 3 && n != 4) return fail("call needs OBJECT COMPONENT OPERATION [ARG]");
      c.kind = Kind::Call;
      c.name = arg(0);
      c.component = arg(1);
      c.op = arg(2);
      // The operation is resolved now, so a misspelt component or operation fails the load instead
      // of the run. c.info is kept and called through later, so what it points to must outlive the
      // loaded script.
      const TypeInfo* type = types.find(c.component);
      if (!type) return fail("unknown component type '" + c.component + "'");
      c.info = type->op(c.op);
      if (!c.info) return fail(c.component + " has no operation '" + c.op + "'");
      if (n == 3 && c.info->arg != ArgKind::None)
        return fail(c.component + "." + c.op + " needs " + argKindName(c.info->arg));
      if (n == 4) {
        const std::string& a = arg(3);
        c.arg.kind = c.info->arg;
        long long i = 0;
        switch (c.info->arg) {
          case ArgKind::None: return fail(c.component + "." + c.op + " takes no argument");
          case ArgKind::Int:
            if (!toInt(a, i) || i < INT32_MIN || i > INT32_MAX) return fail("'" + a + "' is not an int");
            c.arg.i = static_cast<int>(i);
            break;
          case ArgKind::Float:
            if (!toFloat(a, c.arg.f)) return fail("'" + a + "' is not a number");
            break;
          case ArgKind::Bool:
            if (a != "true" && a != "false") return fail("'" + a + "' is not true or false");
            c.arg.b = a == "true";
            break;
          case ArgKind::String: c.arg.s = a; break;
          // Only the name is kept; run looks the object up when the command comes due, so it need
          // not exist at load time.
          case ArgKind::Object: c.objectArg = a; break;
        }
      }
    } else if (cmd == "quit") {
      if (n != 0) return fail("quit takes nothing");
      c.kind = Kind::Quit;
    } else {
      return fail("unknown command '" + cmd + "'");
    }
    parsed.push_back(std::move(c));
  }
  // Stable, so commands of the same frame keep their order in the file: a press written before a
  // release on frame 5 still comes first.
  std::stable_sort(parsed.begin(), parsed.end(), [](const Command& a, const Command& b) { return a.frame < b.frame; });
  commands_ = std::move(parsed);
  // Moves still waiting from an earlier script would otherwise play into this one.
  moves_.clear();
  next_ = 0;
  file_ = file;
  return true;
}

// The commands are sorted, so the first quit found is the earliest.
std::optional<uint64_t> ScriptPlayer::quitFrame() const {
  for (const Command& c : commands_)
    if (c.kind == Kind::Quit) return c.frame;
  return std::nullopt;
}

// Frames count from 0, so with a limit of 100 a command at frame 99 passes and one at frame 100 is
// refused. A command on the quit's own frame is accepted, because pollEvents still runs everything
// due in that frame.
bool ScriptPlayer::checkReachable(std::optional<uint64_t> frames, std::string& error) const {
  const std::optional<uint64_t> quit = quitFrame();
  for (const Command& c : commands_) {
    const std::string where = file_ + ":" + std::to_string(c.line) + ": frame " + std::to_string(c.frame);
    if (frames && c.frame >= *frames) {
      error = where + " comes after the run's last frame (--frames " + std::to_string(*frames) + ")";
      return false;
    }
    if (quit && c.frame > *quit) {
      error = where + " comes after the script's quit at frame " + std::to_string(*quit);
      return false;
    }
  }
  return true;
}

// Reads the layout at the moment of the call, so a moved, scaled or turned element is hit where it
// is now.
bool ScriptPlayer::elementCentre(Engine& engine, const Command& c, Vec2& out) {
  SceneObject* o = engine.find(c.name);
  RectTransform* rt = o ? o->getComponent<RectTransform>() : nullptr;
  if (!rt) {
    engine.log().write("script line " + std::to_string(c.line) + ": no UI element '" + c.name + "'");
    failed_ = true;
    return false;
  }
  out = Vec2(rt->worldPointOf({0.5f, 0.5f}));
  return true;
}

void ScriptPlayer::run(Engine& engine, const Command& c) {
  Input* input = engine.service<Input>();
  const uint64_t now = c.frame;
  Vec2 p;
  switch (c.kind) {
    case Kind::Tap:
      if (!input || !elementCentre(engine, c, p)) return;
      input->mouseButtonEvent(true, p);
      // The release waits for the next frame, so press and release reach Input in separate frames.
      moves_.push_back({now + 1, p, true});
      return;
    case Kind::Press:
      if (input && elementCentre(engine, c, p)) input->mouseButtonEvent(true, p);
      return;
    case Kind::Release:
      if (input && elementCentre(engine, c, p)) input->mouseButtonEvent(false, p);
      return;
    case Kind::Drag:
      if (!input || !elementCentre(engine, c, p)) return;
      input->mouseButtonEvent(true, p);
      // Positions are measured from the starting centre, so rounding does not add up. A drag of
      // 100 0 over 4 frames, begun on frame 10, moves to offsets 25, 50, 75 and 100 on frames 11
      // to 14 and releases on frame 15.
      for (int k = 1; k <= c.frames; ++k)
        moves_.push_back({now + k, p + Vec2(c.v) * (static_cast<float>(k) / c.frames), false});
      moves_.push_back({now + c.frames + 1, p + Vec2(c.v), true});
      return;
    case Kind::Touch:
      if (!input) return;
      if (c.phase == 0) input->touchDown(c.finger, Vec2(c.v));
      if (c.phase == 1) input->touchMove(c.finger, Vec2(c.v));
      if (c.phase == 2) input->touchUp(c.finger, Vec2(c.v));
      return;
    case Kind::Key:
      if (input) input->setKey(keyFromName(c.name), c.phase == 0);
      return;
    case Kind::Tilt:
      if (input) input->setAcceleration(c.v);
      return;
    case Kind::Call: {
      const std::string where = "script line " + std::to_string(c.line) + ": ";
      SceneObject* o = engine.find(c.name);
      Component* comp = o ? findComponentByType(*o, c.component) : nullptr;
      if (!comp) {
        engine.log().write(where + (o ? "'" + c.name + "' has no " + c.component : "no object '" + c.name + "'"));
        failed_ = true;
        return;
      }
      // A copy, because the stored command is const and holds the object's name, not the object.
      OpArg a = c.arg;
      if (c.arg.kind == ArgKind::Object) {
        a.object = engine.find(c.objectArg);
        if (!a.object) {
          engine.log().write(where + "no object '" + c.objectArg + "'");
          failed_ = true;
          return;
        }
      }
      engine.guarded(*comp, c.op.c_str(), [&] { c.info->call(*comp, a); });
      return;
    }
    case Kind::Quit: engine.requestQuit(); return;
  }
}

// Commands run once their frame is reached or passed, so one whose frame was skipped is late, not
// lost. next_ only advances, so none runs twice.
void ScriptPlayer::pollEvents(Engine& engine) {
  // Script frames count from 0; the engine's frame counter counts from 1.
  const uint64_t frame = engine.time().frameCount() - 1;
  if (Input* input = engine.service<Input>()) {
    // Generated pointer moves first: they belong to commands of earlier frames.
    for (auto it = moves_.begin(); it != moves_.end();) {
      if (it->frame > frame) {
        ++it;
        continue;
      }
      // The release carries its own position, so no move is needed before it.
      if (it->up)
        input->mouseButtonEvent(false, it->position);
      else
        input->mouseMove(it->position);
      it = moves_.erase(it);
    }
  }
  while (next_ < commands_.size() && commands_[next_].frame <= frame) run(engine, commands_[next_++]);
}

}  // namespace bp
