# The two everyday commands: `make run` and `make test`.
.PHONY: deps run test sanitize bench screenshots clean

deps:
	@./scripts/install-deps.sh

# Optimised with debug symbols: the long lists are several times slower in a debug build.
run: deps
	cmake --preset run
	cmake --build --preset run --target quillmere
	./build/run/src/quillmere

test: deps
	cmake --preset default
	cmake --build --preset default
	ctest --preset default

sanitize: deps
	cmake --preset asan
	cmake --build --preset asan --target core_tests ui_tests
	ctest --preset asan

bench: deps
	cmake --preset release
	cmake --build --preset release --target quillmere_bench
	./build/release/bench/quillmere_bench

# Every screen rendered offscreen at 1360 x 840 into build/screenshots/.
screenshots: deps
	cmake --preset default
	cmake --build --preset default --target quillmere_screenshots
	./build/default/src/quillmere_screenshots build/screenshots

clean:
	rm -rf build
