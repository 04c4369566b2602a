// Binary interface between a gauge module and the simulator that loads it.
//
// This header is shared by both gauge modules and by every host (the standalone host included).
// It is plain C so that a host written in any language can read it. Nothing here is the
// module's logic: only the records that cross the boundary and their layout.
//
// Layout per platform
// -------------------
// The records keep the field order of the simulator's 32-bit interface; the 32-bit Windows
// build (the simulator's own) checks every size and offset below. Pointers are pointer sized,
// so on a 64-bit platform every pointer field is 8 bytes:
//
//   TokenVar (packed to 4 bytes, as the simulator packs it)
//                 32-bit build     64-bit build
//     id          0  (4)           0  (4)
//     pointer     4  (4)           4  (8)
//     type        8  (4)           12 (4)
//     value       12 (8)           16 (8)
//     previous    20 (8)           24 (8)
//     size        28               32
//
//   The host's function table: one pointer-sized entry for every 4 bytes of the byte offsets
//   of the simulator's operations table (entry index = offset / 4), so a 32-bit build reads
//   the simulator's own table unchanged and a 64-bit host fills the same indices.
//
// Tokens delivered as integers: the host stores the tokens of form INTEGER in host_tokens.h
// (23, 24, 27, 42, 43, 51, 52 and 870: frequencies and flag words) as a 32-bit integer in the
// low 32 bits of the value field, the upper 32 bits zero; every other token is delivered as a
// double. host_tokens.h lists every token the modules read, with its quantity and scale.
#ifndef VOLMAR_CORE_HOST_ABI_H
#define VOLMAR_CORE_HOST_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The calling convention of every routine the simulator calls in a module and of every entry
// of its function table: on 32-bit Windows the callee removes its arguments (stdcall); other
// platforms have one convention. A routine handed to the host in a gauge header, an element
// list, a mouse list or Linkage is declared with it.
#if defined(_WIN32) && defined(__i386__)
#define HOSTAPI __stdcall
#else
#define HOSTAPI
#endif

// ---------------------------------------------------------------------------------------------
// Token records

#pragma pack(push, 4)
typedef struct TokenVar {
    int32_t id;        // token id
    void* pointer;     // filled by var_bind, else null
    int32_t type;      // 0 in every record a module defines
    double value;      // refreshed by token_var_read
    double previous;   // previous value, kept by the reading site
} TokenVar;
#pragma pack(pop)

// Type codes of variables published with var_publish: 0x21 a 64-bit double, 0x22 a 32-bit
// boolean (the inertial unit publishes its deviations as 0x21 and its flags as 0x22; the main
// module publishes its two booleans as 0x22). A host reads a published variable by these.
#define VOLMAR_VAR_TYPE_FLOAT64 0x21
#define VOLMAR_VAR_TYPE_BOOL32 0x22
// Further codes this project's host reads (no module of the project publishes under them).
#define VOLMAR_VAR_TYPE_INT32 0x02
#define VOLMAR_VAR_TYPE_INT8 0x01

// ---------------------------------------------------------------------------------------------
// Gauges, elements and mouse areas

typedef struct GaugeHeader GaugeHeader;
typedef struct GaugeElement GaugeElement;

// Element kinds.
enum GaugeElementKind {
    GAUGE_ELEMENT_STATIC = 0,  // static image, no value
    GAUGE_ELEMENT_NEEDLE = 1,  // turns the bitmap by an angle mapped from the value
    GAUGE_ELEMENT_STRING = 2,  // text made from up to three values
    GAUGE_ELEMENT_SLIDER = 3,  // shifts the bitmap by x and y offsets mapped from values
    GAUGE_ELEMENT_ICON = 4,    // picture of a strip selected by the integer part; negative hides
    GAUGE_ELEMENT_MOVING = 5,  // moves a bitmap behind a window by values
    GAUGE_ELEMENT_SPRITE = 6   // moves and turns a bitmap by values
};

// Image flags.
#define GAUGE_IMAGE_TRANSPARENT 0x1
#define GAUGE_IMAGE_ERASE 0x2
#define GAUGE_IMAGE_BRIGHT 0x4
#define GAUGE_IMAGE_HIDDEN 0x1000  // the host does not draw the element (a gauge sets it in its callback)

typedef double (HOSTAPI *GaugeValueFn)(const GaugeElement* element);
typedef const char* (HOSTAPI *GaugeTextFn)(const GaugeElement* element);

// One value source of an element: a host token (token != 0), or a callback, or neither.
typedef struct GaugeValueSource {
    int32_t token;
    GaugeValueFn callback;
} GaugeValueSource;

#define GAUGE_ELEMENT_MAX_VALUES 3

// An element of a gauge's tree. The tree is drawn parent first, depth first: an element, then
// each of its children in order. Fields may be appended to this record later; a host reads
// only the fields named here.
struct GaugeElement {
    int32_t kind;         // GaugeElementKind
    int32_t bitmap_id;    // bitmap among the module's resources
    int32_t x, y;         // position in pixels of the gauge's own bitmap
    int32_t image_flags;  // GAUGE_IMAGE_*
    int32_t value_count;  // 0..GAUGE_ELEMENT_MAX_VALUES
    GaugeValueSource values[GAUGE_ELEMENT_MAX_VALUES];
    GaugeTextFn text;                      // string elements: the text drawn, else null
    const GaugeElement* const* children;   // null-terminated list, or null
    // Appended fields.
    int32_t picture_count;  // icons: pictures in the bitmap strip (a value at or above it shows
                            // the last one); 0 for other kinds
    const void* data;       // the module's datum that the value callbacks of this element read
                            // (a switch state, a lamp flag); hosts do not read it
};

// Mouse flags, the host's bits.
#define MOUSE_RIGHTSINGLE 0x80000000u
#define MOUSE_LEFTSINGLE 0x20000000u
#define MOUSE_LEFTDRAG 0x00800000u
#define MOUSE_MOVE 0x00400000u
#define MOUSE_DOWN_REPEAT 0x00200000u
#define MOUSE_LEFTRELEASE 0x00020000u
#define MOUSE_WHEEL_FLIP 0x00010000u
#define MOUSE_WHEEL_UP 0x00004000u
#define MOUSE_WHEEL_DOWN 0x00002000u
#define MOUSE_LEAVE 0x00000800u

// Mouse-area record kinds.
enum MouseAreaKind {
    MOUSE_AREA_END = 0,
    MOUSE_AREA_BEGIN_GROUP = 1,
    MOUSE_AREA_CLICK = 2,
    MOUSE_AREA_END_GROUP = 3,
    MOUSE_AREA_TOOLTIP = 4
};

// Cursor codes.
#define MOUSE_CURSOR_NONE (-1)
#define MOUSE_CURSOR_UPARROW 1
#define MOUSE_CURSOR_DOWNARROW 2
#define MOUSE_CURSOR_HAND 5

typedef struct PixelPoint {
    int32_t x, y;
} PixelPoint;

// Click handler: position inside the gauge and the mouse flags; returns 1 when handled.
typedef int32_t (HOSTAPI *MouseHandler)(const PixelPoint* point, uint32_t mouse_flags);
// Tooltip argument: a value, scale 1.
typedef double (HOSTAPI *TooltipArgFn)(void);

// One record of a gauge's mouse list (eleven fields). Every list begins with a group, ends
// with MOUSE_AREA_END_GROUP and then MOUSE_AREA_END; a group with an all-zero box covers the
// whole gauge; a tooltip explains the group it sits in.
typedef struct MouseArea {
    int32_t kind;  // MouseAreaKind
    int32_t x, y, width, height;
    int32_t cursor;
    int32_t help_id;       // always 0
    uint32_t mouse_flags;  // MOUSE_* actions that reach the area
    int32_t event_id;      // click area without handler: event the host sends itself;
                           // tooltip: number of arguments (0..2); else 0
    union {
        MouseHandler click;  // click area
        const char* format;  // tooltip: format text with %1!fmt! and %2!fmt! inserts
    } handler;
    const TooltipArgFn* data;  // tooltip: its arguments; else null
} MouseArea;

// Gauge callback service codes.
enum GaugeServiceCode {
    GAUGE_SERVICE_QUERY = 0,
    GAUGE_SERVICE_INSTALL_QUERY = 1,
    GAUGE_SERVICE_INSTALL = 2,
    GAUGE_SERVICE_INSTALL_DONE = 3,
    GAUGE_SERVICE_INITIALIZE = 4,
    GAUGE_SERVICE_INITIALIZE_DONE = 5,
    GAUGE_SERVICE_PRE_UPDATE = 6,
    GAUGE_SERVICE_POST_UPDATE = 7,
    GAUGE_SERVICE_PRE_GENERATE = 8,
    GAUGE_SERVICE_POST_GENERATE = 9,
    GAUGE_SERVICE_PRE_DRAW = 10,
    GAUGE_SERVICE_POST_DRAW = 11,
    GAUGE_SERVICE_PRE_KILL = 12,
    GAUGE_SERVICE_KILL = 13,
    GAUGE_SERVICE_CONNECT_TO_WINDOW = 14,
    GAUGE_SERVICE_DISCONNECT = 15
};

typedef void (HOSTAPI *GaugeCallback)(GaugeHeader* gauge, int32_t service_code, uintptr_t extra);
typedef void (HOSTAPI *GaugeRoutine)(GaugeHeader* gauge);
typedef void (HOSTAPI *GaugeInstallRoutine)(GaugeHeader* gauge, void* resource);
typedef void (HOSTAPI *GaugeGenerateRoutine)(GaugeHeader* gauge, uint32_t phase);

#define GAUGE_HEADER_VERSION 0x320

// One gauge as the host sees it.
struct GaugeHeader {
    int32_t version;                // GAUGE_HEADER_VERSION
    const char* name;               // the name the panel configuration places it by
    const GaugeElement* elements;   // root of the element tree
    GaugeRoutine query;
    GaugeInstallRoutine install;
    GaugeRoutine initialize;
    GaugeRoutine update;
    GaugeGenerateRoutine generate;
    GaugeRoutine plot;
    GaugeRoutine kill;
    void* reserved0;                // zero
    int32_t width_mm;               // default width
    void* reserved1[2];             // zero
    const MouseArea* mouse_areas;   // mouse list
    GaugeCallback callback;         // or null
    void* reserved2[4];             // zero
};

// ---------------------------------------------------------------------------------------------
// Module records

// The host fills `table` of the first entry with the address of its function table
// (HostFunctionTable) before it calls the module's start routine.
typedef struct ImportEntry {
    int32_t marker;  // 0x0000000F for the panel services; 0 ends the list
    void* table;
} ImportEntry;

#define IMPORT_MARKER_PANEL_SERVICES 0x0000000F

typedef struct ImportTableRecord {
    ImportEntry panel_services;
    ImportEntry end;  // 0 and null
} ImportTableRecord;

typedef void (HOSTAPI *ModuleRoutine)(void);

#define LINKAGE_MODULE_ID 0x13
#define LINKAGE_MODULE_VERSION 0x900

// The fixed head of `Linkage`; the array of gauge-header pointers follows it directly and
// ends with a null pointer.
typedef struct ModuleLinkageHead {
    int32_t module_id;  // LINKAGE_MODULE_ID
    ModuleRoutine module_start;
    ModuleRoutine module_stop;
    int32_t reserved0;  // 0
    int32_t reserved1;  // 0
    int32_t module_version;  // LINKAGE_MODULE_VERSION
} ModuleLinkageHead;

// The gauge headers of a module's `Linkage`, null-terminated.
static inline GaugeHeader* const* linkage_gauges(const ModuleLinkageHead* linkage) {
    return (GaugeHeader* const*)((const char*)linkage + sizeof(ModuleLinkageHead));
}

// ---------------------------------------------------------------------------------------------
// The host's function table

// Entry indices: byte offset in the simulator's operations table / 4.
enum HostEntry {
    HOST_ELEMENTS_QUERY = 96 / 4,
    HOST_ELEMENTS_INSTALL = 100 / 4,
    HOST_ELEMENTS_INITIALIZE = 104 / 4,
    HOST_ELEMENTS_UPDATE = 108 / 4,
    HOST_ELEMENTS_GENERATE = 112 / 4,
    HOST_ELEMENTS_PLOT = 116 / 4,
    HOST_ELEMENTS_KILL = 124 / 4,
    HOST_KEY_EVENT_SEND = 144 / 4,
    HOST_VAR_PUBLISH = 148 / 4,
    HOST_VAR_BIND = 156 / 4,
    HOST_TOKEN_VAR_READ = 160 / 4,
    HOST_VAR_UNPUBLISH = 164 / 4,
    HOST_NAMED_VAR_FIND = 204 / 4,
    HOST_NAMED_VAR_CREATE = 208 / 4,
    HOST_NAMED_VAR_GET = 212 / 4,
    HOST_NAMED_VAR_GET_IN_UNITS = 216 / 4,
    HOST_NAMED_VAR_SET = 220 / 4,
    HOST_NAMED_VAR_SET_IN_UNITS = 224 / 4,
    HOST_UNITS_LOOKUP = 292 / 4,
    HOST_SIM_VAR_LOOKUP = 296 / 4,
    HOST_SIM_VAR_READ = 300 / 4,
    HOST_KEY_EVENT_POST = 316 / 4,

    // Entries beyond the simulator's own: the services that the operating system gives a
    // module on Windows, and the simulator's client library. A host that fills them puts
    // HOST_EXTENSION_MAGIC (as an integer) into HOST_EXT_MAGIC; a module checks it before it
    // uses any of them and falls back to its own means when it is absent.
    HOST_EXT_MAGIC = 120,
    HOST_EXT_COUNTER_FREQUENCY = 121,  // int64_t (*)(void): counts per second
    HOST_EXT_COUNTER_NOW = 122,        // int64_t (*)(void): the host's frame clock
    HOST_EXT_KEYBOARD_HOOK_SET = 123,  // KeyboardHookSetFn
    HOST_EXT_KEYBOARD_HOOK_REMOVE = 124,  // KeyboardHookRemoveFn
    HOST_EXT_KEYBOARD_NEXT = 125,      // KeyboardHookNextFn
    HOST_EXT_KEY_STATE = 126,          // int16_t (*)(int32_t virtual_key): bit 15 down, bit 0 toggled
    HOST_EXT_PROGRAM_FILE_NAME = 127,  // HostFileNameFn: the simulator program's full file name
    HOST_EXT_SIM_CLIENT = 128,         // const SimClientApi* (sim_client_abi.h), as a data entry

    HOST_TABLE_ENTRIES = 160
};

#define HOST_EXTENSION_MAGIC ((uintptr_t)0x564F4C4Du)  // "VOLM"
// On Windows a host program that fills the extension entries also exports this name (any
// symbol): the simulator's own table is shorter, and a module reads beyond its entries only
// when the program says it may.
#define HOST_EXTENSION_EXPORT "VolmarHostExtensions"

typedef struct HostFunctionTable {
    void* entry[HOST_TABLE_ENTRIES];
} HostFunctionTable;

// Signatures of the simulator's operations.
typedef void (HOSTAPI *HostElementsFn)(const GaugeElement* list);
typedef void (HOSTAPI *HostElementsInstallFn)(const GaugeElement* list, void* resource);
typedef void (HOSTAPI *HostElementsGenerateFn)(const GaugeElement* list, uint32_t phase);
typedef void (HOSTAPI *HostKeyEventFn)(uint32_t event_id, int32_t value);
typedef void (HOSTAPI *HostVarPublishFn)(void* address, int32_t type, const char* name);
typedef void (HOSTAPI *HostVarBindFn)(TokenVar* record, const char* name);
typedef void (HOSTAPI *HostTokenVarReadFn)(TokenVar* record);
typedef void (HOSTAPI *HostVarUnpublishFn)(const char* name);
typedef int32_t (HOSTAPI *HostNamedVarLookupFn)(const char* name);  // find (-1 = none) and create
typedef double (HOSTAPI *HostNamedVarGetFn)(int32_t id);
typedef double (HOSTAPI *HostNamedVarGetInUnitsFn)(int32_t id, int32_t units);
typedef void (HOSTAPI *HostNamedVarSetFn)(int32_t id, double value);
typedef void (HOSTAPI *HostNamedVarSetInUnitsFn)(int32_t id, double value, int32_t units);
typedef int32_t (HOSTAPI *HostLookupFn)(const char* name);  // units and simulation variables
typedef double (HOSTAPI *HostSimVarReadFn)(int32_t variable, int32_t units, int32_t index);

// Signatures of the extension entries.
typedef int64_t (*HostCounterFn)(void);
// Keyboard hook procedure, arguments as on Windows: code (0 = a key to process), the virtual
// key in wparam, and lparam with the repeat count in bits 0-15, the scan code in bits 16-23
// and the release in bit 31. A non-zero result withholds the key from the simulator.
typedef intptr_t (*KeyboardHookProc)(int32_t code, uintptr_t wparam, intptr_t lparam);
#define KEYBOARD_HOOK_TYPE 2
typedef intptr_t (*KeyboardHookSetFn)(int32_t type, KeyboardHookProc proc);  // handle, 0 = failed
typedef int32_t (*KeyboardHookRemoveFn)(intptr_t handle);
typedef intptr_t (*KeyboardHookNextFn)(intptr_t handle, int32_t code, uintptr_t wparam, intptr_t lparam);
// Writes the zero-terminated name into buffer (at most size bytes); returns its length, or 0
// when it does not fit or is unknown.
typedef int32_t (*HostFileNameFn)(char* buffer, int32_t size);

#ifdef __cplusplus
}  // extern "C"
#endif

// The layout of the shared records, checked wherever this header is compiled.
#ifdef __cplusplus
#define VOLMAR_ABI_ASSERT static_assert
#else
#define VOLMAR_ABI_ASSERT _Static_assert
#endif
VOLMAR_ABI_ASSERT(offsetof(TokenVar, id) == 0, "TokenVar.id");
VOLMAR_ABI_ASSERT(offsetof(TokenVar, pointer) == 4, "TokenVar.pointer");
VOLMAR_ABI_ASSERT(offsetof(TokenVar, type) == 4 + sizeof(void*), "TokenVar.type");
VOLMAR_ABI_ASSERT(offsetof(TokenVar, value) == 8 + sizeof(void*), "TokenVar.value");
VOLMAR_ABI_ASSERT(offsetof(TokenVar, previous) == 16 + sizeof(void*), "TokenVar.previous");
VOLMAR_ABI_ASSERT(sizeof(TokenVar) == 24 + sizeof(void*), "TokenVar: 28 bytes on 32-bit, 32 on 64-bit");
VOLMAR_ABI_ASSERT(sizeof(ImportEntry) == 2 * sizeof(void*), "ImportTable entries are two slots");
VOLMAR_ABI_ASSERT(HOST_KEY_EVENT_POST < HOST_EXT_MAGIC, "extensions follow the simulator's entries");

// The 32-bit build is the simulator's own layout: every record at the sizes and offsets the
// simulator reads.
#if UINTPTR_MAX == 0xFFFFFFFFu
VOLMAR_ABI_ASSERT(sizeof(TokenVar) == 28, "TokenVar: 28 bytes");
VOLMAR_ABI_ASSERT(offsetof(TokenVar, pointer) == 4 && offsetof(TokenVar, type) == 8, "TokenVar: pointer, type");
VOLMAR_ABI_ASSERT(offsetof(TokenVar, value) == 12 && offsetof(TokenVar, previous) == 20, "TokenVar: values");

VOLMAR_ABI_ASSERT(sizeof(ImportEntry) == 8 && offsetof(ImportEntry, table) == 4, "ImportTable: 8-byte entries");
VOLMAR_ABI_ASSERT(sizeof(ImportTableRecord) == 16 && offsetof(ImportTableRecord, end) == 8, "ImportTable: two entries");

VOLMAR_ABI_ASSERT(offsetof(ModuleLinkageHead, module_start) == 4, "Linkage: start routine");
VOLMAR_ABI_ASSERT(offsetof(ModuleLinkageHead, module_stop) == 8, "Linkage: stop routine");
VOLMAR_ABI_ASSERT(offsetof(ModuleLinkageHead, reserved0) == 12 && offsetof(ModuleLinkageHead, reserved1) == 16,
                  "Linkage: the two zero fields");
VOLMAR_ABI_ASSERT(offsetof(ModuleLinkageHead, module_version) == 20, "Linkage: module version");
VOLMAR_ABI_ASSERT(sizeof(ModuleLinkageHead) == 24, "Linkage: the gauge array starts at byte 24");

VOLMAR_ABI_ASSERT(offsetof(GaugeHeader, name) == 4 && offsetof(GaugeHeader, elements) == 8, "gauge header: name, elements");
VOLMAR_ABI_ASSERT(offsetof(GaugeHeader, query) == 12 && offsetof(GaugeHeader, install) == 16, "gauge header: query, install");
VOLMAR_ABI_ASSERT(offsetof(GaugeHeader, initialize) == 20 && offsetof(GaugeHeader, update) == 24,
                  "gauge header: initialise, update");
VOLMAR_ABI_ASSERT(offsetof(GaugeHeader, generate) == 28 && offsetof(GaugeHeader, plot) == 32, "gauge header: generate, plot");
VOLMAR_ABI_ASSERT(offsetof(GaugeHeader, kill) == 36 && offsetof(GaugeHeader, reserved0) == 40, "gauge header: kill");
VOLMAR_ABI_ASSERT(offsetof(GaugeHeader, width_mm) == 44, "gauge header: width");
VOLMAR_ABI_ASSERT(offsetof(GaugeHeader, mouse_areas) == 56, "gauge header: mouse list");
VOLMAR_ABI_ASSERT(offsetof(GaugeHeader, callback) == 60, "gauge header: callback");
VOLMAR_ABI_ASSERT(sizeof(GaugeHeader) == 80, "gauge header: 80 bytes");

VOLMAR_ABI_ASSERT(sizeof(GaugeValueSource) == 8 && offsetof(GaugeValueSource, callback) == 4, "value source");
VOLMAR_ABI_ASSERT(offsetof(GaugeElement, values) == 24 && offsetof(GaugeElement, text) == 48 &&
                      offsetof(GaugeElement, children) == 52 && offsetof(GaugeElement, picture_count) == 56 &&
                      offsetof(GaugeElement, data) == 60 && sizeof(GaugeElement) == 64,
                  "element record");
VOLMAR_ABI_ASSERT(sizeof(PixelPoint) == 8, "pixel point");
VOLMAR_ABI_ASSERT(sizeof(MouseArea) == 44 && offsetof(MouseArea, handler) == 36 && offsetof(MouseArea, data) == 40,
                  "mouse list: eleven 4-byte fields");

VOLMAR_ABI_ASSERT(sizeof(void*) == 4 && sizeof(HostFunctionTable) == 4 * HOST_TABLE_ENTRIES,
                  "function table: one 4-byte entry per 4 bytes of offset");
VOLMAR_ABI_ASSERT(offsetof(HostFunctionTable, entry[HOST_ELEMENTS_QUERY]) == 96, "function table: +96");
VOLMAR_ABI_ASSERT(offsetof(HostFunctionTable, entry[HOST_KEY_EVENT_SEND]) == 144, "function table: +144");
VOLMAR_ABI_ASSERT(offsetof(HostFunctionTable, entry[HOST_NAMED_VAR_FIND]) == 204, "function table: +204");
VOLMAR_ABI_ASSERT(offsetof(HostFunctionTable, entry[HOST_SIM_VAR_READ]) == 300, "function table: +300");
VOLMAR_ABI_ASSERT(offsetof(HostFunctionTable, entry[HOST_KEY_EVENT_POST]) == 316, "function table: +316");
#endif
#undef VOLMAR_ABI_ASSERT

#endif  // VOLMAR_CORE_HOST_ABI_H
