// volmar-flight-report: the phases of a flown flight in words and units, and its pictures.
#include "standalone_host/flight_report.h"

int main(int argc, char** argv) { return volmar_host::flight_report_main(argc, argv); }
