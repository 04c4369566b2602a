// The autopilot coefficient table ApCoefTable, its file ap_k.dat, the working coefficients the
// control laws fly on, and the service page AP_Service on which the crew tunes the table.
//
// Step:   start routine 4 (ap_start calls ap_coef_start), tick step 7 (ap_tick calls
//         ap_coef_tick at the end of its frame work); the page's draw step runs at the host's
//         pre-draw service of AP_Service (code 10) while the page is on screen.
// Reads:  the coefficient file path (core/config_paths, built at module start); the page's
//         mouse areas.
// Writes: ApCoefTable (ap_coef_table), the working coefficients below (read by the control
//         laws, autopilot/autopilot_laws), the request flags and marks of the page, ap_k.dat on
//         a save; the gauge AP_Service. (AP_Service_Icon, which opens the page's window, is a
//         window button of core/panel_windows.)
//
// The file is the raw image of the table: 16 rows of 5 little-endian IEEE-754 doubles, 640
// bytes, row after row. A shorter file replaces the whole cells it covers, a longer one is read
// to 640 bytes, and a cell that does not hold a finite number keeps the value the table had. A
// save writes the whole image beside the file and renames it over the old one, so a failed save
// leaves the previous file as it was.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int ap_coef_rows = 16;
inline constexpr int ap_coef_columns = 5;
inline constexpr int ap_coef_page_rows = 13;  // rows 0..12 carry coefficients and are on the page
inline constexpr size_t ap_coef_file_bytes = 640;
inline constexpr int32_t coef_mark_frames = 18;  // frames a load or save mark stays visible

struct ApCoefTable {
    double cell[ap_coef_rows][ap_coef_columns];
};
static_assert(sizeof(ApCoefTable) == ap_coef_file_bytes, "the table is the image of ap_k.dat");

// X(row, column, name, default): every used cell and the working coefficient it feeds.
#define VOLMAR_AP_COEFFICIENTS(X) \
    X(0, 0, kren_kp, 200)         \
    X(0, 1, kren_kd, 200)         \
    X(0, 2, kren_ki, 1)           \
    X(0, 3, el_ogr, 65)           \
    X(0, 4, k_DUS_filt, 15)       \
    X(1, 0, tang_kp, 500)         \
    X(1, 1, tang_kd, 100)         \
    X(1, 2, tang_ki, 0)           \
    X(1, 3, rv_ogr, 60)           \
    X(1, 4, k_rv_filtr, 5)        \
    X(2, 0, rysk_kp, 100)         \
    X(2, 1, rysk_kd, 100)         \
    X(2, 2, rysk_ki, 100)         \
    X(2, 3, rp_ogr, 100)          \
    X(3, 0, ap_kurs_kp, 400)      \
    X(3, 1, ap_kurs_kd, 50)       \
    X(3, 2, ap_kurs_ki, 0)        \
    X(4, 0, ap_h_kp, 50)          \
    X(4, 1, ap_h_kd, 50)          \
    X(4, 2, ap_h_ki, 200)         \
    X(4, 3, sau_glis_k_a, 100)    \
    X(5, 0, ap_v_kp, 100)         \
    X(5, 1, ap_v_kd, 200)         \
    X(5, 2, ap_v_ki, 50)          \
    X(5, 3, test_1, 100)          \
    X(5, 4, test_2, 100)          \
    X(6, 0, ap_nvpb_kp, 25)       \
    X(6, 1, ap_nvpb_kd, 250)      \
    X(6, 2, bank_time, 5)         \
    X(7, 0, ap_gl_kp, 100)        \
    X(7, 1, ap_gl_kd, 100)        \
    X(7, 2, ap_gl_ki, 100)        \
    X(7, 3, dir_gl_k, 100)        \
    X(7, 4, dir_gl_f, 100)        \
    X(8, 0, ap_zah_kp, 100)       \
    X(8, 1, ap_zah_kd, 100)       \
    X(8, 3, dir_zah_k, 100)       \
    X(8, 4, dir_zah_f, 100)       \
    X(9, 0, at_v_kp, 100)         \
    X(9, 1, at_v_kd, 100)         \
    X(9, 2, at_k_flaps, 100)      \
    X(9, 3, at_v_kf, 90)          \
    X(10, 0, at_m_kp, 100)        \
    X(10, 1, at_m_kd, 100)        \
    X(10, 2, at_m_ki, 100)        \
    X(10, 3, at_m_kf, 90)         \
    X(11, 0, kren_ogr_2, 50)      \
    X(12, 0, alend_kp, 100)       \
    X(12, 1, alend_kd, 100)       \
    X(12, 2, alend_ki, 100)

// The working coefficients of the control laws.
#define VOLMAR_AP_COEF_DECLARE(row, column, name, value) extern double name;
VOLMAR_AP_COEFFICIENTS(VOLMAR_AP_COEF_DECLARE)
#undef VOLMAR_AP_COEF_DECLARE

// One used cell: where it lies, the working coefficient it feeds and that one's default.
struct ApCoefCell {
    int row;
    int column;
    double* coefficient;
    double default_value;
    const char* name;
};
extern const ApCoefCell ap_coef_cells[];
extern const size_t ap_coef_cell_count;

extern ApCoefTable ap_coef_table;

extern int32_t coef_load_request;       // read ap_k.dat at the next opportunity
extern int32_t coef_save_request;       // write ap_k.dat at the page's next draw
extern int32_t coef_apply_request;      // copy the table into the working coefficients
extern int32_t coef_loaded_mark_count;  // frames the load mark stays visible
extern int32_t coef_saved_mark_count;   // frames the save mark stays visible
extern int8_t service_row;              // row of the table on the page, 0..12
extern int32_t service_header_dirty;    // rebuild the page's header line

inline constexpr size_t service_label_chars = 65;
// The page's header line: the label text of service_row.
extern char service_header[service_label_chars + 1];
// The label texts of rows 0..12, 65 characters each.
extern const char* const service_row_labels[ap_coef_page_rows];

// Start: working coefficients and the table's used cells at their defaults, load requested.
void ap_coef_start();
// At the end of the autopilot's frame work: load mark, a pending load, a pending apply.
void ap_coef_tick();
// The page's draw step (header, marks, pending load and save).
void ap_service_draw();

// ap_k.dat into the table: false when it does not open (nothing changed). Whole finite cells
// from the first up to 640 bytes replace their cells; the rest keep their values.
bool ap_coef_read_file(const char* path, ApCoefTable& table);
// The table into ap_k.dat, written beside it and renamed over it; false when that failed (the
// old file is then as it was).
bool ap_coef_write_file(const char* path, const ApCoefTable& table);

// A cell as the page shows it: "%5d" of its value truncated toward zero (held within the
// range of a 32-bit integer). text must hold at least 12 characters.
void ap_coef_cell_text(double value, char* text, size_t size);
