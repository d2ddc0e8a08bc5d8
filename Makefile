# The two set-up commands: `make run` builds and starts the program, `make test` builds and runs
# every test under AddressSanitizer and UndefinedBehaviorSanitizer. `make bench` runs the benchmarks.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run build test bench clean

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDESKEPH_TESTS=OFF > /dev/null
	cmake --build build -j $(JOBS)

# Built quietly, so that the program is the first thing on the screen; a failed build shows all
# it printed.
run:
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDESKEPH_TESTS=OFF > /dev/null
	@cmake --build build -j $(JOBS) > build/make-run.log 2>&1 || { cat build/make-run.log >&2; exit 1; }
	@./build/deskeph

# The packages the tests need beyond the build are installed first when missing (as root).
test:
	@tests/install_test_packages.sh
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DDESKEPH_SANITIZE=ON > /dev/null
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)

bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DDESKEPH_TESTS=OFF -DDESKEPH_BENCH=ON > /dev/null
	cmake --build build-bench -j $(JOBS)
	for b in build-bench/bench/bench_*; do $$b; done
	bench/process_bench.sh build-bench/deskeph
	bench/cli_bench.sh build-bench/deskeph
	bench/year_bench.sh build-bench/deskeph
	bench/events_bench.sh build-bench/deskeph
	bench/sky_bench.sh build-bench/deskeph
	bench/eclipses_bench.sh build-bench/deskeph
	bench/occultations_bench.sh build-bench/deskeph
	bench/pictures_bench.sh build-bench/deskeph

clean:
	rm -rf build build-test build-bench
