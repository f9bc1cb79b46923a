/*
 * Runs the game in an SDL window with a GL ES 3.0 context. create() starts SDL's subsystems, then
 * makes the window and the context, and the destructor takes them down in reverse. During the run
 * pumpEvents() turns SDL's queue into calls on Input, the engine's pause and quit(), while
 * present() hands the renderer's picture to the window. Both, like readScreen(), work in drawable
 * pixels, which can differ from the window's own units on a high-density display. The handles they
 * share live in Impl.
 */
#include "engine/platform/sdl_platform.h"

#include <SDL.h>

#include <array>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"

namespace bp {

// The SDL handles this backend owns. Either the window or the context may still be null when
// create() fails halfway, so the destructor tests each one.
struct SdlPlatform::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  // True while the pause pushed at focus loss is still in force. It pairs each push with one pop,
  // so repeated focus events cannot unbalance the engine's pauses.
  bool pausedByFocus = false;
  // The index in this array is the gamepad number given to Input, and null marks a free slot.
  // Slots are never shifted, so unplugging pad 0 leaves pad 1 as number 1.
  std::array<SDL_GameController*, 4> pads{};
};

namespace {

// Letters and the digits 1 to 9 are mapped by their distance from the first of the run:
// SDL_SCANCODE_C is 2 past A, so it gives the value of Key::A plus 2. This needs Key to list them
// in the same unbroken order. Scancodes name a key's position, not the letter printed on it.
// Key::None means the game has no use for the key.
Key keyOf(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
  switch (s) {
    // SDL numbers 0 after 9, so it falls outside the run above and needs its own case.
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_ESCAPE: case SDL_SCANCODE_AC_BACK: return Key::Escape;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    default: return Key::None;
  }
}

// SDL's axes run from -32768 to 32767, so full right is exactly 1 and full left a hair beyond -1.
// Triggers start at 0 and give 0 to 1.
float axisOf(SDL_GameController* c, SDL_GameControllerAxis a) {
  return static_cast<float>(SDL_GameControllerGetAxis(c, a)) / 32767.0f;
}

GamepadState padState(SDL_GameController* c) {
  GamepadState s;
  s.connected = true;
  // The order here fixes what each index of GamepadState::buttons means: 0 is A, 4 is Back, 11 is
  // right on the pad. The loop runs to buttons.size(), so the table needs an entry for every
  // button of the state.
  const SDL_GameControllerButton map[] = {
      SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y,
      SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
      SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
      SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
  for (size_t i = 0; i < s.buttons.size(); ++i) s.buttons[i] = SDL_GameControllerGetButton(c, map[i]) != 0;
  s.axes[0] = axisOf(c, SDL_CONTROLLER_AXIS_LEFTX);
  // SDL's stick Y grows downwards, hence the sign change here and for the right stick.
  s.axes[1] = -axisOf(c, SDL_CONTROLLER_AXIS_LEFTY);  // up is +
  s.axes[2] = axisOf(c, SDL_CONTROLLER_AXIS_RIGHTX);
  s.axes[3] = -axisOf(c, SDL_CONTROLLER_AXIS_RIGHTY);
  s.axes[4] = axisOf(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  s.axes[5] = axisOf(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  return s;
}

}  // namespace

SdlPlatform::SdlPlatform(Engine& engine) : Platform(engine) {}

// Hints come first because SDL reads them as it starts video and makes the window. Until the
// object exists, each failing path has to quit the subsystems already started; after that the
// destructor does it.
std::unique_ptr<SdlPlatform> SdlPlatform::create(Engine& engine, const WindowConfig& config, std::string& error) {
  // Touches and the mouse are fed apart: the input state makes the mouse touch 0 itself.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // GL ES through EGL, the same path as on phones.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL video cannot start: ") + SDL_GetError();
    return nullptr;
  }
  // SDL's stand-in drivers open "windows" nobody sees; the offscreen EGL surface serves better.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "no display (SDL video driver '" + driver + "')";
    return nullptr;
  }
  // Game controllers only once there is a window to play in: scanning for them costs a start
  // without a display a few milliseconds for nothing.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = std::string("SDL input cannot start: ") + SDL_GetError();
    return nullptr;
  }
  // From here an early return destroys w, whose destructor releases whatever has been made so far
  // and quits the subsystems.
  std::unique_ptr<SdlPlatform> w(new SdlPlatform(engine));
  w->impl_ = std::make_unique<Impl>();
  // SDL takes these attributes into account when it creates the window and context, so they must
  // be set before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer draws into its own buffers
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  int width = config.width, height = config.height;
  // One side of 0 or less is enough to choose full screen: 800 x 0 ends up here too, and the 800
  // is dropped. Full screen takes the desktop's size, so 1280 x 720 only gives SDL a valid size to
  // create with.
  if (width <= 0 || height <= 0) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    width = 1280;
    height = 720;
  }
  w->impl_->window = SDL_CreateWindow("Baypark", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w->impl_->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->impl_->gl = SDL_GL_CreateContext(w->impl_->window);
  if (!w->impl_->gl) {
    error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->impl_->window, w->impl_->gl);
  // An interval of -1 asks for adaptive sync, which swaps at once when a frame comes late. Drivers
  // without it refuse, and plain sync is used instead.
  if (config.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!config.vsync) SDL_GL_SetSwapInterval(0);
  return w;
}

SdlPlatform::~SdlPlatform() {
  if (!impl_) return;
  for (auto* p : impl_->pads)
    if (p) SDL_GameControllerClose(p);
  // The context goes before the window it was made for, and both before the video subsystem that
  // owns them.
  if (impl_->gl) SDL_GL_DeleteContext(impl_->gl);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

void SdlPlatform::drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(impl_->window, &w, &h); }

void SdlPlatform::present(Renderer& renderer) {
  int w = 0, h = 0;
  // The size is asked for on every frame, so a resized window gets a picture of its new size
  // without any event being handled.
  drawableSize(w, h);
  renderer.present(w, h);
  SDL_GL_SwapWindow(impl_->window);
}

bool SdlPlatform::hasKeyboard() const {
  // SDL reports no keyboard device as such; the platform it was built for says it.
#if defined(__ANDROID__) || defined(__IPHONEOS__)
  return false;
#else
  return true;
#endif
}

void SdlPlatform::openUrl(std::string_view address) {
  // SDL needs a terminated string, which a string_view does not promise.
  const std::string a(address);
  engine_.log().write("open URL " + a);
  if (SDL_OpenURL(a.c_str()) != 0) engine_.log().write("cannot open URL " + a + ": " + SDL_GetError());
}

void SdlPlatform::applyResolution(Screen&, int width, int height, bool fullScreen) {
  if (fullScreen) {
    // Starting from the desktop's mode keeps its pixel format and refresh rate; only the size is
    // replaced. The mode is set before the switch so that full screen is entered with it.
    SDL_DisplayMode mode{};
    SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(impl_->window), &mode);
    mode.w = width;
    mode.h = height;
    SDL_SetWindowDisplayMode(impl_->window, &mode);
    SDL_SetWindowFullscreen(impl_->window, SDL_WINDOW_FULLSCREEN);
  } else {
    // Full screen is left first, so that the new size applies to an ordinary window.
    SDL_SetWindowFullscreen(impl_->window, 0);
    SDL_SetWindowSize(impl_->window, width, height);
  }
}

void SdlPlatform::readScreen(Screen& s) {
  int w = 0, h = 0;
  drawableSize(w, h);
  s.width = w;
  s.height = h;
  s.fullScreen = (SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
  float ddpi = 0;
  // Where the display's density is unknown, Screen keeps the value it had.
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(impl_->window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) s.dpi = ddpi;
}

void SdlPlatform::pumpEvents(Engine& engine) {
  // Without an Input service the queue is still drained, so focus changes and quitting keep
  // working.
  Input* input = engine.service<Input>();
  if (input) input->setTouchScreen(SDL_GetNumTouchDevices() > 0);
  int winW = 1, winH = 1, drawW = 1, drawH = 1;
  SDL_GetWindowSize(impl_->window, &winW, &winH);
  drawableSize(drawW, drawH);
  // Drawable pixels per window unit. With a 1280 x 720 window drawn at 2560 x 1440 both are 2, and
  // a mouse at (100, 20) becomes (200, 1400) counted from the bottom-left. The floor of 1 avoids
  // dividing by zero.
  const float sx = static_cast<float>(drawW) / static_cast<float>(std::max(1, winW));
  const float sy = static_cast<float>(drawH) / static_cast<float>(std::max(1, winH));
  // Window coordinates (top-left origin) to drawable pixels from the bottom-left.
  auto toPixels = [&](int x, int y) { return Vec2(x * sx, (winH - y) * sy); };
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        quit();
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !impl_->pausedByFocus) {
          impl_->pausedByFocus = true;
          engine.pushPause();
        } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && impl_->pausedByFocus) {
          impl_->pausedByFocus = false;
          engine.popPause();
        } else if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
          quit();
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Auto-repeat is dropped, so a held key reaches Input as one press and one release.
        if (input && !ev.key.repeat)
          if (Key k = keyOf(ev.key.keysym.scancode); k != Key::None) input->setKey(k, ev.type == SDL_KEYDOWN);
        break;
      case SDL_MOUSEMOTION:
        if (input) input->mouseMove(toPixels(ev.motion.x, ev.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (input && ev.button.button == SDL_BUTTON_LEFT)
          input->mouseButtonEvent(ev.type == SDL_MOUSEBUTTONDOWN, toPixels(ev.button.x, ev.button.y));
        break;
      case SDL_MOUSEWHEEL:
        if (input) input->mouseWheel(ev.wheel.preciseY);
        break;
      // The id keeps the low 30 bits of SDL's 64-bit finger id and adds 1, so it stays positive,
      // and finger 0 becomes touch 1.
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (!input) break;
        // Finger ids above the mouse's touch 0.
        const int id = 1 + static_cast<int>(ev.tfinger.fingerId & 0x3fffffff);
        // Finger positions are fractions of the window from its top-left, so they scale by the
        // drawable size directly and not by sx and sy.
        const Vec2 p(ev.tfinger.x * drawW, (1.0f - ev.tfinger.y) * drawH);
        if (ev.type == SDL_FINGERDOWN) input->touchDown(id, p);
        else if (ev.type == SDL_FINGERMOTION) input->touchMove(id, p);
        else input->touchUp(id, p);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // For an added device, `which` is a device index to open. The first free slot takes it,
        // and the inner break leaves only this loop. With all four slots taken, the controller is
        // ignored.
        for (auto*& p : impl_->pads)
          if (!p) {
            p = SDL_GameControllerOpen(ev.cdevice.which);
            break;
          }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        // For a removed device, `which` is an instance id instead, so it is compared with each
        // open pad's own. The default state replaces the pad's last one, since the polling below
        // skips empty slots and held buttons would stay down.
        for (size_t i = 0; i < impl_->pads.size(); ++i)
          if (impl_->pads[i] && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(impl_->pads[i])) == ev.cdevice.which) {
            SDL_GameControllerClose(impl_->pads[i]);
            impl_->pads[i] = nullptr;
            if (input) input->setGamepad(static_cast<int>(i), GamepadState{});
          }
        break;
      default:
        break;
    }
  }
  // Pads are polled once the queue is empty, so their state includes everything SDL has just
  // processed.
  if (input)
    for (size_t i = 0; i < impl_->pads.size(); ++i)
      if (impl_->pads[i]) input->setGamepad(static_cast<int>(i), padState(impl_->pads[i]));
}

}  // namespace bp
