# Three entry points for a fresh Debian 12 machine:
#   make run   - installs what is missing, builds and starts the program (the program alone)
#   make test  - installs what is missing, builds and runs the whole test suite
#   make bench - installs what is missing, builds and runs the benchmarks (figures beside peers)
BUILD ?= build
TYPE ?= Release

.PHONY: deps configure build run test bench clean

deps:
	@bash tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE)

# The program and the tests; the benchmarks build only for `make bench`.
build: configure
	cmake --build $(BUILD) -j$$(nproc)

run: configure
	cmake --build $(BUILD) -j$$(nproc) --target tarnivo
	./$(BUILD)/bin/tarnivo

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$$(nproc)

bench: configure
	cmake --build $(BUILD) -j$$(nproc) --target tarnivo_bench
	./$(BUILD)/bin/tarnivo_bench

# Removes what the build made and nothing else. The program keeps its tables, documents, ini files
# and the texts the user edits beside the executable, in $(BUILD)/bin: the build folder is never
# deleted, only the outputs the build system knows it wrote.
clean:
	@if [ -f $(BUILD)/CMakeCache.txt ]; then \
	  cmake --build $(BUILD) --target clean; \
	else \
	  echo "Nothing to clean: $(BUILD) holds no build."; \
	fi
