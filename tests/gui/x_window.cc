// Looks at and acts on the windows of an X server, for the end-to-end test
// of the program under Xvfb (the display comes from DISPLAY):
//   x_window find PID            ids of the viewable top-level windows of PID
//   x_window info ID             "size WxH", "title T" (_NET_WM_NAME),
//                                "wm_name T" (WM_NAME), and "owner none"
//                                (not transient, or only for the client's
//                                group leader), "owner hidden" (for a window
//                                never shown) or "owner shown"
//   x_window close ID            asks the window to close, as its close
//                                button does (WM_DELETE_WINDOW)
//   x_window grab ID OUT.png [RRGGBB ...]
//                                saves the window as PNG and prints
//                                "RRGGBB COUNT" for each colour asked for
//   x_window colours FILE.png [RRGGBB ...]
//                                prints "size WxH", then "RRGGBB COUNT" for
//                                each colour asked for
//   x_window locate FILE.png RRGGBB LEFT
//                                prints "X Y" of the first pixel of that
//                                colour, row by row from the top, at
//                                x >= LEFT (exit code 1 when there is none)
// Exit code 0 on success, 1 on failure, 2 on bad usage.
// Qt before Xlib, whose macros (Status, None, ...) clash with Qt's names.
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

Display* g_display = nullptr;

// A property of `window` as bytes (empty when missing); *found tells which.
std::string Property(Window window, const char* name, Atom type, bool* found = nullptr) {
  Atom actual_type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  const Atom atom = XInternAtom(g_display, name, False);
  const int status = XGetWindowProperty(g_display, window, atom, 0, 1 << 20, False, type,
                                        &actual_type, &format, &count, &after, &data);
  std::string value;
  const bool present = status == Success && actual_type != None;
  if (present && data != nullptr) {
    // Items of format 32 are handed out as longs.
    const std::size_t item = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
    value.assign(reinterpret_cast<const char*>(data), count * item);
  }
  if (data != nullptr) XFree(data);
  if (found != nullptr) *found = present;
  return value;
}

int Find(long pid) {
  Window root = DefaultRootWindow(g_display), parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(g_display, root, &root, &parent, &children, &count)) return 1;
  for (unsigned k = 0; k < count; ++k) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(g_display, children[k], &attributes) ||
        attributes.map_state != IsViewable) {
      continue;
    }
    const std::string value = Property(children[k], "_NET_WM_PID", XA_CARDINAL);
    if (value.size() >= sizeof(long) && *reinterpret_cast<const long*>(value.data()) == pid) {
      std::printf("0x%lx\n", children[k]);
    }
  }
  if (children != nullptr) XFree(children);
  return 0;
}

int Info(Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(g_display, window, &attributes)) return 1;
  std::printf("size %dx%d\n", attributes.width, attributes.height);
  const Atom utf8 = XInternAtom(g_display, "UTF8_STRING", False);
  std::printf("title %s\n", Property(window, "_NET_WM_NAME", utf8).c_str());
  std::printf("wm_name %s\n", Property(window, "WM_NAME", AnyPropertyType).c_str());
  Window owner = None;
  const char* kind = "none";
  const std::string leader = Property(window, "WM_CLIENT_LEADER", XA_WINDOW);
  const Window group_leader =
      leader.size() >= sizeof(long) ? *reinterpret_cast<const Window*>(leader.data()) : None;
  if (XGetTransientForHint(g_display, window, &owner) && owner != None && owner != group_leader &&
      owner != DefaultRootWindow(g_display)) {
    XWindowAttributes owner_attributes;
    kind = XGetWindowAttributes(g_display, owner, &owner_attributes) &&
                   owner_attributes.map_state == IsViewable
               ? "shown"
               : "hidden";
  }
  std::printf("owner %s\n", kind);
  return 0;
}

int Close(Window window) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(g_display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(g_display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  if (!XSendEvent(g_display, window, False, NoEventMask, &event)) return 1;
  XFlush(g_display);
  return 0;
}

QRgb Colour(const char* rrggbb) {
  return 0xFF000000u | static_cast<QRgb>(std::strtoul(rrggbb, nullptr, 16));
}

void PrintCounts(const QImage& image, int colours, char** colour) {
  for (int k = 0; k < colours; ++k) {
    const QRgb wanted = Colour(colour[k]);
    long count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == wanted;
    }
    std::printf("%s %ld\n", colour[k], count);
  }
}

int Colours(const char* file, int colours, char** colour) {
  const QImage image = QImage(QString::fromLocal8Bit(file)).convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return 1;
  std::printf("size %dx%d\n", image.width(), image.height());
  PrintCounts(image, colours, colour);
  return 0;
}

int Locate(const char* file, const char* rrggbb, int left) {
  const QImage image = QImage(QString::fromLocal8Bit(file)).convertToFormat(QImage::Format_RGB32);
  const QRgb wanted = Colour(rrggbb);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = std::max(left, 0); x < image.width(); ++x) {
      if (image.pixel(x, y) == wanted) {
        std::printf("%d %d\n", x, y);
        return 0;
      }
    }
  }
  return 1;
}

int Grab(Window window, const char* out, int colours, char** colour) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(g_display, window, &attributes)) return 1;
  XImage* x_image = XGetImage(g_display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (x_image == nullptr) return 1;
  QImage image(attributes.width, attributes.height, QImage::Format_RGB32);
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      image.setPixel(x, y, 0xFF000000u | (XGetPixel(x_image, x, y) & 0xFFFFFFu));
    }
  }
  XDestroyImage(x_image);
  if (!image.save(QString::fromLocal8Bit(out), "PNG")) return 1;
  PrintCounts(image, colours, colour);
  return 0;
}

// X errors (a window gone meanwhile) make the command fail, not abort.
int g_x_error = 0;
int OnXError(Display*, XErrorEvent* event) {
  g_x_error = event->error_code;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: %s find PID | info ID | close ID | grab ID OUT.png [RRGGBB ...] | "
                 "colours FILE.png [RRGGBB ...] | locate FILE.png RRGGBB LEFT\n",
                 argv[0]);
    return 2;
  }
  // The two commands on files need no display.
  const std::string command = argv[1];
  if (command == "colours") return Colours(argv[2], argc - 3, argv + 3);
  if (command == "locate") {
    return argc == 5 ? Locate(argv[2], argv[3], std::atoi(argv[4])) : 2;
  }
  g_display = XOpenDisplay(nullptr);
  if (g_display == nullptr) {
    std::fprintf(stderr, "cannot open display %s\n", std::getenv("DISPLAY"));
    return 1;
  }
  XSetErrorHandler(OnXError);
  const unsigned long id = std::strtoul(argv[2], nullptr, 0);
  int status = 2;
  if (command == "find") {
    status = Find(static_cast<long>(id));
  } else if (command == "info") {
    status = Info(id);
  } else if (command == "close") {
    status = Close(id);
  } else if (command == "grab" && argc >= 4) {
    status = Grab(id, argv[3], argc - 4, argv + 4);
  }
  XSync(g_display, False);
  XCloseDisplay(g_display);
  return status == 0 && g_x_error != 0 ? 1 : status;
}
