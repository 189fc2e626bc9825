# Two commands for a newcomer: `make run` and `make test`. Both install what is
# missing first (Debian packages, then npm packages from package-lock.json).
SHELL := /bin/bash
.DEFAULT_GOAL := build
.PHONY: deps build run test test-host-unit test-page-unit test-page-e2e test-host-e2e install deb clean screenshot bench-host

BUILD_DIR := build
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Build tools, the host's libraries, the companion's converter, and what the
# tests drive: Chromium for the page, WebKitWebDriver + Xvfb for the real window;
# for the desktop package: the icon rasteriser and the desktop/AppStream checkers.
DEB_PACKAGES := build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev \
  libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev libminizip-dev zlib1g-dev nlohmann-json3-dev \
  libheif-dev libjpeg-dev libheif-examples \
  libgtest-dev libgmock-dev libbenchmark-dev \
  ffmpeg fonts-noto-cjk fonts-noto-color-emoji fonts-symbola \
  xvfb xauth xdotool dbus dbus-daemon webkit2gtk-driver chromium \
  zip unzip p7zip-full python3 poppler-utils qpdf imagemagick x11-utils \
  librsvg2-bin desktop-file-utils appstream shared-mime-info dpkg-dev libreoffice-impress

deps:
	@missing=$$(for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' "$$p" 2>/dev/null | grep -q '^install ok installed$$' || echo "$$p"; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages:" $$missing; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi
	@command -v node >/dev/null || { \
	  echo "Installing Node.js from Debian"; \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends nodejs npm; }
	@if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then \
	  npm ci --no-audit --no-fund; fi

build:
	@[ -d node_modules ] || { echo "node_modules is missing: run 'make deps' (or 'make run' / 'make test') first"; exit 1; }
	npx vite build
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR)

run: deps build
	./$(BUILD_DIR)/nuv

# `make install PREFIX=/opt/nuv` installs elsewhere than CMake's default prefix.
install: build
	cmake --install $(BUILD_DIR) $(if $(PREFIX),--prefix $(PREFIX))

# The Debian package, written to build/package/.
deb: build
	cd $(BUILD_DIR) && cpack -G DEB

test: deps build
	$(MAKE) -k test-host-unit test-page-unit test-page-e2e test-host-e2e

test-host-unit:
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j2
	@if [ -x host/fuzz/run.sh ]; then host/fuzz/run.sh 60; fi

test-page-unit:
	npx tsc --noEmit -p .
	npx tsc --noEmit -p ui/core/tsconfig.json
	npx vitest run

test-page-e2e:
	@if [ -f e2e/page/vitest.config.ts ]; then npx vitest run --config e2e/page/vitest.config.ts; fi

# The real window: its own X server and session bus, so nothing leaks from the desktop.
test-host-e2e:
	dbus-run-session -- xvfb-run -a -s "-screen 0 1920x1080x24" \
	  npx vitest run --config e2e/host/vitest.config.ts

# Real-window measurements that take minutes (a 150 MB reference clip played in place).
bench-host:
	dbus-run-session -- xvfb-run -a -s "-screen 0 1920x1080x24" \
	  npx vitest run --config bench/vitest.host.config.ts

# The README's board picture (docs/board.jpg), from the page in Chromium.
screenshot:
	npx vite build
	node bench/run.mjs e2e/page/screenshots.ts readme

clean:
	rm -rf $(BUILD_DIR)
