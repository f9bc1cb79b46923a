#include "engine/platform/offscreen_surface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace bp {

namespace {

std::string eglError(const char* what) {
  char buf[64];
  std::snprintf(buf, sizeof buf, " (EGL error 0x%x)", eglGetError());
  return std::string(what) + buf;
}

bool hasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)); p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// Every display this process initialised. Mesa shares a display between all the contexts made on
// it (tests make many engines), so none is terminated while the process runs; but the driver
// writes its shader disk cache on a background queue, which exit stops with whatever is still
// queued, and the next start would compile those shaders again. Terminating a display waits for
// its writes, so each is terminated once, at exit, after every surface is gone.
struct Displays {
  std::mutex mutex;
  std::vector<EGLDisplay> list;
};

Displays& displays() {
  static Displays* d = new Displays;  // never freed: the exit handler below uses it
  return *d;
}

void terminateDisplays() {
  Displays& d = displays();
  std::lock_guard<std::mutex> lock(d.mutex);
  for (EGLDisplay dpy : d.list) {
    eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglTerminate(dpy);
  }
  d.list.clear();
  eglReleaseThread();
}

// Registered after the display's eglInitialize: exit handlers run last-registered first, so this
// runs before the one the driver registered while initialising, which stops its queues.
void terminateAtExit(EGLDisplay dpy) {
  Displays& d = displays();
  std::lock_guard<std::mutex> lock(d.mutex);
  if (std::find(d.list.begin(), d.list.end(), dpy) != d.list.end()) return;
  d.list.push_back(dpy);
  std::atexit(terminateDisplays);
}

}  // namespace

std::unique_ptr<OffscreenSurface> OffscreenSurface::create(std::string& error) {
  std::unique_ptr<OffscreenSurface> s(new OffscreenSurface());
  EGLDisplay dpy = EGL_NO_DISPLAY;
  bool surfaceless = false;
  const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (hasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
      dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      surfaceless = dpy != EGL_NO_DISPLAY;
    }
  }
  EGLint major = 0, minor = 0;
  if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, &major, &minor)) {
    surfaceless = false;
    dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, &major, &minor)) {
      error = eglError("no EGL display could be initialised");
      return nullptr;
    }
  }
  s->display_ = dpy;
  terminateAtExit(dpy);
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    error = eglError("EGL cannot bind OpenGL ES");
    return nullptr;
  }
  const EGLint attrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                          EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(dpy, attrs, &config, 1, &count) || count == 0) {
    error = eglError("no EGL config for OpenGL ES 3 with pbuffers");
    return nullptr;
  }
  const EGLint ctxAttrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, ctxAttrs);
  if (ctx == EGL_NO_CONTEXT) {
    error = eglError("cannot create an OpenGL ES 3.0 context");
    return nullptr;
  }
  s->context_ = ctx;
  EGLSurface surf = EGL_NO_SURFACE;
  if (!surfaceless || !hasExtension(eglQueryString(dpy, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
    const EGLint pb[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surf = eglCreatePbufferSurface(dpy, config, pb);
    if (surf == EGL_NO_SURFACE) {
      error = eglError("cannot create a pbuffer surface");
      return nullptr;
    }
    s->surface_ = surf;
  }
  if (!eglMakeCurrent(dpy, surf, surf, ctx)) {
    error = eglError("cannot make the offscreen context current");
    return nullptr;
  }
  return s;
}

void OffscreenSurface::release() { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }

bool OffscreenSurface::makeCurrent() { return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE; }

OffscreenSurface::~OffscreenSurface() {
  if (!display_) return;
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_) eglDestroySurface(display_, surface_);
  if (context_) eglDestroyContext(display_, context_);
  // The display stays initialised until exit (terminateDisplays): other surfaces share it.
}

}  // namespace bp
