#!/usr/bin/python3
"""Draws the installed desktop entry the way an application list shows it: its
icon looked up by name in the icon theme at launcher sizes, its name and
comment, on a light and a dark panel. For looking at, not asserting:

  xvfb-run -a packaging/tests/render_desktop_entry.py OUT.png
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gio, Gtk  # noqa: E402

APP = "studio.nuv.desktop.desktop"


def panel(info, background, foreground):
    box = Gtk.Box(orientation=Gtk.Orientation.HORIZONTAL, spacing=28)
    box.set_border_width(20)
    for size in (24, 32, 48, 64, 128):
        cell = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=6)
        image = Gtk.Image.new_from_gicon(info.get_icon(), Gtk.IconSize.DIALOG)
        image.set_pixel_size(size)
        cell.pack_end(Gtk.Label(label=f"{size} px"), False, False, 0)
        cell.pack_end(image, True, False, 0)
        box.pack_start(cell, False, False, 0)
    text = Gtk.Label(xalign=0)
    text.set_markup(f"<b>{info.get_name()}</b>\n{info.get_generic_name() or ''}\n<small>{info.get_description()}</small>")
    text.set_line_wrap(True)
    text.set_max_width_chars(40)
    box.pack_start(text, False, False, 0)
    frame = Gtk.EventBox()
    frame.add(box)
    css = Gtk.CssProvider()
    css.load_from_data(f"* {{ background-color: {background}; color: {foreground}; }}".encode())
    for widget in (frame, box, text):
        widget.get_style_context().add_provider(css, Gtk.STYLE_PROVIDER_PRIORITY_USER)
    return frame


def main(out):
    info = Gio.DesktopAppInfo.new(APP)
    if info is None:
        sys.exit(f"{APP} is not installed")
    theme = Gtk.IconTheme.get_default()
    icon = info.get_icon()
    found = theme.lookup_by_gicon(icon, 128, 0)
    print(f"Icon={icon.to_string()} -> {found.get_filename() if found else 'NOT FOUND'}")
    column = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
    column.pack_start(panel(info, "#f6f5f4", "#241f31"), False, False, 0)
    column.pack_start(panel(info, "#2d2d2d", "#ffffff"), False, False, 0)
    window = Gtk.OffscreenWindow()
    window.add(column)
    window.show_all()
    while Gtk.events_pending():
        Gtk.main_iteration()
    window.get_pixbuf().savev(out, "png", [], [])
    return 0 if found else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
