# The set-up commands: `make run`, `make test`, and `make deb` for a Debian package.
BUILD ?= build
JOBS ?= $(shell nproc)
WERROR := $(if $(CI),ON,OFF)
SANITIZE ?=

.PHONY: run test build setup configure bench deb sanitize fuzz race

setup:
	@scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUMMAGE_WERROR=$(WERROR) \
	    -DRUMMAGE_SANITIZE=$(SANITIZE) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	    echo "No display found: start it under a virtual one with 'xvfb-run make run'."; exit 1; fi
	@$(BUILD)/src/rummagew

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@scripts/setup.sh bench/debian-packages.txt
	@bench/run.sh $(BUILD)

deb: build
	@cd $(BUILD) && cpack -G DEB

# Every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/;
# a leak fails a test too (none is reported in Qt's offscreen platform, so nothing is suppressed).
SANITIZER_OPTIONS := ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
sanitize:
	@$(SANITIZER_OPTIONS) $(MAKE) --no-print-directory test BUILD=build-asan SANITIZE=address,undefined

# The libFuzzer harnesses of tests/fuzz, built with clang in build-fuzz/, each run for
# FUZZ_SECONDS; what they learn is kept in build-fuzz/corpus/, the seeds stay in tests/fuzz/.
FUZZ_SECONDS ?= 60
FUZZERS := FileScannerFuzzer IniFileFuzzer MaskMatcherFuzzer TextFinderFuzzer TextFinderSse2Fuzzer
fuzz: setup
	@scripts/setup.sh tests/fuzz/debian-packages.txt
	@CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DRUMMAGE_WERROR=$(WERROR) -DRUMMAGE_SANITIZE=address,undefined -DRUMMAGE_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target $(FUZZERS)
	@for fuzzer in $(FUZZERS); do \
	    echo "== $$fuzzer, $(FUZZ_SECONDS) s"; \
	    mkdir -p build-fuzz/corpus/$$fuzzer; seeds=$$(echo $$fuzzer | sed s/Sse2//); \
	    $(SANITIZER_OPTIONS) build-fuzz/tests/fuzz/$$fuzzer -max_total_time=$(FUZZ_SECONDS) \
	        -artifact_prefix=build-fuzz/$$fuzzer- -print_final_stats=1 \
	        build-fuzz/corpus/$$fuzzer tests/fuzz/$$seeds || exit 1; \
	done

# The race harness of tests/race (a search on threads over a tree that changes under it), built
# with ThreadSanitizer in build-tsan/ and run for RACE_SECONDS; any data race ends it.
RACE_SECONDS ?= 20
race: setup
	@cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUMMAGE_WERROR=$(WERROR) \
	    -DRUMMAGE_SANITIZE=thread >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target race_tests
	@TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 build-tsan/tests/race_tests --seconds $(RACE_SECONDS)
