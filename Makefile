# The two commands a newcomer needs: `make run` and `make test`. Both install
# what is missing first (tools/install-deps.sh, the group each one needs),
# then configure and build.
.PHONY: run test deps build package bench windows-check clean

JOBS ?= $(shell nproc)

# The generated build's own makes run under this one: no "Entering directory"
# line for each of them.
MAKEFLAGS += --no-print-directory

# `make run` needs neither GoogleTest nor the test tools: it builds without
# the tests, `make test` with them, in the same build folder.
TESTS = OFF
test: TESTS = ON

deps:
	@tools/install-deps.sh $(if $(filter ON,$(TESTS)),test,run)

build: deps
	@cmake --preset default -DBUILD_TESTING=$(TESTS) >/dev/null
	@cmake --build --preset default -j $(JOBS)

# A .deb in build/default: sudo apt install ./build/default/tagwise_*.deb
package: build
	@cd build/default && cpack -G DEB

run: build
	build/default/app/tagwise

# Display tests start their own private X server (tests/with-display.sh), so
# this works the same on a desktop, over ssh and in CI.
test: build
	@ctest --preset default -j $(JOBS)
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@ctest --preset sanitize -j $(JOBS)

# Start-up, section-change and memory figures against surf (README, Performance).
bench: build
	@tools/install-deps.sh dev
	@tools/bench/run.sh

# Tagwise.exe cross-compiled for Windows with wxWidgets built for it (once,
# into a cache outside the clone: tools/build-wxmsw.sh), and tested under
# Wine (README, Windows). Not part of `make test`.
windows-check:
	@tools/install-deps.sh windows
	@prefix=$$(tools/build-wxmsw.sh) && cmake --preset windows -DTAGWISE_WXMSW_PREFIX="$$prefix" >/dev/null
	@cmake --build --preset windows -j $(JOBS)
	@packaging/windows/wine-run.sh build/windows/wine
	@ctest --preset windows

clean:
	rm -rf build
