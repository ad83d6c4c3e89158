# Thin driver around CMake. `make run` and `make test` install what is missing first.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
ARGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps configure build run test bench install deb clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j2

run: build
	$(BUILD_DIR)/quelix-setup $(ARGS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j2

bench: build
	@scripts/run-benchmarks $(BUILD_DIR)

# `make install PREFIX=/usr DESTDIR=/tmp/stage` stages an installation; without DESTDIR it installs.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# The Debian package, written to $(BUILD_DIR).
deb: build
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR)
