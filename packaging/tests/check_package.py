#!/usr/bin/env python3
"""Checks of the installed layout and the .deb, run by ctest.

  check_package.py install-tree BUILD_DIR VERSION   cmake --install into a scratch prefix, then check it
  check_package.py deb BUILD_DIR VERSION            build the .deb with cpack, check its metadata and files
  check_package.py apt BUILD_DIR VERSION            install the .deb with apt, run nuv, remove it again

Exit status 77 means skipped (ctest SKIP_RETURN_CODE), with the reason printed.
"""
import glob
import json
import os
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

APP_ID = "studio.nuv.desktop"
MIME_TYPE = "application/x-nuv-project"
APP_DIR = "lib/nuv"
# Theme folder and the pixel size its PNG must have.
ICONS = {"16x16": 16, "24x24": 24, "32x32": 32, "48x48": 48, "64x64": 64, "128x128": 128,
         "128x128@2": 256, "256x256": 256, "512x512": 512}
RUNTIME_DEPENDS = ["libwebkit2gtk-4.1-0", "libgtk-3-0", "ffmpeg", "fonts-noto-cjk", "fonts-noto-color-emoji", "fonts-symbola",
                   "libbrotli1", "libminizip1", "shared-mime-info", "hicolor-icon-theme"]
SKIP = 77

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def finish():
    if failures:
        print("FAILED:\n  " + "\n  ".join(failures))
        sys.exit(1)
    print("ok")


def run(*args, **kwargs):
    return subprocess.run(list(args), capture_output=True, text=True, **kwargs)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def mode_of(path):
    return stat.S_IMODE(os.lstat(path).st_mode)


def desktop_entry(path):
    entry = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if "=" in line and not line.startswith("#"):
                key, value = line.rstrip("\n").split("=", 1)
                entry[key] = value
    return entry


def write_project(parent, name, title):
    folder = os.path.join(parent, name)
    os.makedirs(folder)
    with open(os.path.join(folder, "project.json"), "w", encoding="utf-8") as f:
        json.dump({"meta": {"title": title}, "cuts": []}, f, ensure_ascii=False)
    return folder


def check_lists_project(nuv, label):
    """nuv invoke list_projects from the given executable finds a project by its title."""
    with tempfile.TemporaryDirectory(prefix="nuv-pkg-") as parent:
        folder = write_project(parent, "Trip", "海邊廣告")
        result = run(nuv, "invoke", "list_projects", json.dumps({"parent": parent}))
        if not check(result.returncode == 0, f"{label}: nuv invoke list_projects failed: {result.stderr.strip()}"):
            return
        try:
            entries = json.loads(result.stdout)
        except ValueError:
            check(False, f"{label}: list_projects answered no JSON: {result.stdout!r}")
            return
        check([(e.get("dir"), e.get("title")) for e in entries] == [(folder, "海邊廣告")],
              f"{label}: list_projects answered {entries}")


def check_install_tree(prefix, version):
    app = os.path.join(prefix, APP_DIR)
    for name in ("nuv", "nuv-trim"):
        path = os.path.join(app, name)
        if check(os.path.isfile(path) and not os.path.islink(path), f"{APP_DIR}/{name} is missing"):
            check(mode_of(path) == 0o755, f"{APP_DIR}/{name} has mode {oct(mode_of(path))}, not 0755")
            with open(path, "rb") as f:
                check(f.read(4) == b"\x7fELF", f"{APP_DIR}/{name} is not an executable")
    # The web process's module for large byte answers, where the window looks for it.
    module = os.path.join(app, "web-process", "libnuv-web-process.so")
    if check(os.path.isfile(module), f"{APP_DIR}/web-process/libnuv-web-process.so is missing"):
        with open(module, "rb") as f:
            check(f.read(4) == b"\x7fELF", f"{APP_DIR}/web-process/libnuv-web-process.so is not a library")
    link = os.path.join(prefix, "bin/nuv")
    if check(os.path.islink(link), "bin/nuv is not a link"):
        check(os.readlink(link) == f"../{APP_DIR}/nuv", f"bin/nuv points to {os.readlink(link)}")
        check(os.path.realpath(link) == os.path.realpath(os.path.join(app, "nuv")), "bin/nuv does not reach the app")
    # The companion must sit beside the real executable, where video conversion looks for it.
    check(os.path.dirname(os.path.realpath(link)) == os.path.dirname(os.path.realpath(os.path.join(app, "nuv-trim"))),
          "nuv-trim is not beside nuv")

    share = os.path.join(prefix, "share")
    desktop = os.path.join(share, "applications", f"{APP_ID}.desktop")
    metainfo = os.path.join(share, "metainfo", f"{APP_ID}.metainfo.xml")
    mime = os.path.join(share, "mime", "packages", f"{APP_ID}.xml")
    svg = os.path.join(share, "icons", "hicolor", "scalable", "apps", f"{APP_ID}.svg")
    pngs = {folder: os.path.join(share, "icons", "hicolor", folder, "apps", f"{APP_ID}.png") for folder in ICONS}
    for path in [desktop, metainfo, mime, svg, *pngs.values()]:
        rel = os.path.relpath(path, prefix)
        if check(os.path.isfile(path), f"{rel} is missing"):
            check(mode_of(path) == 0o644, f"{rel} has mode {oct(mode_of(path))}, not 0644")
    for root, dirs, files in os.walk(prefix):
        for name in dirs + files:
            path = os.path.join(root, name)
            if not os.path.islink(path):
                check(mode_of(path) & 0o022 == 0, f"{os.path.relpath(path, prefix)} is writable by others")
    if failures:
        return

    result = run("desktop-file-validate", desktop)
    check(result.returncode == 0 and not result.stdout.strip(), f"desktop-file-validate: {result.stdout}{result.stderr}")
    entry = desktop_entry(desktop)
    check(entry.get("Exec", "").split()[0] == "nuv", f"the desktop entry runs {entry.get('Exec')}")
    check(entry.get("Icon") == APP_ID, f"the desktop entry's icon is {entry.get('Icon')}")
    check(entry.get("StartupWMClass") == APP_ID, "the desktop entry does not name the window's class")
    check(MIME_TYPE in entry.get("MimeType", "").split(";"), "the desktop entry does not open .nuv packages")
    for lang in ("zh_TW", "ja"):
        check(entry.get(f"Comment[{lang}]"), f"the desktop entry has no {lang} comment")
    check(entry.get("Comment"), "the desktop entry has no comment")

    result = run("appstreamcli", "validate", "--no-net", metainfo)
    check(result.returncode == 0, f"appstreamcli validate: {result.stdout}{result.stderr}")
    component = ET.parse(metainfo).getroot()
    check(component.findtext("id") == APP_ID, "the metainfo's id is not the application id")
    check(component.findtext("launchable") == f"{APP_ID}.desktop", "the metainfo does not launch the desktop entry")
    release = component.find("releases/release")
    check(release is not None and release.get("version") == version, f"the metainfo's release is not {version}")

    ns = "{http://www.freedesktop.org/standards/shared-mime-info}"
    types = ET.parse(mime).getroot().findall(f"{ns}mime-type")
    check([(t.get("type"), [g.get("pattern") for g in t.findall(f"{ns}glob")]) for t in types] == [(MIME_TYPE, ["*.nuv"])],
          "the MIME package does not map *.nuv to the project type")
    if shutil.which("update-mime-database"):
        scratch = tempfile.mkdtemp(prefix="nuv-mime-")
        try:
            os.makedirs(os.path.join(scratch, "packages"))
            shutil.copy(mime, os.path.join(scratch, "packages"))
            result = run("update-mime-database", scratch)
            globs = open(os.path.join(scratch, "globs2"), encoding="utf-8").read() if result.returncode == 0 else ""
            check(f"{MIME_TYPE}:*.nuv" in globs, f"update-mime-database does not take the package: {result.stderr}")
        finally:
            shutil.rmtree(scratch)

    for folder, pixels in ICONS.items():
        check(png_size(pngs[folder]) == (pixels, pixels), f"the {folder} icon is {png_size(pngs[folder])}, not {pixels}")
    root = ET.parse(svg).getroot()
    check(root.tag == "{http://www.w3.org/2000/svg}svg" and root.get("viewBox"), "the scalable icon is not an SVG")

    check_lists_project(link, "installed tree")


def install_tree(build_dir, version):
    with tempfile.TemporaryDirectory(prefix="nuv-install-") as prefix:
        result = run("cmake", "--install", build_dir, "--prefix", prefix)
        if not check(result.returncode == 0, f"cmake --install failed: {result.stdout}{result.stderr}"):
            return
        check_install_tree(prefix, version)


def deb_path(build_dir, version):
    arch = run("dpkg", "--print-architecture").stdout.strip()
    return os.path.join(build_dir, "package", f"nuv_{version}_{arch}.deb")


def deb(build_dir, version):
    if not shutil.which("dpkg-deb"):
        print("skipped: dpkg-deb is not installed (Debian package dpkg)")
        sys.exit(SKIP)
    path = deb_path(build_dir, version)
    if os.path.exists(path):
        os.remove(path)
    result = run("cpack", "-G", "DEB", "--config", os.path.join(build_dir, "CPackConfig.cmake"), cwd=build_dir)
    if not check(result.returncode == 0 and os.path.isfile(path), f"cpack failed: {result.stdout}{result.stderr}"):
        return
    fields = {name: run("dpkg-deb", "--field", path, name).stdout.strip()
              for name in ("Package", "Version", "Architecture", "Depends", "Section", "Maintainer", "Description")}
    check(fields["Package"] == "nuv", f"Package is {fields['Package']}")
    check(fields["Version"] == version, f"Version is {fields['Version']}")
    check(fields["Architecture"] == run("dpkg", "--print-architecture").stdout.strip(), "wrong Architecture")
    check(fields["Maintainer"] and fields["Description"], "Maintainer or Description missing")
    depends = [alternative.strip().split(" ")[0] for item in fields["Depends"].split(",") for alternative in item.split("|")]
    for package in RUNTIME_DEPENDS:
        check(package in depends, f"Depends does not name {package}: {fields['Depends']}")

    listing = run("dpkg-deb", "--contents", path).stdout.splitlines()
    entries = {}
    for line in listing:
        parts = line.split()
        name = parts[5]
        entries[name.rstrip("/")] = (parts[0], parts[1], parts[7] if len(parts) > 7 else None)
    expected = {
        f"./usr/{APP_DIR}/nuv": "-rwxr-xr-x",
        f"./usr/{APP_DIR}/nuv-trim": "-rwxr-xr-x",
        f"./usr/{APP_DIR}/web-process/libnuv-web-process.so": "-rw-r--r--",
        f"./usr/share/applications/{APP_ID}.desktop": "-rw-r--r--",
        f"./usr/share/metainfo/{APP_ID}.metainfo.xml": "-rw-r--r--",
        f"./usr/share/mime/packages/{APP_ID}.xml": "-rw-r--r--",
        f"./usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg": "-rw-r--r--",
        **{f"./usr/share/icons/hicolor/{folder}/apps/{APP_ID}.png": "-rw-r--r--" for folder in ICONS},
    }
    for name, mode in expected.items():
        if check(name in entries, f"the package lacks {name}"):
            check(entries[name][0] == mode, f"{name} has mode {entries[name][0]}, not {mode}")
            check(entries[name][1] == "root/root", f"{name} is owned by {entries[name][1]}")
    link = entries.get("./usr/bin/nuv")
    check(link is not None and link[0].startswith("l") and link[2] == f"../{APP_DIR}/nuv", f"./usr/bin/nuv is {link}")
    stray = [name for name in entries if not name.startswith("./usr") and name != "."]
    check(not stray, f"files outside /usr: {stray}")
    files = [name for name, (mode, _, _) in entries.items() if not mode.startswith("d")]
    check(len(files) == len(expected) + 1, f"unexpected files in the package: {sorted(set(files) - set(expected))}")


def apt(build_dir, version):
    path = deb_path(build_dir, version)
    if os.geteuid() != 0:
        print("skipped: installing the .deb needs root")
        sys.exit(SKIP)
    if not shutil.which("apt-get") or not shutil.which("dpkg-query"):
        print("skipped: apt-get is not available here")
        sys.exit(SKIP)
    if not os.path.isfile(path):
        print(f"FAILED: {path} was not built")
        sys.exit(1)
    status = run("dpkg-query", "-W", "-f=${Status}", "nuv").stdout
    if "installed" in status.split():
        # Someone's own installation: leave it alone.
        print("skipped: a nuv package is already installed on this machine")
        sys.exit(SKIP)
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    result = run("apt-get", "install", "-y", "-q", "--no-install-recommends", path, env=env)
    if not check(result.returncode == 0, f"apt-get install failed: {result.stdout[-2000:]}{result.stderr[-2000:]}"):
        return
    try:
        check(os.path.realpath("/usr/bin/nuv") == f"/usr/{APP_DIR}/nuv", "/usr/bin/nuv does not reach the app")
        check_lists_project("/usr/bin/nuv", "installed package")
        globs = open("/usr/share/mime/globs2", encoding="utf-8").read() if os.path.exists("/usr/share/mime/globs2") else ""
        check(f"{MIME_TYPE}:*.nuv" in globs, "after installing, the MIME database does not know .nuv")
    finally:
        result = run("apt-get", "purge", "-y", "-q", "nuv", env=env)
        check(result.returncode == 0, f"apt-get purge failed: {result.stderr}")
        check(not os.path.exists(f"/usr/{APP_DIR}") and not os.path.lexists("/usr/bin/nuv"), "removing left files behind")


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[1] not in ("install-tree", "deb", "apt"):
        print(__doc__)
        sys.exit(2)
    {"install-tree": install_tree, "deb": deb, "apt": apt}[sys.argv[1]](sys.argv[2], sys.argv[3])
    finish()
