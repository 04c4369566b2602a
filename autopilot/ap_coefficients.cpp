/*
 * Keeps the autopilot gains in a tunable table, moves that table to and from disk, and runs the
 * page that edits it. Data goes from file to table to working coefficients: mouse handlers and
 * ap_coef_start raise request flags, and the tick or the page's draw step serves them later. A
 * load can be served by either step, a save by the draw step alone, and the copy into the working
 * coefficients by the tick alone. ap_coef_start must come first, since until then the table holds
 * zeros.
 */
#include "autopilot/ap_coefficients.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "core/config_paths.h"
#include "core/gauge_elements.h"
#include "core/gauge_routines.h"
#include "core/panel_windows.h"
#include "platform/file_replace.h"
#include "platform/file_system.h"

// The working coefficients start at their defaults.
#define VOLMAR_AP_COEF_DEFINE(row, column, name, value) double name = value;
// The same list is expanded into the extern declarations and into ap_coef_cells, so a coefficient
// added to it appears in all three with one default.
VOLMAR_AP_COEFFICIENTS(VOLMAR_AP_COEF_DEFINE)
#undef VOLMAR_AP_COEF_DEFINE

const ApCoefCell ap_coef_cells[] = {
#define VOLMAR_AP_COEF_CELL(row, column, name, value) {row, column, &name, value, #name},
    VOLMAR_AP_COEFFICIENTS(VOLMAR_AP_COEF_CELL)
#undef VOLMAR_AP_COEF_CELL
};
const size_t ap_coef_cell_count = std::size(ap_coef_cells);

ApCoefTable ap_coef_table = {};

int32_t coef_load_request = 0;
int32_t coef_save_request = 0;
int32_t coef_apply_request = 0;
int32_t coef_loaded_mark_count = 0;
int32_t coef_saved_mark_count = 0;
int8_t service_row = 0;
int32_t service_header_dirty = 0;
char service_header[service_label_chars + 1] = {};

// Indexed by service_row, so the order must follow the table rows or the numbers get wrong names.
// Blanks and dashes stand over cells that feed no coefficient, such as row 8, column 2.
const char* const service_row_labels[ap_coef_page_rows] = {
    "   KREN     kren_kp    kren_kd    kren_ki     el_ogr   k_DUS_filt",
    "   TANG     tang_kp    tang_kd    tang_ki     rv_ogr   k_rv_filtr",
    "   RYSK     rysk_kp    rysk_kd    rysk_ki     rp_ogr             ",
    "   KURS    ap_kurs_kp ap_kurs_kd ap_kurs_ki                      ",
    "    H       ap_h_kp    ap_h_kd    ap_h_ki    sau_glis_k_a        ",
    "   V,M      ap_v_kp    ap_v_kd    ap_v_ki     test_1      test_2 ",
    "  NV_PB    ap_nvpb_kp ap_nvpb_kd  bank_time                      ",
    "  GLISS     ap_gl_kp   ap_gl_kd   ap_gl_ki  dir_gl_k    dir_gl_f ",
    "  ZACHOD   ap_zah_kp  ap_zah_kd             dir_zah_k   dir_zah_f",
    " AT SPEED   at_v_kp    at_v_kd  at_k_flaps   at_v_kf             ",
    "   AT M     at_m_kp    at_m_kd    at_m_ki    at_m_kf             ",
    "  MISCEL   kren_ogr_2 ---------- ---------- ---------- ----------",
    "  A_Lend    alend_kp   alend_kd   alend_ki  ---------- ----------",
};

namespace {

constexpr size_t cell_bytes = sizeof(double);

void count_down(int32_t& count) {
    if (count > 0) {
        --count;
    }
}

// The request is dropped whether or not the read worked, so a missing file is tried once and not
// on every frame. A failed read sets neither the mark nor the apply request, and so leaves the
// gains alone.
void serve_load() {
    if (coef_load_request == 0) {
        return;
    }
    if (ap_coef_read_file(ap_coef_file_path(), ap_coef_table)) {
        coef_loaded_mark_count = coef_mark_frames;
        coef_apply_request = 1;
    }
    coef_load_request = 0;
}

// A failed save shows on the page just by the mark not appearing; the request is cleared and has
// to be made again.
void serve_save() {
    if (coef_save_request == 0) {
        return;
    }
    if (ap_coef_write_file(ap_coef_file_path(), ap_coef_table)) {
        coef_saved_mark_count = coef_mark_frames;
    }
    coef_save_request = 0;
}

// Walks the used cells, so rows 13 to 15 and the unused columns never reach a gain.
void apply_table() {
    for (const ApCoefCell& c : ap_coef_cells) {
        *c.coefficient = ap_coef_table.cell[c.row][c.column];
    }
}

// Builds the bits from the last byte down, so byte 0 ends in the lowest bits whatever the host's
// byte order. Bytes 00 00 00 00 00 00 F0 3F give 0x3FF0000000000000, which is 1.0.
double decode_little_endian(const unsigned char* bytes) {
    uint64_t bits = 0;
    for (size_t i = cell_bytes; i-- > 0;) {
        bits = (bits << 8) | bytes[i];
    }
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void encode_little_endian(double value, unsigned char* bytes) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (size_t i = 0; i < cell_bytes; ++i) {
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
}

}  // namespace

void ap_coef_start() {
    for (const ApCoefCell& c : ap_coef_cells) {
        *c.coefficient = c.default_value;
        // The table shows (and a first save writes) the gains the laws fly on, and a short file
        // cannot zero a gain it does not hold.
        ap_coef_table.cell[c.row][c.column] = c.default_value;
    }
    // This only asks for the file: the first tick or draw reads it, and the laws use the defaults
    // until a tick applies the result.
    coef_load_request = 1;
    service_header_dirty = 1;
}

void ap_coef_tick() {
    count_down(coef_loaded_mark_count);
    serve_load();
    // Follows serve_load so that a file read in this call reaches the gains in the same call. The
    // page's step areas raise the same flag.
    if (coef_apply_request == 1) {
        apply_table();
        coef_apply_request = 0;
    }
}

void ap_service_draw() {
    if (service_header_dirty == 1) {
        // A row outside 0..12 falls back to row 0, keeping the index inside the label array;
        // step_cell and cell_value use the same rule, so header and numbers agree.
        const int row = service_row >= 0 && service_row < ap_coef_page_rows ? service_row : 0;
        std::snprintf(service_header, sizeof service_header, "%s", service_row_labels[row]);
        service_header_dirty = 0;
    }
    count_down(coef_loaded_mark_count);
    serve_load();
    serve_save();
    count_down(coef_saved_mark_count);
}

bool ap_coef_read_file(const char* path, ApCoefTable& table) {
    FILE* f = path != nullptr ? open_file(path, "rb") : nullptr;
    if (f == nullptr) {
        return false;
    }
    unsigned char bytes[ap_coef_file_bytes];
    const size_t got = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    // Integer division drops a cut-off last cell: 100 bytes give 12 whole cells, which are rows 0
    // and 1 and the first two cells of row 2. An empty file gives none, yet still counts as read.
    const size_t whole_cells = got / cell_bytes;
    for (size_t i = 0; i < whole_cells; ++i) {
        const double value = decode_little_endian(bytes + i * cell_bytes);
        if (std::isfinite(value)) {
            table.cell[i / ap_coef_columns][i % ap_coef_columns] = value;
        }
    }
    return true;
}

bool ap_coef_write_file(const char* path, const ApCoefTable& table) {
    if (path == nullptr || path[0] == '\0') {
        return false;
    }
    char resolved[4096];
    if (!resolve_path_case(path, resolved, sizeof resolved)) {
        return false;
    }
    unsigned char bytes[ap_coef_file_bytes];
    for (int r = 0; r < ap_coef_rows; ++r) {
        for (int c = 0; c < ap_coef_columns; ++c) {
            // The byte offset of a cell counts row by row: row 2, column 3 lies at (2 * 5 + 3) * 8
            // = 104.
            encode_little_endian(table.cell[r][c], bytes + (static_cast<size_t>(r) * ap_coef_columns + c) * cell_bytes);
        }
    }
    // Written beside the file and renamed over it: a failed write keeps the previous table.
    return replace_file_whole(resolved, std::string(reinterpret_cast<const char*>(bytes), sizeof bytes)) == 0;
}

void ap_coef_cell_text(double value, char* text, size_t size) {
    int32_t shown = 0;
    // NaN has to be caught first: it fails both range tests below and would reach the cast, where
    // converting it is undefined. The range tests guard the cast in the same way.
    if (std::isnan(value)) {
        shown = 0;
    } else if (value >= static_cast<double>(INT32_MAX)) {
        shown = INT32_MAX;
    } else if (value <= static_cast<double>(INT32_MIN)) {
        shown = INT32_MIN;
    } else {
        shown = static_cast<int32_t>(value);  // toward zero
    }
    std::snprintf(text, size, "%5d", shown);
}

// ---------------------------------------------------------------------------------------------
// The service page AP_Service

namespace {

using namespace gauge;

constexpr int32_t page_window = 12800;  // the page's panel window
constexpr int32_t row_area_y = 25;
constexpr int32_t step_area = 15;
// Column 2, for example, has its minus area at 142 + 2 * 99 = 340, its plus area at 408 and its
// text at 358.
constexpr int32_t cell_minus_x = 142, cell_plus_x = 210, cell_pitch_x = 99;
constexpr int32_t cell_text_x = 160;
constexpr int32_t header_x = 142, header_y = 5;
constexpr int32_t load_mark_x = 34, save_mark_x = 664;
constexpr double small_step = 1.0, large_step = 10.0;

int32_t HOSTAPI close_page(const PixelPoint*, uint32_t) {
    send_event(event_window_close, page_window);
    return 1;
}

// Wraps at both ends: down from row 0 gives 12, up from row 12 gives 0. The header text is cached,
// so it must be marked for rebuilding.
template <int Direction>
int32_t HOSTAPI change_row(const PixelPoint*, uint32_t) {
    int row = service_row + Direction;
    if (row < 0) {
        row = ap_coef_page_rows - 1;
    } else if (row >= ap_coef_page_rows) {
        row = 0;
    }
    service_row = static_cast<int8_t>(row);
    service_header_dirty = 1;
    return 1;
}

int32_t HOSTAPI request_load(const PixelPoint*, uint32_t) {
    coef_load_request = 1;
    return 1;
}

int32_t HOSTAPI request_save(const PixelPoint*, uint32_t) {
    coef_save_request = 1;
    return 1;
}

// Changes the table and leaves the gain to the next tick's apply. With kren_kp at 200, a right
// click on plus gives 210 and a left click 201. The value is not limited and can go below zero.
template <int Column, int Direction>
int32_t HOSTAPI step_cell(const PixelPoint*, uint32_t flags) {
    const int row = service_row >= 0 && service_row < ap_coef_page_rows ? service_row : 0;
    ap_coef_table.cell[row][Column] += Direction * (is_right_click(flags) ? large_step : small_step);
    coef_apply_request = 1;
    return 1;
}

double HOSTAPI header_value(const GaugeElement*) { return static_cast<double>(service_row); }
const char* HOSTAPI header_text(const GaugeElement*) { return service_header; }

template <int Column>
double HOSTAPI cell_value(const GaugeElement*) {
    const int row = service_row >= 0 && service_row < ap_coef_page_rows ? service_row : 0;
    return ap_coef_table.cell[row][Column];
}
// The static buffer outlives the call, so the returned pointer stays good until the next call for
// the same column. Being a template, the function has a separate buffer for each column, and the
// five texts do not overwrite one another.
template <int Column>
const char* HOSTAPI cell_text(const GaugeElement* e) {
    static char text[16];
    ap_coef_cell_text(cell_value<Column>(e), text, sizeof text);
    return text;
}

double HOSTAPI load_mark(const GaugeElement*) { return coef_loaded_mark_count > 0 ? 0.0 : hidden; }
double HOSTAPI save_mark(const GaugeElement*) { return coef_saved_mark_count > 0 ? 0.0 : hidden; }

namespace bitmap_id {
inline constexpr int32_t service_page = 28840;  // the page with its row and cell buttons
inline constexpr int32_t service_mark = 28841;  // the load and save marks, one picture
}  // namespace bitmap_id

constexpr GaugeElement header_string = string(header_x, header_y, header_value, header_text);
template <int Column>
constexpr GaugeElement cell_string = string(cell_text_x + cell_pitch_x * Column, row_area_y, cell_value<Column>, cell_text<Column>);
constexpr GaugeElement load_mark_icon = icon(bitmap_id::service_mark, load_mark_x, row_area_y, load_mark, nullptr, 1);
constexpr GaugeElement save_mark_icon = icon(bitmap_id::service_mark, save_mark_x, row_area_y, save_mark, nullptr, 1);

constexpr const GaugeElement* page_children[] = {&header_string,  &cell_string<0>, &cell_string<1>,
                                                 &cell_string<2>, &cell_string<3>, &cell_string<4>,
                                                 &load_mark_icon, &save_mark_icon, nullptr};
constexpr GaugeElement tree_AP_Service = static_image(bitmap_id::service_page, 0, 0, page_children);

#define VOLMAR_AP_CELL_AREAS(C)                                                                                 \
    click(cell_minus_x + cell_pitch_x * (C), row_area_y, step_area, step_area, MOUSE_CURSOR_DOWNARROW,          \
          left_right_repeat, step_cell<C, -1>),                                                                  \
        click(cell_plus_x + cell_pitch_x * (C), row_area_y, step_area, step_area, MOUSE_CURSOR_UPARROW,          \
              left_right_repeat, step_cell<C, +1>)
constexpr MouseArea mouse_AP_Service[] = {
    begin_group(),
    hand(0, 0, step_area, step_area, left, close_page),
    click(47, row_area_y, step_area, step_area, MOUSE_CURSOR_DOWNARROW, left_repeat, change_row<-1>),
    click(107, row_area_y, step_area, step_area, MOUSE_CURSOR_UPARROW, left_repeat, change_row<+1>),
    hand(10, row_area_y, 22, 19, left, request_load),
    hand(640, row_area_y, 22, 19, left, request_save),
    VOLMAR_AP_CELL_AREAS(0),
    VOLMAR_AP_CELL_AREAS(1),
    VOLMAR_AP_CELL_AREAS(2),
    VOLMAR_AP_CELL_AREAS(3),
    VOLMAR_AP_CELL_AREAS(4),
    end_group(),
    end_list(),
};
#undef VOLMAR_AP_CELL_AREAS
// The child list and the mouse areas above spell out columns 0 to 4 by hand, so a change of the
// column count must stop here.
static_assert(ap_coef_columns == 5, "five cell areas of each kind");

// The draw step runs at the pre-draw service, which the host gives a gauge only while it is on
// screen.
void HOSTAPI ap_service_callback(GaugeHeader*, int32_t service_code, uintptr_t) {
    if (service_code == GAUGE_SERVICE_PRE_DRAW) {
        ap_service_draw();
    }
}

}  // namespace

GaugeHeader gauge_header_AP_Service =
    make_gauge_header("AP_Service", &tree_AP_Service, 610, mouse_AP_Service, ap_service_callback);
