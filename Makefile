# Two entry points for a fresh Debian 12 machine:
#   make run   - installs what is missing, builds and starts the program
#   make test  - installs what is missing, builds and runs the whole test suite
#   make bench - installs what is missing, builds and runs the benchmarks (figures beside peers)
BUILD ?= build
TYPE ?= Release

.PHONY: deps build run test bench clean

deps:
	@bash tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE)
	cmake --build $(BUILD) -j$$(nproc)

run: build
	./$(BUILD)/bin/tarnivo

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$$(nproc)

bench: build
	./$(BUILD)/bin/tarnivo_bench

clean:
	rm -rf $(BUILD)
