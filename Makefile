# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD      ?= build
TEST_BUILD ?= build-test
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=

.PHONY: run build test bench assets screenshots package setup clean web serve

setup:
	@scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLASHCARDS_BUILD_TESTS=OFF $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display found (DISPLAY and WAYLAND_DISPLAY are empty), so no window can open."; \
	  echo "  Run it headless instead, e.g.:"; \
	  echo "    $(BUILD)/flashcards --headless --automation      (commands on stdin, see README)"; \
	  echo "  or in a virtual display:  xvfb-run -a $(BUILD)/flashcards"; \
	  exit 1; \
	fi
	@$(BUILD)/flashcards $(ARGS)

# Checking the install and the package takes the validators and Debian's packaging tools.
PACKAGING_TOOLS = desktop-file-utils appstream dpkg-dev file
# Reading the app as a screen reader does: a session bus, the accessibility bus and its bindings.
SCREEN_READER_TOOLS = dbus-daemon at-spi2-core python3-pyatspi

test:
	@scripts/setup.sh xvfb xauth x11-utils clang-format $(PACKAGING_TOOLS) $(SCREEN_READER_TOOLS)
	@cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DFLASHCARDS_BUILD_TESTS=ON \
	  -DFLASHCARDS_SANITIZE=ON -DFLASHCARDS_WARNINGS_AS_ERRORS=ON -DFLASHCARDS_BUILD_BENCH=OFF $(CMAKE_ARGS) >/dev/null
	@cmake --build $(TEST_BUILD) -j $(JOBS)
	@cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@bench/run.sh

assets:
	@tools/assets/make_assets.sh

# The metainfo's screenshots (docs/screenshots/), drawn by the built app.
screenshots: build
	@scripts/setup.sh --only optipng
	@tools/screenshots.sh $(BUILD)/flashcards

# A .deb of the release build (build/flashcards-VERSION-ARCH.deb), with CPack.
package:
	@scripts/setup.sh $(PACKAGING_TOOLS)
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLASHCARDS_BUILD_TESTS=OFF $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@cd $(BUILD) && cpack -G DEB

# The browser build: the site in build-web/site, and a local server for it.
web:
	@JOBS=$(JOBS) scripts/web-build.sh

serve: web
	@python3 web/serve.py build-web/site 8080

clean:
	rm -rf $(BUILD) $(TEST_BUILD) build-web
