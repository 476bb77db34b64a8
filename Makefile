# `make run` and `make test` install the Debian packages that are missing (through setup.sh, which
# also sets up a machine that has no make yet), build, and then start the program or run the whole
# test suite. `make bench` does the same for the benchmarks and prints their table, `make package`
# builds a Debian package (.deb) in the build directory.

BUILD_DIR ?= build

.PHONY: deps build run test bench package

deps:
	@sh setup.sh install build

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j$$(nproc)

run: build
	$(BUILD_DIR)/src/jsic-browser

test: build
	@sh setup.sh install test
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure

bench: deps
	@sh setup.sh install bench
	cmake -S . -B $(BUILD_DIR)-bench -DCMAKE_BUILD_TYPE=Release -DJSIC_BENCHMARKS=ON
	cmake --build $(BUILD_DIR)-bench -j$$(nproc) --target jsic-bench
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)-bench/bench/jsic-bench

package: build
	@sh setup.sh install package
	cd $(BUILD_DIR) && cpack -G DEB
