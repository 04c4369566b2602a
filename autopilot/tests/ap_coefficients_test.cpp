// The coefficient table, its file ap_k.dat and the service page AP_Service.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "autopilot/ap_coefficients.h"
#include "platform/file_replace.h"
#include "core/config_paths.h"
#include "core/gauge_elements.h"
#include "core/gauge_list.h"
#include "core/panel_services.h"
#include "test_support/panel_double.h"

namespace {

// A module folder with its Config folder, where the module looks for ap_k.dat.
class ModuleFolder {
public:
    ModuleFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "volmar-apk-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
        std::filesystem::create_directories(path_ + "/Config");
        build_paths_from((path_ + "/Ardex_VolmarX.so").c_str(), (path_ + "/sim.exe").c_str());
    }
    ~ModuleFolder() {
        std::error_code ec;
        std::filesystem::permissions(config(), std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    std::string config() const { return path_ + "/Config"; }
    std::string file() const { return config() + "/ap_k.dat"; }

private:
    std::string path_;
};

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Little-endian image of the doubles.
std::string image(const double* values, size_t count) {
    std::string bytes;
    for (size_t i = 0; i < count; ++i) {
        uint64_t bits = 0;
        std::memcpy(&bits, &values[i], sizeof bits);
        for (int b = 0; b < 8; ++b) bytes.push_back(static_cast<char>((bits >> (8 * b)) & 0xFF));
    }
    return bytes;
}

// The value a test file puts into a cell.
double file_value(int row, int column) { return 1000.0 + row * 10 + column; }

std::string file_of_rows(int rows) {
    double values[ap_coef_rows * ap_coef_columns];
    for (int r = 0; r < ap_coef_rows; ++r) {
        for (int c = 0; c < ap_coef_columns; ++c) values[r * ap_coef_columns + c] = file_value(r, c);
    }
    return image(values, static_cast<size_t>(rows) * ap_coef_columns);
}

void expect_defaults() {
    for (size_t i = 0; i < ap_coef_cell_count; ++i) {
        EXPECT_EQ(*ap_coef_cells[i].coefficient, ap_coef_cells[i].default_value) << ap_coef_cells[i].name;
    }
}

const MouseArea* area_at(int32_t x, int32_t y) {
    for (const MouseArea* a = gauge_header_AP_Service.mouse_areas; a->kind != MOUSE_AREA_END; ++a) {
        if (a->kind == MOUSE_AREA_CLICK && x >= a->x && x < a->x + a->width && y >= a->y && y < a->y + a->height) return a;
    }
    return nullptr;
}

void click(int32_t x, int32_t y, uint32_t flags = MOUSE_LEFTSINGLE) {
    const MouseArea* a = area_at(x, y);
    ASSERT_NE(a, nullptr) << x << " " << y;
    PixelPoint p{x, y};
    a->handler.click(&p, flags);
}

void draw_page() { gauge_header_AP_Service.callback(&gauge_header_AP_Service, GAUGE_SERVICE_PRE_DRAW, 0); }

}  // namespace

// No ap_k.dat: the laws fly on the defaults however many frames pass, and the load mark stays
// dark. The table shows the defaults too.
TEST(ApCoefficients, AbsentFileKeepsTheDefaults) {
    ModuleFolder folder;
    kren_kp = 0.0;
    ap_coef_start();
    EXPECT_EQ(coef_load_request, 1);
    for (int i = 0; i < 100; ++i) ap_coef_tick();
    expect_defaults();
    EXPECT_EQ(coef_loaded_mark_count, 0);
    EXPECT_EQ(coef_load_request, 0);
    EXPECT_EQ(ap_coef_table.cell[1][0], 500.0);  // tang_kp on the page
    EXPECT_EQ(ap_coef_table.cell[13][0], 0.0);   // rows that feed nothing stay zero
}

// A 320-byte file: rows 0 to 7 from the file, rows 8 to 15 as the table held them; the mark
// shows and the table is applied on the same tick.
TEST(ApCoefficients, ShortFileReplacesOnlyTheRowsItHolds) {
    ModuleFolder folder;
    write_bytes(folder.file(), file_of_rows(8));
    ap_coef_start();
    ap_coef_tick();
    EXPECT_EQ(coef_loaded_mark_count, coef_mark_frames);
    EXPECT_EQ(kren_kp, file_value(0, 0));
    EXPECT_EQ(k_rv_filtr, file_value(1, 4));
    EXPECT_EQ(ap_gl_ki, file_value(7, 2));
    EXPECT_EQ(ap_zah_kp, 100.0);   // row 8: default kept
    EXPECT_EQ(alend_ki, 100.0);    // row 12
    EXPECT_EQ(ap_coef_table.cell[8][2], 0.0);  // a dash cell
    for (int i = 0; i < coef_mark_frames; ++i) ap_coef_tick();
    EXPECT_EQ(coef_loaded_mark_count, 0);
}

// Cells that do not hold a finite number, a part cell at the end and bytes past 640 change
// nothing; every other whole cell is taken.
TEST(ApCoefficients, NonFiniteAndPartCellsKeepTheTableValue) {
    ModuleFolder folder;
    std::string bytes = file_of_rows(ap_coef_rows);
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    bytes.replace(0, 24, image(bad, 3));  // kren_kp, kren_kd, kren_ki
    bytes += std::string(60, '\x7f');      // past the table
    write_bytes(folder.file(), bytes);
    ap_coef_start();
    ap_coef_tick();
    EXPECT_EQ(kren_kp, 200.0);
    EXPECT_EQ(kren_kd, 200.0);
    EXPECT_EQ(kren_ki, 1.0);
    EXPECT_EQ(el_ogr, file_value(0, 3));
    EXPECT_EQ(ap_coef_table.cell[15][4], file_value(15, 4));

    // Garbage of 13 bytes: one whole cell (whatever finite number it holds) and a part cell.
    ap_coef_start();
    const double garbage = 12345.678;
    write_bytes(folder.file(), image(&garbage, 1) + std::string("\xff\xff\xff\xff\xff", 5));
    ap_coef_tick();
    EXPECT_EQ(kren_kp, garbage);
    EXPECT_EQ(kren_kd, 200.0);
    EXPECT_EQ(coef_loaded_mark_count, coef_mark_frames);
}

// A save writes the 640-byte little-endian image; reading it back and saving again gives the
// same bytes.
TEST(ApCoefficients, SaveAndReloadRoundTrip) {
    ModuleFolder folder;
    ap_coef_start();
    ap_coef_tick();
    for (int r = 0; r < ap_coef_rows; ++r) {
        for (int c = 0; c < ap_coef_columns; ++c) ap_coef_table.cell[r][c] = file_value(r, c) - 0.25 * r;
    }
    coef_save_request = 1;
    draw_page();
    EXPECT_EQ(coef_save_request, 0);
    EXPECT_EQ(coef_saved_mark_count, coef_mark_frames - 1);  // set, then counted on the same draw
    const std::string first = read_bytes(folder.file());
    ASSERT_EQ(first.size(), ap_coef_file_bytes);
    EXPECT_EQ(first, image(&ap_coef_table.cell[0][0], 80));
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(folder.file()).parent_path())) {
        EXPECT_EQ(entry.path().filename().string().find(temporary_infix), std::string::npos);
    }

    const ApCoefTable saved = ap_coef_table;
    ap_coef_table = {};
    click(15, 30);  // load
    draw_page();
    EXPECT_EQ(std::memcmp(&ap_coef_table, &saved, sizeof saved), 0);
    click(645, 30);  // save
    draw_page();
    EXPECT_EQ(read_bytes(folder.file()), first);
}

// A save that cannot be written keeps the mark dark and the previous file as it was.
TEST(ApCoefficients, FailedSaveKeepsTheOldFile) {
    ModuleFolder folder;
    write_bytes(folder.file(), file_of_rows(ap_coef_rows));
    const std::string old = read_bytes(folder.file());
    ap_coef_start();
    ap_coef_table.cell[0][0] = -1.0;
    // The disk is full: no more than 16 bytes of a file can be written.
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit before {};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit full = before;
    full.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    coef_save_request = 1;
    draw_page();
    ::setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_EQ(coef_saved_mark_count, 0);
    EXPECT_EQ(coef_save_request, 0);
    EXPECT_EQ(read_bytes(folder.file()), old);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(folder.file()).parent_path())) {
        files += entry.path().filename().string().find(temporary_infix) != std::string::npos;
    }
    EXPECT_EQ(files, 0u);  // no temporary is left
}

TEST(ApCoefficients, ReadOnlyFolderKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    ModuleFolder folder;
    write_bytes(folder.file(), file_of_rows(ap_coef_rows));
    const std::string old = read_bytes(folder.file());
    ap_coef_start();
    ap_coef_table.cell[0][0] = -1.0;
    ::chmod(folder.config().c_str(), 0555);
    EXPECT_FALSE(ap_coef_write_file(ap_coef_file_path(), ap_coef_table));
    coef_save_request = 1;
    draw_page();
    EXPECT_EQ(coef_saved_mark_count, 0);
    EXPECT_EQ(read_bytes(folder.file()), old);
}

// "%5d" of the value truncated toward zero; values beyond a 32-bit integer are held at its
// limits.
TEST(ApCoefficients, CellText) {
    struct Case {
        double value;
        const char* text;
    };
    for (const Case& c : {Case{12.7, "   12"}, Case{-3.5, "   -3"}, Case{0.0, "    0"}, Case{100000.0, "100000"},
                          Case{1e300, "2147483647"}, Case{-1e300, "-2147483648"}}) {
        char text[16];
        ap_coef_cell_text(c.value, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.value;
    }
}

// The row areas wrap between 0 and 12 and rebuild the header at the next draw.
TEST(ApCoefficients, RowSelectionWraps) {
    ModuleFolder folder;
    ap_coef_start();
    draw_page();
    EXPECT_STREQ(service_header, service_row_labels[0]);
    click(50, 30);  // previous row
    EXPECT_EQ(service_row, 12);
    EXPECT_EQ(service_header_dirty, 1);
    draw_page();
    EXPECT_STREQ(service_header, "  A_Lend    alend_kp   alend_kd   alend_ki  ---------- ----------");
    click(110, 30);  // next row
    EXPECT_EQ(service_row, 0);
    draw_page();
    EXPECT_STREQ(service_header, service_row_labels[0]);
    for (const char* label : service_row_labels) EXPECT_EQ(std::strlen(label), service_label_chars);
}

// The edit areas step the shown row's cell by 1 (left) or 10 (right), without bounds, and the
// change reaches its own working coefficient at the next autopilot tick only.
TEST(ApCoefficients, CellEditsReachTheirCoefficient) {
    ModuleFolder folder;
    ap_coef_start();
    ap_coef_tick();
    click(110, 30);  // row 1: TANG
    const int32_t plus_4 = 210 + 99 * 4, minus_3 = 142 + 99 * 3;
    click(plus_4 + 2, 30, MOUSE_RIGHTSINGLE);
    click(plus_4 + 2, 30, MOUSE_LEFTSINGLE);
    EXPECT_EQ(coef_apply_request, 1);
    EXPECT_EQ(k_rv_filtr, 5.0);  // not before the tick
    ap_coef_tick();
    EXPECT_EQ(k_rv_filtr, 16.0);
    EXPECT_EQ(rv_ogr, 60.0);
    for (int i = 0; i < 7; ++i) click(minus_3 + 2, 30, MOUSE_RIGHTSINGLE);
    ap_coef_tick();
    EXPECT_EQ(rv_ogr, -10.0);
    EXPECT_EQ(k_rv_filtr, 16.0);
    // The load mark is counted by both the page and the tick while the page is on screen.
    write_bytes(folder.file(), file_of_rows(1));
    click(15, 30);
    draw_page();
    int frames = 0;
    while (coef_loaded_mark_count > 0 && frames < 40) {
        ap_coef_tick();
        draw_page();
        ++frames;
    }
    EXPECT_EQ(frames, 9);
}

// The close area sends the window event of the page: 66508 with its panel id 12800.
TEST(ApCoefficients, PageAreas) {
    struct Host : test_support::PanelDouble {
        uint32_t id = 0;
        int32_t value = 0;
        void key_event_send(uint32_t event, int32_t v) override {
            id = event;
            value = v;
        }
    } host;
    panel_services = &host;
    click(5, 5);
    EXPECT_EQ(host.id, 66508u);
    EXPECT_EQ(host.value, 12800);
    panel_services = nullptr;

    const gauge::MouseListCounts c = gauge::count_mouse_list(gauge_header_AP_Service.mouse_areas);
    EXPECT_TRUE(c.well_formed);
    EXPECT_EQ(c.click_areas, 15);
    EXPECT_EQ(c.hand, 3);
    EXPECT_EQ(c.up_arrow, 6);
    EXPECT_EQ(c.down_arrow, 6);
}
