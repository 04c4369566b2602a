# The autopilot's service page AP_Service (window 12800, opened by AP_Service_Icon). Its
# elements: #2 the header line, #3..#7 the five cells of the shown row, #8 the load mark and #9
# the save mark (0 visible, -1 dark). The simulator folder has no ap_k.dat at first.
seconds 1
click AP_Service_Icon 5 5
expect event 66507 12800
frames 1
expect window 12800 open
expect element AP_Service #2 == "   KREN     kren_kp    kren_kd    kren_ki     el_ogr   k_DUS_filt"
# The table shows the defaults the laws fly on; no file was read, so the load mark is dark.
expect element AP_Service #3 == "  200"
expect element AP_Service #5 == "    1"
expect element AP_Service #8 == -1
click AP_Service 15 30
frames 1
expect element AP_Service #8 == -1

# Rows wrap: back from row 0 is row 12, on from row 12 is row 0.
click AP_Service 50 30
frames 1
expect element AP_Service #2 == "  A_Lend    alend_kp   alend_kd   alend_ki  ---------- ----------"
click AP_Service 110 30
frames 1
expect element AP_Service #2 == "   KREN     kren_kp    kren_kd    kren_ki     el_ogr   k_DUS_filt"
click AP_Service 110 30
frames 1
expect element AP_Service #2 == "   TANG     tang_kp    tang_kd    tang_ki     rv_ogr   k_rv_filtr"

# k_rv_filtr (row 1, cell 4) up by 10 and 1, rv_ogr (cell 3) down by 1.
click AP_Service 610 30 right
click AP_Service 610 30
click AP_Service 445 30
frames 1
expect element AP_Service #7 == "   16"
expect element AP_Service #6 == "   59"

# Saved: the mark shows for the frames of the save, and the file is written whole.
click AP_Service 645 30
frames 1
expect element AP_Service #9 == 0
expect file Gauges/Config/ap_k.dat lines >= 0
frames 20
expect element AP_Service #9 == -1

# Edited again, then loaded: the saved values come back and the load mark shows.
click AP_Service 610 30 right
frames 1
expect element AP_Service #7 == "   26"
click AP_Service 15 30
frames 1
expect element AP_Service #7 == "   16"
expect element AP_Service #6 == "   59"
expect element AP_Service #8 == 0

# Closing the page sends its window event.
click AP_Service 5 5
expect event 66508 12800
frames 1
expect window 12800 closed
