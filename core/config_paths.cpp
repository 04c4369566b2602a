#include "core/config_paths.h"

#include <cstring>
#include <initializer_list>

#include "platform/file_system.h"

namespace {

// A file name of 6 characters or fewer cannot be a full path of a file in a folder.
constexpr size_t shortest_file_name = 6;

char module_folder_buf[path_capacity];
char config_folder_buf[path_capacity];
char sound_folder_buf[path_capacity];
char host_gauges_folder_buf[path_capacity];
char settings_file_buf[path_capacity];
char ap_coef_file_buf[path_capacity];
char joy_config_buf[path_capacity];
char punched_card_buf[path_capacity];
char rsbn_beacons_buf[path_capacity];
char recorder_folder_buf[path_capacity];
char sound_file_buf[path_capacity];

void clear(char* buffer) {
    std::memset(buffer, 0, path_capacity);
}

// buffer = first + second, or empty when it does not fit or first is empty.
void join(char* buffer, const char* first, const char* second) {
    clear(buffer);
    if (first[0] == '\0') {
        return;
    }
    if (append_path(buffer, path_capacity, first)) {
        append_path(buffer, path_capacity, second);
    }
}

// Copies a file name and cuts it after its last '/'; false when unusable.
bool folder_of(const char* file, char* buffer) {
    clear(buffer);
    if (file == nullptr || std::strlen(file) <= shortest_file_name ||
        !append_path(buffer, path_capacity, file)) {
        return false;
    }
    for (size_t i = path_capacity; i-- > 0;) {
        if (buffer[i] == '/') {
            break;
        }
        buffer[i] = '\0';
    }
    return buffer[0] != '\0';
}

// Spelled folders are looked up without regard to case (Config, config, CONFIG).
void resolve_folder(char* buffer) {
    if (buffer[0] == '\0') {
        return;
    }
    char resolved[path_capacity];
    if (resolve_path_case(buffer, resolved, sizeof resolved)) {
        std::memcpy(buffer, resolved, path_capacity);
    }
}

}  // namespace

void build_paths_from(const char* module_file, const char* program_file) {
    for (char* buffer : {module_folder_buf, config_folder_buf, sound_folder_buf, host_gauges_folder_buf,
                         settings_file_buf, ap_coef_file_buf, joy_config_buf, punched_card_buf,
                         rsbn_beacons_buf, recorder_folder_buf, sound_file_buf}) {
        clear(buffer);
    }
    if (!folder_of(module_file, module_folder_buf)) {
        return;
    }
    join(config_folder_buf, module_folder_buf, "Config/");
    join(sound_folder_buf, module_folder_buf, "Gauge.Sound/");
    resolve_folder(config_folder_buf);
    resolve_folder(sound_folder_buf);

    if (!folder_of(program_file, host_gauges_folder_buf)) {
        return;
    }
    if (!append_path(host_gauges_folder_buf, path_capacity, "Gauges/")) {
        return;
    }
    resolve_folder(host_gauges_folder_buf);

    join(settings_file_buf, config_folder_buf, "volmar_gau.cfg");
    join(ap_coef_file_buf, config_folder_buf, "ap_k.dat");
    join(joy_config_buf, config_folder_buf, "joy.cfg");
    join(rsbn_beacons_buf, config_folder_buf, "rsbn_dat.cfg");
    join(punched_card_buf, host_gauges_folder_buf, "pizma_cfg/pizma.txt");

    // Without a documents folder the recorder folder stays empty (never the file-system root),
    // and the recorder then cannot create its file.
    char documents[path_capacity];
    if (documents_folder(documents, sizeof documents)) {
        join(recorder_folder_buf, documents, "/Volmar_MSRP/");
        if (recorder_folder_buf[0] != '\0') {
            resolve_folder(recorder_folder_buf);
            make_folders(recorder_folder_buf);
        }
    }
}

void build_paths() {
    char module_file[path_capacity];
    char program_file[path_capacity];
    static const char anchor = 0;  // an address inside this module
    const bool have_module = module_file_name(&anchor, module_file, sizeof module_file);
    const bool have_program = program_file_name(program_file, sizeof program_file);
    build_paths_from(have_module ? module_file : nullptr, have_program ? program_file : nullptr);
}

const char* module_folder() { return module_folder_buf; }
const char* config_folder() { return config_folder_buf; }
const char* sound_folder() { return sound_folder_buf; }
const char* host_gauges_folder() { return host_gauges_folder_buf; }
const char* settings_file_path() { return settings_file_buf; }
const char* ap_coef_file_path() { return ap_coef_file_buf; }
const char* joy_config_path() { return joy_config_buf; }
const char* punched_card_path() { return punched_card_buf; }
const char* rsbn_beacons_path() { return rsbn_beacons_buf; }
const char* recorder_folder() { return recorder_folder_buf; }

const char* sound_file_path(const char* name) {
    join(sound_file_buf, sound_folder_buf, name);
    return sound_file_buf;
}
