# The project's commands. `make play` and `make test` are all a new machine needs.
.PHONY: deps build debug test tsan bench play clean format format-check layers clang tidy web web-serve web-test

JOBS ?= $(shell nproc)

# A build folder configured by an older checkout with another generator cannot be reused by the
# Ninja presets: start it afresh.
fresh_if_not_ninja = if [ -f $(1)/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$$' $(1)/CMakeCache.txt; then rm -rf $(1); fi

deps:
	@./scripts/install-deps.sh
	@JOBS=$(JOBS) ./scripts/native-libs.sh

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

# The tests of the threaded parts (ads stand-in, audio, store) under ThreadSanitizer, in build/tsan.
tsan: deps
	@$(call fresh_if_not_ninja,build/tsan)
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS)
	@ctest --preset tsan -j $(JOBS)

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

# The browser build: the libraries compiled once for the page into WEB_CACHE (outside the tree),
# the assets baked by the native release build, the page in build/web.
WEB_CACHE ?= $(HOME)/.cache/tessera-web

web: build
	@./scripts/install-deps.sh web
	@TESSERA_WEB_CACHE=$(WEB_CACHE) JOBS=$(JOBS) ./scripts/web-libs.sh
	@$(call fresh_if_not_ninja,build/web)
	@cmake --preset web -DTESSERA_WEB_PREFIX=$(WEB_CACHE)/prefix >/dev/null
	@cmake --build --preset web -j $(JOBS)

# Serves build/web on 127.0.0.1:8080 (PORT=...). A phone on the same network needs
# HOST=<this machine's address>: the page is then open to that whole network.
web-serve: web
	@node web/serve.mjs $(if $(HOST),--host $(HOST)) $(if $(PORT),--port $(PORT))

# The page in headless Chromium and the model and persistence tests under Node, with figures.
web-test: web
	@TESSERA_WEB_NODE_MODULES=$(WEB_CACHE)/node/node_modules node web/test/web-test.mjs build/web

clean:
	@rm -rf build
