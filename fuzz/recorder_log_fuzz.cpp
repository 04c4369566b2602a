// The flight data recorder's files as volmar-host plots them (--plot-recorder), read from an
// in-memory file, and the plot of every column.
#include "fuzz/fuzz_input.h"
#include "standalone_host/recorder_plot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::MemoryFile file(data, size);
    if (!file.ok()) return 0;
    volmar_host::RecorderLog log;
    std::string error, svg;
    if (!volmar_host::read_recorder_log(file.path(), log, error) || log.columns.empty()) return 0;
    (void)volmar_host::recorder_plot_svg(log, {log.columns.back()}, "fuzz", svg, error);
    return 0;
}
