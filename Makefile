# The project's commands. `make play` and `make test` are all a new machine needs.
.PHONY: deps build debug test bench play clean format format-check layers clang tidy

JOBS ?= $(shell nproc)

# A build folder configured by an older checkout with another generator cannot be reused by the
# Ninja presets: start it afresh.
fresh_if_not_ninja = if [ -f $(1)/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$$' $(1)/CMakeCache.txt; then rm -rf $(1); fi

deps:
	@./scripts/install-deps.sh

build: deps
	@$(call fresh_if_not_ninja,build/release)
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

debug: deps
	@$(call fresh_if_not_ninja,build/debug)
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

test: format-check layers debug
	@ctest --preset debug -j $(JOBS)

bench: build
	@./scripts/bench.sh

play: build
	@./scripts/play.sh $(ARGS)

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

# Part of `make test` (and so of CI): an unformatted source fails the run before anything builds.
format-check: deps
	@./scripts/check-format.sh

# Also part of `make test`: every include points down the stack of folders.
layers:
	@./scripts/check-layers.sh

# CI runs these beside `make test`: the whole tree built with clang (its warnings as errors), then
# clang-tidy over every file of ours with the checks of .clang-tidy.
clang: deps
	@$(call fresh_if_not_ninja,build/clang)
	@cmake --preset clang >/dev/null
	@cmake --build --preset clang -j $(JOBS)

tidy: clang
	@JOBS=$(JOBS) ./scripts/tidy.sh

clean:
	@rm -rf build
