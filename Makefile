# `make run` and `make test` set up a fresh Debian 12 machine (installing only what is missing),
# build, and then start the program or run the whole test suite. `make bench` does the same for
# the benchmarks and prints their table.

BUILD_DIR ?= build
PACKAGES := g++ make cmake qt6-base-dev fonts-ipafont-gothic
BENCH_PACKAGES := libbenchmark-dev
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

define install_missing
	@missing=$$(for p in $(1); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update -q && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; \
	fi
endef

.PHONY: deps build run test bench

deps:
	$(call install_missing,$(PACKAGES))

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j$$(nproc)

run: build
	$(BUILD_DIR)/src/jsic-browser

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure

bench: deps
	$(call install_missing,$(BENCH_PACKAGES))
	cmake -S . -B $(BUILD_DIR)-bench -DCMAKE_BUILD_TYPE=Release -DJSIC_BENCHMARKS=ON
	cmake --build $(BUILD_DIR)-bench -j$$(nproc) --target jsic-bench
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)-bench/bench/jsic-bench
