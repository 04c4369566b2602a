// Cost per call of named-variable get and set and of a token read, through the binding of the
// host's function table (the path every per-frame read of the module takes).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/host_abi.h"
#include "core/panel_services.h"
#include "host_adapter/host_table_services.h"
#include "test_support/host_table.h"

namespace {

std::vector<double> values(64, 0.0);

double get_var(int32_t id) { return values[static_cast<size_t>(id)]; }
void set_var(int32_t id, double v) { values[static_cast<size_t>(id)] = v; }
void read_token(TokenVar* record) { record->value = static_cast<double>(record->id) * 0.5; }

HostFunctionTable table = [] {
    HostFunctionTable t = test_support::make_host_table(test_support::HostExtensions::none);
    t.entry[HOST_NAMED_VAR_GET] = reinterpret_cast<void*>(get_var);
    t.entry[HOST_NAMED_VAR_SET] = reinterpret_cast<void*>(set_var);
    t.entry[HOST_TOKEN_VAR_READ] = reinterpret_cast<void*>(read_token);
    return t;
}();

void bind() { test_support::bind_host_table(table); }

void BM_NamedVarGet(benchmark::State& state) {
    bind();
    for (auto _ : state) {
        benchmark::DoNotOptimize(panel_services->named_var_get(7));
    }
}
BENCHMARK(BM_NamedVarGet);

void BM_NamedVarSet(benchmark::State& state) {
    bind();
    double v = 0.0;
    for (auto _ : state) {
        panel_services->named_var_set(7, v);
        v += 1.0;
    }
    benchmark::DoNotOptimize(values[7]);
}
BENCHMARK(BM_NamedVarSet);

void BM_TokenRead(benchmark::State& state) {
    bind();
    TokenVar record{61, nullptr, 0, 0.0, 0.0};
    for (auto _ : state) {
        panel_services->token_var_read(record);
        benchmark::DoNotOptimize(record.value);
    }
}
BENCHMARK(BM_TokenRead);

}  // namespace

BENCHMARK_MAIN();
