// The states of the circuit-breaker and switch gauges: each a module-wide variable named after
// its gauge, read by the systems that the breaker or switch powers or commands. Covered
// switches have a second variable, their cover (1 closed, 0 open).
//
// VOLMAR_SWITCH_STATES lists the 134 gauges in the order of the gauge list with their state at
// load. The autopilot start sets its breakers, the clutch switches and a few more to 1; the
// quick start of realism level 1 closes the gyro-unit and punched-card breakers and switches
// on the radio altimeters; a restored flight sets some of them again.
#pragma once

#include <cstdint>

// X(gauge, state at load)
#define VOLMAR_SWITCH_STATES(X) \
    X(Arret_CGV_K, 0)           /* button: caging request of the control vertical */ \
    X(Otkl_Zvuk_Tablo, 0)       /* button: clears warning_lamp_flag; keeps no state */ \
    X(AzsAvarOsvTrap, 0)        /* emergency light */ \
    X(azs36_ikv72_1, 0)         \
    X(azs36_ikv72_kurs_1, 0)    \
    X(azs115_ikv72_1, 0)        \
    X(azs36_ikv72_2, 0)         \
    X(azs36_ikv72_kurs_2, 0)    \
    X(azs115_ikv72_2, 0)        \
    X(azs36_ikv72_3, 0)         \
    X(azs36_ikv72_kurs_3, 0)    \
    X(azs115_ikv72_3, 0)        \
    X(azs200_pizma_pult, 1)     /* follows azs200_pizma_cvm every frame */ \
    X(azs200_pizma_cvm, 0)      \
    X(AZS_Test_1, 1)            /* supply switches of the power-supply gate */ \
    X(AZS_Test_2, 1)            \
    X(AZS_Test_3, 1)            \
    X(AZS_Test_4, 1)            \
    X(AZS_Test_5, 1)            \
    X(Key_Test_1, 0)            \
    X(Key_Test_2, 0)            \
    X(AZS36_SSOS, 1)            \
    X(AZS_Nose_Gear_Contr, 1)   /* nose-wheel steering setting: 255 handle, 1 pedals */ \
    X(AZS_GearSiren, 1)         /* covered */ \
    X(AZS_AUASP_Test, 1)        /* spring-loaded: 2 up, 1 neutral, 0 down */ \
    X(AZS_AKKUM, 0)             /* mirrors the host's battery master every frame */ \
    X(AZS_Zvonok_Opory, 2)      /* latching three positions */ \
    X(azs_osv_kil, 0)           \
    X(AZS_Panel_Light, 0)       /* host state: the picture shows token 10; no module state */ \
    X(AZS_Pitot, 0)             /* host state: the picture shows token 13; no module state */ \
    X(AZS_Anti_Ice, 0)          \
    X(Spoilers_RUD_key, 1)      /* covered */ \
    X(AZS_USH_Ind, 0)           \
    X(ARK_VOR_1_Key, 0)         /* pointer mode of the radio-magnetic indicators */ \
    X(ARK_VOR_2_Key, 0)         \
    X(AZS_EUP_Left, 1)          \
    X(AZS_EUP_Right, 1)         \
    X(AZS_TKS_Left, 1)          \
    X(AZS_TKS_Right, 1)         \
    X(AZS_CGV_Left, 1)          \
    X(AZS_CGV_Right, 1)         \
    X(AZS27_CGV_K, 1)           \
    X(AZS36_1_CGV_K, 1)         \
    X(AZS36_2_CGV_K, 1)         \
    X(AZS36_VK53_left, 1)       \
    X(AZS36_VK53_right, 1)      \
    X(AZS36_VK53_rezerv, 1)     \
    X(AZS27_VK53_left, 1)       \
    X(AZS27_VK53_right, 1)      \
    X(AZS27_VK53_rezerv, 1)     \
    X(AZS_PT_125, 1)            \
    X(BKK_Test, 1)              /* spring-loaded: 2 up, 1 neutral, 0 down */ \
    X(AZS27_L_TKS, 1)           \
    X(AZS27_P_TKS, 1)           \
    X(AZS36_AGB_3, 1)           \
    X(AZS27_L_BKK, 1)           \
    X(AZS27_P_BKK, 1)           \
    X(AZS36_P_BKK, 1)           \
    X(AZS36_P_1_BKK, 1)         \
    X(AZS27_L_SNP, 1)           \
    X(AZS27_P_SNP, 1)           \
    X(AZS27_L_CGV_L, 1)         \
    X(AZS27_P_CGV_P, 1)         \
    X(AZS_TKS_Obogrev, 1)       \
    X(AZS_BKK_vkl, 1)           /* covered */ \
    X(AZS_Signal_AG_1, 1)       \
    X(AZS_Signal_AG_2, 1)       \
    X(AZS27_L_VBE, 1)           \
    X(AZS27_P_VBE, 1)           \
    X(AZS27_SAU_OSN, 0)         /* autopilot group: 1 after the autopilot start */ \
    X(AZS27_SAU_DUBL, 0)        \
    X(AZS27_Ruchn_RMT, 0)       \
    X(AZS27_AvarOtklRM, 0)      \
    X(AZS27_SignalNavSyst, 0)   \
    X(AZS115_SAU_OSN, 0)        \
    X(AZS115_SAU_DUBL, 0)       \
    X(AZS115_RuchnTrimRV, 0)    \
    X(AZS115_SoundSAU, 1)       \
    X(AZS36_SAU_OSN, 0)         \
    X(AZS36_SAU_DUBL, 0)        \
    X(AZS36_UkazatZakr, 0)      \
    X(AZS_DISS_Rezim, 2)        /* Doppler mode: 2 work, 1 standby, 0 test */ \
    X(AZS_DISS_SushaMore, 1)    \
    X(AZS27_SVS_L, 1)           \
    X(AZS27_SVS_P, 1)           \
    X(AZS27_SVS, 1)             \
    X(AZS27_SVS_Obogr, 1)       \
    X(AZS115_SVS, 1)            \
    X(AZS36_SVS_Vent_L, 1)      \
    X(AZS36_SVS_Vent_P, 1)      \
    X(AZS27_DISS, 1)            \
    X(AZS36_DISS, 1)            \
    X(AZS115_DISS, 1)           \
    X(AZS_RV_5_1, 0)            /* radio altimeter switches: picture 0 when on */ \
    X(AZS_RV_5_2, 0)            \
    X(AZS27_RV_5_1, 1)          \
    X(AZS27_RV_5_2, 1)          \
    X(AZS115_RV_5_1, 1)         \
    X(AZS115_RV_5_2, 1)         \
    X(AZS36_APS_O, 0)           \
    X(AZS36_APS_D, 0)           \
    X(AZS27_APS_O, 0)           \
    X(AZS27_APS_D, 0)           \
    X(AZS27_NV_PB, 1)           \
    X(AZS36_NV_PB, 1)           \
    X(AZS115_NV_PB, 1)          \
    X(AZS27_RSBN, 1)            \
    X(AZS36_RSBN, 1)            \
    X(AZS115_RSBN, 1)           \
    X(AZS27_KursMP_1, 1)        \
    X(AZS27_KursMP_2, 1)        \
    X(AZS36_KursMP_1, 1)        \
    X(AZS36_KursMP_2, 1)        \
    X(AZS27_RMI_1, 1)           \
    X(AZS27_RMI_2, 1)           \
    X(AZS27_ARK_1, 1)           \
    X(AZS27_ARK_2, 1)           \
    X(AZS115_ARK_1, 1)          \
    X(AZS115_ARK_2, 1)          \
    X(AZS27_SD_67, 1)           \
    X(AZS27_SDK_67, 1)          \
    X(AZS36_SD_67, 1)           \
    X(AZS36_SDK_67, 1)          \
    X(AZS27_AT_O, 0)            \
    X(AZS27_AT_D, 0)            \
    X(AZS36_AT_O, 0)            \
    X(AZS36_AT_D, 0)            \
    X(AZS115_AT_O, 0)           \
    X(AZS115_AT_D, 0)           \
    X(AZS_AT_Muft_1, 0)         /* covered clutch switches: 1 after the autopilot start */ \
    X(AZS_AT_Muft_2, 0)         \
    X(AZS_AT_Muft_3, 0)         \
    X(AZS_AT_Muft_4, 0)         \
    X(tumbler_I1_NV_I2, 1)      /* navigation source: 2, 1 (the NV), 0 */

// X(gauge): the covered switches; every cover starts closed.
#define VOLMAR_SWITCH_COVERS(X) \
    X(AzsAvarOsvTrap)           \
    X(AZS_GearSiren)            \
    X(AZS_AUASP_Test)           \
    X(AZS_AKKUM)                \
    X(AZS_Zvonok_Opory)         \
    X(Spoilers_RUD_key)         \
    X(BKK_Test)                 \
    X(AZS_BKK_vkl)              \
    X(AZS_AT_Muft_1)            \
    X(AZS_AT_Muft_2)            \
    X(AZS_AT_Muft_3)            \
    X(AZS_AT_Muft_4)

#define VOLMAR_DECLARE_SWITCH_STATE(name, load) extern int32_t name;
VOLMAR_SWITCH_STATES(VOLMAR_DECLARE_SWITCH_STATE)
#undef VOLMAR_DECLARE_SWITCH_STATE

#define VOLMAR_DECLARE_SWITCH_COVER(name) extern int32_t name##_cover;
VOLMAR_SWITCH_COVERS(VOLMAR_DECLARE_SWITCH_COVER)
#undef VOLMAR_DECLARE_SWITCH_COVER

#define VOLMAR_COUNT_SWITCH(...) +1
inline constexpr int switch_state_count = 0 VOLMAR_SWITCH_STATES(VOLMAR_COUNT_SWITCH);
inline constexpr int switch_cover_count = 0 VOLMAR_SWITCH_COVERS(VOLMAR_COUNT_SWITCH);
#undef VOLMAR_COUNT_SWITCH
static_assert(switch_state_count == 134, "134 circuit-breaker and switch gauges");

inline constexpr int32_t switch_cover_closed = 1;
inline constexpr int32_t switch_cover_open = 0;
// Positions of the spring-loaded test switches.
inline constexpr int32_t test_switch_up = 2;
inline constexpr int32_t test_switch_neutral = 1;
inline constexpr int32_t test_switch_down = 0;
// The nose-wheel steering setting.
inline constexpr int32_t nose_steering_handle = 255;
inline constexpr int32_t nose_steering_pedals = 1;

// The names under which the systems read some of the states.
extern int32_t& nav_source;       // tumbler_I1_NV_I2
extern int32_t& diss_mode;        // AZS_DISS_Rezim
extern int32_t& bkk_switch;       // AZS_BKK_vkl
extern int32_t& cgv_k_caged;      // Arret_CGV_K
// The caging timer of the control vertical is the heading system's (references/gyro_verticals.h).

// ---------------------------------------------------------------------------------------------
// The two steering switches of the nose-gear control: cockpit states outside the breaker and
// switch gauges. The panel states of the systems (the VOR/ILS selector, the heading-system
// panel BSKV_Pult) live with their systems.

// Each gives one steering state; no panel gauge moves them, so they stand on.
extern int32_t nose_steer_switch_left;
extern int32_t nose_steer_switch_right;

struct StateSlotTable;
// The breaker and switch states saved and restored with a flight (bridge/flight_state).
extern const StateSlotTable core_switch_state_slots;
