# Vakido: `make run` to play, `make test` to run every test. See README.md.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 600
# Ninja for a new build tree: it compiles any target's sources while others link, which keeps
# both cores busy. A tree made before with another generator keeps it.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,-G Ninja)

.PHONY: all deps build run test test-asan soak fuzz bench install package clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake $(call generator,$(BUILD)) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/vakido

# The full build's tests first, then the whole game and its tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/; its bin/vakido runs by hand
# too, with the default puzzle files copied beside it), where the engine and the tool are
# also built and tested on their portable paths. Two tests run at a time; every one has a
# time limit and fixed seeds. The sanitizer tree compiles each target's sources as one unit
# (a unity build), which halves its build; the full build compiles every file of the game
# and the tool alone, and each test program as one unit.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-asan

test-asan: build
	cmake $(call generator,$(ASAN_BUILD)) -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVAKIDO_SANITIZE=ON -DCMAKE_UNITY_BUILD=ON \
	  -DVAKIDO_BENCHMARKS=OFF -DVAKIDO_PUZZLE_FILES=OFF -DVAKIDO_PORTABLE_TESTS=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cp $(BUILD)/bin/*.vdb $(ASAN_BUILD)/bin/
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS)

# The long random runs, each with a fresh seed that it prints (the same seed replays it):
# the 100,000-event storm and 200 kills of the generator at random moments; then every
# shipped puzzle by the transcription of the ladder, where make test takes a sample, a
# million grids through the planes beside the engine, where make test takes 50,000, and
# SE's quick path beside its walk one step at a time on 200,000 puzzles, where it takes 3,000.
SOAK_SEED ?= $(shell date +%s)
soak: build
	cd $(BUILD) && VAKIDO_STORM_SEED=$(SOAK_SEED) VAKIDO_STORM_EVENTS=100000 QT_QPA_PLATFORM=offscreen \
	  XDG_RUNTIME_DIR=$(CURDIR)/$(BUILD)/tests/runtime tests/ui_storm/ui_storm
	cd $(BUILD) && VAKIDO_KILL_SEED=$(SOAK_SEED) VAKIDO_KILL_ATTEMPTS=200 \
	  tests/generator_tests/generator_tests --gtest_filter=Files.KilledAtAnyMomentEveryFileIsOldOrCompleteNew
	tests/shipped_files.sh $(BUILD)/bin/vakidogenerator $(BUILD)/bin 1
	VAKIDO_PLANES_GRIDS=1000000 VAKIDO_PLANES_SEED=$(SOAK_SEED) $(BUILD)/tests/planes_tests/planes_tests \
	  --gtest_filter=Planes.EveryStepIsTheEngines
	VAKIDO_SE_PUZZLES=200000 VAKIDO_SE_SEED=$(SOAK_SEED) $(BUILD)/tests/scale_tests/scale_tests \
	  --gtest_filter=SeRating.QuickPathMeetsSEsPathAtEveryRating

# libFuzzer over every target, one at a time on every core (libFuzzer's fork mode: JOBS
# workers share the target's corpus), each until its coverage has stopped growing for two
# minutes and it has made its goal of runs, or for FUZZ_SECONDS (ten minutes); fuzz/run.sh
# prints each one's runs, edges and time, and the run at which its edges last grew. Each
# goal is about twice the runs that target's coverage needed to go flat on the project's
# 2-core Xeon (README, Fuzzing); FUZZ_RUNS=N sets one goal for all. New inputs land in
# $(FUZZ_BUILD)/corpus/<target>, the saved seeds are fuzz/corpus/<target>.
FUZZ_TARGETS = puzzle_reader puzzle_lines text_lines check_file record_check rate_lines import_lines plane_steps
fuzz: deps
	CC=clang CXX=clang++ cmake $(call generator,$(FUZZ_BUILD)) -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVAKIDO_GUI=OFF \
	  -DVAKIDO_FUZZ=ON -DVAKIDO_BENCHMARKS=OFF -DVAKIDO_PUZZLE_FILES=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS:%=%_fuzzer)
	for target in $(FUZZ_TARGETS); do \
	  case $$target in \
	    puzzle_reader) goal=1000000;; puzzle_lines) goal=300000;; text_lines) goal=200000;; \
	    check_file) goal=2000000;; record_check) goal=40000000;; rate_lines) goal=500000;; \
	    import_lines) goal=800000;; plane_steps) goal=3000000;; *) goal=1000000;; esac; \
	  goal=$${FUZZ_RUNS:-$$goal}; \
	  fuzz/run.sh $(FUZZ_BUILD)/bin/$${target}_fuzzer $(FUZZ_BUILD)/corpus/$$target fuzz/corpus/$$target \
	    $(FUZZ_BUILD)/$$target.log $(JOBS) $$goal 120 $(FUZZ_SECONDS) || exit 1; \
	done

# The benchmarks, then the tool beside its peers on the same puzzles (bench/peers.sh), and
# the yields of puzzles made to order (bench/yields.sh).
bench: build
	$(BUILD)/bin/grading_bench
	$(BUILD)/bin/solver_bench
	QT_SCALE_FACTOR=1 $(BUILD)/bin/board_bench
	QT_SCALE_FACTOR=2 $(BUILD)/bin/board_bench --benchmark_filter=DrawBoard
	$(BUILD)/bin/vakidogenerator bench
	bench/peers.sh $(BUILD)/bin/vakidogenerator $(BUILD)/bin
	bench/yields.sh $(BUILD)/bin/vakidogenerator

install: build
	cmake --install $(BUILD)

# The Debian package, $(BUILD)/vakido_<version>_<arch>.deb, built in $(BUILD)/package.
package: deps
	scripts/build-package $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
