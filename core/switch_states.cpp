#include "core/switch_states.h"

#include "bridge/flight_state.h"

#define VOLMAR_DEFINE_SWITCH_STATE(name, load) int32_t name = load;
VOLMAR_SWITCH_STATES(VOLMAR_DEFINE_SWITCH_STATE)
#undef VOLMAR_DEFINE_SWITCH_STATE

#define VOLMAR_DEFINE_SWITCH_COVER(name) int32_t name##_cover = switch_cover_closed;
VOLMAR_SWITCH_COVERS(VOLMAR_DEFINE_SWITCH_COVER)
#undef VOLMAR_DEFINE_SWITCH_COVER

int32_t& nav_source = tumbler_I1_NV_I2;
int32_t& diss_mode = AZS_DISS_Rezim;
int32_t& bkk_switch = AZS_BKK_vkl;
int32_t& cgv_k_caged = Arret_CGV_K;

int32_t nose_steer_switch_left = 1;
int32_t nose_steer_switch_right = 1;

namespace {
constexpr StateSlot state_slot_rows[] = {
    sti_slot(116, AZS_RV_5_1, apply_load, "AZS_RV_5_1"),
    sti_slot(120, AZS_RV_5_2, apply_load, "AZS_RV_5_2"),
    sti_slot(188, AZS_USH_Ind, apply_load, "AZS_USH_Ind"),
    sti8_slot(192, AZS_DISS_Rezim, apply_load, "diss_mode"),
    sti_slot(196, AZS_DISS_SushaMore, apply_load, "AZS_DISS_SushaMore"),
    sti8_slot(372, AZS_Nose_Gear_Contr, apply_load, "AZS_Nose_Gear_Contr"),
    sti_slot(584, azs200_pizma_pult, apply_load_staged, "azs200_pizma_pult"),
    sti_slot(588, azs200_pizma_cvm, apply_load_staged, "azs200_pizma_cvm"),
};
}  // namespace
const StateSlotTable core_switch_state_slots{"core", state_slot_rows};
