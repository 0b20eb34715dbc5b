# The project's commands. `make play` and `make test` are all a new machine needs.
.PHONY: deps build debug test bench play clean format

JOBS ?= $(shell nproc)

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

test: debug
	@ctest --preset debug -j $(JOBS)

bench: build
	@./scripts/bench.sh

play: build
	@./scripts/play.sh $(ARGS)

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	@rm -rf build
