# The two everyday commands: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Passed on to the make that CMake runs, so that it does not report every directory it enters.
MAKEFLAGS += --no-print-directory

.PHONY: all deps configure build run deb test test-sanitize check-windows screenshots bench fuzz lint clean

all: build

# What building and running need; the test targets add what the tests need, before CMake looks
# for it.
deps:
	@scripts/install-deps.sh $(DEPS)
test test-sanitize check-windows: DEPS = --tests

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) --parallel $(JOBS)

# Builds the program alone, not the test programs, then starts it in the current directory;
# without a display it says so in one line.
run: configure
	@cmake --build $(BUILD_DIR) --parallel $(JOBS) --target obolmeter
	@$(BUILD_DIR)/obolmeter

# The Debian package obolmeter_<version>_amd64.deb, made of the program and what goes with it
# alone, left in the checkout.
deb: configure
	@scripts/install-deps.sh dpkg-dev file
	@cmake --build $(BUILD_DIR) --parallel $(JOBS) --target obolmeter_package_files
	@rm -rf $(BUILD_DIR)/packages
	@cd $(BUILD_DIR) && cpack -G DEB -B packages >packages.log 2>&1 || { cat packages.log; exit 1; }
	@for package in $(BUILD_DIR)/packages/*.deb; do \
		cp "$$package" . && echo "Das Paket: $$(basename "$$package")"; done

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel $(JOBS)

# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/: any memory fault, undefined behaviour or leak fails the test that meets it.
SANITIZE_DIR ?= build-sanitize
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DOBOLMETER_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_DIR) --parallel $(JOBS)
	@cd $(SANITIZE_DIR) && QT_QPA_PLATFORM=offscreen \
		ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/leak-suppressions.txt \
		UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		ctest --output-on-failure --parallel $(JOBS)
# The Windows halves compiled with MinGW-w64 (also part of `make test`).
check-windows: configure
	@cd $(BUILD_DIR) && ctest --output-on-failure -R '^platform_(core|desktop)_windows_'

screenshots: configure
	@cmake --build $(BUILD_DIR) --parallel $(JOBS) --target screenshots

bench: configure
	@cmake --build $(BUILD_DIR) --parallel $(JOBS) --target benchmarks

# Builds the fuzz targets with clang into build-fuzz/ and runs each for FUZZ_SECONDS.
FUZZ_SECONDS ?= 60
fuzz: deps
	@fuzz/install-deps.sh
	@cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DOBOLMETER_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
	@cmake --build build-fuzz --parallel $(JOBS) --target fuzz_applicantfile fuzz_ledgerfile \
		fuzz_ownyearsfile fuzz_rtfreader fuzz_statefile
	@fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

# clang-tidy with the checks of .clang-tidy on every source of the build, the generated ones aside;
# a finding fails. The build comes first, for the headers it generates.
LINTED = app|bench|calculator|controls|exemption|infotexts|ledger|platform|resources|tests|tools
lint: DEPS = --tests
lint: deps
	@scripts/install-deps.sh clang-tidy
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	@cmake --build $(BUILD_DIR) --parallel $(JOBS)
	@bash -o pipefail -c "run-clang-tidy -p $(BUILD_DIR) -j $(JOBS) -quiet '^$(CURDIR)/($(LINTED))/' 2>&1 | \
		sed '/ warnings generated\.$$/d; /^Suppressed [0-9]* warnings/d; /^Use -header-filter/d; \
			/^clang-tidy[-0-9]* .* -quiet /d'"

clean:
	@rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
