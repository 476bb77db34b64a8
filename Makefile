# `make run` and `make test` install the Debian packages that are missing (through setup.sh, which
# also sets up a machine that has no make yet), build, and then start the program or run the whole
# test suite. `make evaluate` measures the business search on the project's query set; `make bench`
# builds and runs the benchmarks and prints their table, `make package` builds a Debian package
# (.deb) in the build directory. `make fuzz` runs each fuzz target for
# FUZZ_SECONDS seconds; `make sanitize` runs the whole test suite under AddressSanitizer and
# UndefinedBehaviorSanitizer. `make windows` cross-builds the program for 64-bit Windows and writes
# its zip and installer; `make windows-test` runs the test suite built for Windows under Wine.

BUILD_DIR ?= build
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := content textsearch integer links suggest csv

# Qt and libxlsxwriter for Windows are built once per machine, outside the work tree (see
# windows/build-qt.sh and windows/build-xlsxwriter.sh).
WINDOWS_BUILD_DIR ?= build-windows
QT_WINDOWS ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/jsic-browser/qt-windows
XLSXWRITER_WINDOWS ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/jsic-browser/xlsxwriter-windows

.PHONY: deps build run test bench evaluate package fuzz sanitize qt-windows xlsxwriter-windows windows-configure windows \
	windows-test

deps:
	@sh setup.sh install build

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j$$(nproc)

run: build
	$(BUILD_DIR)/app/jsic-browser

test: build
	@sh setup.sh install test
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure

bench: deps
	@sh setup.sh install bench
	cmake -S . -B $(BUILD_DIR)-bench -DCMAKE_BUILD_TYPE=Release -DJSIC_BENCHMARKS=ON
	cmake --build $(BUILD_DIR)-bench -j$$(nproc) --target jsic-bench
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)-bench/bench/jsic-bench

# The share of the query set's queries whose right code comes first and within the first five, by
# kind of query, on the part tuned on and the part held out.
evaluate: build
	$(BUILD_DIR)/tools/jsic-evaluate eval/queries.tsv eval/survey.tsv eval/survey-fresh.tsv eval/survey-fresh2.tsv eval/survey-fresh3.tsv eval/survey-fresh4.tsv eval/survey-fresh5.tsv \
		eval/survey-tune2.tsv eval/survey-tune3.tsv eval/checks.tsv

package: build
	@sh setup.sh install package
	cd $(BUILD_DIR) && cpack -G DEB

# Each target starts from its corpus in fuzz/corpus and keeps what it finds in the build
# directory; an input that breaks a target is written there as crash-* (add it to the corpus).
fuzz:
	@sh setup.sh install build fuzz
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_DIR)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJSIC_FUZZ=ON
	cmake --build $(BUILD_DIR)-fuzz -j$$(nproc) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for target in $(FUZZ_TARGETS); do \
		log=$(BUILD_DIR)-fuzz/fuzz_$$target.log; \
		mkdir -p $(BUILD_DIR)-fuzz/corpus/$$target; \
		echo "== fuzz_$$target for $(FUZZ_SECONDS) s"; \
		$(BUILD_DIR)-fuzz/fuzz/fuzz_$$target -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
			-artifact_prefix=$(BUILD_DIR)-fuzz/ $(BUILD_DIR)-fuzz/corpus/$$target fuzz/corpus/$$target > $$log 2>&1; \
		status=$$?; \
		grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec)' $$log; \
		if [ $$status -ne 0 ]; then tail -n 40 $$log; exit 1; fi; \
	done

sanitize: deps
	@sh setup.sh install test fuzz
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_DIR)-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJSIC_SANITIZE=ON
	cmake --build $(BUILD_DIR)-sanitize -j$$(nproc)
	cd $(BUILD_DIR)-sanitize && QT_QPA_PLATFORM=offscreen \
		ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
		ctest --output-on-failure

qt-windows:
	@sh setup.sh install build windows
	@sh windows/build-qt.sh $(QT_WINDOWS)

xlsxwriter-windows:
	@sh setup.sh install build windows
	@sh windows/build-xlsxwriter.sh $(XLSXWRITER_WINDOWS)

windows-configure: qt-windows xlsxwriter-windows
	cmake -S . -B $(WINDOWS_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_TOOLCHAIN_FILE=windows/mingw-w64-x86_64.cmake "-DCMAKE_PREFIX_PATH=$(QT_WINDOWS);$(XLSXWRITER_WINDOWS)" \
		-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake

windows: windows-configure
	cmake --build $(WINDOWS_BUILD_DIR) --target windows-packages
	@ls -l $(WINDOWS_BUILD_DIR)/jsic-browser-*-win64.zip $(WINDOWS_BUILD_DIR)/jsic-browser-*-win64-setup.exe

windows-test: windows-configure
	cmake --build $(WINDOWS_BUILD_DIR)
	cmake --build $(WINDOWS_BUILD_DIR) --target windows-packages
	cd $(WINDOWS_BUILD_DIR) && ctest --output-on-failure
