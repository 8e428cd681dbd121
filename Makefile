# The set-up commands: `make run`, `make test`, and `make deb` for a Debian package. Each build is
# one of CMakePresets.json's: `default` in build/, the checked builds in build-PRESET/.
PRESET ?= default
BUILD := $(if $(filter default,$(PRESET)),build,build-$(PRESET))
JOBS ?= $(shell nproc)

.PHONY: run test build setup configure bench deb sanitize fuzz race differential format format-check size-check

setup:
	@scripts/setup.sh

# Quiet unless it fails: then all it said is shown.
configure: setup
	@output=$$(cmake --preset $(PRESET) 2>&1) || { printf '%s\n' "$$output"; exit 1; }

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	    echo "No display found: start it under a virtual one with 'xvfb-run make run'."; exit 1; fi
	@$(BUILD)/src/rummagew

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@scripts/setup.sh bench/debian-packages.txt
	@bench/run.sh $(BUILD)

deb: build
	@cd $(BUILD) && cpack -G DEB

# The sources against .clang-format (format-check, as CI runs it), or formatted in place (format).
format-check: setup
	@scripts/format.sh --check

format: setup
	@scripts/format.sh

# Every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/;
# a leak fails a test too (none is reported in Qt's offscreen platform, so nothing is suppressed).
SANITIZER_OPTIONS := ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
sanitize:
	@$(SANITIZER_OPTIONS) $(MAKE) --no-print-directory test PRESET=asan

# The libFuzzer harnesses of tests/fuzz, built with clang in build-fuzz/, each run for
# FUZZ_SECONDS; what they learn is kept in build-fuzz/corpus/, the seeds stay in tests/fuzz/.
# The build lists the harnesses, each with its seeds' folder, in build-fuzz/tests/fuzz/fuzzers.txt.
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/setup.sh tests/fuzz/debian-packages.txt
	@$(MAKE) --no-print-directory build PRESET=fuzz
	@while read -r fuzzer seeds; do \
	    echo "== $$fuzzer, $(FUZZ_SECONDS) s"; \
	    mkdir -p build-fuzz/corpus/$$fuzzer; \
	    $(SANITIZER_OPTIONS) build-fuzz/tests/fuzz/$$fuzzer -max_total_time=$(FUZZ_SECONDS) \
	        -artifact_prefix=build-fuzz/$$fuzzer- -print_final_stats=1 \
	        build-fuzz/corpus/$$fuzzer tests/fuzz/$$seeds </dev/null || exit 1; \
	done <build-fuzz/tests/fuzz/fuzzers.txt

# The race harness of tests/race (a search on threads over a tree that changes under it), built
# with ThreadSanitizer in build-tsan/ and run for RACE_SECONDS; any data race ends it.
RACE_SECONDS ?= 20
race:
	@$(MAKE) --no-print-directory build PRESET=tsan
	@TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 build-tsan/tests/race_tests --seconds $(RACE_SECONDS)

# The viewer's editor against a bare editor of a block per line (tests/viewer/tst_editordifferential.cpp),
# with DIFFERENTIAL_SEQUENCES random sequences of keys and commands for each kind of file instead of
# the few dozen of `make test` (the test reads them from EDITOR_DIFFERENTIAL_SEQUENCES). A failure
# prints the seed, the file and the shortest sequence found, which EDITOR_DIFFERENTIAL_REPLAY replays.
# A kind of file may take longer than the five minutes QtTest gives a test function.
DIFFERENTIAL_SEQUENCES ?= 2000
differential: build
	@EDITOR_DIFFERENTIAL_SEQUENCES=$(DIFFERENTIAL_SEQUENCES) QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=36000000 \
	    $(BUILD)/tests/tst_editordifferential sequencesAgree

# No file of src/ over 450 lines of code, no function over 60 (scripts/size-check.sh says how it
# counts).
size-check:
	@scripts/size-check.sh src
