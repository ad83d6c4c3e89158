# Thin driver around CMake. Each command installs what it is missing first (scripts/install-deps):
# `make run` only what building and running need, and builds only the two programs (quelix-setup
# and quelix-config) and the stand-in; `make install` builds only what it installs.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
ARGS ?=
PREFIX ?= /usr/local
DESTDIR ?=
# Where the program goes below PREFIX (bin when unset): `make install BINDIR=games` puts it in
# PREFIX/games, as Debian's games are.
BINDIR ?=
JOBS ?= 2

export JOBS

# The build's own make runs as if started from a shell, without this one's directory messages.
CMAKE_BUILD = env -u MAKELEVEL -u MAKEFLAGS -u MFLAGS cmake --build $(BUILD_DIR) -j$(JOBS)

.PHONY: all configure build run test bench install uninstall deb clean

all: build

configure:
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

build:
	@scripts/install-deps test
	@$(MAKE) --no-print-directory configure CMAKE_FLAGS="-DQUELIX_TESTS=ON $(CMAKE_FLAGS)"
	@$(CMAKE_BUILD)

run:
	@scripts/install-deps run
	@$(MAKE) --no-print-directory configure
	@scripts/quiet-build $(BUILD_DIR) quelix-setup quelix-config quelix
	@$(BUILD_DIR)/quelix-setup $(ARGS)

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j2

bench: build
	@scripts/run-benchmarks $(BUILD_DIR)

# `make install PREFIX=/usr DESTDIR=/tmp/stage` stages an installation; without DESTDIR it
# installs. Every file it installed (below DESTDIR when given) is added to
# $(BUILD_DIR)/installed-files.txt, which only this command writes and `make uninstall` reads
# (CMake's own install_manifest.txt is rewritten by every installation, the package's and the
# tests' too).
install:
	@scripts/install-deps run
	@$(MAKE) --no-print-directory configure \
	    CMAKE_FLAGS="$(CMAKE_FLAGS) $(if $(BINDIR),-DCMAKE_INSTALL_BINDIR=$(BINDIR))"
	@$(CMAKE_BUILD) --target quelix_installed
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"
	@sed 's|^|$(DESTDIR)|' $(BUILD_DIR)/install_manifest.txt | cat - $(wildcard $(BUILD_DIR)/installed-files.txt) \
	    | sort -u >$(BUILD_DIR)/installed-files.new && mv $(BUILD_DIR)/installed-files.new $(BUILD_DIR)/installed-files.txt

# Removes every file the last `make install` listed, and nothing else.
uninstall:
	@scripts/uninstall-listed $(BUILD_DIR)/installed-files.txt

# The Debian package, built in a tree of its own ($(BUILD_DIR)/package: Debian's build flags, the
# setup program in /usr/games, quelix-config in /usr/bin) and written to $(BUILD_DIR).
deb:
	@scripts/install-deps deb
	@scripts/build-deb $(BUILD_DIR)/package $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
