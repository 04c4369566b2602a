/*
 * Each radio set's breakers are combined with the buses that feed them into a 0/1 flag, with
 * nothing carried over between calls, so a set loses its flag in the same call that finds one of
 * its breakers or needed buses at zero.
 */
#include "radio_nav/radio_power.h"

#include "core/power_supply.h"
#include "core/switch_states.h"

int32_t adf1_power = 0;
int32_t adf2_power = 0;
int32_t kmp1_power = 0;
int32_t kmp2_power = 0;
int32_t rmi1_power = 0;
int32_t rmi2_power = 0;
int32_t rsbn_power = 0;
int32_t sd67_power = 0;
int32_t sdk67_power = 0;

namespace {

int32_t flag(bool on) { return on ? 1 : 0; }
bool on(int32_t v) { return v != 0; }

}  // namespace

void radio_power_update() {
    const bool bus27_any = on(bus27_main) || on(bus27_backup);
    const bool bus36_any = on(bus36_main) || on(bus36_backup);
    adf1_power = flag(on(AZS27_ARK_1) && bus27_any && on(AZS115_ARK_1) && on(bus115));
    adf2_power = flag(on(AZS27_ARK_2) && bus27_any && on(AZS115_ARK_2) && on(bus115));
    kmp1_power = flag(on(AZS27_KursMP_1) && on(bus27_main) && on(AZS36_KursMP_1) && on(bus36_main));
    // This set hangs on the backup buses alone: with bus27_main on and bus27_backup off,
    // kmp2_power is 0 while adf2_power can still be 1.
    kmp2_power = flag(on(AZS27_KursMP_2) && on(bus27_backup) && on(AZS36_KursMP_2) && on(bus36_backup));
    rmi1_power = flag(on(AZS27_RMI_1) && on(bus27_main));
    rmi2_power = flag(on(AZS27_RMI_2) && on(bus27_backup));
    rsbn_power = flag(on(AZS27_RSBN) && on(AZS36_RSBN) && on(AZS115_RSBN) && on(bus115) && bus27_any && bus36_any);
    sd67_power = flag(on(AZS27_SD_67) && on(bus27_backup) && on(AZS36_SD_67) && on(bus36_backup));
    sdk67_power = flag(on(AZS27_SDK_67) && on(bus27_main) && on(AZS36_SDK_67) && on(bus36_main));
}
