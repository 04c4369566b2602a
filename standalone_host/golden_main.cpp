// volmar-golden: a flight's recorder file thinned to its golden trace, and a flight compared
// with its golden trace column by column.
#include "standalone_host/golden_trace.h"

int main(int argc, char** argv) { return volmar_host::golden_main(argc, argv); }
