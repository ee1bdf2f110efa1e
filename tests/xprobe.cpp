// Looks at a real X display for the window test: finds windows by their exact name and reads the
// exact colours of screen pixels. Every command that waits polls until its condition holds or its
// time runs out, so that the test never sleeps for a guessed time.
//
//   xprobe find NAME MS             the id of a shown window named exactly NAME
//   xprobe name ID                  the window's name
//   xprobe geometry ID              its position on the screen and its size: X Y W H
//   xprobe gone ID MS               waits until the window is no longer shown
//   xprobe pixels MS X,Y=RRGGBB...  waits until every screen pixel has its colour; X,Y!RRGGBB
//                                   asks for any colour but that one
//
// Exit status 0 when the condition holds, 1 when it does not in time, 2 on a usage error.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

Display* display = nullptr;

// Windows come and go while the tree is walked; a vanished one is simply not found.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

std::string windowName(Window w)
{
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, w, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data && type == utf8 && format == 8) {
        name.assign(reinterpret_cast<char*>(data), count);
    } else {
        char* plain = nullptr;
        if (XFetchName(display, w, &plain) && plain) {
            name = plain;
            XFree(plain);
        }
    }
    if (data)
        XFree(data);
    return name;
}

bool shown(Window w)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, w, &attributes) && attributes.map_state == IsViewable;
}

void collect(Window w, const std::string& name, std::vector<Window>& found)
{
    Window root;
    Window parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, w, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        if (!shown(children[i]))
            continue;
        if (windowName(children[i]) == name)
            found.push_back(children[i]);
        else
            collect(children[i], name, found); // under a window manager's frame
    }
    if (children)
        XFree(children);
}

bool waitFor(long ms, const std::function<bool()>& holds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (holds())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

struct PixelCheck {
    int x = 0;
    int y = 0;
    bool equal = true;
    unsigned long rgb = 0;
    std::string text;
};

bool parseCheck(const char* text, PixelCheck& check)
{
    char op = 0;
    char colour[7] = {};
    if (std::sscanf(text, "%d,%d%c%6[0-9a-fA-F]", &check.x, &check.y, &op, colour) != 4 ||
        (op != '=' && op != '!') || std::strlen(colour) != 6)
        return false;
    check.equal = op == '=';
    check.rgb = std::strtoul(colour, nullptr, 16);
    check.text = text;
    return true;
}

unsigned long channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!(mask >> shift & 1))
        ++shift;
    const unsigned long value = (pixel & mask) >> shift;
    const unsigned long max = mask >> shift;
    return max == 255 ? value : value * 255 / max;
}

unsigned long screenPixel(int x, int y)
{
    const Window root = DefaultRootWindow(display);
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return ~0ul;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const unsigned long rgb = channel(pixel, image->red_mask) << 16 |
                              channel(pixel, image->green_mask) << 8 |
                              channel(pixel, image->blue_mask);
    XDestroyImage(image);
    return rgb;
}

Window windowArgument(const char* text)
{
    return static_cast<Window>(std::strtoul(text, nullptr, 0));
}

int usage()
{
    std::fprintf(stderr, "usage: xprobe find NAME MS | name ID | geometry ID | gone ID MS | "
                         "pixels MS X,Y=RRGGBB...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xprobe: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const std::string command = argv[1];

    if (command == "find" && argc == 4) {
        std::vector<Window> found;
        const bool ok = waitFor(std::atol(argv[3]), [&] {
            found.clear();
            collect(DefaultRootWindow(display), argv[2], found);
            return found.size() == 1;
        });
        if (!ok) {
            std::fprintf(stderr, "xprobe: %zu shown windows named \"%s\"\n", found.size(), argv[2]);
            return 1;
        }
        std::printf("%lu\n", found.front());
        return 0;
    }
    if (command == "name" && argc == 3) {
        std::printf("%s\n", windowName(windowArgument(argv[2])).c_str());
        return 0;
    }
    if (command == "geometry" && argc == 3) {
        const Window w = windowArgument(argv[2]);
        XWindowAttributes attributes;
        Window child;
        int x = 0;
        int y = 0;
        if (!XGetWindowAttributes(display, w, &attributes) ||
            !XTranslateCoordinates(display, w, DefaultRootWindow(display), 0, 0, &x, &y, &child))
            return 1;
        std::printf("%d %d %d %d\n", x, y, attributes.width, attributes.height);
        return 0;
    }
    if (command == "gone" && argc == 4) {
        const Window w = windowArgument(argv[2]);
        return waitFor(std::atol(argv[3]), [&] { return !shown(w); }) ? 0 : 1;
    }
    if (command == "pixels" && argc >= 4) {
        std::vector<PixelCheck> checks(argc - 3);
        for (int i = 3; i < argc; ++i)
            if (!parseCheck(argv[i], checks[i - 3]))
                return usage();
        const auto holds = [&](const PixelCheck& c) {
            return (screenPixel(c.x, c.y) == c.rgb) == c.equal;
        };
        if (waitFor(std::atol(argv[2]), [&] {
                for (const PixelCheck& c : checks)
                    if (!holds(c))
                        return false;
                return true;
            }))
            return 0;
        for (const PixelCheck& c : checks)
            if (!holds(c))
                std::fprintf(stderr, "xprobe: pixel %d,%d is %06lx, wanted %s\n", c.x, c.y,
                             screenPixel(c.x, c.y), c.text.c_str());
        return 1;
    }
    return usage();
}
