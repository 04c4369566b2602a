# Round the overhead panels: every two-position breaker and switch clicked once shows its
# other picture, clicked again returns to the picture it had at load. Each row: the gauge, the
# picture after the first click, the picture at load (the autopilot's group and the switches
# it relies on closed by the autopilot start).
open window 240
open window 11100
open window 12000
open window 12500
open window 12600
open window 13400
frames 2

for GAUGE CLICKED AT_LOAD in
    azs36_ikv72_1      2 0
    azs36_ikv72_kurs_1 2 0
    azs115_ikv72_1     2 0
    azs36_ikv72_2      2 0
    azs36_ikv72_kurs_2 2 0
    azs115_ikv72_2     2 0
    azs36_ikv72_3      2 0
    azs36_ikv72_kurs_3 2 0
    azs115_ikv72_3     2 0
do
    click $GAUGE 10 10
    expect element $GAUGE #1 == $CLICKED
    click $GAUGE 10 10
    expect element $GAUGE #1 == $AT_LOAD
end

# The punched-card panel breaker follows the computer breaker on every frame.
expect element azs200_pizma_pult #1 == 0
click azs200_pizma_cvm 10 10
frames 1
expect element azs200_pizma_pult #1 == 2
click azs200_pizma_cvm 10 10
frames 1
expect element azs200_pizma_pult #1 == 0

for GAUGE CLICKED AT_LOAD in
    azs200_pizma_cvm    2 0
    AZS_Test_1          0 2
    AZS_Test_2          0 2
    AZS_Test_3          0 2
    AZS_Test_4          0 2
    AZS_Test_5          0 2
    Key_Test_1          2 0
    Key_Test_2          2 0
    AZS36_SSOS          0 2
    azs_osv_kil         2 0
    AZS_Anti_Ice        2 0
    AZS_USH_Ind         2 0
    ARK_VOR_1_Key       2 0
    ARK_VOR_2_Key       2 0
    AZS_EUP_Left        0 2
    AZS_EUP_Right       0 2
    AZS_TKS_Left        0 2
    AZS_TKS_Right       0 2
    AZS_CGV_Left        0 2
    AZS_CGV_Right       0 2
    AZS27_CGV_K         0 2
    AZS36_1_CGV_K       0 2
    AZS36_2_CGV_K       0 2
    AZS36_VK53_left     0 2
    AZS36_VK53_right    0 2
    AZS36_VK53_rezerv   0 2
    AZS27_VK53_left     0 2
    AZS27_VK53_right    0 2
    AZS27_VK53_rezerv   0 2
    AZS_PT_125          0 2
    AZS27_L_TKS         0 2
    AZS27_P_TKS         0 2
    AZS36_AGB_3         0 2
    AZS27_L_BKK         0 2
    AZS27_P_BKK         0 2
    AZS36_P_BKK         0 2
    AZS36_P_1_BKK       0 2
    AZS27_L_SNP         0 2
    AZS27_P_SNP         0 2
    AZS27_L_CGV_L       0 2
    AZS27_P_CGV_P       0 2
    AZS_TKS_Obogrev     0 2
    AZS_Signal_AG_1     0 2
    AZS_Signal_AG_2     0 2
    AZS27_L_VBE         0 2
    AZS27_P_VBE         0 2
    AZS27_SAU_OSN       0 2
    AZS27_SAU_DUBL      0 2
    AZS27_Ruchn_RMT     0 2
    AZS27_AvarOtklRM    0 2
    AZS27_SignalNavSyst 0 2
    AZS115_SAU_OSN      0 2
    AZS115_SAU_DUBL     0 2
    AZS115_RuchnTrimRV  0 2
    AZS115_SoundSAU     0 2
    AZS36_SAU_OSN       0 2
    AZS36_SAU_DUBL      0 2
    AZS36_UkazatZakr    0 2
    AZS_DISS_SushaMore  0 2
    AZS27_SVS_L         0 2
    AZS27_SVS_P         0 2
    AZS27_SVS           0 2
    AZS27_SVS_Obogr     0 2
    AZS115_SVS          0 2
    AZS36_SVS_Vent_L    0 2
    AZS36_SVS_Vent_P    0 2
    AZS27_DISS          0 2
    AZS36_DISS          0 2
    AZS115_DISS         0 2
    AZS_RV_5_1          0 2
    AZS_RV_5_2          0 2
    AZS27_RV_5_1        0 2
    AZS27_RV_5_2        0 2
    AZS115_RV_5_1       0 2
    AZS115_RV_5_2       0 2
    AZS36_APS_O         0 2
    AZS36_APS_D         0 2
    AZS27_APS_O         0 2
    AZS27_APS_D         0 2
    AZS27_NV_PB         0 2
    AZS36_NV_PB         0 2
    AZS115_NV_PB        0 2
    AZS27_RSBN          0 2
    AZS36_RSBN          0 2
    AZS115_RSBN         0 2
    AZS27_KursMP_1      0 2
    AZS27_KursMP_2      0 2
    AZS36_KursMP_1      0 2
    AZS36_KursMP_2      0 2
    AZS27_RMI_1         0 2
    AZS27_RMI_2         0 2
    AZS27_ARK_1         0 2
    AZS27_ARK_2         0 2
    AZS115_ARK_1        0 2
    AZS115_ARK_2        0 2
    AZS27_SD_67         0 2
    AZS27_SDK_67        0 2
    AZS36_SD_67         0 2
    AZS36_SDK_67        0 2
    AZS27_AT_O          0 2
    AZS27_AT_D          0 2
    AZS36_AT_O          0 2
    AZS36_AT_D          0 2
    AZS115_AT_O         0 2
    AZS115_AT_D         0 2
do
    click $GAUGE 10 10
    expect element $GAUGE #1 == $CLICKED
    click $GAUGE 10 10
    expect element $GAUGE #1 == $AT_LOAD
end
