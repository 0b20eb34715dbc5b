// The close request of a window manager, through Xlib.
#include "WindowClose.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

namespace {

// The window titled title at or under from; 0 when there is none.
Window FindWindow(Display* display, Window from, const char* title) {
  char* name = nullptr;
  if (XFetchName(display, from, &name) != 0 && name != nullptr) {
    const bool match = std::string(name) == title;
    XFree(name);
    if (match) return from;
  }
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, from, &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) found = FindWindow(display, children[i], title);
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

bool SendWindowClose(const char* title) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const Window window = FindWindow(display, DefaultRootWindow(display), title);
  if (window != 0) {
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    request.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &request);
    XFlush(display);
  }
  XCloseDisplay(display);
  return window != 0;
}
