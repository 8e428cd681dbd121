# The set-up commands: `make run`, `make test`, and `make deb` for a Debian package.
BUILD ?= build
JOBS ?= $(shell nproc)
WERROR := $(if $(CI),ON,OFF)

.PHONY: run test build setup configure bench deb

setup:
	@scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUMMAGE_WERROR=$(WERROR) >/dev/null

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
