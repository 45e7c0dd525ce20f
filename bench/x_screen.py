"""The X screen as the measurements read it, straight through Xlib: one pixel of the root
window, and the top-level windows. Imported by the measuring scripts' Python parts."""
import ctypes

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x11.XDestroyImage.argtypes = [ctypes.c_void_p]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]
x11.XFree.argtypes = [ctypes.c_void_p]
ALL_PLANES, Z_PIXMAP = 0xFFFFFFFF, 2

# The menu's panel frames: the first of the program's pixels to look for.
YELLOW = 0xFFFF55

display = x11.XOpenDisplay(None)
if not display:
    raise SystemExit("x_screen: cannot open the X display named by DISPLAY")
root = x11.XDefaultRootWindow(display)


def pixel(x, y):
    """The colour of the screen at (x, y) as 0xRRGGBB."""
    image = x11.XGetImage(display, root, x, y, 1, 1, ALL_PLANES, Z_PIXMAP)
    value = x11.XGetPixel(image, 0, 0) & 0xFFFFFF
    x11.XDestroyImage(image)
    return value


def top_level_windows():
    """The windows directly below the root, as a set of ids."""
    parent, root_return, children, count = (ctypes.c_ulong(), ctypes.c_ulong(),
                                            ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint())
    x11.XQueryTree(display, root, ctypes.byref(root_return), ctypes.byref(parent),
                   ctypes.byref(children), ctypes.byref(count))
    windows = {children[i] for i in range(count.value)}
    if children:
        x11.XFree(children)
    return windows
