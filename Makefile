# SPDX-License-Identifier: GPL-3.0-or-later
# Entry points of the project; the README names the two that matter most.
# Every target installs what is missing first, so a fresh Debian 12 works:
# make run, make sample and make programs what running needs (deps-run),
# the others also the test tools (deps).
JOBS        ?= $(shell nproc)
BUILD       ?= build
ASAN_BUILD  ?= build-asan
TSAN_BUILD  ?= build-tsan
FUZZ_BUILD  ?= build-fuzz
FUZZ_SECONDS ?=
CMAKE_FLAGS ?=
WERROR      ?=
export LSAN_OPTIONS := suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0
export ASAN_OPTIONS := detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS := print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM ?= offscreen

.PHONY: all deps deps-run build programs test test-plain test-asan fuzz fuzz-smoke fuzz-long \
        run sample bench tsan screenshots clean format install uninstall package \
        test-package golden-record

all: build

deps:
	@./scripts/deps.sh test

deps-run:
	@./scripts/deps.sh run

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DTESSARINE_TESTS=ON $(WERROR) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# Only what make run and make sample use: the window, the CLI and the
# sample maker (the tests, fuzz replays and benchmarks wait for make test,
# which installs what they need).
programs: deps-run
	cmake -S . -B $(BUILD) -G Ninja $(WERROR) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target tessarine tessarine-cli tessarine-sample

# The project's own runs know their compilers: a warning is an error there.
test test-plain test-asan fuzz-smoke test-package: WERROR := -DTESSARINE_WERROR=ON

# Ends with what was skipped in both runs and why, and the totals; fails
# when a test skipped for want of something make test installs.
test: deps test-plain test-package test-asan fuzz-smoke
	@echo "== Summary of the plain and the sanitizer runs"
	@./scripts/test_summary.py $(BUILD) $(ASAN_BUILD)

test-plain: build
	./scripts/run-ctest.sh $(BUILD) -j $(JOBS) --timeout 900

# The Debian package of the Release build, unpacked and run from a scratch root.
test-package: package
	./scripts/check-package.sh $(BUILD)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DTESSARINE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
	    -DCMAKE_CXX_FLAGS=-O1 -DTESSARINE_TESTS=ON $(WERROR) $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	./scripts/run-ctest.sh $(ASAN_BUILD) -j $(JOBS) --timeout 1800

fuzz: deps
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -G Ninja -DTESSARINE_FUZZ=ON \
	    -DTESSARINE_GUI=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Each fuzzer for its default time (see scripts/run-fuzzers.sh), in parallel.
fuzz-smoke: fuzz
	./scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Longer fuzzing: make fuzz-long FUZZ_SECONDS=3600
fuzz-long: fuzz
	./scripts/run-fuzzers.sh $(FUZZ_BUILD) $(or $(FUZZ_SECONDS),600)

tsan: deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DTESSARINE_TSAN=ON -DTESSARINE_BENCH=OFF \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARINE_TESTS=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS)
	TSAN_OPTIONS=halt_on_error=1:suppressions=$(CURDIR)/tests/tsan.supp ctest --test-dir $(TSAN_BUILD) --output-on-failure \
	    -j $(JOBS) -R '$(or $(TSAN_TESTS),.)'

# The sample album: pictures drawn by tessarine-sample, turned into a
# gallery in ./sample-gallery by tessarine-cli.
SAMPLE_ALBUM   ?= $(BUILD)/sample-album
SAMPLE_GALLERY ?= sample-gallery

sample: programs
	rm -rf $(SAMPLE_ALBUM) $(SAMPLE_GALLERY)
	$(BUILD)/src/cli/tessarine-sample $(SAMPLE_ALBUM)
	$(BUILD)/src/cli/tessarine-cli --title "Tessarine sample album" \
	    --thumb-scale height --thumb-height 120 --thumb-text both --page-text both \
	    --columns 4 --rows 1 --menu both $(SAMPLE_ALBUM) $(SAMPLE_GALLERY)
	@echo "Gallery written: $(abspath $(SAMPLE_GALLERY))/index.html"

# The recorded outputs of tessarine-cli (tests/golden/records) taken anew,
# after a change meant to change what the program writes: say in the
# commit what changed and why. make test compares against them.
golden-record: deps
	cmake -S . -B $(BUILD) -G Ninja $(WERROR) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target golden-record

# Opens the window on the sample album, its gallery as the destination.
# Its settings live in a folder of the build's own, RUN_CONFIG: the user's
# are neither read nor written.
RUN_CONFIG ?= $(BUILD)/run-config

run: sample
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	    echo "Opening the Tessarine window: source $(abspath $(SAMPLE_ALBUM)),"; \
	    echo "destination $(abspath $(SAMPLE_GALLERY)), settings in $(abspath $(RUN_CONFIG))"; \
	    env -u QT_QPA_PLATFORM ./scripts/run-window.sh $(BUILD)/src/app/tessarine \
	        $(RUN_CONFIG) $(SAMPLE_ALBUM) $(SAMPLE_GALLERY); \
	else \
	    echo "No display (DISPLAY/WAYLAND_DISPLAY unset): the window cannot open here."; \
	    echo "make screenshots renders it to $(BUILD)/screenshots/ instead."; \
	fi

# Every page of the main window, the progress and the about window as PNG
# files, and the screen as the window first opens on 1280 x 800, 1366 x 768
# and a 2560 x 1600 screen at twice the scale (the screens of
# tests/app/screens/); then the index and a picture page of a modern
# gallery of the sample album in headless Chromium at a phone's and a
# laptop's size. docs/ keeps copies of
# three for the README: window.png (of main_page.png), modern-index.png and
# modern-picture.png.
SCREEN_FILES = tests/app/screens

screenshots: build
	rm -rf $(BUILD)/screenshots
	QT_QPA_PLATFORM=offscreen $(BUILD)/src/app/tessarine_screenshots $(BUILD)/screenshots
	for screen in 1280x800 1366x768; do \
	    QT_QPA_PLATFORM=offscreen:configfile=$(SCREEN_FILES)/$$screen.json \
	        $(BUILD)/src/app/tessarine_screenshots --opening \
	        $(BUILD)/screenshots/window-$$screen.png || exit 1; \
	done
	QT_SCALE_FACTOR=2 QT_QPA_PLATFORM=offscreen:configfile=$(SCREEN_FILES)/2560x1600.json \
	    $(BUILD)/src/app/tessarine_screenshots --opening \
	    $(BUILD)/screenshots/window-2560x1600-scale2.png
	python3 tests/browser/make_galleries.py --cli $(BUILD)/src/cli/tessarine-cli \
	    --album-maker $(BUILD)/tests/browser/browser_album --out $(BUILD)/screenshots/galleries \
	    --sample-maker $(BUILD)/src/cli/tessarine-sample
	node tests/browser/chromium_check.js --screenshots $(BUILD)/screenshots \
	    $(BUILD)/screenshots/galleries/galleries.json

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

# The programs, their desktop entry, icons, metainfo, manuals and completion
# into PREFIX (DESTDIR for a staging root); uninstall removes the files the
# last install wrote, as its own list names them (with its DESTDIR), and
# nothing else: not a package's files, not another build's.
PREFIX  ?= /usr/local
DESTDIR ?=
INSTALL_MANIFEST ?= $(BUILD)/installed-files.txt
install:
	cmake --build $(BUILD) -j $(JOBS) --target tessarine tessarine-cli
	./scripts/install.sh install $(BUILD) "$(PREFIX)" "$(DESTDIR)" "$(INSTALL_MANIFEST)"

uninstall:
	./scripts/install.sh uninstall "$(INSTALL_MANIFEST)"

# A Debian package of the build (CPack; dependencies from dpkg-shlibdeps).
package: build
	cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
